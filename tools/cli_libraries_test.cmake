# Which shared libraries one `scrivel-cli info PICTURE` run loads, as the dynamic loader reports
# them (LD_DEBUG=files): Qt Gui and Poppler only when QT is ON, and then from the module beside
# the program.
#   cmake -DCLI=... -DPICTURE=... -DQT=ON|OFF -P cli_libraries_test.cmake
if(NOT EXISTS "${PICTURE}")
  message(FATAL_ERROR "missing from the corpus: ${PICTURE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${CLI} info ${PICTURE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "info ${PICTURE} exited ${status}:\n${out}")
endif()
if(NOT out MATCHES "^format: ")
  message(FATAL_ERROR "info ${PICTURE} printed no description:\n${out}")
endif()
string(REGEX MATCHALL "file=[^ \t]*(libQt6Gui|libpoppler)[^ \t]*" loaded "${err}")
if(QT)
  if(NOT loaded)
    message(FATAL_ERROR "info ${PICTURE} loaded no Qt Gui: the module should have decoded it")
  endif()
  if(NOT err MATCHES "file=[^ \t]*/pictures\\.so \\[0\\];  dynamically loaded by")
    message(FATAL_ERROR "info ${PICTURE} did not load the module pictures.so")
  endif()
elseif(loaded)
  list(REMOVE_DUPLICATES loaded)
  message(FATAL_ERROR "info ${PICTURE} loaded ${loaded}")
endif()
