#pragma once
// The system clipboard's pictures. A picture travels as BMP data ("image/bmp": the file form of
// the packed block, which every reader of BMP files takes) and, for programs that take only that,
// as an ordinary image. The clipboard is read and written within one call: nothing of it is kept.

#include <QImage>
#include <QStringList>
#include <span>
#include <vector>

#include "platform/framework/types.h"

inline constexpr const char* kBmpMimeType = "image/bmp";

enum class ClipboardPicture { kNone, kBmp, kImage };

// What the clipboard offers now: BMP data first, else an image in any format.
ClipboardPicture ClipboardPictureOffered();

// Empties the clipboard, then puts `bmpFile` as BMP data (unless it is empty) and `image` as an
// ordinary image (unless it is null).
void SetClipboardPicture(std::span<const BYTE> bmpFile, const QImage& image);

// Copies of what the clipboard holds: its BMP data (empty when it offers none), its image (null
// when it offers none or the image cannot be decoded).
std::vector<BYTE> ClipboardBmpData();
QImage ClipboardImage();
// The encoded picture data the clipboard offers beside or instead of BMP data, each format whose
// name starts with "image/" (PNG, JPEG ... as a program that is not a Qt one offers them), in the
// clipboard's order; and a copy of the data of one such format (empty when it offers none).
QStringList ClipboardImageFormats();
std::vector<BYTE> ClipboardData(const QString& format);
