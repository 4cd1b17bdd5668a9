# The layer check on a small tree with one include across each rule: it must
# fail and name every one of them, and nothing that is allowed.
#   cmake -DCHECK=<check_layers.cmake> -DTREE=<fixture tree> -P check_layers_selftest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with includes across the layers:\n${all}")
endif()
set(expected
  "text/tokens.h: includes \"engine/model/mat5.h\""
  "engine/model/record.h: includes \"engine/step/trace_hooks.h\""
  "engine/trace/walk.cpp: includes \"engine/fit/solver.h\""
  "datafile/writer.cpp: includes \"plot/screen_text.h\""
  "kit/scripted/fake.h: includes \"kit/qt/qt_kit.h\""
  "kit/shapes.h: includes \"engine/model/mat5.h\""
  "kit/files/stamp.h: includes \"kit/picture.h\""
  "kit/page_list.h: includes \"kit/plot_files/numbers.h\""
  "kit/scripted/recorder.h: includes \"kit/plot_files/numbers.h\""
  "kit/plot_files/writer.cpp: includes \"kit/scripted/recorder.h\""
  "plot/frame.cpp: includes \"datafile/read_zvx_namelist.h\""
  "screens/report.cpp: includes \"app/program.h\""
  "app/window.cpp: includes Qt")
foreach(e ${expected})
  string(FIND "${all}" "${e}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not name: ${e}\n${all}")
  endif()
endforeach()
foreach(allowed "engine/elements/drift.h" "kit/files/stamp.cpp" "kit/plot_files/pages.h" "kit/qt/svg.cpp" "text/fortran_format.h" "resources/menu_ids.h" "tests/qt/window_test.cpp")
  string(FIND "${all}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layer check refused an allowed include (${allowed}):\n${all}")
  endif()
endforeach()
message(STATUS "the layer check names every include across the layers")
