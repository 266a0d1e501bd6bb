# cmake -DROOT=<source tree> [-DEXCEPTIONS=<list>] -P core_test_files.cmake
# Every source file of the core (the .cpp files of analysis/, document/, image/, datagrid/ and
# platform/framework/, not their qt/ folders) has a test file of its name somewhere under tests/:
# image/bmp_reader.cpp is tested in tests/**/bmp_reader_test.cpp. Fails naming each file without
# one, and each exception that is no longer needed.

# Files tested only through another file's tests, each with the reason.
if(NOT DEFINED EXCEPTIONS)
  set(EXCEPTIONS
      # The direct readers of PNG, JPEG, TIFF and WebP share one header, image/direct_decoders.h,
      # and one table of cases that compares each of them with Qt's decoder row by row:
      # tests/gui/direct_decoders_test.cpp.
      image/png_direct.cpp
      image/jpeg_direct.cpp
      image/tiff_direct.cpp
      image/webp_direct.cpp)
endif()

set(core_folders analysis analysis/axes analysis/ocr document image datagrid platform/framework)

file(GLOB_RECURSE test_files RELATIVE "${ROOT}" "${ROOT}/tests/*_test.cpp")
set(tested "")
foreach(test IN LISTS test_files)
  get_filename_component(name "${test}" NAME)
  string(REGEX REPLACE "_test\\.cpp$" "" name "${name}")
  list(APPEND tested "${name}")
endforeach()

set(failures 0)
set(sources "")
foreach(folder IN LISTS core_folders)
  # Not recursive: a core folder's qt/ folder is the window layer's.
  file(GLOB files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.cpp")
  list(APPEND sources ${files})
endforeach()
list(SORT sources)

foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME_WE)
  list(FIND tested "${name}" at)
  list(FIND EXCEPTIONS "${source}" excepted)
  if(at EQUAL -1 AND excepted EQUAL -1)
    message(SEND_ERROR "${source} has no test file tests/**/${name}_test.cpp")
    math(EXPR failures "${failures} + 1")
  elseif(NOT at EQUAL -1 AND NOT excepted EQUAL -1)
    message(SEND_ERROR "${source} has a test file of its own now: take it off the list of exceptions")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

foreach(exception IN LISTS EXCEPTIONS)
  list(FIND sources "${exception}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${exception} is on the list of exceptions but is no core source file")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} core file(s) without their test file")
endif()
list(LENGTH sources count)
message(STATUS "${count} core files, each with its test file")
