# A batch split into shards: every picture in exactly one shard, the same split from --shard and
# from a Slurm array task's environment, the merged table of the shards byte for byte the whole
# batch's, --resume keeping current outputs and redoing the rest, a run killed mid-way and resumed
# losing and doubling nothing, and merge naming what failed or is missing.
#   CLI the program; SAMPLES, DATA the picture folders; WORK a scratch folder; STRACE strace, if found
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/pictures")
# Nine pictures that share linear's calibration, so that shards of 2, 3 and 4 differ in size.
foreach(n 1 2 3 4 5 6)
  file(COPY_FILE "${SAMPLES}/linear.bmp" "${WORK}/pictures/scan${n}.bmp")
endforeach()
foreach(picture logy.bmp rotated.bmp colour.png)
  file(COPY_FILE "${SAMPLES}/${picture}" "${WORK}/pictures/${picture}")
endforeach()
file(GLOB pictures "${WORK}/pictures/*")
list(SORT pictures)
set(run digitize "${WORK}/pictures" --calibration "${DATA}/linear.scvcal" --centroid 135,213 --trace 340,325
    --format csv --jobs 2)

function(cli expect)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expect)
    message(FATAL_ERROR "status ${status}, not ${expect}: ${ARGN}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The outputs in `folder`, by name.
function(outputs_of folder into)
  file(GLOB names RELATIVE "${folder}" "${folder}/*.csv")
  list(SORT names)
  set(${into} "${names}" PARENT_SCOPE)
endfunction()

function(same_files a b)
  outputs_of("${a}" in_a)
  outputs_of("${b}" in_b)
  if(NOT in_a STREQUAL in_b)
    message(FATAL_ERROR "${a} holds ${in_a}\n${b} holds ${in_b}")
  endif()
  foreach(name ${in_a})
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${a}/${name}" "${b}/${name}" RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${name} differs between ${a} and ${b}")
    endif()
  endforeach()
endfunction()

cli(0 "${CLI}" ${run} --no-shard -o "${WORK}/whole")
cli(0 "${CLI}" merge "${WORK}/whole" -o "${WORK}/whole.csv")
outputs_of("${WORK}/whole" all)
list(LENGTH all count)
if(NOT count EQUAL 9)
  message(FATAL_ERROR "the whole batch wrote ${all}")
endif()

# Each shard alone holds the pictures of its places in the sorted list, and no other; together
# the shards hold the whole batch, and their merge is the whole batch's byte for byte.
foreach(shards 2 3 4)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    cli(0 "${CLI}" ${run} --shard ${shard}/${shards} -o "${WORK}/alone-${shard}-${shards}")
    cli(0 "${CLI}" ${run} --shard ${shard}/${shards} -o "${WORK}/split-${shards}")
    set(want "")
    set(place 0)
    foreach(picture ${pictures})
      math(EXPR mine "${place} % ${shards}")
      if(mine EQUAL shard)
        get_filename_component(stem "${picture}" NAME_WE)
        list(APPEND want "${stem}.csv")
      endif()
      math(EXPR place "${place} + 1")
    endforeach()
    list(SORT want)
    outputs_of("${WORK}/alone-${shard}-${shards}" got)
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "shard ${shard}/${shards} wrote ${got}, not ${want}")
    endif()
  endforeach()
  same_files("${WORK}/whole" "${WORK}/split-${shards}")
  cli(0 "${CLI}" merge "${WORK}/split-${shards}" -o "${WORK}/split-${shards}.csv")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/whole.csv" "${WORK}/split-${shards}.csv"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the merge of ${shards} shards differs from the whole batch's")
  endif()
endforeach()
file(READ "${WORK}/whole.csv" merged)
if(NOT merged MATCHES "^picture,curve,x,y\n[^\n]*/colour\\.png,Curve 1,[-0-9.e]+,[-0-9.e]+\n")
  message(FATAL_ERROR "the merged table reads:\n${merged}")
endif()

# Merge reads every format: TSV and JSON give the CSV's table (the same shortest numbers), the data
# file its own "%g" numbers; curves' names come from the outputs, commas and all.
set(curves --curve dots --centroid 135,213 --curve "line, traced" --trace 340,325)
foreach(format csv tsv json)
  cli(0 "${CLI}" digitize "${WORK}/pictures" --calibration "${DATA}/linear.scvcal" --centroid 135,213
      --trace 340,325 --format ${format} -o "${WORK}/format-${format}")
  cli(0 "${CLI}" merge "${WORK}/format-${format}" -o "${WORK}/format-${format}.csv")
  cli(0 "${CLI}" digitize "${WORK}/pictures/scan1.bmp" "${WORK}/pictures/logy.bmp" --calibration
      "${DATA}/linear.scvcal" ${curves} --format ${format} -o "${WORK}/curves-${format}")
  cli(0 "${CLI}" merge "${WORK}/curves-${format}" -o "${WORK}/curves-${format}.csv")
  foreach(kind format curves)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${kind}-csv.csv" "${WORK}/${kind}-${format}.csv"
                    RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "merge of ${format} outputs (${kind}) differs from that of csv outputs")
    endif()
  endforeach()
endforeach()
file(READ "${WORK}/curves-csv.csv" merged)
if(NOT merged MATCHES "\n[^\n]*/scan1\\.bmp,dots,[^\n]*\n[^\n]*/scan1\\.bmp,\"line, traced\",")
  message(FATAL_ERROR "the merge of two curves:\n${merged}")
endif()
cli(0 "${CLI}" digitize "${WORK}/pictures" --calibration "${DATA}/linear.scvcal" --centroid 135,213 --trace 340,325
    --format dat --numbers g -o "${WORK}/format-dat")
cli(0 "${CLI}" merge "${WORK}/format-dat" -o "${WORK}/format-dat.csv")
file(READ "${WORK}/format-dat.csv" merged)
file(READ "${WORK}/format-dat/scan1.dat" scan1)
string(REGEX MATCH "^[^\n]*" first "${scan1}")
string(REPLACE "  " "," first "${first}")
if(NOT merged MATCHES "\n[^\n]*/scan1\\.bmp,Curve 1,${first}\n")
  message(FATAL_ERROR "the merge of data files lacks scan1's first point ${first}:\n${merged}")
endif()

# A Slurm array task's environment gives its shard: task id less the array's first id, over the
# step, of the count; --shard and --no-shard take its place.
foreach(row "1/3;SLURM_ARRAY_TASK_ID=11;SLURM_ARRAY_TASK_MIN=10;SLURM_ARRAY_TASK_COUNT=3"
            "2/3;SLURM_ARRAY_TASK_ID=14;SLURM_ARRAY_TASK_MIN=10;SLURM_ARRAY_TASK_STEP=2;SLURM_ARRAY_TASK_COUNT=3"
            "0/4;SLURM_ARRAY_TASK_ID=0;SLURM_ARRAY_TASK_COUNT=4")
  list(POP_FRONT row shard)
  string(REPLACE "/" "-" name "${shard}")
  cli(0 "${CMAKE_COMMAND}" -E env ${row} "${CLI}" ${run} -o "${WORK}/env-${name}")
  same_files("${WORK}/env-${name}" "${WORK}/alone-${name}")
  string(REPLACE "/" " of " words "${shard}")
  if(NOT err MATCHES "^scrivel-cli: shard ${words}, the Slurm array task's \\(--no-shard: the whole batch\\)\n$")
    message(FATAL_ERROR "the array task's shard is not said: ${err}")
  endif()
  cli(0 "${CMAKE_COMMAND}" -E env ${row} "${CLI}" ${run} --shard 1/2 -o "${WORK}/env-given-${name}")
  same_files("${WORK}/env-given-${name}" "${WORK}/alone-1-2")
  cli(0 "${CMAKE_COMMAND}" -E env ${row} "${CLI}" ${run} --no-shard -o "${WORK}/env-none-${name}")
  same_files("${WORK}/env-none-${name}" "${WORK}/whole")
endforeach()
foreach(row "SLURM_ARRAY_TASK_ID=12;SLURM_ARRAY_TASK_MIN=10;SLURM_ARRAY_TASK_COUNT=2;not evenly spaced"
            "SLURM_ARRAY_TASK_ID=11;SLURM_ARRAY_TASK_MIN=10;SLURM_ARRAY_TASK_STEP=2;SLURM_ARRAY_TASK_COUNT=3;not evenly spaced"
            "SLURM_ARRAY_TASK_ID=3;give no shard: SLURM_ARRAY_TASK_ID=3, SLURM_ARRAY_TASK_COUNT=\\(none\\)")
  list(POP_BACK row want)
  cli(2 "${CMAKE_COMMAND}" -E env ${row} "${CLI}" ${run} -o "${WORK}/env-bad")
  if(NOT err MATCHES "^scrivel-cli digitize: [^\n]*${want}")
    message(FATAL_ERROR "${row}: stderr\n${err}")
  endif()
endforeach()
# One picture to standard output is no batch: the array's shard does not apply to it.
cli(0 "${CMAKE_COMMAND}" -E env SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_COUNT=2 "${CLI}" digitize
    "${WORK}/pictures/scan1.bmp" --calibration "${DATA}/linear.scvcal" --point 300,40)
foreach(row "--shard;2/2" "--shard;-1/2" "--shard;1/0" "--shard;a/3" "--shard;1/1000001" "--shard;0/2/3")
  cli(2 "${CLI}" ${run} ${row} -o "${WORK}/bad-shard")
  if(NOT err MATCHES "^scrivel-cli digitize: bad --shard ")
    message(FATAL_ERROR "${row}: stderr\n${err}")
  endif()
endforeach()
cli(2 "${CLI}" digitize "${WORK}/pictures/scan1.bmp" --calibration "${DATA}/linear.scvcal" --point 300,40
    --shard 0/2)
if(NOT err MATCHES "^scrivel-cli digitize: --shard and --resume need -o FOLDER\n")
  message(FATAL_ERROR "a shard without a folder: ${err}")
endif()

# --resume keeps each output newer than its picture and calibration file, and redoes the others: a
# removed output, and the output of a picture changed since.
cli(0 "${CLI}" ${run} -o "${WORK}/resumed")
file(REMOVE "${WORK}/resumed/scan2.csv")
file(WRITE "${WORK}/resumed/scan3.csv" "left from an earlier run\n")
file(WRITE "${WORK}/resumed/scan4.csv" "left from an earlier run\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.05)
file(TOUCH "${WORK}/pictures/scan4.bmp")
cli(0 "${CLI}" ${run} --resume -o "${WORK}/resumed")
if(NOT err STREQUAL "scrivel-cli: 7 of 9 pictures kept from an earlier run\n")
  message(FATAL_ERROR "--resume: ${err}")
endif()
file(READ "${WORK}/resumed/scan3.csv" kept)
file(READ "${WORK}/resumed/scan4.csv" redone)
file(READ "${WORK}/whole/scan4.csv" whole4)
if(NOT kept STREQUAL "left from an earlier run\n" OR NOT redone STREQUAL whole4)
  message(FATAL_ERROR "--resume kept scan3.csv as:\n${kept}\nand redid scan4.csv as:\n${redone}")
endif()
file(COPY_FILE "${WORK}/whole/scan3.csv" "${WORK}/resumed/scan3.csv")
cli(0 "${CLI}" merge "${WORK}/resumed" -o "${WORK}/resumed.csv")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/whole.csv" "${WORK}/resumed.csv"
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the resumed batch's merge differs from the whole batch's")
endif()

# A shard that never ran, and a picture that failed: merge writes what there is, names both, and
# says which shards to run again.
file(COPY_FILE "${SAMPLES}/linear.bmp" "${WORK}/pictures/zz-broken.bmp")
file(WRITE "${WORK}/pictures/zz-broken.bmp" "BM not a picture")
cli(1 "${CLI}" ${run} --shard 0/3 -o "${WORK}/partial")
cli(0 "${CLI}" ${run} --shard 2/3 -o "${WORK}/partial")
cli(1 "${CLI}" merge "${WORK}/partial" -o "${WORK}/partial.json")
if(NOT err MATCHES "^[^\n]*/zz-broken\\.bmp: failed: Couldn't load DIB\nscrivel-cli: shard 1 of 3 left no record\nscrivel-cli: 1 failed, 3 missing of 10 pictures; shards to run again: 0,1\n$")
  message(FATAL_ERROR "merge of a partial batch: ${err}")
endif()
file(READ "${WORK}/partial.json" summary)
if(NOT summary MATCHES "\"rows\": \\[\n    \\[\"[^\"]*/colour\\.png\", \"Curve 1\", [-0-9.e]+, [-0-9.e]+\\]"
   OR NOT summary MATCHES "\"failed\": \\[\n    {\"picture\": \"[^\"]*/zz-broken\\.bmp\", \"why\": \"Couldn't load DIB\"}\n  \\]"
   OR NOT summary MATCHES "\"shardsToRunAgain\": \\[0, 1\\]\n}\n$")
  message(FATAL_ERROR "the partial batch's summary:\n${summary}")
endif()
file(REMOVE "${WORK}/pictures/zz-broken.bmp")
cli(1 "${CLI}" merge "${WORK}/pictures" -o "${WORK}/none.csv")
if(NOT err MATCHES "^scrivel-cli: no batch in [^\n]*/pictures: no shard records in ")
  message(FATAL_ERROR "merge of no batch: ${err}")
endif()
cli(2 "${CLI}" merge "${WORK}/whole" -o "${WORK}/summary.txt")
if(NOT err MATCHES "^scrivel-cli merge: -o [^\n]*summary\\.txt: want a name ending in \\.csv or \\.json\n")
  message(FATAL_ERROR "merge to a .txt: ${err}")
endif()

# Killed mid-way (SIGKILL, which no handler sees, as the third table's temporary file is renamed):
# the outputs written are whole, the record says the shard did not finish, and --resume completes the batch
# with the merge of the whole batch's, no picture lost nor doubled.
if(STRACE)
  execute_process(COMMAND "${STRACE}" -o /dev/null true RESULT_VARIABLE traced)
endif()
if(STRACE AND traced EQUAL 0)
  # strace counts each thread's calls: the writer's third rename is the third table's.
  execute_process(COMMAND "${STRACE}" -f -qq -o /dev/null -e trace=rename -e inject=rename:error=EIO:signal=SIGKILL:when=3
                          "${CLI}" ${run} --jobs 1 --no-shard -o "${WORK}/killed"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  outputs_of("${WORK}/killed" written)
  if(NOT written STREQUAL "colour.csv;logy.csv")
    message(FATAL_ERROR "killed at the third table (${status}): ${written}\n${err}")
  endif()
  cli(1 "${CLI}" merge "${WORK}/killed" -o "${WORK}/killed.csv")
  if(NOT err MATCHES "^[^\n]*/rotated\\.bmp: missing: its shard 0 of 1 did not finish\n.*scrivel-cli: 0 failed, 7 missing of 9 pictures; shards to run again: 0\n$")
    message(FATAL_ERROR "merge of a killed batch: ${err}")
  endif()
  # Killed again at its first table (its record's first writing takes no fsync), --resume's run
  # still tells merge which outputs it keeps.
  execute_process(COMMAND "${STRACE}" -f -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=SIGKILL:when=1
                          "${CLI}" ${run} --jobs 1 --resume -o "${WORK}/killed" RESULT_VARIABLE status)
  cli(1 "${CLI}" merge "${WORK}/killed" -o "${WORK}/killed.csv")
  if(NOT err MATCHES "scrivel-cli: 0 failed, 7 missing of 9 pictures; shards to run again: 0\n$")
    message(FATAL_ERROR "merge of a resumed batch killed at its start (${status}): ${err}")
  endif()
  cli(0 "${CLI}" ${run} --resume -o "${WORK}/killed")
  if(NOT err STREQUAL "scrivel-cli: 2 of 9 pictures kept from an earlier run\n")
    message(FATAL_ERROR "--resume after the kill: ${err}")
  endif()
  cli(0 "${CLI}" merge "${WORK}/killed" -o "${WORK}/killed.csv")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/whole.csv" "${WORK}/killed.csv"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the killed and resumed batch's merge differs from the whole batch's")
  endif()
else()
  message("not killed mid-way: strace cannot trace here")
endif()
