# calibrate --auto and digitize --auto-calibrate: Find Axes on real plots, its file as Save
# Calibration writes it, and "not sure" as a failure that keeps what was there.
set(auto_data ${CMAKE_CURRENT_SOURCE_DIR}/testdata/auto)
set(real_plots ${PROJECT_SOURCE_DIR}/tests/realplots/cases)
scrivel_cli_test(calibrate_auto_writes_the_found_calibration
  ARGS calibrate ${real_plots}/r_cairo_nile.png --auto -o ${cli_work}/auto_nile.cal EXIT 0 NO_STDERR
  OUT ${cli_work}/auto_nile.cal SAME_AS ${auto_data}/r_cairo_nile.cal)
scrivel_cli_test(calibrate_auto_on_a_pdf_page_at_its_resolution
  ARGS calibrate ${real_plots}/mpl_pdf_lakehuron.pdf --auto --dpi 100 -o ${cli_work}/auto_pdf.cal EXIT 0 NO_STDERR
  OUT ${cli_work}/auto_pdf.cal SAME_AS ${auto_data}/mpl_pdf_lakehuron_100dpi.cal)
scrivel_cli_test(calibrate_auto_not_sure_fails_and_keeps_the_file
  ARGS calibrate ${auto_data}/batch/curve_without_axes.png --auto -o ${cli_work}/auto_kept.cal EXIT 1
  STDERR "^scrivel-cli: Not sure of the axes: [^\n]*\n$"
  BEFORE ${auto_data}/r_cairo_nile.cal OUT ${cli_work}/auto_kept.cal SAME_AS ${auto_data}/r_cairo_nile.cal)
scrivel_cli_test(calibrate_auto_not_sure_of_lines_without_labels
  ARGS calibrate ${cli_corpus}/pcx/mono_lines640x480_netpbm.pcx --auto -o ${cli_work}/auto_lines.cal EXIT 1
  STDERR "^scrivel-cli: Not sure of the axes: ")
scrivel_cli_test(calibrate_auto_needs_a_picture ARGS calibrate --auto -o ${cli_work}/auto_none.cal EXIT 2
  STDERR "--auto needs PICTURE")
scrivel_cli_test(calibrate_auto_takes_the_place_of_the_points
  ARGS calibrate ${real_plots}/r_cairo_nile.png --auto --xlog -o ${cli_work}/auto_xlog.cal EXIT 2
  STDERR "--auto takes the place of --origin, --xlimit, --ylimit, --xlog, --ylog and --calibration")
scrivel_cli_test(digitize_auto_calibrate_as_with_its_file
  ARGS digitize ${real_plots}/r_cairo_nile.png --auto-calibrate --point 343,259 -o ${cli_work}/auto_point.dat EXIT 0
  NO_STDERR OUT ${cli_work}/auto_point.dat SAME_AS ${auto_data}/r_cairo_nile_point.dat)
scrivel_cli_test(digitize_auto_calibrate_and_a_calibration_file
  ARGS digitize ${real_plots}/r_cairo_nile.png --auto-calibrate --calibration ${auto_data}/r_cairo_nile.cal
  --point 343,259 EXIT 2 STDERR "--auto-calibrate takes the place of")
# A batch names the picture it could not calibrate and digitizes the other.
file(MAKE_DIRECTORY ${cli_work}/auto_batch)
scrivel_cli_test(digitize_auto_calibrate_batch_names_the_refused
  ARGS digitize ${auto_data}/batch --auto-calibrate --point 343,259 --jobs 2 -o ${cli_work}/auto_batch EXIT 1
  STDERR "curve_without_axes\\.png: scrivel-cli: Not sure of the axes: [^\n]*\nscrivel-cli: [^\n]*curve_without_axes\\.png failed\nscrivel-cli: 1 of 2 pictures failed\n$"
  OUT ${cli_work}/auto_batch/r_cairo_nile.dat SAME_AS ${auto_data}/r_cairo_nile_point.dat)
# A manifest's line may ask for Find Axes on its own picture.
file(MAKE_DIRECTORY ${cli_work}/auto_manifest)
file(WRITE ${cli_work}/auto_manifest.jsonl
  "{\"picture\": \"${auto_data}/batch/r_cairo_nile.png\", \"calibration\": \"auto\", \"output\": \"nile.dat\"}\n")
scrivel_cli_test(digitize_manifest_line_calibrated_by_find_axes
  ARGS digitize --manifest ${cli_work}/auto_manifest.jsonl --point 343,259 -o ${cli_work}/auto_manifest EXIT 0
  OUT ${cli_work}/auto_manifest/nile.dat SAME_AS ${auto_data}/r_cairo_nile_point.dat)
