#include "image/picture_decoders.h"

#include <mutex>

namespace {
std::mutex g_lock;
IPictureDecoder* g_decoder = nullptr;
PictureDecoderLoader g_loader = nullptr;
}  // namespace

IPictureDecoder* PictureDecoder() {
  // A batch asks from several threads at once; the loader runs once, for the first of them.
  const std::lock_guard hold(g_lock);
  if (g_decoder == nullptr && g_loader != nullptr) {
    g_decoder = g_loader();
    g_loader = nullptr;
  }
  return g_decoder;
}

IPictureDecoder* SetPictureDecoder(IPictureDecoder* decoder) {
  const std::lock_guard hold(g_lock);
  IPictureDecoder* previous = g_decoder;
  g_decoder = decoder;
  return previous;
}

void SetPictureDecoderLoader(PictureDecoderLoader loader) {
  const std::lock_guard hold(g_lock);
  g_loader = loader;
}
