#pragma once
// PNG and JPEG pictures of the common kinds read with libpng and libjpeg straight into the block,
// row by row, with no outside decoder loaded and no full-size buffer between. They give exactly
// the block the outside decoder (image/picture_decoders.h) gives the same file; a kind they
// leave alone is left to it: nullopt. A file that their library finds damaged (cut off, a checksum
// or a code that is wrong, data missing from the picture) is refused by them (kUndecodable), so
// that it is neither shown with made-up rows nor decoded a second time.
//
//   PNG:  RGB and grey of 8 or 16 bits (scaled to 8, rounded) without a transparent colour,
//         interlaced or not; grey of 1, 2 or 4 bits without a transparent colour, as a table of
//         evenly spaced greys (white first for 1 bit); RGBA and grey with alpha of 8 or 16 bits
//         not interlaced, laid on white; RGB of 8 or 16 bits and grey of 16 bits with a
//         transparent colour, not interlaced, that colour white; grey of 8 bits with a transparent
//         level, as the table of every level, that one white; palette pictures of 1 to 8 bits (of
//         two colours at least when of 1 bit).
//   JPEG: grey and YCbCr or RGB pictures, turned as their Exif orientation (1 to 8) asks, when
//         their Exif data, if any, can be read.
//
// A kind left alone is still read to its end, without keeping its pixels, so that damage is found.
//
// A turned picture's rows are put in their turned places as they are decoded (image/turned_rows.h),
// with no second image of it. A header that claims a side beyond the block's limit is refused
// (kTooLarge) before anything of its size is allocated.

#include <optional>
#include <span>

#include "image/read_fault.h"
#include "platform/framework/types.h"

std::optional<DibResult> DecodePngDirectly(std::span<const BYTE> file);
// DecodePngDirectly's way for a plain 8-bit RGB picture, not interlaced, without a transparent
// colour: its whole stream inflated at once (libdeflate) into the block, then unfiltered there.
// nullopt for any other file, and for one it finds anything wrong with (a checksum, the stream's
// length, a filter), which libpng's reading then judges.
std::optional<DibResult> DecodePngWholeStream(std::span<const BYTE> file);
std::optional<DibResult> DecodeJpegDirectly(std::span<const BYTE> file);

// TIFF and WebP pictures of the common kinds, read the same way, with libtiff and libwebp, from
// the file's bytes: no read or seek goes past them.
//   TIFF: the first page, in strips, of one plane, turned as its Orientation asks: 1-bit grey (fax coded too), 8-bit
//         grey, 8-bit palette, 8-bit RGB; of 16 bits grey, RGB, and RGB with alpha not
//         premultiplied, each sample scaled to 8 bits as (v + 128) / 257, and grey inverted or
//         with alpha as libtiff's RGBA reading gives it (the high byte, alpha dropped).
//   WebP: a still picture, lossy or lossless, laid on white where it is transparent; an
//         animation's first frame, on its canvas as the outside decoder composes it, when it is
//         copied there (not blended) or, without transparency, covers the whole canvas. A
//         transparent one is decoded at 4 bytes a pixel inside its own block and packed there.
// A file their library cannot open, or any other kind, is left to the outside decoder; one it
// opens but cannot decode to the end is refused (kUndecodable).
std::optional<DibResult> DecodeTiffDirectly(std::span<const BYTE> file);
std::optional<DibResult> DecodeWebpDirectly(std::span<const BYTE> file);

// A GIF's first frame, always read here (Qt's reader takes a file cut short as a whole blank
// picture): a palette block of its exact colours, of 1, 4 or 8 bits as a PNG of that palette
// gets, the size of the GIF's screen, whose background colour shows where the frame does not
// reach; the transparent colour is white. Refused: data that cannot fill the frame (kUndecodable,
// judged by its length before the block is made, then by decoding), an index beyond the colour
// table, no colour table; a screen beyond the block's limit (kTooLarge).
DibResult DecodeGif(std::span<const BYTE> file);

// How a direct read ended, for both readers.
// kRetry: the PNG reader's own, to read the file again another way.
enum class DirectOutcome { kDone, kTooLarge, kNoMemory, kDamaged, kLeftAlone, kRetry };

// What the loader gets for it: `picture` when done, a refusal, or nullopt (the outside decoder's turn).
std::optional<DibResult> DirectResult(DirectOutcome outcome, DibResult picture);
