// The batch of bench/slurm/run_array_bench, written into the folder given: pictures/scan000.bmp to
// scan199.bmp, 2000 x 1500 at 8 bits, a frame, ticks and one curve a little different in each (the
// pictures of batch_bench.cpp), and axes.scvcal, their calibration.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path dir = argv[1];
  fs::create_directories(dir / "pictures");
  std::ofstream(dir / "axes.scvcal")
      << "{\"scrivel\": \"calibration\", \"version\": 1, \"calibration\": {"
         "\"origin\": {\"pixel\": [100, 1400], \"x\": 0, \"y\": 0}, \"xLimit\": {\"pixel\": [1900, 1400], \"x\": 10},"
         " \"yLimit\": {\"pixel\": [100, 100], \"y\": 100}, \"xLog\": false, \"yLog\": false}}\n";
  for (int i = 0; i < 200; ++i) {
    Canvas canvas(2000, 1500, 0);
    canvas.FillRect(100, 1400, 1900, 1401, 1);
    canvas.FillRect(100, 100, 101, 1400, 1);
    for (int x = 300; x < 1900; x += 200) canvas.Line(x, 1380, x, 1400, 1);
    int lastX = 150;
    int lastY = 1300 - i % 50;
    for (int x = 160; x <= 1850; x += 10) {
      const int y = static_cast<int>(1300 - i % 50 - 1000 * std::sin((x - 150) / 1700.0 * 3.0) * 0.9);
      canvas.Line(lastX, lastY, x, y, 2);
      lastX = x;
      lastY = y;
    }
    const std::vector<BYTE> bytes = BmpFileOf(MakeDib(canvas, 8));
    char name[32];
    std::snprintf(name, sizeof name, "scan%03d.bmp", i);
    std::ofstream out(dir / "pictures" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (dir / "pictures" / name).c_str());
      return 1;
    }
  }
  return 0;
}
