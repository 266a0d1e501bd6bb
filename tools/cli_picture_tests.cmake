# scrivel-cli on pictures of the formats an outside decoder reads: the colour plot of the samples
# as PNG, JPEG and PDF, the PDF options, and files that are not what they are named.
set(cli_samples "${PROJECT_SOURCE_DIR}/samples")
file(WRITE ${cli_work}/text.png "This is a text file, not a picture.\n")

scrivel_cli_test(info_png ARGS info ${cli_samples}/colour.png EXIT 0 NO_STDERR
  STDOUT "format: PNG|width: 640|height: 480|bits: 24|colors: 0|header: info|")
scrivel_cli_test(info_jpeg ARGS info ${cli_samples}/colour.jpg EXIT 0 NO_STDERR
  STDOUT "format: JPEG|width: 640|height: 480|bits: 24|colors: 0|header: info|")
# A page of 154 x 116 points: 642 x 483 pixels at 300 dpi, 321 x 242 at 150.
scrivel_cli_test(info_pdf_at_300_dpi ARGS info ${cli_samples}/colour.pdf EXIT 0 NO_STDERR
  STDOUT "format: PDF|width: 642|height: 483|bits: 24|colors: 0|header: info|")
scrivel_cli_test(info_pdf_at_150_dpi ARGS info ${cli_samples}/colour.pdf --dpi 150 --page 1 EXIT 0 NO_STDERR
  STDOUT "format: PDF|width: 321|height: 242|bits: 24|colors: 0|header: info|")
scrivel_cli_test(info_pdf_page_beyond_the_last ARGS info ${cli_samples}/colour.pdf --page 2 EXIT 1 STDOUT ""
  STDERR "^The PDF file has no page 2\\.\nCouldn't load DIB\n$")
scrivel_cli_test(usage_dpi_below_72 ARGS info ${cli_samples}/colour.pdf --dpi 71 EXIT 2
  STDERR "bad --dpi 71: want a resolution from 72 to 1200")
scrivel_cli_test(usage_page_0 ARGS convert ${cli_samples}/colour.pdf --page 0 -o ${cli_work}/page0.bmp EXIT 2
  STDERR "bad --page 0: want a page number from 1")
scrivel_cli_test(usage_digitize_dpi_not_a_number ARGS digitize ${cli_samples}/colour.pdf --dpi high
  --origin 80,420=0,0 --xlimit 600,420=10 --ylimit 80,40=100 --point 1,1 EXIT 2
  STDERR "bad --dpi high: want a resolution from 72 to 1200")
# Named .png, but no picture inside: read as a BMP it is not one.
scrivel_cli_test(info_text_named_png ARGS info ${cli_work}/text.png EXIT 1 STDOUT "" STDERR "^Couldn't load DIB\n$")
# convert writes the block as a 24-bit BMP.
scrivel_cli_test(convert_png ARGS convert ${cli_samples}/colour.png -o ${cli_work}/colour_png.bmp EXIT 0 NO_STDERR)
scrivel_cli_test(info_of_converted_png ARGS info ${cli_work}/colour_png.bmp EXIT 0
  STDOUT "format: BMP|width: 640|height: 480|bits: 24|colors: 0|header: info|")
set_tests_properties(cli.convert_png PROPERTIES FIXTURES_SETUP converted_png)
set_tests_properties(cli.info_of_converted_png PROPERTIES FIXTURES_REQUIRED converted_png)
# BMP, PCX and the common PNG and JPEG pictures start neither Qt Gui nor Poppler; a PDF loads them
# with the module beside the program.
function(scrivel_cli_libraries_test name picture qt)
  add_test(NAME cli.${name} COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:scrivel-cli> -DPICTURE=${picture} -DQT=${qt}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_libraries_test.cmake)
  set_tests_properties(cli.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "missing from the corpus:")
endfunction()
scrivel_cli_libraries_test(bmp_needs_no_qt ${cli_samples}/colour.bmp OFF)
scrivel_cli_libraries_test(pcx_needs_no_qt ${cli_samples}/linear.pcx OFF)
scrivel_cli_libraries_test(png_needs_no_qt ${cli_samples}/colour.png OFF)
scrivel_cli_libraries_test(jpeg_needs_no_qt ${cli_samples}/colour.jpg OFF)
scrivel_cli_libraries_test(tiff_needs_no_qt ${cli_samples}/colour.tif OFF)
scrivel_cli_libraries_test(webp_needs_no_qt ${cli_samples}/colour.webp OFF)
scrivel_cli_libraries_test(pdf_loads_the_module ${cli_samples}/colour.pdf ON)
# A 1-bit PNG of one colour is the Qt decoder's: the module is loaded for it.
scrivel_cli_libraries_test(png_of_one_colour_loads_the_module ${cli_corpus}/bmpsuite/ref/pal1p1.png ON)

# A vector PDF's own drawing: a --follow on its line gives the path's vertices and says so on
# standard error and in the JSON's "source"; a --centroid on a marker its centre; a page that is
# a picture is read on its pixels, and says that.
set(vector_pdf ${PROJECT_SOURCE_DIR}/tests/vectorpdf/cases)
set(vector_axes --dpi 150 --origin 74,400=0,-3 --xlimit 540,400=10 --ylimit 74,53=5)
scrivel_cli_test(digitize_pdf_follow_takes_the_drawing ARGS digitize ${vector_pdf}/mpl_pdf.pdf ${vector_axes}
  --follow 153,122 --format json EXIT 0 STDERR "^scrivel-cli: exact: 60 vertices of the drawing\n$"
  STDOUT_MATCHES "\"source\": \"exact: 60 vertices of the drawing\"")
scrivel_cli_test(digitize_pdf_centroid_takes_the_markers_centre ARGS digitize ${vector_pdf}/r_pdf.pdf ${vector_axes}
  --centroid 258,253 EXIT 0 STDERR "^scrivel-cli: exact: 1 marker centre of the drawing\n$")
scrivel_cli_test(digitize_pdf_picture_page_reads_pixels ARGS digitize ${vector_pdf}/scanned_page.pdf ${vector_axes}
  --follow 153,122 --format json EXIT 0 STDERR "^scrivel-cli: from pixels\n"
  STDOUT_MATCHES "\"source\": \"from pixels\"")
