# scrivel-cli calibrate, digitize --calibration, the export formats and batches of pictures.

# The calibration file, written and reused: the same points as the calibration typed out.
scrivel_cli_test(calibrate_writes_file ARGS calibrate ${cli_samples}/linear.bmp ${linear_axes}
  -o ${cli_work}/linear.scvcal EXIT 0 NO_STDERR STDOUT "" OUT ${cli_work}/linear.scvcal
  SAME_AS ${cli_data}/linear.scvcal)
scrivel_cli_test(calibrate_without_picture ARGS calibrate ${linear_axes} -o ${cli_work}/nopicture.scvcal
  EXIT 0 NO_STDERR OUT ${cli_work}/nopicture.scvcal SAME_AS ${cli_data}/linear.scvcal)
scrivel_cli_test(digitize_with_calibration_file ARGS digitize ${cli_samples}/linear.bmp
  --calibration ${cli_data}/linear.scvcal --centroid 135,213 --centroid 237,250 --centroid 342,288
  --centroid 447,327 --centroid 550,363 EXIT 0 NO_STDERR STDOUT "1  55|3  45|5  35|7  25|9  15|")
scrivel_cli_test(calibrate_outside_the_picture ARGS calibrate ${cli_samples}/linear.bmp
  --origin 80,420=0,0 --xlimit 700,420=10 --ylimit 80,40=100 -o ${cli_work}/outside.scvcal EXIT 2
  STDERR "--xlimit pixel 700,420 lies outside the picture \\(640 x 480 pixels\\)")
scrivel_cli_test(calibrate_without_output ARGS calibrate ${linear_axes} EXIT 2 STDERR "missing -o FILE")
scrivel_cli_test(calibrate_refuses_actions ARGS calibrate ${linear_axes} --point 1,1 -o x EXIT 2
  STDERR "unknown option --point")
scrivel_cli_test(digitize_calibration_and_axes ARGS digitize ${cli_samples}/linear.bmp
  --calibration ${cli_data}/linear.scvcal --xlog --point 1,1 EXIT 2
  STDERR "--calibration takes the place of --origin, --xlimit, --ylimit, --xlog, --ylog")
scrivel_cli_test(digitize_calibration_missing ARGS digitize ${cli_samples}/linear.bmp
  --calibration ${cli_work}/missing.scvcal --point 1,1 EXIT 1 STDOUT ""
  STDERR "^scrivel-cli: cannot read [^\n]*/missing\\.scvcal: No such file or directory\n$")
# A project file is not a calibration file; the reader names what is wrong.
scrivel_cli_test(digitize_calibration_not_one ARGS digitize ${cli_samples}/linear.bmp
  --calibration ${PROJECT_SOURCE_DIR}/fuzz/corpus/fuzz_project/project_two_points.scvproj --point 1,1 EXIT 1
  STDOUT "" STDERR "is not a calibration file this program can use: not a Scrivel calibration file: want \"scrivel\": \"calibration\"\n$")
scrivel_cli_test(digitize_calibration_file_outside ARGS digitize ${cli_data}/hline.bmp
  --calibration ${cli_data}/linear.scvcal --point 1,1 EXIT 1 STDOUT ""
  STDERR "linear\\.scvcal: the origin pixel 80,420 lies outside the picture \\(320 x 120 pixels\\)\n$")

# Export formats on standard output.
scrivel_cli_test(digitize_csv ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --point 80,420 --point 340,230
  --point -20,-5 --format csv EXIT 0 NO_STDERR STDOUT "x,y|0,0|5,50.000000000000014|-1.9230769230769231,111.8421052631579|")
scrivel_cli_test(digitize_tsv_general ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --point -20,-5
  --format tsv --numbers g EXIT 0 NO_STDERR STDOUT "x\ty|-1.92308\t111.842|")
scrivel_cli_test(digitize_bad_format ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --point 1,1
  --format xls EXIT 2 STDERR "bad --format xls: want dat, csv, tsv or json")
scrivel_cli_test(digitize_bad_jobs ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --point 1,1
  --jobs 0 EXIT 2 STDERR "bad --jobs 0: want a whole number 1\\.\\.32767")
scrivel_cli_test(digitize_several_without_folder ARGS digitize ${cli_samples}/linear.bmp ${cli_samples}/logy.bmp
  ${linear_axes} --point 1,1 EXIT 2 STDERR "several pictures need -o FOLDER")

# Every export read back by Python's own csv and json modules: the same values as the data file.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME cli.exports_read_by_python
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/read_exports.py $<TARGET_FILE:scrivel-cli>
                   ${cli_samples} ${cli_work}/exports)
endif()

# A batch: serial and parallel runs write the same files; a failing picture is named, the others
# are still done, and the exit status says that one failed.
# With a terminal for standard error (util-linux's script gives one), a progress line per picture.
find_program(SCRIVEL_SCRIPT_PROGRAM script)
add_test(NAME cli.batch_serial_and_parallel
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:scrivel-cli> -DSAMPLES=${cli_samples} -DDATA=${cli_data}
                 -DWORK=${cli_work}/batch -DSCRIPT=${SCRIVEL_SCRIPT_PROGRAM}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_batch_test.cmake)

# An interrupted batch removes its temporary files (strace, from scripts/deps, interrupts it at a
# chosen moment).
find_program(SCRIVEL_STRACE_PROGRAM strace)
if(SCRIVEL_STRACE_PROGRAM)
  add_test(NAME cli.batch_interrupted_leaves_no_temporaries
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:scrivel-cli> -DSTRACE=${SCRIVEL_STRACE_PROGRAM}
                   -DPICTURE=${cli_samples}/linear.bmp -DCALIBRATION=${cli_data}/linear.scvcal
                   -DWORK=${cli_work} -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_interrupt_test.cmake)
  set_tests_properties(cli.batch_interrupted_leaves_no_temporaries PROPERTIES SKIP_REGULAR_EXPRESSION "cannot trace here")
endif()

scrivel_cli_test(merge_without_output ARGS merge ${cli_work} EXIT 2 STDOUT ""
  STDERR "^scrivel-cli merge: missing -o SUMMARY\\.csv\\|SUMMARY\\.json\nusage: scrivel-cli merge FOLDER -o ")
scrivel_cli_test(merge_two_folders ARGS merge ${cli_work} ${cli_samples} -o x.csv EXIT 2 STDOUT ""
  STDERR "^scrivel-cli merge: more than one FOLDER: ")
scrivel_cli_test(digitize_manifest_and_no_folder ARGS digitize --manifest ${cli_work}/m.jsonl --point 1,1 EXIT 2
  STDERR "^scrivel-cli digitize: --manifest needs -o FOLDER\n")

# Shards, --resume, merge, and a batch killed mid-way (strace kills it at a chosen moment).
add_test(NAME cli.batch_shards_resume_merge
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:scrivel-cli> -DSAMPLES=${cli_samples} -DDATA=${cli_data}
                 -DWORK=${cli_work}/shards -DSTRACE=${SCRIVEL_STRACE_PROGRAM}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_shard_test.cmake)
add_test(NAME cli.batch_manifest
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:scrivel-cli> -DSAMPLES=${cli_samples} -DDATA=${cli_data}
                 -DWORK=${cli_work}/manifest -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_manifest_test.cmake)

# The job script on a one-node Slurm cluster brought up from Debian's packages (tools/slurm/): a
# 16-task array over 200 pictures, merged to the single process's table byte for byte, and a task
# killed mid-way and resumed. Skipped only when the packages are not installed.
add_test(NAME cli.slurm_job_array
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/slurm/cluster_test.sh $<TARGET_FILE:scrivel-cli> ${cli_samples} ${cli_data}
                 ${cli_work}/slurm ${SCRIVEL_STRACE_PROGRAM})
set_tests_properties(cli.slurm_job_array PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150 RESOURCE_LOCK slurm_cluster)
# A command that fails without a word (here an sbatch that only exits 1) ends the test with its
# line and command, not silently through set -e.
file(WRITE ${cli_work}/mute-sbatch/sbatch "#!/bin/sh\nexit 1\n")
file(CHMOD ${cli_work}/mute-sbatch/sbatch PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
add_test(NAME cli.slurm_job_array_says_why_it_failed
         COMMAND ${CMAKE_COMMAND} -E env --modify PATH=path_list_prepend:${cli_work}/mute-sbatch
                 ${CMAKE_CURRENT_SOURCE_DIR}/slurm/cluster_test.sh $<TARGET_FILE:scrivel-cli> ${cli_samples} ${cli_data}
                 ${cli_work}/slurm-mute)
set_tests_properties(cli.slurm_job_array_says_why_it_failed PROPERTIES TIMEOUT 150 RESOURCE_LOCK slurm_cluster
                     SKIP_REGULAR_EXPRESSION "skipped: Slurm is not installed"
                     PASS_REGULAR_EXPRESSION "FAILED: line [0-9]+: exit status 1 of: job=\\$\\(submit ")
