#pragma once
// PDF pages written by hand for the tests and the benchmarks: no project type, so that programs
// beside the pictures' own libraries can take it too.

#include <string>
#include <string_view>

// A PDF of one page, `width` x `height` points, whose content stream is `content`.
std::string OnePagePdf(std::string_view content, int width, int height);
