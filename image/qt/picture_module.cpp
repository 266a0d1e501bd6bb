// The entry point of the decoder module "pictures.so" (image/picture_module.h).

#include "image/picture_module.h"

#include <QtGlobal>

#include "image/qt/picture_decoder.h"

extern "C" __attribute__((visibility("default"))) IPictureDecoder* ScrivelPictureDecoder(int version) {
  if (version != kPictureModuleVersion) return nullptr;
  // The program has no window to show Qt's own complaints in; its message on standard error says
  // what failed.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  PrepareQtPictureDecoding();
  static QtPictureDecoder decoder;
  return &decoder;
}
