// scrivel-cli digitize over a batch of 200 scans of 2000 x 1500 pixels with one calibration and
// one Auto Line trace each, beside a single picture's run, with 1, 2, 4 ... jobs. Per picture, the
// batch should cost about what a single run costs, and the time should fall with the jobs up to
// the number of cores.
//
// Each job count is run five times and reported by its median (and mean, spread): one run's time
// swings with what else is flushing to the same disk. Every timed run replaces the outputs of an
// earlier one, as the single picture's runs replace theirs.
//
// Run: build/release/bench/scrivel_bench --benchmark_filter=Batch

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_pictures.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 200;

// The folder of pictures (600 MB), made once per process and removed at its end: a frame, ticks
// and one curve, a little different in each picture so that no two are the same file.
struct RemovedAtExit {
  fs::path path;
  ~RemovedAtExit() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& BatchFolder() {
  static const RemovedAtExit folder{[] {
    const fs::path dir = fs::temp_directory_path() / ("scrivel-batch-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "axes.scvcal") << kBatchPlotCalibration;
    for (int i = 0; i < kPictures; ++i) {
      const std::vector<BYTE> bytes = BatchPlotBmp(i);
      char name[32];
      std::snprintf(name, sizeof name, "scan%03d.bmp", i);
      std::ofstream(dir / "pictures" / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // On the disk before any run is timed: else the 600 MB trickle out while the batches run and
    // every flush of theirs waits behind them.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
    return dir;
  }()};
  return folder.path;
}

std::string Cli() {
  const char* cli = std::getenv("SCRIVEL_CLI");
  return cli != nullptr ? cli : SCRIVEL_CLI_PATH;
}

bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

void Run(benchmark::State& state, const std::string& command) {
  if (!Succeeds(command)) state.SkipWithError(("failed: " + command).c_str());
}

// The trace starts on the curve just right of its first point.
constexpr const char* kAction = " --trace 160,1300";

void SinglePictureBench(benchmark::State& state) {
  const fs::path& dir = BatchFolder();
  const std::string command = Cli() + " digitize " + (dir / "pictures" / "scan000.bmp").string() + " --calibration " +
                              (dir / "axes.scvcal").string() + kAction + " -o " + (dir / "single.dat").string();
  static const bool written = Succeeds(command);
  if (!written) state.SkipWithError(("failed: " + command).c_str());
  for (auto _ : state) Run(state, command);
  state.SetItemsProcessed(state.iterations());
}

void BatchBench(benchmark::State& state) {
  const fs::path& dir = BatchFolder();
  const std::string command = Cli() + " digitize " + (dir / "pictures").string() + " --calibration " +
                              (dir / "axes.scvcal").string() + kAction + " --jobs " + std::to_string(state.range(0)) +
                              " -o " + (dir / "out").string();
  // The outputs there already, once per process: each timed run replaces them.
  static const bool written = Succeeds(command);
  if (!written) state.SkipWithError(("failed: " + command).c_str());
  for (auto _ : state) Run(state, command);
  // Items per second: pictures per second, to set beside the single run's.
  state.SetItemsProcessed(state.iterations() * kPictures);
}

// The least memory traffic a batch has, with no program around it: each job reads its pictures'
// files and copies each once more, as the colour map copies a picture's values. Its times beside
// the batch's show how far the machine lets that traffic spread over the jobs.
void BatchMemoryFloorBench(benchmark::State& state) {
  const fs::path& dir = BatchFolder();
  std::vector<std::string> files;
  for (int i = 0; i < kPictures; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "scan%03d.bmp", i);
    files.push_back((dir / "pictures" / name).string());
  }
  const auto jobs = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (std::size_t j = 0; j < jobs; ++j) {
      threads.emplace_back([&, j] {
        std::vector<char> picture, map;
        for (std::size_t i = j; i < files.size(); i += jobs) {
          const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0) continue;
          picture.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
          const ssize_t got = ::pread(fd, picture.data(), picture.size(), 0);
          ::close(fd);
          map.resize(picture.size());
          if (got > 0) std::memcpy(map.data(), picture.data(), static_cast<std::size_t>(got));
          benchmark::DoNotOptimize(map.data());
        }
      });
    }
    for (std::thread& t : threads) t.join();
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}

void JobCounts(benchmark::internal::Benchmark* b) {
  const long cores = std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));
  for (long jobs = 1; jobs < cores; jobs *= 2) b->Arg(jobs);
  b->Arg(cores);
}

BENCHMARK(SinglePictureBench)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BatchBench)
    ->Apply(JobCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BatchMemoryFloorBench)
    ->Apply(JobCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
