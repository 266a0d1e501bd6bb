// The batch of bench/slurm/run_array_bench, written into the folder given: pictures/scan000.bmp to
// scan199.bmp, 2000 x 1500 at 8 bits, a frame, ticks and one curve a little different in each (the
// pictures of batch_bench.cpp), and axes.scvcal, their calibration.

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
  std::ofstream(dir / "axes.scvcal") << kBatchPlotCalibration;
  for (int i = 0; i < 200; ++i) {
    const std::vector<BYTE> bytes = BatchPlotBmp(i);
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
