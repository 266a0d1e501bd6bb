# Warnings are errors for our own code; third-party headers come in as system headers.
function(scrivel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-align -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough)
  if(SCRIVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
