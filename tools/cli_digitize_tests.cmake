# scrivel-cli digitize and info --colormap. Pictures: the samples, whose calibration points and
# curves are listed beside them, the corpus, and tools/testdata.
set(cli_samples "${PROJECT_SOURCE_DIR}/samples")
set(cli_data "${CMAKE_CURRENT_SOURCE_DIR}/testdata")
set(linear_axes --origin 80,420=0,0 --xlimit 600,420=10 --ylimit 80,40=100)
set(hline_axes --origin 0,119=0,0 --xlimit 319,119=319 --ylimit 0,0=119)

# Clicks become plot values through the calibration. (The CR of every line end is not seen here:
# CMake drops it from a process's output; the -o case below compares the file byte for byte.)
scrivel_cli_test(digitize_points ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --point 80,420 --point 600,40 --point 340,230 --point -20,-5
  EXIT 0 NO_STDERR STDOUT "0  0|10  100|5  50|-1.92308  111.842|")
# A click near each red dot of the linear sample lands on the dot: the values listed with it.
scrivel_cli_test(digitize_centroid_dots ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --centroid 135,213 --centroid 237,250 --centroid 342,288 --centroid 447,327 --centroid 550,363
  EXIT 0 NO_STDERR STDOUT "1  55|3  45|5  35|7  25|9  15|")
scrivel_cli_test(digitize_log_axis ARGS digitize ${cli_samples}/logy.bmp --origin 90,420=0,1 --xlimit 600,420=10
  --ylimit 90,40=1000 --ylog --point 90,230 --point 345,40 EXIT 0 NO_STDERR STDOUT "0  31.6228|5  1000|")
# The worked example of line tracing, written with -o.
scrivel_cli_test(digitize_trace_to_file ARGS digitize ${cli_data}/hline.bmp ${hline_axes} --trace 120,103
  -o ${cli_work}/hline_trace.txt EXIT 0 NO_STDERR STDOUT "" OUT ${cli_work}/hline_trace.txt
  SAME_AS ${cli_data}/hline_trace.txt)
# Actions run in their order; a trace that finds no ink adds nothing and a centroid click that
# finds none adds the click; neither is an error.
scrivel_cli_test(digitize_actions_in_order ARGS digitize ${cli_data}/hline.bmp ${hline_axes} --point 0,119
  --trace 150,20 --centroid 150,20 --centroid 310,99 --point 0,0 EXIT 0 NO_STDERR
  STDOUT "0  0|150  99|298  19|0  119|")
scrivel_cli_test(digitize_24_bit_points_only ARGS digitize ${cli_corpus}/bmpsuite/g/rgb24.bmp
  --origin 0,63=0,0 --xlimit 126,63=126 --ylimit 0,0=63 --point 26,13 EXIT 0 NO_STDERR STDOUT "26  50|")

# Failures: bad arguments exit 2 with the argument named, a picture that cannot be used exits 1.
# A true-colour picture gets its colour map through the quantizer: Centroid works on it.
scrivel_cli_test(digitize_24_bit_centroid ARGS digitize ${cli_corpus}/bmpsuite/g/rgb24.bmp
  --origin 0,63=0,0 --xlimit 126,63=126 --ylimit 0,0=63 --point 1,1 --centroid 26,13 --centroid 100,40
  EXIT 0 NO_STDERR STDOUT "1  62|26  50|100  23|")
scrivel_cli_test(digitize_missing_picture_file ARGS digitize ${cli_work}/missing.bmp ${linear_axes} --point 1,1
  EXIT 1 STDOUT "" STDERR "Cannot find this file")
scrivel_cli_test(digitize_output_not_writable ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --point 1,1
  -o ${cli_work}/no/such/dir/out.txt EXIT 1 STDOUT "" STDERR "cannot write [^\n]*/no/such/dir/out\\.txt")
# A usage error: the fault on the first line, then the usage line alone.
set(usage_prefix "^scrivel-cli digitize: ")
set(usage_suffix "\nusage: scrivel-cli digitize PICTURE\\.\\.\\. [^\n]*\n$")
scrivel_cli_test(digitize_missing_ylimit ARGS digitize ${cli_samples}/linear.bmp --origin 80,420=0,0
  --xlimit 600,420=10 --point 1,1 EXIT 2 STDOUT "" STDERR "${usage_prefix}missing --ylimit PX,PY=Y${usage_suffix}")
scrivel_cli_test(digitize_bad_value ARGS digitize ${cli_samples}/linear.bmp --origin 80,420=0,1e
  --xlimit 600,420=10 --ylimit 80,40=100 --point 1,1 EXIT 2 STDERR "${usage_prefix}bad --origin 80,420=0,1e: ")
scrivel_cli_test(digitize_origin_needs_two_values ARGS digitize ${cli_samples}/linear.bmp --origin 80,420=0
  --xlimit 600,420=10 --ylimit 80,40=100 --point 1,1 EXIT 2 STDERR "bad --origin 80,420=0: want PX,PY=X,Y")
scrivel_cli_test(digitize_pixel_beyond_16_bits ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --point 32768,5 EXIT 2 STDERR "bad --point 32768,5: want PX,PY, whole numbers within -32768\\.\\.32767")
scrivel_cli_test(digitize_pixel_not_whole ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --trace 10.5,5 EXIT 2 STDERR "bad --trace 10\\.5,5")
scrivel_cli_test(digitize_xlog_refused ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --xlog --point 1,1
  EXIT 2 STDERR "--xlog needs the origin's X value and the X limit value greater than 0")
scrivel_cli_test(digitize_ylog_refused_for_negative_limit ARGS digitize ${cli_samples}/logy.bmp
  --origin 90,420=0,1 --xlimit 600,420=10 --ylimit 90,40=-1000 --ylog --point 1,1 EXIT 2
  STDERR "--ylog needs the origin's Y value and the Y limit value greater than 0")
scrivel_cli_test(digitize_without_action ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} EXIT 2
  STDERR "missing ACTION")
scrivel_cli_test(digitize_calibration_twice ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --xlimit 1,1=1 --point 1,1 EXIT 2 STDERR "--xlimit given twice")

# info --colormap: the background, or why there is no colour map. The rotated sample's white is
# palette index 1.
scrivel_cli_test(info_colormap_1_bit ARGS info ${cli_samples}/rotated.bmp --colormap EXIT 0 NO_STDERR
  STDOUT "format: BMP|width: 640|height: 480|bits: 1|colors: 2|header: info|background: 1|")
scrivel_cli_test(info_colormap_4_bit ARGS info ${cli_corpus}/bmpsuite/g/pal4.bmp --colormap EXIT 0
  STDOUT "format: BMP|width: 127|height: 64|bits: 4|colors: 12|header: info|background: 0|")
# The corpus's 24-bit picture is a colour gradient: many inks, at most 255.
scrivel_cli_test(info_colormap_24_bit ARGS info ${cli_corpus}/bmpsuite/g/rgb24.bmp --colormap EXIT 0 NO_STDERR
  STDOUT "format: BMP|width: 127|height: 64|bits: 24|colors: 0|header: info|background: 0|ink values: 129|")

# An empty picture says so, rather than blaming memory.
scrivel_cli_test(info_colormap_empty_picture ARGS info ${cli_corpus}/pcx/edge_height0_p8.pcx --colormap EXIT 1
  STDOUT "format: PCX|width: 101|height: 0|bits: 8|colors: 256|header: info|" STDERR "edge_height0_p8\\.pcx is an empty picture \\(101 x 0 pixels\\); it has no pixels for a colour map\n$")
scrivel_cli_test(digitize_empty_picture ARGS digitize ${cli_corpus}/pcx/edge_height0_p8.pcx
  --origin 0,0=0,0 --xlimit 100,0=1 --ylimit 0,0=1 --trace 5,0 EXIT 1 STDOUT ""
  STDERR "edge_height0_p8\\.pcx is an empty picture \\(101 x 0 pixels\\); there is nothing to digitize\n$")
# Calibration pixels are clicked on the picture: one beyond it is a bad argument. Positions this
# far apart would wrap in the axes' 16-bit differences.
scrivel_cli_test(digitize_calibration_outside_wraps ARGS digitize ${cli_samples}/linear.bmp
  --origin -20000,420=0,0 --xlimit 20000,420=1 --ylimit 80,40=100 --point 0,420 EXIT 2 STDOUT ""
  STDERR "${usage_prefix}--origin pixel -20000,420 lies outside the picture \\(640 x 480 pixels\\)${usage_suffix}")
scrivel_cli_test(digitize_xlimit_one_past_the_edge ARGS digitize ${cli_samples}/linear.bmp
  --origin 80,420=0,0 --xlimit 640,420=10 --ylimit 80,40=100 --point 1,1 EXIT 2 STDOUT ""
  STDERR "--xlimit pixel 640,420 lies outside the picture \\(640 x 480 pixels\\)")
scrivel_cli_test(digitize_ylimit_above_the_top ARGS digitize ${cli_samples}/linear.bmp
  --origin 80,420=0,0 --xlimit 600,420=10 --ylimit 80,-1=100 --point 1,1 EXIT 2 STDOUT ""
  STDERR "--ylimit pixel 80,-1 lies outside the picture")
scrivel_cli_test(digitize_calibration_on_the_edges ARGS digitize ${cli_samples}/linear.bmp
  --origin 0,479=0,0 --xlimit 639,479=639 --ylimit 0,0=479 --point 639,0 EXIT 0 NO_STDERR STDOUT "639  479|")

# --follow: one click on a red dot of the linear sample gives the centre of every dot like it,
# in X order; one click on the blue curve with --xstep gives a point at every multiple of the
# step along the curve, x = 2.5 to 9.5, in order, each once.
scrivel_cli_test(digitize_follow_markers ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --follow 135,213
  EXIT 0 NO_STDERR STDOUT "1  55|3  45|5  35|7  25|9  15|")
set(follow_rows "^")
foreach(tenths RANGE 25 95 5)
  math(EXPR whole "${tenths} / 10")
  math(EXPR fraction "${tenths} % 10")
  if(fraction EQUAL 0)
    string(APPEND follow_rows "${whole}  [0-9.]+\n")
  else()
    string(APPEND follow_rows "${whole}\\.${fraction}  [0-9.]+\n")
  endif()
endforeach()
scrivel_cli_test(digitize_follow_by_x_step ARGS digitize ${cli_samples}/linear.bmp ${linear_axes} --follow 250,370
  --xstep 0.5 EXIT 0 NO_STDERR STDOUT_MATCHES "${follow_rows}$")
scrivel_cli_test(digitize_follow_gap_out_of_bounds ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --follow 250,370 --gap 500 EXIT 2 STDOUT "" STDERR "bad --gap 500: want a whole number within 0\\.\\.200")
scrivel_cli_test(digitize_follow_step_not_positive ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --follow 250,370 --xstep 0 EXIT 2 STDOUT "" STDERR "bad --xstep 0: want a number greater than 0")
# An X step that gives more points than one trace holds is refused with the count, and the picture
# fails: no table short of the curve is written.
scrivel_cli_test(digitize_follow_step_too_fine ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --follow 250,370 --xstep 1e-8 EXIT 1 STDOUT ""
  STDERR "^Follow Curve would give [0-9]+ points along this curve, more than the 32767 one trace can add\\.  ")
# A trace that stops before the curve's end says where and why on standard error; the table of
# what it found is written all the same.
scrivel_cli_test(digitize_follow_says_where_it_stopped ARGS digitize
  ${PROJECT_SOURCE_DIR}/tests/realplots/cases/mpl_classic_dashed_sunspots.png --origin 100,540=1700,0
  --xlimit 720,540=2000 --ylimit 100,60=200 --follow 348,502 EXIT 0 STDOUT_MATCHES "^17[0-9][0-9]\\.[0-9]+  [0-9.]+\n"
  STDERR "^scrivel-cli: Follow Curve stopped at [0-9]+, [0-9]+: a gap wider than 16 pixels \\(the line goes on [0-9]+ pixels further\\)\\. If the curve goes on there, click it beyond to add the rest\\.\n$")

# Several curves: --curve sends the clicks after it to its curve. Data files, one per curve, need
# a folder and one picture; names that would share a file are refused before anything is read.
scrivel_cli_test(digitize_curves_csv ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --point 80,420 --curve "B, upper" --point 600,40 --curve "Curve 1" --point 340,230 --format csv
  --numbers g EXIT 0 NO_STDERR STDOUT "curve,x,y|Curve 1,0,0|Curve 1,5,50|\"B, upper\",10,100|")
scrivel_cli_test(digitize_one_named_curve_writes_the_data_file ARGS digitize ${cli_samples}/linear.bmp
  ${linear_axes} --curve only --point 80,420 EXIT 0 NO_STDERR STDOUT "0  0|")
scrivel_cli_test(digitize_curves_dat_need_a_folder ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --point 1,1 --curve B --point 2,2 EXIT 2 STDOUT "" STDERR "${usage_prefix}several curves need -o FOLDER\n")
scrivel_cli_test(digitize_curves_dat_one_picture ARGS digitize ${cli_samples}/linear.bmp ${cli_samples}/logy.bmp
  ${linear_axes} --curve A --point 1,1 --curve B --point 2,2 -o ${cli_work}/curves_two EXIT 2 STDOUT ""
  STDERR "several curves in data files take one picture")
scrivel_cli_test(digitize_curves_sharing_a_file ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --curve a/b --point 1,1 --curve a_b --point 2,2 -o ${cli_work}/curves_shared EXIT 2 STDOUT ""
  STDERR "the curves \"a/b\" and \"a_b\" would both be written to [^\n]*/curves_shared/a_b\\.dat")
scrivel_cli_test(digitize_curve_without_click ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --curve A EXIT 2 STDERR "missing ACTION")
# A leading '.' becomes '_': each curve one visible file in the folder.
scrivel_cli_test(digitize_curves_dat_per_curve ARGS digitize ${cli_samples}/linear.bmp ${linear_axes}
  --curve .hidden --point 80,420 --curve B --point 600,40 -o ${cli_work}/curves_dat
  EXIT 0 NO_STDERR STDOUT "" OUT ${cli_work}/curves_dat/_hidden.dat SAME_AS ${cli_data}/origin_point.dat)
