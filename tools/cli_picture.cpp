// scrivel-cli info and convert: a picture loaded as the window loads it, described or written out
// as a BMP file.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "document/lumbra_doc.h"
#include "image/bitmap_loader.h"
#include "image/bmp_writer.h"
#include "image/dib.h"
#include "platform/framework/file_exception.h"

namespace {

// The reader the loader chose, asked of the file again. A pipe's first bytes are gone by then:
// asking it would name the reader of whatever came after them.
std::string_view FormatOf(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return "?";
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return "?";
  try {
    SniffedBytes sniffed;
    return PictureFormatName(ChoosePictureFormat(file.get(), path, sniffed));
  } catch (const CFileException&) {
    return "?";
  }
}

// The arguments of info and convert.
struct PictureRequest {
  std::vector<std::string> pictures;
  bool colormap = false;  // info
  std::string output;     // convert: the last -o
  PdfPageChoice pdf;
};

int RunInfo(const PictureRequest& request, AppContext& context) {
  if (request.pictures.empty()) return UsageError("info", kInfoUsage, "missing PICTURE");
  if (request.pictures.size() > 1) return UsageError("info", kInfoUsage, "more than one PICTURE");
  const std::string& path = request.pictures[0];

  CLumbraDoc doc;
  doc.SetContext(&context);
  if (!LoadPicture(doc, path, request.pdf)) return kExitFailed;
  const GlobalBlock& dib = doc.m_hDib;
  std::printf("format: %.*s\n", static_cast<int>(FormatOf(path).size()), FormatOf(path).data());
  std::printf("width: %d\n", static_cast<int>(ImageWidth(dib)));
  std::printf("height: %d\n", static_cast<int>(ImageHeight(dib)));
  std::printf("bits: %u\n", static_cast<unsigned>(BitCount(dib)));
  std::printf("colors: %u\n", static_cast<unsigned>(ColorCount(dib)));
  std::printf("header: %s\n", IsInfoHeader(dib) ? "info" : "core");
  if (request.colormap) {
    // Built as the smart modes build it, with no progress display.
    if (!doc.EnsureColorMap()) {
      std::fflush(stdout);
      ReportNoColorMap(doc, path);
      return kExitFailed;
    }
    std::printf("background: %u\n", static_cast<unsigned>(doc.m_byBackground));
    // A true-colour picture's map: how many ink values its colours came down to.
    if (const auto& colors = doc.m_pColorMap->Colors(); !colors.empty())
      std::printf("ink values: %zu\n", colors.size() - 1);
  }
  return kExitOk;
}

int RunConvert(const PictureRequest& request, AppContext& context) {
  if (request.pictures.empty()) return UsageError("convert", kConvertUsage, "missing PICTURE");
  if (request.pictures.size() > 1) return UsageError("convert", kConvertUsage, "more than one PICTURE");
  if (request.output.empty()) return UsageError("convert", kConvertUsage, "missing -o OUT.bmp");
  const RunInput inputs[] = {{request.pictures[0], "the picture"}};
  if (std::string same = OutputThatIsAnInput(std::span(&request.output, 1), inputs); !same.empty()) {
    return UsageError("convert", kConvertUsage, same);
  }

  CLumbraDoc doc;
  doc.SetContext(&context);
  if (!LoadPicture(doc, request.pictures[0], request.pdf)) return kExitFailed;
  const std::vector<BYTE> file = BmpFileBytes(doc.m_hDib);
  if (file.empty()) {
    std::fprintf(stderr, "scrivel-cli: the picture is too large for a BMP file\n");
    return kExitFailed;
  }
  return WriteFileReplacing(request.output, file) ? kExitOk : kExitFailed;
}

}  // namespace

CliRun SetUpInfo(CommandOptions& options) {
  auto request = std::make_shared<PictureRequest>();
  options.Positionals("PICTURE", request->pictures);
  options.Flag("--colormap", [request] { request->colormap = true; });
  AddPdfOptions(options, request->pdf);
  return [request](AppContext& context) { return RunInfo(*request, context); };
}

CliRun SetUpConvert(CommandOptions& options) {
  auto request = std::make_shared<PictureRequest>();
  options.Positionals("PICTURE", request->pictures);
  options.Value("-o", [request](const std::string& value) {
    request->output = value;
    return std::string();
  });
  AddPdfOptions(options, request->pdf);
  return [request](AppContext& context) { return RunConvert(*request, context); };
}
