# One run of scrivel-cli for CTest: checks the exit status, standard output and standard error,
# and optionally a written file.
#   CLI          the program
#   ARGS         its arguments, separated by '|'
#   EXIT         the expected exit status
#   STDOUT       expected standard output, exactly ('|' stands for a line end), if given
#   STDOUT_MATCHES  a regular expression standard output must match, if given
#   STDERR       a regular expression standard error must match, if given
#   NO_STDERR    standard error must be empty
#   OUT, SAME_AS the file OUT must afterwards be byte for byte the file SAME_AS
#   BEFORE       a file copied to OUT before the run (to check that a failure keeps it)
#   CORPUS       the corpus folder: an argument in it that is missing skips the run
string(REPLACE "|" ";" arguments "${ARGS}")
# A missing corpus file is reported once, by the corpus's own test; here the run is skipped.
if(DEFINED CORPUS)
  foreach(argument IN LISTS arguments SAME_AS BEFORE)
    if(argument MATCHES "^${CORPUS}/" AND NOT EXISTS "${argument}")
      message(FATAL_ERROR "missing from the corpus: ${argument}")
    endif()
  endforeach()
endif()
if(DEFINED BEFORE)
  file(COPY_FILE "${BEFORE}" "${OUT}")
elseif(DEFINED OUT)
  file(REMOVE "${OUT}")
endif()
execute_process(COMMAND "${CLI}" ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED STDOUT)
  string(REPLACE "|" "\n" expected "${STDOUT}")
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "stdout:\n${out}\nexpected:\n${expected}")
  endif()
endif()
if(DEFINED STDOUT_MATCHES AND NOT out MATCHES "${STDOUT_MATCHES}")
  message(FATAL_ERROR "stdout:\n${out}\ndoes not match:\n${STDOUT_MATCHES}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr:\n${err}\ndoes not match:\n${STDERR}")
endif()
if(NO_STDERR AND NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected stderr:\n${err}")
endif()
if(DEFINED SAME_AS)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${SAME_AS}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${OUT} differs from ${SAME_AS}")
  endif()
endif()
