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

# One GoogleTest executable per tested folder, all of its .cpp files.
function(zv_test_folder name)
  cmake_parse_arguments(ZV "" "" "DEPS;LABELS" ${ARGN})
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
  gtest_discover_tests(test_${name} NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES LABELS "${name}" DISCOVERY_TIMEOUT 60)
endfunction()
