# cmake -DSCRIVEL_CMAKE=... -DWORK=... -DGENERATOR=... -P layer_includes_build_test.cmake
# A project of two layers made with cmake/Layers.cmake, where the lower one includes a header of the
# upper one that needs nothing linked: its build must stop at the include check, naming the include.
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/source/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(LayerFixture CXX)
include(${SCRIVEL_CMAKE}/Warnings.cmake)
include(${SCRIVEL_CMAKE}/Layers.cmake)
scrivel_layer(fixture_low DIR low)
scrivel_layer(fixture_high DIR high DEPS fixture_low)
")
file(WRITE "${WORK}/source/high/high.h" "#pragma once\ninline int High() { return 1; }\n")
file(WRITE "${WORK}/source/high/high.cpp" "#include <high/high.h>\nint UseHigh() { return High(); }\n")
file(WRITE "${WORK}/source/low/low.cpp" "// the upward include\n#include <high/high.h>\nint Low() { return High(); }\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/source" -B "${WORK}/build" -G "${GENERATOR}"
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fixture did not configure:\n${out}\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build"
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(built EQUAL 0)
  message(FATAL_ERROR "the build passed an upward include:\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "low/low.cpp:2: error: #include <high/high.h>: low/ may not include high/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the build failed, but not at the include check:\n${out}\n${err}")
endif()
if(EXISTS "${WORK}/build/CMakeFiles/fixture_low.dir/low/low.cpp.o")
  message(FATAL_ERROR "the lower layer compiled before its includes were checked")
endif()
