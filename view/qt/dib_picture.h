#pragma once
// The picture as the display draws it: read in place from the document's block, and only the area
// being painted is converted into screen pixels, in a buffer that is kept from paint to paint. No
// copy of the whole picture is ever made, so a scan costs its block and nothing more on screen.

#include <QImage>
#include <QRect>
#include <QSize>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class QPainter;

class CDibPicture {
 public:
  // Gives the conversion buffer back; the next Draw makes a new one.
  void Reset();
  // Paints the part `area` (picture pixels, top row 0) of the block's picture at the same logical
  // place. The number of picture rows painted; 0 when there is no block or it cannot be drawn.
  int Draw(QPainter& dc, const GlobalBlock& hDib, const QRect& area);
  // The conversion buffer's size: the largest area painted since the last Reset, never the picture.
  QSize BufferSize() const { return m_buffer.size(); }

 private:
  // At least `size` pixels of buffer; false when memory runs out.
  bool Reserve(const QSize& size);

  QImage m_buffer;
};

class CPalette;

// Draws source area `source` of the picture of hDib into `destination` of `dc` (both of one size:
// the picture is never scaled), clipped to `damaged`. The number of picture rows painted, 0 when
// there is no block. A display without palettes needs none selected: `pPalette` is unused.
int DrawDib(QPainter& dc, const CRect& destination, const GlobalBlock& hDib, const CRect& source,
            const CPalette* pPalette, CDibPicture& picture, const QRect& damaged);
