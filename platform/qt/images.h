#pragma once
// The program's indexed bitmaps as Qt images.

#include <QImage>
#include <QRect>

#include "platform/framework/resource_types.h"

// Pixels of the button-face index become transparent when `faceTransparent` is set.
QImage ImageFromBitmap(const IndexedBitmap& bitmap, bool faceTransparent);

// The look of a grey toolbar button: every pixel of the picture that is neither transparent nor
// white becomes dark grey over a white copy one pixel down and to the right.
QImage EmbossedImage(const QImage& picture);
