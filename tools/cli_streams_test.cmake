# -o naming the program's own standard output or error, redirected to a file by the shell: the
# output goes after what the file held (>>) or at its offset, and the file is not replaced, for
# /dev/stdout, /dev/fd/1, /proc/self/fd/1, /dev/stderr and the file's own path.
#   CLI the program; PICTURE a picture; WORK a scratch folder
set(dir "${WORK}/streams")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/earlier" "earlier line\n")
set(digitize "'${CLI}' digitize '${PICTURE}' --origin 80,420=0,0 --xlimit 600,420=10 --ylimit 80,40=100 --point 80,420")
# The table alone, on standard output, to compare with.
execute_process(COMMAND sh -c "${digitize}" OUTPUT_FILE "${dir}/table" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "digitize to standard output: exit ${status}")
endif()
execute_process(COMMAND sh -c "cat '${dir}/earlier' '${dir}/table' > '${dir}/expected_table'; cat '${dir}/earlier' '${PICTURE}' > '${dir}/expected_picture'")

# Each case: the command after the program's arguments, and what the log must then hold.
set(cases
  "${digitize} -o /dev/stdout >> '${dir}/log'|table"
  "${digitize} -o /dev/fd/1 >> '${dir}/log'|table"
  "${digitize} -o /proc/self/fd/1 >> '${dir}/log'|table"
  "${digitize} -o '${dir}/log' >> '${dir}/log'|table"
  "${digitize} -o /dev/stderr 2>> '${dir}/log'|table"
  "'${CLI}' convert '${PICTURE}' -o /dev/stdout >> '${dir}/log'|picture")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 command)
  list(GET parts 1 expect)
  file(COPY_FILE "${dir}/earlier" "${dir}/log")
  execute_process(COMMAND stat -c %i "${dir}/log" OUTPUT_VARIABLE inode_before)
  execute_process(COMMAND sh -c "${command}" RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${command}: exit ${status}\n${err}")
  endif()
  execute_process(COMMAND stat -c %i "${dir}/log" OUTPUT_VARIABLE inode_after)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${dir}/log" "${dir}/expected_${expect}" RESULT_VARIABLE differ)
  if(differ OR NOT inode_before STREQUAL inode_after)
    file(READ "${dir}/log" log)
    message(FATAL_ERROR "${command}: the log is not the earlier line followed by the ${expect}:\n${log}")
  endif()
  file(GLOB left RELATIVE "${dir}" "${dir}/.*")
  if(left)
    message(FATAL_ERROR "${command}: left ${left}")
  endif()
endforeach()

# Opened for writing at its start (1<>, no truncation): written there, over the earlier line,
# and what lies beyond the output stays.
file(WRITE "${dir}/log" "0123456789abcdefghij\n")
execute_process(COMMAND sh -c "${digitize} -o /dev/stdout 1<> '${dir}/log'" RESULT_VARIABLE status)
# "0  0" CR LF, then the rest of the earlier text from its seventh byte.
file(READ "${dir}/log" log HEX)
if(NOT status EQUAL 0 OR NOT log STREQUAL "302020300d0a363738396162636465666768696a0a")
  message(FATAL_ERROR "written at the descriptor's offset: exit ${status}, the log holds:\n${log}")
endif()
