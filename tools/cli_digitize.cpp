// scrivel-cli digitize: pictures calibrated from the command line or from a calibration file and
// digitized each in a session of its own (document/digitizing_session.h), each table written as
// Save writes it or exported. scrivel-cli calibrate: the calibration alone, as a file for later runs.
// What is here reads the arguments, runs the sessions and prints what they report.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/follow_curve.h"
#include "cli_auto_calibrate.h"
#include "cli_batch.h"
#include "cli_commands.h"
#include "cli_manifest.h"
#include "document/calibration_file.h"
#include "document/data_file.h"
#include "document/digitizing_session.h"
#include "document/export.h"
#include "document/file_text.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/number_text.h"

namespace {

namespace fs = std::filesystem;

// One calibration point: where it was clicked and the value(s) typed for it.
struct AxisPoint {
  bool given = false;
  CPoint pixel;
  double values[2] = {0.0, 0.0};
};

enum class OutputFormat { kDat, kCsv, kTsv, kJson };

struct DigitizeRequest {
  std::vector<std::string> pictures;  // files and folders, as given
  AxisPoint origin;                   // values: X, Y
  AxisPoint xLimit;                   // values: X
  AxisPoint yLimit;                   // values: Y
  bool xLog = false;
  bool yLog = false;
  std::string calibrationFile;  // instead of the three points and the log flags
  bool autoCalibrate = false;   // instead of both: Find Axes on each picture
  std::vector<SessionAction> clicks;
  FollowCurveSettings follow;  // for every --follow click
  std::string output;          // empty: standard output
  OutputFormat format = OutputFormat::kDat;
  ExportNumbers numbers = ExportNumbers::kShortest;
  bool crlf = false;
  unsigned jobs = 0;           // 0: one per core
  PdfPageChoice pdf;           // a PDF's page and resolution
  std::string manifest;        // instead of the pictures
  std::optional<Shard> shard;  // --shard I/N
  bool noShard = false;        // not the Slurm array task's shard either
  bool resume = false;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "PX,PY", two whole numbers within the 16 bits of a pixel position.
bool ParsePixel(std::string_view text, CPoint& pixel) {
  const std::vector<std::string_view> parts = Split(text, ',');
  int x = 0;
  int y = 0;
  if (parts.size() != 2 || !ParseInt16Strict(parts[0], x) || !ParseInt16Strict(parts[1], y)) return false;
  pixel = CPoint(Int16(x), Int16(y));
  return true;
}

// "PX,PY=V" or "PX,PY=V,W": the pixel and `valueCount` numbers, read as the dialogs read them.
bool ParseAxisPoint(std::string_view text, int valueCount, AxisPoint& point) {
  const std::vector<std::string_view> sides = Split(text, '=');
  if (sides.size() != 2 || !ParsePixel(sides[0], point.pixel)) return false;
  const std::vector<std::string_view> values = Split(sides[1], ',');
  if (static_cast<int>(values.size()) != valueCount) return false;
  for (int i = 0; i < valueCount; ++i) {
    if (!ParseDecimalStrict(values[static_cast<std::size_t>(i)], point.values[i])) return false;
  }
  point.given = true;
  return true;
}

struct AxisOption {
  std::string_view name;
  std::string_view form;
  int valueCount;
  AxisPoint DigitizeRequest::*point;
};
constexpr AxisOption kAxisOptions[] = {
    {"--origin", "PX,PY=X,Y", 2, &DigitizeRequest::origin},
    {"--xlimit", "PX,PY=X", 1, &DigitizeRequest::xLimit},
    {"--ylimit", "PX,PY=Y", 1, &DigitizeRequest::yLimit},
};

// The calibration's messages name the options it was typed with.
constexpr CalibrationNames kCommandLineNames{
    .xLog = "--xlog", .yLog = "--ylog", .origin = "--origin", .xLimit = "--xlimit", .yLimit = "--ylimit"};

struct ClickOption {
  std::string_view name;
  SessionAction::Kind kind;
};
constexpr ClickOption kClickOptions[] = {{"--point", SessionAction::Kind::kPoint},
                                         {"--centroid", SessionAction::Kind::kCentroid},
                                         {"--trace", SessionAction::Kind::kTrace},
                                         {"--follow", SessionAction::Kind::kFollow}};

// Follow Curve's settings, whole numbers within their bounds; --xstep is apart.
struct FollowOption {
  std::string_view name;
  int FollowCurveSettings::*field;
  int low;
  int high;
};
constexpr FollowOption kFollowOptions[] = {
    {"--tolerance", &FollowCurveSettings::colorTolerance, kFollowToleranceMin, kFollowToleranceMax},
    {"--gap", &FollowCurveSettings::largestGap, kFollowGapMin, kFollowGapMax},
    {"--spacing", &FollowCurveSettings::spacingPixels, kFollowSpacingMin, kFollowSpacingMax},
};

struct NamedFormat {
  std::string_view name;
  OutputFormat format;
  std::string_view extension;
};
constexpr NamedFormat kFormats[] = {{"dat", OutputFormat::kDat, ".dat"},
                                    {"csv", OutputFormat::kCsv, ".csv"},
                                    {"tsv", OutputFormat::kTsv, ".tsv"},
                                    {"json", OutputFormat::kJson, ".json"}};

// A file name, given once.
CommandOptions::Take FileName(const std::string& name, std::string& into) {
  return [name, &into](const std::string& value) -> std::string {
    if (!into.empty()) return name + " given twice";
    if (value.empty()) return "empty file name after " + name;
    into = value;
    return {};
  };
}

// The arguments of calibrate, and with `digitize` of digitize, into `request`, each as it comes:
// the clicks run in the order given.
void DeclareRequestOptions(CommandOptions& options, bool digitize, DigitizeRequest& request) {
  using Times = CommandOptions::Times;
  options.Positionals("PICTURE", request.pictures);
  options.Flag("--xlog", [&request] { request.xLog = true; });
  options.Flag("--ylog", [&request] { request.yLog = true; });
  options.Value("-o", FileName("-o", request.output));
  for (const AxisOption& o : kAxisOptions) {
    const std::string want = std::string(o.form) + ", pixels whole numbers within -32768..32767";
    options.Value(
        std::string(o.name), want,
        [&request, &o](const std::string& value) { return ParseAxisPoint(value, o.valueCount, request.*(o.point)); },
        Times::kOnce);
  }
  AddPdfOptions(options, request.pdf);
  options.Flag(digitize ? "--auto-calibrate" : "--auto", [&request] { request.autoCalibrate = true; });
  if (!digitize) return;

  options.Flag("--crlf", [&request] { request.crlf = true; });
  options.Value("--calibration", FileName("--calibration", request.calibrationFile));
  options.Value("--format", "dat, csv, tsv or json", [&request](const std::string& value) {
    const auto* named =
        std::find_if(std::begin(kFormats), std::end(kFormats), [&](const NamedFormat& f) { return f.name == value; });
    if (named != std::end(kFormats)) request.format = named->format;
    return named != std::end(kFormats);
  });
  options.Value("--numbers", "shortest or g", [&request](const std::string& value) {
    request.numbers = value == "g" ? ExportNumbers::kGeneral : ExportNumbers::kShortest;
    return value == "shortest" || value == "g";
  });
  options.Value("--jobs", "a whole number 1..32767", [&request](const std::string& value) {
    int jobs = 0;
    request.jobs = ParseWhole(value, 1, 32767, jobs) ? static_cast<unsigned>(jobs) : 0;
    return request.jobs != 0;
  });
  options.Value("--xstep", "a number greater than 0", [&request](const std::string& value) {
    request.follow.spacingByX = true;
    return ParseDecimalStrict(value, request.follow.xStep) && request.follow.xStep > 0.0 &&
           std::isfinite(request.follow.xStep);
  });
  for (const FollowOption& o : kFollowOptions) {
    const std::string want = "a whole number within " + std::to_string(o.low) + ".." + std::to_string(o.high);
    options.Value(std::string(o.name), want, [&request, &o](const std::string& value) {
      return ParseWhole(value, o.low, o.high, request.follow.*(o.field));
    });
  }
  options.Value("--manifest", FileName("--manifest", request.manifest));
  options.Value(
      "--shard", "I/N, whole numbers, 0 <= I < N <= 1000000",
      [&request](const std::string& value) { return ParseShard(value, request.shard.emplace()); }, Times::kOnce);
  options.Flag("--no-shard", [&request] { request.noShard = true; });
  options.Flag("--resume", [&request] { request.resume = true; });
  options.Value("--curve", "a curve's name, not empty", [&request](const std::string& value) {
    request.clicks.push_back({SessionAction::Kind::kCurve, CPoint(), value});
    return !value.empty();
  });
  for (const ClickOption& o : kClickOptions) {
    options.Value(std::string(o.name), "PX,PY, whole numbers within -32768..32767",
                  [&request, &o](const std::string& value) {
                    request.clicks.push_back({o.kind, CPoint(), {}});
                    return ParsePixel(value, request.clicks.back().pixel);
                  });
  }
}

AxisCalibration CalibrationFromArgs(const DigitizeRequest& request) {
  AxisCalibration c;
  c.origin = request.origin.pixel;
  c.originX = request.origin.values[0];
  c.originY = request.origin.values[1];
  c.xLimit = request.xLimit.pixel;
  c.xLimitValue = request.xLimit.values[0];
  c.yLimit = request.yLimit.pixel;
  c.yLimitValue = request.yLimit.values[0];
  c.xLog = request.xLog;
  c.yLog = request.yLog;
  return c;
}

// The three points and log flags given on the command line: empty when complete and valid.
std::string CheckAxisArgs(const DigitizeRequest& request) {
  for (const AxisOption& o : kAxisOptions) {
    if (!(request.*(o.point)).given) return "missing " + std::string(o.name) + " " + std::string(o.form);
  }
  return CheckCalibration(CalibrationFromArgs(request), kCommandLineNames);
}

// How a session names the calibration's pixels: as on the command line, or as in the file.
struct CalibrationWording {
  CalibrationNames names;
  std::string where;
};

CalibrationWording WordingOf(const DigitizeRequest& request) {
  if (request.calibrationFile.empty()) return {kCommandLineNames, {}};
  return {{}, "the calibration of " + request.calibrationFile + ": "};
}

// A session's messages, a line each; its own about the picture named as the program's.
std::string MessageLines(const std::vector<SessionMessage>& messages) {
  std::string lines;
  for (const SessionMessage& m : messages) {
    if (m.kind == SessionMessage::Kind::kPicture || m.kind == SessionMessage::Kind::kFollowStop ||
        m.kind == SessionMessage::Kind::kPointSource)
      lines += "scrivel-cli: ";
    lines += m.text;
    lines += '\n';
  }
  return lines;
}

std::string TableBytes(const DigitizingSession& session, const DigitizeRequest& request) {
  if (request.format == OutputFormat::kDat) return session.DataFileBytes();
  ExportOptions options;
  options.format = request.format == OutputFormat::kCsv   ? ExportFormat::kCsv
                   : request.format == OutputFormat::kTsv ? ExportFormat::kTsv
                                                          : ExportFormat::kJson;
  options.numbers = request.numbers;
  options.crlf = request.crlf;
  return session.ExportBytes(options);
}

// One picture's run, kept until it is its turn to be reported.
struct PictureOutcome {
  bool done = false;
  bool ok = false;
  bool badArgument = false;              // the calibration does not fit the picture
  std::string messages;                  // lines for standard error
  std::string table;                     // the output's bytes
  std::vector<std::string> curveTables;  // with one data file per curve: each curve's, in order
  int points = 0;
  int writeError = 0;  // the errno value that kept the table from its file in a batch
};

// One picture of a batch: where its table goes and how it is digitized (a manifest's line may
// give its own calibration and actions).
struct BatchItem {
  std::string picture;
  std::string output;
  AxisCalibration calibration;
  std::vector<SessionAction> clicks;
  CalibrationWording wording;
  bool autoCalibrate = false;       // Find Axes on the picture instead of `calibration`
  std::vector<std::string> inputs;  // what its output must be newer than for --resume
  std::size_t rank = 0;             // among the batch's pictures sorted by path
  bool kept = false;                // its output is current, and --resume keeps it
};

void DigitizePicture(const DigitizeRequest& request, const AxisCalibration& given, bool autoCalibrate,
                     const std::vector<SessionAction>& clicks, const CalibrationWording& wording,
                     const std::string& picture, IPictureDecoder* decoder, PictureOutcome& outcome) {
  AxisCalibration calibration = given;
  if (autoCalibrate) {
    std::optional<AxisCalibration> found = AutoCalibratePicture(picture, request.pdf, decoder, outcome.messages);
    if (!found) return;
    outcome.messages.clear();
    calibration = *found;
  }
  DigitizingSession session(decoder);
  const SessionOutcome end =
      session.Run(picture, request.pdf, calibration, clicks, request.follow, wording.names, wording.where);
  outcome.messages = MessageLines(session.Messages());
  outcome.badArgument = end == SessionOutcome::kOutsidePicture;
  // A Follow Curve click refused whole fails the picture as well: its table would lack the curve.
  if (end != SessionOutcome::kDone) return;
  outcome.points = session.PointCount();
  if (request.format == OutputFormat::kDat && session.Document().CurveCount() > 1) {
    for (int c = 0; c < session.Document().CurveCount(); ++c) outcome.curveTables.push_back(session.DataFileBytes(c));
  } else {
    outcome.table = TableBytes(session, request);
  }
  outcome.ok = true;
}

// What a folder of a batch contributes: the files that Load Bitmap's "All pictures" shows.
constexpr const char* kPictureExtensions[] = {".bmp",  ".dib", ".rle", ".pcx",  ".png",  ".jpg",
                                              ".jpeg", ".gif", ".tif", ".tiff", ".webp", ".pdf"};

bool IsPictureName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  for (const char* known : kPictureExtensions) {
    if (extension == known) return true;
  }
  return false;
}

// The pictures named, each folder replaced by its picture files (by name, not its subfolders).
// Empty on success, else what is wrong.
std::string ExpandPictures(const std::vector<std::string>& given, std::vector<std::string>& pictures, bool& sawFolder) {
  for (const std::string& name : given) {
    std::error_code ec;
    if (!fs::is_directory(name, ec)) {
      pictures.push_back(name);
      continue;
    }
    sawFolder = true;
    std::vector<std::string> found;
    for (fs::directory_iterator it(name, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileError;
      if (it->is_regular_file(fileError) && IsPictureName(it->path())) found.push_back(it->path().string());
    }
    if (ec) return "cannot read the folder " + name + ": " + ec.message();
    if (found.empty())
      return "no pictures (.bmp, .dib, .rle, .pcx, .png, .jpg, .gif, .tif, .webp, .pdf) in the folder " + name;
    std::sort(found.begin(), found.end());
    pictures.insert(pictures.end(), found.begin(), found.end());
  }
  return {};
}

std::string_view Extension(OutputFormat format) {
  for (const NamedFormat& f : kFormats) {
    if (f.format == format) return f.extension;
  }
  return ".dat";
}

// One output per picture in `folder`: the picture's name with the format's extension in place of
// its own, or after it where two pictures differ only in theirs (scan.bmp, scan.pcx). Empty on
// success, else the two pictures that would still share an output.
std::string OutputNames(const std::vector<std::string>& pictures, const std::string& folder, OutputFormat format,
                        std::vector<std::string>& outputs) {
  std::map<std::string, int> stems;
  for (const std::string& picture : pictures) ++stems[fs::path(picture).stem().string()];
  std::map<std::string, std::string> taken;  // output -> picture
  for (const std::string& picture : pictures) {
    const fs::path name = fs::path(picture).filename();
    const std::string file = stems[name.stem().string()] > 1 ? name.string() + std::string(Extension(format))
                                                             : name.stem().string() + std::string(Extension(format));
    const std::string output = (fs::path(folder) / file).string();
    const auto [at, fresh] = taken.emplace(output, picture);
    if (!fresh) return at->second + " and " + picture + " would both be written to " + output;
    outputs.push_back(output);
  }
  return {};
}

// One data file per curve in `folder`, NAME.dat. Empty on success, else the two curves whose
// names would share a file.
std::string CurveOutputNames(const std::vector<std::string>& curves, const std::string& folder,
                             std::vector<std::string>& outputs) {
  std::map<std::string, std::string> taken;  // output -> curve
  for (const std::string& curve : curves) {
    const std::string output = (fs::path(folder) / CurveFileName(curve)).string();
    const auto [at, fresh] = taken.emplace(output, curve);
    if (!fresh) return "the curves \"" + at->second + "\" and \"" + curve + "\" would both be written to " + output;
    outputs.push_back(output);
  }
  return {};
}

// A job's memory, kept from one picture to the next. Left to itself the allocator grows each
// thread's heap a page at a time as a picture's rows arrive (every step a change of the process's
// memory map, which stalls the page faults of all other threads) and hands the heap back after
// each picture. Reserved once per thread at the start, and never trimmed, the pages are faulted in
// once and the map stays still.
constexpr int kJobHeapBytes = 32 << 20;  // the most glibc's thresholds take; more is mapped apart

void KeepJobMemory() {
  ::mallopt(M_MMAP_THRESHOLD, kJobHeapBytes);
  ::mallopt(M_TRIM_THRESHOLD, kJobHeapBytes * 2);
}

void ReserveJobMemory() {
  // volatile: a block allocated and freed unused would otherwise be optimised away.
  void* volatile block = std::malloc(kJobHeapBytes - (1 << 20));
  std::free(block);
}

// The name of a batch's output format in its shard record.
std::string FormatName(OutputFormat format) {
  for (const NamedFormat& f : kFormats) {
    if (f.format == format) return std::string(f.name);
  }
  return "dat";
}

// The shard's record: every picture's state, for `scrivel-cli merge`; before the run (no
// `statuses`) each picture is "pending", or "kept" when --resume keeps its output. 0 or the errno
// value.
int WriteShardRecord(const std::string& folder, const Shard& shard, std::size_t batchSize, OutputFormat format,
                     const std::vector<BatchItem>& items, const std::vector<std::string>* statuses,
                     const std::vector<std::string>* whys) {
  ShardRecord record;
  record.shard = shard;
  record.pictures = batchSize;
  record.format = FormatName(format);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::vector<std::string> curves = SessionCurveNames(items[i].clicks);
    record.entries.push_back({items[i].rank, items[i].picture, fs::path(items[i].output).filename().string(),
                              curves.front(),
                              statuses != nullptr ? (*statuses)[i]
                              : items[i].kept     ? "kept"
                                                  : "pending",
                              whys != nullptr ? (*whys)[i] : std::string()});
  }
  std::error_code ec;
  fs::create_directory(fs::path(folder) / kBatchRecordFolder, ec);
  const std::string path = ShardRecordPath(folder, shard);
  return statuses == nullptr ? WriteRecordUnflushed(path, ShardRecordText(record))
                             : WriteFileAtomically(path, ShardRecordText(record));
}

// The pictures are digitized by `jobs` threads and their files written by as many more, so that
// the waits for the disk overlap one another and the digitizing rather than queue behind one
// thread; the outcomes are reported in the order of the pictures, as a serial run reports them.
// The shard's record is written before the first picture and after the last.
int RunBatch(const DigitizeRequest& request, const std::vector<BatchItem>& items, const std::string& folder,
             const Shard& shard, std::size_t batchSize, IPictureDecoder* decoder) {
  if (const int error = WriteShardRecord(folder, shard, batchSize, request.format, items, nullptr, nullptr)) {
    std::fputs(WriteFailureMessage(ShardRecordPath(folder, shard), error).c_str(), stderr);
    return kExitFailed;
  }
  unsigned jobs = request.jobs != 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, items.size()));
  std::vector<PictureOutcome> outcomes(items.size());
  std::mutex mutex;
  std::condition_variable ready;   // an outcome is done
  std::condition_variable queued;  // a table waits for its file, or the digitizing is over
  std::deque<std::size_t> toWrite;
  unsigned digitizing = jobs;
  std::atomic<std::size_t> next{0};
  auto digitize = [&] {
    ReserveJobMemory();
    for (std::size_t i = next++; i < items.size(); i = next++) {
      PictureOutcome outcome;
      const BatchItem& item = items[i];
      if (item.kept) {
        outcome.ok = true;
      } else {
        DigitizePicture(request, item.calibration, item.autoCalibrate, item.clicks, item.wording, item.picture, decoder,
                        outcome);
      }
      const std::lock_guard lock(mutex);
      const bool write = outcome.ok && !item.kept;
      outcomes[i] = std::move(outcome);
      if (write) {
        toWrite.push_back(i);
        queued.notify_one();
      } else {
        outcomes[i].done = true;
        ready.notify_all();
      }
    }
    const std::lock_guard lock(mutex);
    if (--digitizing == 0) queued.notify_all();
  };
  auto write = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      queued.wait(lock, [&] { return !toWrite.empty() || digitizing == 0; });
      if (toWrite.empty()) return;
      const std::size_t i = toWrite.front();
      toWrite.pop_front();
      const std::string table = std::move(outcomes[i].table);
      lock.unlock();
      const int error = WriteFileAtomically(items[i].output, table);
      lock.lock();
      outcomes[i].writeError = error;
      outcomes[i].ok = error == 0;
      outcomes[i].done = true;
      ready.notify_all();
    }
  };
  KeepJobMemory();
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(digitize);
  for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(write);

  const bool progress = ::isatty(STDERR_FILENO) != 0;
  std::size_t failed = 0;
  std::size_t kept = 0;
  std::vector<std::string> statuses(items.size());
  std::vector<std::string> whys(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& picture = items[i].picture;
    PictureOutcome outcome;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return outcomes[i].done; });
      outcome = std::move(outcomes[i]);
    }
    const bool ok = outcome.ok;
    std::string& why = whys[i];
    if (outcome.writeError != 0) {
      why = WriteFailureMessage(items[i].output, outcome.writeError);
      std::fputs(why.c_str(), stderr);
    }
    why += outcome.messages;
    // Each of the picture's messages on a line of its own, named after the picture.
    std::string_view messages = outcome.messages;
    while (!messages.empty()) {
      const std::size_t end = messages.find('\n');
      const std::string_view line = messages.substr(0, end);
      std::fprintf(stderr, "%s: %.*s\n", picture.c_str(), static_cast<int>(line.size()), line.data());
      messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
    }
    statuses[i] = !ok ? "failed" : items[i].kept ? "kept" : "done";
    if (!ok) {
      ++failed;
      std::fprintf(stderr, "scrivel-cli: %s failed\n", picture.c_str());
    } else if (items[i].kept) {
      ++kept;
      if (progress)
        std::fprintf(stderr, "[%zu/%zu] %s: kept %s\n", i + 1, items.size(), picture.c_str(), items[i].output.c_str());
    } else if (progress) {
      std::fprintf(stderr, "[%zu/%zu] %s: points %d -> %s\n", i + 1, items.size(), picture.c_str(), outcome.points,
                   items[i].output.c_str());
    }
  }
  for (std::thread& t : threads) t.join();
  if (const int error = WriteShardRecord(folder, shard, batchSize, request.format, items, &statuses, &whys)) {
    std::fputs(WriteFailureMessage(ShardRecordPath(folder, shard), error).c_str(), stderr);
    return kExitFailed;
  }
  if (kept != 0) {
    std::fprintf(stderr, "scrivel-cli: %zu of %zu pictures kept from an earlier run\n", kept, items.size());
  }
  if (failed == 0) return kExitOk;
  std::fprintf(stderr, "scrivel-cli: %zu of %zu pictures failed\n", failed, items.size());
  return kExitFailed;
}

// The calibration of a run: from the file named by --calibration or from the three points.
// Exit status and message as the other argument faults.
int ResolveCalibration(std::string_view command, std::string_view usage, const DigitizeRequest& request,
                       AxisCalibration& calibration) {
  if (request.autoCalibrate) {
    // Found on each picture, later.
    if (request.origin.given || request.xLimit.given || request.yLimit.given || request.xLog || request.yLog ||
        !request.calibrationFile.empty()) {
      return UsageError(command, usage,
                        std::string(command == "calibrate" ? "--auto" : "--auto-calibrate") +
                            " takes the place of --origin, --xlimit, --ylimit, --xlog, --ylog and --calibration");
    }
    return kExitOk;
  }
  if (request.calibrationFile.empty()) {
    const std::string error = CheckAxisArgs(request);
    if (!error.empty()) return UsageError(command, usage, error);
    calibration = CalibrationFromArgs(request);
    return kExitOk;
  }
  if (request.origin.given || request.xLimit.given || request.yLimit.given || request.xLog || request.yLog) {
    return UsageError(command, usage, "--calibration takes the place of --origin, --xlimit, --ylimit, --xlog, --ylog");
  }
  std::string readError;
  const std::optional<std::string> bytes = ReadOwnFile(request.calibrationFile, readError);
  if (!bytes) {
    std::fprintf(stderr, "scrivel-cli: cannot read %s: %s\n", request.calibrationFile.c_str(), readError.c_str());
    return kExitFailed;
  }
  const CalibrationReadResult read = ReadCalibrationFile(*bytes);
  if (!read.calibration) {
    std::fprintf(stderr, "scrivel-cli: %s is not a calibration file this program can use: %s\n",
                 request.calibrationFile.c_str(), read.error.c_str());
    return kExitFailed;
  }
  calibration = *read.calibration;
  return kExitOk;
}

// The shard this run digitizes: --shard, else the Slurm array task's unless --no-shard, else the
// whole batch. false with the message printed when the environment gives none.
bool ResolveShard(const DigitizeRequest& request, Shard& shard) {
  if (request.shard) {
    shard = *request.shard;
    return true;
  }
  shard = {};
  if (request.noShard) return true;
  std::string error;
  const std::optional<Shard> fromArray =
      ShardFromEnvironment([](const char* name) { return std::getenv(name); }, error);
  if (!error.empty()) {
    UsageError("digitize", kDigitizeUsage, error);
    return false;
  }
  if (fromArray) {
    shard = *fromArray;
    // Said, for a batch run in an array task for other reasons would otherwise lose pictures unseen.
    std::fprintf(stderr, "scrivel-cli: shard %d of %d, the Slurm array task's (--no-shard: the whole batch)\n",
                 shard.index, shard.count);
  }
  return true;
}

// The batch's pictures of this run's shard, in the order given (the whole batch) or by path (a
// shard), each with --resume's verdict, then the batch.
int RunShardOfBatch(const DigitizeRequest& request, std::vector<BatchItem> all, AppContext& context) {
  Shard shard;
  if (!ResolveShard(request, shard)) return kExitUsage;
  std::error_code ec;
  // The shards of an array start together: another may make the folder first.
  if (!fs::is_directory(request.output, ec) && !fs::create_directory(request.output, ec) &&
      !fs::is_directory(request.output, ec)) {
    return UsageError("digitize", kDigitizeUsage, "-o " + request.output + " is not a folder");
  }
  std::vector<std::string> paths;
  for (const BatchItem& item : all) paths.push_back(item.picture);
  const std::vector<std::size_t> ranks = PathRanks(paths);
  std::vector<BatchItem> items;
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i].rank = ranks[i];
    if (!InShard(ranks[i], shard)) continue;
    all[i].kept = request.resume && OutputIsCurrent(all[i].output, all[i].inputs);
    items.push_back(std::move(all[i]));
  }
  if (shard.count > 1) {
    std::sort(items.begin(), items.end(), [](const BatchItem& a, const BatchItem& b) { return a.rank < b.rank; });
  }
  return RunBatch(request, items, request.output, shard, all.size(), context.decoder);
}

// Actions typed as options ("--trace", "340,326", "--curve", "B"), as a manifest line gives them:
// empty on success, else what is wrong.
std::string ParseActions(const std::vector<std::string>& words, std::vector<SessionAction>& clicks) {
  for (std::size_t i = 0; i < words.size(); i += 2) {
    const std::string& name = words[i];
    if (i + 1 == words.size()) return "missing value after " + name;
    const std::string& value = words[i + 1];
    if (name == "--curve") {
      if (value.empty()) return "bad --curve \"\": want a curve's name, not empty";
      clicks.push_back({SessionAction::Kind::kCurve, CPoint(), value});
      continue;
    }
    const auto* click = std::find_if(std::begin(kClickOptions), std::end(kClickOptions),
                                     [&](const ClickOption& o) { return o.name == name; });
    if (click == std::end(kClickOptions)) {
      return "unknown action " + name + " (want --point, --centroid, --trace, --follow or --curve)";
    }
    clicks.push_back({click->kind, CPoint(), {}});
    if (!ParsePixel(value, clicks.back().pixel)) {
      return "bad " + name + " " + value + ": want PX,PY, whole numbers within -32768..32767";
    }
  }
  if (std::none_of(clicks.begin(), clicks.end(),
                   [](const SessionAction& a) { return a.kind != SessionAction::Kind::kCurve; })) {
    return "no action: want --point, --centroid, --trace or --follow PX,PY";
  }
  return {};
}

// A manifest's lines as the batch's pictures; the command line gives what a line leaves out.
int RunManifest(const DigitizeRequest& request, AppContext& context) {
  if (!request.pictures.empty()) {
    return UsageError("digitize", kDigitizeUsage, "--manifest takes the place of PICTURE: " + request.pictures[0]);
  }
  if (request.output.empty()) return UsageError("digitize", kDigitizeUsage, "--manifest needs -o FOLDER");
  std::string error;
  // A line of a manifest is at most 64 KiB; a file of a million short lines is some hundred MiB.
  const std::optional<std::string> bytes = ReadOwnFile(request.manifest, error, std::size_t{512} << 20);
  if (!bytes) {
    std::fprintf(stderr, "scrivel-cli: cannot read %s: %s\n", request.manifest.c_str(), error.c_str());
    return kExitFailed;
  }
  const std::string folder = fs::path(request.manifest).parent_path().string();
  const std::optional<std::vector<ManifestLine>> lines = ReadManifest(*bytes, folder, error);
  const auto lineFault = [&request](int line, const std::string& what) {
    std::fprintf(stderr, "scrivel-cli: %s: line %d: %s\n", request.manifest.c_str(), line, what.c_str());
    return kExitFailed;
  };
  if (!lines) {
    std::fprintf(stderr, "scrivel-cli: %s: %s\n", request.manifest.c_str(), error.c_str());
    return kExitFailed;
  }
  const bool typedCalibration = !request.calibrationFile.empty() || request.origin.given || request.xLimit.given ||
                                request.yLimit.given || request.xLog || request.yLog;
  AxisCalibration typed;
  if (typedCalibration) {
    if (const int status = ResolveCalibration("digitize", kDigitizeUsage, request, typed); status != kExitOk) {
      return status;
    }
  }

  std::vector<std::string> pictures;
  for (const ManifestLine& line : *lines) pictures.push_back(line.picture);
  std::vector<std::string> outputs;
  error = OutputNames(pictures, request.output, request.format, outputs);
  std::map<std::string, int> taken;  // output -> line
  std::map<std::string, AxisCalibration> files;
  std::vector<RunInput> inputs{{request.manifest, "the manifest"}};
  std::vector<BatchItem> items;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const ManifestLine& line = (*lines)[i];
    BatchItem item;
    item.picture = line.picture;
    item.inputs.push_back(line.picture);
    inputs.push_back({line.picture, "the picture"});
    // Named after the picture unless the line names it; two names of one file are refused.
    item.output = !line.output.empty() ? (fs::path(request.output) / line.output).string()
                  : error.empty()      ? outputs[i]
                                       : std::string();
    if (item.output.empty()) return lineFault(line.line, error + "; give each an \"output\"");
    if (const auto [at, fresh] = taken.emplace(item.output, line.line); !fresh) {
      return lineFault(line.line, "its output " + item.output + " is line " + std::to_string(at->second) + "'s too");
    }
    if (line.autoCalibrate) {
      item.autoCalibrate = true;
    } else if (!line.calibrationFile.empty()) {
      auto known = files.find(line.calibrationFile);
      if (known == files.end()) {
        std::string readError;
        const std::optional<std::string> text = ReadOwnFile(line.calibrationFile, readError);
        if (!text) return lineFault(line.line, "cannot read " + line.calibrationFile + ": " + readError);
        const CalibrationReadResult read = ReadCalibrationFile(*text);
        if (!read.calibration) {
          return lineFault(line.line,
                           line.calibrationFile + " is not a calibration file this program can use: " + read.error);
        }
        known = files.emplace(line.calibrationFile, *read.calibration).first;
        inputs.push_back({line.calibrationFile, "the calibration file"});
      }
      item.calibration = known->second;
      item.wording = {{}, "the calibration of " + line.calibrationFile + ": "};
      item.inputs.push_back(line.calibrationFile);
    } else if (line.axesGiven) {
      DigitizeRequest axes;
      const std::string* texts[] = {&line.origin, &line.xLimit, &line.yLimit};
      for (std::size_t a = 0; a < std::size(kAxisOptions); ++a) {
        const AxisOption& o = kAxisOptions[a];
        if (!ParseAxisPoint(*texts[a], o.valueCount, axes.*(o.point))) {
          return lineFault(line.line, "bad \"calibration\"." + std::string(o.name.substr(2)) + " " + *texts[a] +
                                          ": want " + std::string(o.form) +
                                          ", pixels whole numbers within -32768..32767");
        }
      }
      axes.xLog = line.xLog;
      axes.yLog = line.yLog;
      item.calibration = CalibrationFromArgs(axes);
      if (const std::string fault = CheckCalibration(item.calibration); !fault.empty()) {
        return lineFault(line.line, "\"calibration\": " + fault);
      }
      item.wording = {{}, request.manifest + ": line " + std::to_string(line.line) + ": "};
    } else if (typedCalibration) {
      item.calibration = typed;
      item.wording = WordingOf(request);
      if (!request.calibrationFile.empty()) item.inputs.push_back(request.calibrationFile);
    } else if (request.autoCalibrate) {
      item.autoCalibrate = true;
    } else {
      return lineFault(line.line, "no \"calibration\", and none on the command line");
    }
    if (line.actionsGiven) {
      if (const std::string fault = ParseActions(line.actions, item.clicks); !fault.empty()) {
        return lineFault(line.line, "\"actions\": " + fault);
      }
    } else {
      item.clicks = request.clicks;
      if (item.clicks.empty()) return lineFault(line.line, "no \"actions\", and none on the command line");
    }
    if (request.format == OutputFormat::kDat && SessionCurveNames(item.clicks).size() > 1) {
      return lineFault(line.line,
                       "several curves in data files take one picture; --format csv, tsv or json takes several");
    }
    items.push_back(std::move(item));
  }
  std::vector<std::string> allOutputs;
  for (const BatchItem& item : items) allOutputs.push_back(item.output);
  if (request.calibrationFile.empty() == false) inputs.push_back({request.calibrationFile, "the calibration file"});
  if (const std::string same = OutputThatIsAnInput(allOutputs, inputs); !same.empty()) {
    return UsageError("digitize", kDigitizeUsage, same);
  }
  return RunShardOfBatch(request, std::move(items), context);
}

int RunDigitize(const DigitizeRequest& request, AppContext& context) {
  if (!request.manifest.empty()) return RunManifest(request, context);
  if (request.pictures.empty()) return UsageError("digitize", kDigitizeUsage, "missing PICTURE");

  // The pictures and their outputs first: an output that is an input is refused before any file
  // is read.
  std::vector<std::string> pictures;
  bool sawFolder = false;
  std::string error = ExpandPictures(request.pictures, pictures, sawFolder);
  if (!error.empty()) return UsageError("digitize", kDigitizeUsage, error);
  // --shard and --resume make one picture a batch of one.
  const bool single = pictures.size() == 1 && !sawFolder && !request.shard && !request.resume;
  std::error_code ec;
  const bool outputIsFolder = !request.output.empty() && fs::is_directory(request.output, ec);
  std::vector<std::string> outputs;
  // Several curves in data files: one file per curve, of one picture, in the folder of -o.
  const std::vector<std::string> curves = SessionCurveNames(request.clicks);
  const bool filePerCurve = request.format == OutputFormat::kDat && curves.size() > 1;
  if (filePerCurve) {
    if (!single) {
      return UsageError("digitize", kDigitizeUsage,
                        "several curves in data files take one picture; --format csv, tsv or json takes several");
    }
    if (request.output.empty()) return UsageError("digitize", kDigitizeUsage, "several curves need -o FOLDER");
    error = CurveOutputNames(curves, request.output, outputs);
    if (!error.empty()) return UsageError("digitize", kDigitizeUsage, error);
  } else if (request.output.empty()) {
    if (pictures.size() > 1) return UsageError("digitize", kDigitizeUsage, "several pictures need -o FOLDER");
    if (!single) return UsageError("digitize", kDigitizeUsage, "--shard and --resume need -o FOLDER");
  } else if (single && !outputIsFolder) {
    outputs.push_back(request.output);
  } else {
    error = OutputNames(pictures, request.output, request.format, outputs);
    if (!error.empty()) return UsageError("digitize", kDigitizeUsage, error);
  }
  std::vector<RunInput> inputs;
  for (const std::string& picture : pictures) inputs.push_back({picture, "the picture"});
  if (!request.calibrationFile.empty()) inputs.push_back({request.calibrationFile, "the calibration file"});
  error = OutputThatIsAnInput(outputs, inputs);
  if (!error.empty()) return UsageError("digitize", kDigitizeUsage, error);

  AxisCalibration calibration;
  if (const int status = ResolveCalibration("digitize", kDigitizeUsage, request, calibration); status != kExitOk) {
    return status;
  }
  if (std::none_of(request.clicks.begin(), request.clicks.end(),
                   [](const SessionAction& a) { return a.kind != SessionAction::Kind::kCurve; })) {
    return UsageError("digitize", kDigitizeUsage, "missing ACTION: --point, --centroid, --trace or --follow PX,PY");
  }

  if (single) {
    // One picture: its messages as they are, its table to -o or standard output.
    PictureOutcome outcome;
    DigitizePicture(request, calibration, request.autoCalibrate, request.clicks, WordingOf(request), pictures[0],
                    context.decoder, outcome);
    if (outcome.badArgument && request.calibrationFile.empty() && !request.autoCalibrate) {
      // The command line named a pixel off the picture: a usage fault, as any other argument.
      outcome.messages.pop_back();  // its line end
      return UsageError("digitize", kDigitizeUsage, outcome.messages);
    }
    std::fputs(outcome.messages.c_str(), stderr);
    if (!outcome.ok) return kExitFailed;
    if (filePerCurve) {
      if (!outputIsFolder && !fs::create_directory(request.output, ec)) {
        std::fprintf(stderr, "scrivel-cli: cannot make the folder %s: %s\n", request.output.c_str(),
                     ec ? ec.message().c_str() : "it exists and is not a folder");
        return kExitFailed;
      }
      bool written = true;
      for (std::size_t c = 0; c < outputs.size(); ++c) {
        const std::string& table = outcome.curveTables[c];
        written = WriteFileReplacing(outputs[c],
                                     std::span(reinterpret_cast<const unsigned char*>(table.data()), table.size())) &&
                  written;
      }
      return written ? kExitOk : kExitFailed;
    }
    if (outputs.empty()) {
      if (std::fwrite(outcome.table.data(), 1, outcome.table.size(), stdout) == outcome.table.size() &&
          std::fflush(stdout) == 0) {
        return kExitOk;
      }
      std::fprintf(stderr, "scrivel-cli: cannot write the data to standard output\n");
      return kExitFailed;
    }
    return WriteFileReplacing(outputs[0], std::span(reinterpret_cast<const unsigned char*>(outcome.table.data()),
                                                    outcome.table.size()))
               ? kExitOk
               : kExitFailed;
  }

  std::vector<BatchItem> items;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    BatchItem& item = items.emplace_back();
    item.picture = pictures[i];
    item.output = outputs[i];
    item.calibration = calibration;
    item.autoCalibrate = request.autoCalibrate;
    item.clicks = request.clicks;
    item.wording = WordingOf(request);
    item.inputs.push_back(pictures[i]);
    if (!request.calibrationFile.empty()) item.inputs.push_back(request.calibrationFile);
  }
  return RunShardOfBatch(request, std::move(items), context);
}

int RunCalibrate(const DigitizeRequest& request, AppContext& context) {
  if (request.pictures.size() > 1) {
    return UsageError("calibrate", kCalibrateUsage, "more than one PICTURE: " + request.pictures[1]);
  }
  if (request.output.empty()) return UsageError("calibrate", kCalibrateUsage, "missing -o FILE");
  if (!request.pictures.empty()) {
    const RunInput inputs[] = {{request.pictures[0], "the picture"}};
    if (std::string same = OutputThatIsAnInput(std::span(&request.output, 1), inputs); !same.empty()) {
      return UsageError("calibrate", kCalibrateUsage, same);
    }
  }
  AxisCalibration calibration;
  if (const int status = ResolveCalibration("calibrate", kCalibrateUsage, request, calibration); status != kExitOk) {
    return status;
  }
  if (request.autoCalibrate) {
    if (request.pictures.empty()) return UsageError("calibrate", kCalibrateUsage, "--auto needs PICTURE");
    std::string why;
    std::optional<AxisCalibration> found = AutoCalibratePicture(request.pictures[0], request.pdf, context.decoder, why);
    std::fputs(why.c_str(), stderr);
    if (!found) return kExitFailed;
    calibration = *found;
  }
  // Through the document, so that a limit on the origin moves as the dialog moves it; with a
  // picture, its pixels are checked against the picture they were read from.
  DigitizingSession session(context.decoder);
  if (!request.pictures.empty()) {
    const bool loaded = session.LoadPicture(request.pictures[0], request.pdf);
    std::fputs(MessageLines(session.Messages()).c_str(), stderr);
    if (!loaded) return kExitFailed;
  }
  const CalibrationWording wording = WordingOf(request);
  if (!session.Calibrate(calibration, wording.names, wording.where)) {
    return UsageError("calibrate", kCalibrateUsage, session.Messages().back().text);
  }
  const std::string text = WriteCalibrationFile(session.Calibration());
  return WriteFileReplacing(request.output, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()))
             ? kExitOk
             : kExitFailed;
}

}  // namespace

void ReportNoColorMap(const CLumbraDoc& doc, const std::string& path) {
  std::fprintf(stderr, "scrivel-cli: %s\n", NoColorMapReason(doc, path).c_str());
}

CliRun SetUpDigitize(CommandOptions& options) {
  auto request = std::make_shared<DigitizeRequest>();
  DeclareRequestOptions(options, true, *request);
  return [request](AppContext& context) { return RunDigitize(*request, context); };
}

CliRun SetUpCalibrate(CommandOptions& options) {
  auto request = std::make_shared<DigitizeRequest>();
  DeclareRequestOptions(options, false, *request);
  return [request](AppContext& context) { return RunCalibrate(*request, context); };
}
