// Reads one file whole and parses it with ParseJson, for bench/memory/json_peak: prints the time
// of the parse alone and what came of it; the process's peak memory is measured from outside.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "document/json_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto start = std::chrono::steady_clock::now();
  const JsonParseResult r = ParseJson(text);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("parse_seconds: %.3f\n", took.count());
  if (r.value) {
    std::printf("result: read\n");
  } else {
    std::printf("result: %.60s\n", r.error.c_str());
  }
  return 0;
}
