# A manifest: each line's own calibration (a file or the three points), actions and output, the
# command line's for what a line leaves out; shards split it as they split a folder; and every
# faulty line refused by its number before anything is written.
#   CLI the program; SAMPLES, DATA the picture folders; WORK a scratch folder
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/pictures")
foreach(picture linear.bmp logy.bmp rotated.bmp colour.png)
  file(COPY_FILE "${SAMPLES}/${picture}" "${WORK}/pictures/${picture}")
endforeach()
file(COPY_FILE "${DATA}/linear.scvcal" "${WORK}/axes.scvcal")

function(cli expect)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expect)
    message(FATAL_ERROR "status ${status}, not ${expect}: ${ARGN}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Paths are from the manifest's folder; a comment and a blank line are skipped.
file(WRITE "${WORK}/batch.jsonl" [=[
{"picture": "pictures/linear.bmp"}
# the log plot, clicked once
{"picture": "pictures/logy.bmp", "calibration": {"origin": "80,420=0,0", "xlimit": "600,420=10", "ylimit": "80,40=100", "ylog": false}, "actions": ["--point", "300,40"], "output": "logy-point.csv"}

{"picture": "pictures/rotated.bmp", "calibration": "axes.scvcal", "actions": ["--curve", "dots", "--centroid", "135,213", "--curve", "line, traced", "--trace", "340,325"]}
{"picture": "pictures/colour.png", "actions": ["--point", "80,420"]}
]=])
set(defaults --origin 80,420=0,0 --xlimit 600,420=10 --ylimit 80,40=100 --centroid 135,213 --format csv)
cli(0 "${CLI}" digitize --manifest "${WORK}/batch.jsonl" ${defaults} -o "${WORK}/out")
# Each output is what the line's picture gives alone with the line's options.
foreach(row "linear.csv|linear.bmp|--origin;80,420=0,0;--xlimit;600,420=10;--ylimit;80,40=100;--centroid;135,213"
            "logy-point.csv|logy.bmp|--origin;80,420=0,0;--xlimit;600,420=10;--ylimit;80,40=100;--point;300,40"
            "rotated.csv|rotated.bmp|--calibration;${WORK}/axes.scvcal;--curve;dots;--centroid;135,213;--curve;line, traced;--trace;340,325"
            "colour.csv|colour.png|--origin;80,420=0,0;--xlimit;600,420=10;--ylimit;80,40=100;--point;80,420")
  string(REPLACE "|" ";" fields "${row}")
  list(POP_FRONT fields output picture)
  cli(0 "${CLI}" digitize "${WORK}/pictures/${picture}" ${fields} --format csv)
  file(READ "${WORK}/out/${output}" written)
  if(NOT written STREQUAL out)
    message(FATAL_ERROR "${output} from the manifest:\n${written}\nalone:\n${out}")
  endif()
endforeach()
file(READ "${WORK}/out/rotated.csv" rotated)
if(NOT rotated MATCHES "^curve,x,y\ndots,[^\n]*\n\"line, traced\",")
  message(FATAL_ERROR "rotated.csv:\n${rotated}")
endif()
# Shards of a manifest: the same merge as the whole.
cli(0 "${CLI}" merge "${WORK}/out" -o "${WORK}/whole.csv")
foreach(shard 0 1)
  cli(0 "${CLI}" digitize --manifest "${WORK}/batch.jsonl" ${defaults} --shard ${shard}/2 -o "${WORK}/split")
endforeach()
cli(0 "${CLI}" merge "${WORK}/split" -o "${WORK}/split.csv")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/whole.csv" "${WORK}/split.csv" RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the shards' merge of the manifest differs from the whole's")
endif()
file(READ "${WORK}/whole.csv" merged)
if(NOT merged MATCHES "\n[^\n]*/rotated\\.bmp,\"line, traced\",")
  message(FATAL_ERROR "the manifest's merge:\n${merged}")
endif()

cli(2 "${CLI}" digitize "${WORK}/pictures/linear.bmp" --manifest "${WORK}/batch.jsonl" ${defaults} -o "${WORK}/x")
if(NOT err MATCHES "^scrivel-cli digitize: --manifest takes the place of PICTURE: ")
  message(FATAL_ERROR "a manifest and a picture: ${err}")
endif()

# A faulty line: named by its number, with what is wrong; nothing is read or written.
string(REPEAT "x" 65536 long)
set(good [=[{"picture": "pictures/linear.bmp"}]=])
set(cases
  "not JSON|{\"picture\": |line 2: "
  "not an object|[1, 2]|line 2: not a JSON object"
  "unknown member|{\"picture\": \"a.bmp\", \"actoins\": []}|line 2: unknown member \"actoins\" \\(want picture, calibration, actions, output\\)"
  "no picture|{\"output\": \"a.csv\"}|line 2: [^\n]*picture"
  "empty picture|{\"picture\": \"\"}|line 2: \"picture\": an empty file name"
  "bad action value|{\"picture\": \"pictures/logy.bmp\", \"actions\": [\"--trace\", \"340\"]}|line 2: \"actions\": bad --trace 340: want PX,PY"
  "unknown action|{\"picture\": \"pictures/logy.bmp\", \"actions\": [\"--jump\", \"1,1\"]}|line 2: \"actions\": unknown action --jump"
  "action without value|{\"picture\": \"pictures/logy.bmp\", \"actions\": [\"--trace\"]}|line 2: \"actions\": missing value after --trace"
  "only a curve|{\"picture\": \"pictures/logy.bmp\", \"actions\": [\"--curve\", \"a\"]}|line 2: \"actions\": no action"
  "bad origin|{\"picture\": \"pictures/logy.bmp\", \"calibration\": {\"origin\": \"80,420\", \"xlimit\": \"600,420=10\", \"ylimit\": \"80,40=100\"}}|line 2: bad \"calibration\".origin 80,420: want PX,PY=X,Y"
  "log axis through 0|{\"picture\": \"pictures/logy.bmp\", \"calibration\": {\"origin\": \"80,420=0,0\", \"xlimit\": \"600,420=10\", \"ylimit\": \"80,40=100\", \"ylog\": true}}|line 2: \"calibration\": "
  "missing calibration file|{\"picture\": \"pictures/logy.bmp\", \"calibration\": \"nowhere.scvcal\"}|line 2: cannot read [^\n]*/nowhere\\.scvcal: No such file or directory"
  "output outside the folder|{\"picture\": \"pictures/logy.bmp\", \"output\": \"../logy.csv\"}|line 2: \"output\": want a file name without '/'"
  "output named twice|{\"picture\": \"pictures/logy.bmp\", \"output\": \"linear.csv\"}|line 2: its output [^\n]*/linear\\.csv is line 1's too"
  "line too long|{\"picture\": \"${long}\"}|line 2: longer than 65536 bytes")
foreach(row ${cases})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 line)
  list(GET fields 2 want)
  file(WRITE "${WORK}/bad.jsonl" "${good}\n${line}\n")
  file(REMOVE_RECURSE "${WORK}/bad")
  cli(1 "${CLI}" digitize --manifest "${WORK}/bad.jsonl" ${defaults} -o "${WORK}/bad")
  if(NOT err MATCHES "^scrivel-cli: [^\n]*/bad\\.jsonl: ${want}")
    message(FATAL_ERROR "${name}: stderr\n${err}")
  endif()
  if(EXISTS "${WORK}/bad")
    message(FATAL_ERROR "${name}: the output folder was made")
  endif()
endforeach()
# What a line leaves out, the command line must give.
file(WRITE "${WORK}/bad.jsonl" "${good}\n")
cli(1 "${CLI}" digitize --manifest "${WORK}/bad.jsonl" --centroid 135,213 -o "${WORK}/bad")
if(NOT err MATCHES "^scrivel-cli: [^\n]*/bad\\.jsonl: line 1: no \"calibration\", and none on the command line\n$")
  message(FATAL_ERROR "no calibration: ${err}")
endif()
cli(1 "${CLI}" digitize --manifest "${WORK}/bad.jsonl" --calibration "${WORK}/axes.scvcal" -o "${WORK}/bad")
if(NOT err MATCHES "^scrivel-cli: [^\n]*/bad\\.jsonl: line 1: no \"actions\", and none on the command line\n$")
  message(FATAL_ERROR "no actions: ${err}")
endif()
file(WRITE "${WORK}/bad.jsonl" "# nothing but a comment\n\n")
cli(1 "${CLI}" digitize --manifest "${WORK}/bad.jsonl" ${defaults} -o "${WORK}/bad")
if(NOT err MATCHES "^scrivel-cli: [^\n]*/bad\\.jsonl: no pictures: every line is blank or a comment\n$")
  message(FATAL_ERROR "an empty manifest: ${err}")
endif()
