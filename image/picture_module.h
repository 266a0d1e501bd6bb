#pragma once
// The outside decoders (image/qt) as a module of their own, for a program that should not start
// with Qt Gui and Poppler loaded: scrivel-cli loads it, from beside its own file, when the first
// picture that needs it arrives. The module and the program are built together; the version
// guards against a stray copy of another build.

#include "image/picture_decoders.h"

inline constexpr const char* kPictureModuleName = "pictures.so";
inline constexpr const char* kPictureModuleEntry = "ScrivelPictureDecoder";
inline constexpr int kPictureModuleVersion = 3;

// The module's one entry point: its decoder, for the rest of the run, or nullptr when the caller
// speaks another version of the interface.
using PictureModuleEntry = IPictureDecoder* (*)(int version);
