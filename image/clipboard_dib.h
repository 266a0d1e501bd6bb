#pragma once
// The picture block on its way to and from the clipboard: the duplicate that each side keeps for
// itself, and the checks a pasted block passes before the document gives up its own picture.

#include <span>

#include "image/read_fault.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// A new zero-initialised block of the source's full size with all its bytes; an empty block when
// the source is empty or memory is short.
GlobalBlock DuplicateBlock(const GlobalBlock& hSource);

// What the document's preparation would refuse, found while the old picture is still in place:
// kTooLarge (a side outside 0..32767), kTruncated (rows or colour table beyond the block's end),
// else kNone.
ReadFault CheckNewPicture(const GlobalBlock& dib);

// BMP data from the clipboard (the file form: 14-byte file header, then the DIB), read and brought
// into the normal form as a BMP file is: its block passes the checks above by the reader's making.
DibResult PastedBmpToDib(std::span<const BYTE> bmpFile);
