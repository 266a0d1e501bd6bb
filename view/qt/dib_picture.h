#pragma once
// The picture as the display draws it: converted from the document's block once, when a new block
// appears, and then only copied to the screen, area by area as it is exposed. A picture too large
// for a display copy is converted area by area instead, each time that area is painted.

#include <QImage>
#include <QRect>
#include <cstddef>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class QPainter;

// 64 M pixels: a display copy of 256 MB. Larger scans are converted as they are painted.
inline constexpr qsizetype kMaxDisplayCopyPixels = qsizetype{1} << 26;

class CDibPicture {
 public:
  // Forgets the display copy; the next Draw converts the block again.
  void Reset();
  // Paints the part `area` (picture pixels, top row 0) of the block's picture at the same logical
  // place. The number of picture rows painted; 0 when there is no block or it cannot be drawn.
  int Draw(QPainter& dc, const GlobalBlock& hDib, const QRect& area);
  // The display copy, null until the first Draw (and for pictures drawn area by area).
  const QImage& DisplayCopy() const { return m_image; }

 private:
  bool Holds(const GlobalBlock& hDib) const;
  void Convert(const GlobalBlock& hDib);

  QImage m_image;
  // Which block the copy was made from; the copy follows the block, never a stale one.
  const BYTE* m_pBlock = nullptr;
  std::size_t m_nBlockSize = 0;
  QRect m_bounds;
  bool m_bConverted = false;
  bool m_bDrawable = false;
};

class CPalette;

// Draws source area `source` of the picture of hDib into `destination` of `dc` (both of one size:
// the picture is never scaled), clipped to `damaged`. The number of picture rows painted, 0 when
// there is no block. A display without palettes needs none selected: `pPalette` is unused.
int DrawDib(QPainter& dc, const CRect& destination, const GlobalBlock& hDib, const CRect& source,
            const CPalette* pPalette, CDibPicture& picture, const QRect& damaged);
