# One library target per folder; its sources are the folder's own .cpp files
# (subfolders are targets of their own).
function(zv_library target)
  cmake_parse_arguments(ZV "" "" "DEPS;EXTRA_DIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${ZV_EXTRA_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ZV_DEPS})
  else()
    # A folder with headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ZV_DEPS})
  endif()
endfunction()

# Every test has a time limit of its own (tests/limits checks it), so that
# a test that hangs fails there rather than stalling the run until ctest's
# default of 25 minutes. The limits are three times or more what the tests
# took here with as many busy loops running as there are cores (a load of
# twice the cores or a little more):
# - a GoogleTest case or a check of the tree: 10 s at most;
set(ZV_TIMEOUT 60)
# - an end-to-end run of the program: up to some 20 s;
set(ZV_E2E_TIMEOUT 120)
# - a test that opens plot files in the outside readers (LibreOffice,
#   Ghostscript, ImageMagick, ...): up to some 90 s, most of it LibreOffice's.
#   These take turns (the lock plot_file_readers), so that several
#   LibreOffice runs do not pile up on a loaded machine.
set(ZV_READERS_TIMEOUT 300)

# One GoogleTest executable per tested folder, all of its .cpp files; each
# case gets ZV_TIMEOUT, and those of the gtest filter READERS, which open
# plot files in the outside readers, ZV_READERS_TIMEOUT and the readers' lock.
function(zv_test_folder name)
  cmake_parse_arguments(ZV "" "READERS" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${ZV_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    ZV_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    ZV_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
  # Parameterised cases are named by their index, not by the bytes of their value.
  set(discovery NO_PRETTY_VALUES NO_PRETTY_TYPES DISCOVERY_TIMEOUT 60)
  if(ZV_READERS)
    gtest_discover_tests(test_${name} ${discovery} TEST_FILTER "-${ZV_READERS}"
                         PROPERTIES LABELS "${name}" TIMEOUT ${ZV_TIMEOUT})
    gtest_discover_tests(test_${name} ${discovery} TEST_FILTER "${ZV_READERS}"
                         PROPERTIES LABELS "${name}" TIMEOUT ${ZV_READERS_TIMEOUT} RESOURCE_LOCK plot_file_readers)
  else()
    gtest_discover_tests(test_${name} ${discovery} PROPERTIES LABELS "${name}" TIMEOUT ${ZV_TIMEOUT})
  endif()
endfunction()
