# A batch interrupted by SIGTERM or SIGINT while a table is being written leaves no temporary file
# in its output folder, and ends by that signal. strace delivers the signal at the first fsync of
# the run, which is the atomic writer's, between writing its temporary file and renaming it.
#   CLI the program; STRACE strace; PICTURE a picture of the linear sample's calibration;
#   CALIBRATION its calibration file; WORK a scratch folder
execute_process(COMMAND "${STRACE}" -o /dev/null true RESULT_VARIABLE traced)
if(NOT traced EQUAL 0)
  message("cannot trace here: strace exited ${traced}")
  return()
endif()
set(dir "${WORK}/interrupted")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/pictures")
foreach(n 1 2 3 4)
  file(COPY_FILE "${PICTURE}" "${dir}/pictures/scan${n}.bmp")
endforeach()
foreach(row "TERM;1" "INT;3" "TERM;4")
  list(GET row 0 signal)
  list(GET row 1 jobs)
  set(out "${dir}/out-${signal}-${jobs}")
  execute_process(COMMAND "${STRACE}" -f -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=SIG${signal}:when=1
                          "${CLI}" digitize "${dir}/pictures" --calibration "${CALIBRATION}" --point 300,40
                          --jobs ${jobs} -o "${out}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "SIG${signal} with --jobs ${jobs}: the batch was not interrupted\n${err}")
  endif()
  file(GLOB written RELATIVE "${out}" "${out}/*.dat")
  list(LENGTH written count)
  if(count EQUAL 4)
    message(FATAL_ERROR "SIG${signal} with --jobs ${jobs}: every table was written")
  endif()
  # The shard record's folder stays; no temporary file beside the tables nor in it.
  file(GLOB left RELATIVE "${out}" "${out}/.*" "${out}/.scrivel-batch/.*")
  list(REMOVE_ITEM left .scrivel-batch)
  if(left)
    message(FATAL_ERROR "SIG${signal} with --jobs ${jobs} (exit ${status}) left ${left}")
  endif()
endforeach()
