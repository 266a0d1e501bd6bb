#include "image/picture_decoders.h"

namespace {
IPictureDecoder* g_decoder = nullptr;
}  // namespace

IPictureDecoder* PictureDecoder() { return g_decoder; }

IPictureDecoder* SetPictureDecoder(IPictureDecoder* decoder) {
  IPictureDecoder* previous = g_decoder;
  g_decoder = decoder;
  return previous;
}
