# A batch run twice, with one job and with four: the same files and the same standard error. One
# picture of the folder is broken: it is named, the others are written, and the status is 1.
#   CLI the program; SAMPLES, DATA the picture folders; WORK a scratch folder; SCRIPT util-linux's
#   script, to run it on a terminal (progress lines), if found
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/pictures")
# colour.png shares linear's calibration: a folder's PNG is in the batch too.
foreach(picture linear.bmp linear.pcx logy.bmp rotated.bmp colour.png)
  file(COPY_FILE "${SAMPLES}/${picture}" "${WORK}/pictures/${picture}")
endforeach()
file(COPY_FILE "${DATA}/hline.bmp" "${WORK}/pictures/hline.bmp")
file(WRITE "${WORK}/pictures/broken.bmp" "BM this is not a picture")
file(WRITE "${WORK}/pictures/notes.txt" "not a picture name, so not in the batch")

set(actions --centroid 135,213 --trace 340,325 --point 300,40)
foreach(jobs 1 4)
  execute_process(COMMAND "${CLI}" digitize "${WORK}/pictures" --calibration "${DATA}/linear.scvcal" ${actions}
                          --format csv --jobs ${jobs} -o "${WORK}/out${jobs}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err${jobs})
  if(NOT status EQUAL 1 OR NOT out STREQUAL "")
    message(FATAL_ERROR "--jobs ${jobs}: status ${status}, stdout ${out}, stderr:\n${err${jobs}}")
  endif()
endforeach()
if(NOT err1 STREQUAL err4)
  message(FATAL_ERROR "standard error differs:\n${err1}\n---\n${err4}")
endif()
if(NOT err1 MATCHES "broken\\.bmp: Couldn't load DIB\nscrivel-cli: [^\n]*/broken\\.bmp failed\n"
   OR NOT err1 MATCHES "[^\n]*/hline\\.bmp: the calibration of [^\n]*linear\\.scvcal: the origin pixel 80,420 lies outside the picture \\(320 x 120 pixels\\)\nscrivel-cli: [^\n]*/hline\\.bmp failed\n"
   OR NOT err1 MATCHES "scrivel-cli: 2 of 7 pictures failed\n$")
  message(FATAL_ERROR "standard error does not name the failures:\n${err1}")
endif()

foreach(name linear.bmp.csv linear.pcx.csv logy.csv rotated.csv colour.csv)
  foreach(jobs 1 4)
    if(NOT EXISTS "${WORK}/out${jobs}/${name}")
      message(FATAL_ERROR "--jobs ${jobs} did not write ${name}")
    endif()
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/out1/${name}" "${WORK}/out4/${name}"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${name} differs between --jobs 1 and --jobs 4")
  endif()
endforeach()
foreach(name broken.csv hline.csv notes.csv)
  if(EXISTS "${WORK}/out1/${name}")
    message(FATAL_ERROR "${name} was written")
  endif()
endforeach()

# A picture of the batch gives what it gives alone.
execute_process(COMMAND "${CLI}" digitize "${WORK}/pictures/linear.bmp" --calibration "${DATA}/linear.scvcal"
                        ${actions} --format csv RESULT_VARIABLE status OUTPUT_VARIABLE alone)
file(READ "${WORK}/out1/linear.bmp.csv" batched)
if(NOT status EQUAL 0 OR NOT alone STREQUAL batched)
  message(FATAL_ERROR "linear.bmp alone (status ${status}):\n${alone}\nin the batch:\n${batched}")
endif()
string(REGEX MATCHALL "\n" lines "${alone}")
list(LENGTH lines count)
if(count LESS 10)
  message(FATAL_ERROR "the trace found too few points:\n${alone}")
endif()

# On a terminal, one progress line per picture done, in the order of the pictures.
if(SCRIPT)
  execute_process(COMMAND "${SCRIPT}" -qec "'${CLI}' digitize '${WORK}/pictures/linear.bmp' '${WORK}/pictures/logy.bmp' --calibration '${DATA}/linear.scvcal' --point 300,40 --jobs 2 -o '${WORK}/terminal'" /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE shown)
  if(NOT status EQUAL 0
     OR NOT shown MATCHES "\\[1/2\\] [^\n]*/linear\\.bmp: points 1 -> [^\n]*/terminal/linear\\.dat\r?\n\\[2/2\\] [^\n]*/logy\\.bmp: points 1 -> ")
    message(FATAL_ERROR "on a terminal (status ${status}):\n${shown}")
  endif()
endif()

# Each picture's file is written by the job that digitized it: an output that cannot be written
# (a folder stands in its place) is reported, in the picture's turn, as the serial run reports it;
# an earlier output is replaced and keeps its permission bits.
set(pictures "${WORK}/pictures/linear.bmp" "${WORK}/pictures/logy.bmp" "${WORK}/pictures/rotated.bmp")
foreach(jobs 1 3)
  file(REMOVE_RECURSE "${WORK}/blocked")
  file(MAKE_DIRECTORY "${WORK}/blocked/logy.dat")
  file(WRITE "${WORK}/blocked/rotated.dat" "earlier\n")
  file(CHMOD "${WORK}/blocked/rotated.dat" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
  execute_process(COMMAND "${CLI}" digitize ${pictures} --calibration "${DATA}/linear.scvcal" --point 300,40
                          --jobs ${jobs} -o "${WORK}/blocked"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE blocked${jobs})
  if(NOT status EQUAL 1 OR NOT out STREQUAL ""
     OR NOT blocked${jobs} MATCHES "^scrivel-cli: cannot write [^\n]*/blocked/logy\\.dat: Is a directory\nscrivel-cli: [^\n]*/logy\\.bmp failed\nscrivel-cli: 1 of 3 pictures failed\n$")
    message(FATAL_ERROR "--jobs ${jobs} with a blocked output: status ${status}, stdout ${out}, stderr:\n${blocked${jobs}}")
  endif()
  foreach(name linear.dat rotated.dat)
    file(READ "${WORK}/blocked/${name}" table)
    if(NOT table MATCHES "^[-0-9.e]+  [-0-9.e]+\n$")
      message(FATAL_ERROR "--jobs ${jobs} wrote ${name} as:\n${table}")
    endif()
  endforeach()
  file(GLOB left LIST_DIRECTORIES true RELATIVE "${WORK}/blocked" "${WORK}/blocked/*")
  list(SORT left)
  if(NOT left STREQUAL ".scrivel-batch;linear.dat;logy.dat;rotated.dat")
    message(FATAL_ERROR "--jobs ${jobs} left ${left}")
  endif()
  execute_process(COMMAND stat -c %a "${WORK}/blocked/rotated.dat" OUTPUT_VARIABLE mode
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "640")
    message(FATAL_ERROR "--jobs ${jobs}: the replaced rotated.dat has mode ${mode}")
  endif()
endforeach()
if(NOT blocked1 STREQUAL blocked3)
  message(FATAL_ERROR "standard error differs:\n${blocked1}\n---\n${blocked3}")
endif()
