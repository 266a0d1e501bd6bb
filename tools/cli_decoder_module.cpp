// The outside decoders for scrivel-cli: the module "pictures.so" beside the program, loaded when
// the first picture that needs it arrives, so that BMP, PCX and the PNG and JPEG pictures read
// directly start no Qt Gui and no Poppler.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "cli_commands.h"
#include "image/picture_module.h"

namespace {

// The folder of the running program's file, or empty when the system does not say.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

IPictureDecoder* LoadDecoderModule() {
  // Beside the program only: a module looked for on a search path would run whatever code stood
  // under its name there.
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "scrivel-cli: cannot tell where the program is, to load %s\n", kPictureModuleName);
    return nullptr;
  }
  const std::string path = folder + "/" + kPictureModuleName;
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "scrivel-cli: cannot load the picture decoders: %s\n", ::dlerror());
    return nullptr;
  }
  // Kept loaded for the rest of the run: the blocks and the decoder are its code's.
  void* symbol = ::dlsym(module, kPictureModuleEntry);
  PictureModuleEntry entry = nullptr;
  static_assert(sizeof entry == sizeof symbol);
  std::memcpy(&entry, &symbol, sizeof entry);
  IPictureDecoder* decoder = entry != nullptr ? entry(kPictureModuleVersion) : nullptr;
  if (decoder == nullptr)
    std::fprintf(stderr, "scrivel-cli: %s is not this program's picture decoders\n", path.c_str());
  return decoder;
}

// Loads the module on its first use, from whichever thread of a batch comes first.
class ModuleDecoder final : public IPictureDecoder {
 public:
  PdfInfo InspectPdf(std::span<const BYTE> file) override {
    IPictureDecoder* decoder = Loaded();
    return decoder != nullptr ? decoder->InspectPdf(file) : PdfInfo{0, ReadFault::kUnsupported};
  }
  DibResult DecodePicture(std::span<const BYTE> file, const PdfPageChoice& choice, const ReadLimits& limits) override {
    IPictureDecoder* decoder = Loaded();
    return decoder != nullptr ? decoder->DecodePicture(file, choice, limits) : DibResult::Fail(ReadFault::kUnsupported);
  }
  PageDrawingRead ReadPageDrawing(std::span<const BYTE> file, const PdfPageChoice& choice) override {
    IPictureDecoder* decoder = Loaded();
    return decoder != nullptr ? decoder->ReadPageDrawing(file, choice) : PageDrawingRead{};
  }

 private:
  IPictureDecoder* Loaded() {
    std::call_once(m_once, [this] { m_pDecoder = LoadDecoderModule(); });
    return m_pDecoder;
  }

  std::once_flag m_once;
  IPictureDecoder* m_pDecoder = nullptr;
};

}  // namespace

IPictureDecoder& DecoderModule() {
  static ModuleDecoder decoder;
  return decoder;
}
