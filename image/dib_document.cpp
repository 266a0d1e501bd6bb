// The document's picture block: the preparation every new block passes through, and the paste's
// replacement of the block.

#include <new>

#include "resources/resource.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "image/dib_palette.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"

void CLumbraDoc::PrepareDib() {
  m_pPalette.reset();
  if (!m_hDib) return;

  if (!DibSizeAllowed(m_hDib)) {
    m_hDib.Free();
    SystemMessageBox(LoadStringResource(IDS_DIB_TOO_LARGE), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Drawing, the palette and the colour map read the rows the header declares.
  if (!DibFitsBlock(m_hDib)) {
    m_hDib.Free();
    SystemMessageBox(LoadStringResource(IDS_COULDNT_LOAD_DIB), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A colour map of another size could no longer be freed row by row.
  FreeColorMap();
  m_sizeDib = CSize(static_cast<std::int16_t>(ImageWidth(m_hDib)), static_cast<std::int16_t>(ImageHeight(m_hDib)));

  CPalette* palette = new (std::nothrow) CPalette;
  if (palette == nullptr) {
    m_hDib.Free();
    return;
  }
  m_pPalette.reset(palette);
  if (!BuildPalette(m_hDib, m_pPalette.get())) m_pPalette.reset();
}

BOOL CLumbraDoc::ReplaceDib(GlobalBlock& hNew) {
  if (!SaveModified()) return FALSE;
  m_hDib = std::move(hNew);
  DeleteContents();
  return TRUE;
}
