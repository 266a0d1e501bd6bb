# cmake -DCHECKER=... -DWORK=... -DCASE=name -P layer_includes_test.cmake
# Runs the include checker on a small tree: folder low/ may include its own headers and the one
# header high/only.h, nothing else of the tree. Each case is the source low/case.cpp and what the
# checker must say of it: PASS, or the "file:line: error: #include ..." it must report.
set(root "${WORK}/${CASE}")
file(REMOVE_RECURSE "${root}")
file(WRITE "${root}/low/low.h" "inline int Low() { return 1; }\n")
file(WRITE "${root}/low/qt/low_qt.h" "inline int LowQt() { return 2; }\n")
file(WRITE "${root}/high/high.h" "inline int High() { return 3; }\n")
file(WRITE "${root}/high/only.h" "inline int Only() { return 4; }\n")

if(CASE STREQUAL "quoted_upward_include_fails")
  set(source [=[// first line
#include "high/high.h"
]=])
  set(expect [=[low/case.cpp:2: error: #include "high/high.h": low/ may not include high/]=])
elseif(CASE STREQUAL "angle_upward_include_fails")
  set(source [=[// first line
#include <high/high.h>
]=])
  set(expect [=[low/case.cpp:2: error: #include <high/high.h>: low/ may not include high/]=])
elseif(CASE STREQUAL "spaced_directive_fails")
  set(source [=[  #  include	<high/high.h>  // spaces and a tab inside the directive
]=])
  set(expect [=[low/case.cpp:1: error: #include <high/high.h>]=])
elseif(CASE STREQUAL "relative_path_upward_fails")
  set(source [=[#include "low.h"
#include "../high/high.h"
]=])
  set(expect [=[low/case.cpp:2: error: #include "../high/high.h": low/ may not include high/]=])
elseif(CASE STREQUAL "subfolder_of_allowed_folder_fails")
  # low/ is allowed, low/qt/ is another layer.
  set(source [=[#include <low/qt/low_qt.h>
]=])
  set(expect [=[low/case.cpp:1: error: #include <low/qt/low_qt.h>: low/ may not include low/qt/]=])
elseif(CASE STREQUAL "include_after_literals_fails")
  # Neither the "/*" in a string nor the digit separator hides the include that follows.
  set(source [=[const char* kGlob = "*/*.cpp /*";
int kCount = 1'000;
#include "high/high.h"
]=])
  set(expect [=[low/case.cpp:3: error: #include "high/high.h"]=])
elseif(CASE STREQUAL "own_and_outside_headers_pass")
  set(source [=[#include "low/low.h"
#include <low/low.h>
#include "low.h"
#include <vector>
#include <QWidget>
#include "not_in_the_tree.h"
]=])
  set(expect PASS)
elseif(CASE STREQUAL "single_allowed_header_passes")
  set(source [=[#include <high/only.h>
#include "high/only.h"
]=])
  set(expect PASS)
elseif(CASE STREQUAL "commented_out_includes_pass")
  set(source [=[// #include "high/high.h"
/*
#include <high/high.h>
*/
const char* kText = R"(
#include "high/high.h"
)";
]=])
  set(expect PASS)
elseif(CASE STREQUAL "include_loop_fails")
  # a.h and b.h include each other: the loop is told at the include that closes it.
  file(WRITE "${root}/low/a.h" "#pragma once\n#include \"low/b.h\"\n")
  file(WRITE "${root}/low/b.h" "#pragma once\n// b\n#include \"a.h\"\n")
  set(source [=[#include "low/a.h"
]=])
  set(expect [=[low/b.h:3: error: include loop: low/a.h -> low/b.h -> low/a.h]=])
elseif(CASE STREQUAL "shared_headers_pass")
  # Two headers including a third, both included: no loop.
  file(WRITE "${root}/low/a.h" "#pragma once\n#include \"low/low.h\"\n")
  file(WRITE "${root}/low/b.h" "#pragma once\n#include \"low/low.h\"\n#include \"low/a.h\"\n")
  set(source [=[#include "low/a.h"
#include "low/b.h"
]=])
  set(expect PASS)
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()

file(WRITE "${root}/low/case.cpp" "${source}")
file(WRITE "${root}/rules" "root ${root}\nfolder low\nallow low\nheader high/only.h\nfile ${root}/low/case.cpp\n")
execute_process(COMMAND "${CHECKER}" "${root}/rules" "${root}/ok" RESULT_VARIABLE result ERROR_VARIABLE errors)
if(expect STREQUAL "PASS")
  if(NOT result EQUAL 0 OR NOT EXISTS "${root}/ok")
    message(FATAL_ERROR "the checker refused a good source (exit ${result}):\n${errors}")
  endif()
else()
  if(result EQUAL 0 OR EXISTS "${root}/ok")
    message(FATAL_ERROR "the checker passed a bad include (exit ${result}), expected: ${expect}")
  endif()
  string(FIND "${errors}" "${root}/${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${root}/${expect}\" in:\n${errors}")
  endif()
endif()
