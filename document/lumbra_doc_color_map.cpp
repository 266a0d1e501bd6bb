// The document's colour map: built on first need from the picture, with the progress display and
// the user's Abort; the passes themselves are analysis/color_map.

#include <optional>

#include "analysis/color_map.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/user_prompt.h"

namespace {

// Clears the building mark however the build ends.
class BuildingMark {
 public:
  explicit BuildingMark(bool& mark) : mark_(mark) { mark_ = true; }
  ~BuildingMark() { mark_ = false; }
  BuildingMark(const BuildingMark&) = delete;
  BuildingMark& operator=(const BuildingMark&) = delete;

 private:
  bool& mark_;
};

}  // namespace

void CLumbraDoc::FreeColorMap() { m_pColorMap.reset(); }

BOOL CLumbraDoc::EnsureColorMap() {
  if (m_bBuildingColorMap) return FALSE;
  if (m_pColorMap == nullptr) BuildColorMap();
  return HasColorMap();
}

void CLumbraDoc::BuildColorMap() {
  // Reached again from inside the pump, a second build would free the map the first is filling.
  if (m_bBuildingColorMap) return;

  std::optional<CWaitCursor> waitCursor(std::in_place, Prompt());
  const std::unique_ptr<IProgress> progress = CreateProgress(Prompt());
  FreeColorMap();

  const unsigned depth = ColorMapDepth(m_hDib, m_sizeDib);
  if (depth == 0) return;
  m_pColorMap = CColorMap::Create(m_sizeDib.cx, m_sizeDib.cy);
  if (m_pColorMap == nullptr) return;
  if (InkQuantizer::SupportsDepth(depth)) {
    // A true-colour picture's colours are learnt first, under the busy cursor; its rows are then
    // converted as the others are, behind the progress display.
    const BYTE* bits = PixelData(m_hDib);
    const InkQuantizer quantizer(bits, m_sizeDib.cx, m_sizeDib.cy,
                                 static_cast<std::size_t>(DibRowBytes(m_sizeDib.cx, depth)), depth);
    waitCursor.reset();
    {
      const BuildingMark building(m_bBuildingColorMap);
      FillRows(progress.get(), bits, depth, &quantizer);
    }
    if (m_pColorMap != nullptr) {
      m_byBackground = quantizer.Background();
      m_pColorMap->SetBackground(m_byBackground);
      m_pColorMap->SetColors(quantizer.Colors());
    }
    return;
  }
  waitCursor.reset();  // the progress display takes over

  {
    const BuildingMark building(m_bBuildingColorMap);
    const BYTE* bits = PixelData(m_hDib);
    switch (depth) {
      case 8:
        FillRows8(progress.get(), bits);
        break;
      case 4:
        FillRows4(progress.get(), bits);
        break;
      default:
        FillRows1(progress.get(), bits);
        break;
    }
  }
  if (m_pColorMap != nullptr) FindBackground();
}

void CLumbraDoc::FillRows8(IProgress* pProgress, const BYTE* pBits) { FillRows(pProgress, pBits, 8); }
void CLumbraDoc::FillRows4(IProgress* pProgress, const BYTE* pBits) { FillRows(pProgress, pBits, 4); }
void CLumbraDoc::FillRows1(IProgress* pProgress, const BYTE* pBits) { FillRows(pProgress, pBits, 1); }

void CLumbraDoc::FillRows(IProgress* pProgress, const BYTE* pBits, unsigned depth, const InkQuantizer* pQuantizer) {
  const CColorMap* const map = m_pColorMap.get();
  const BYTE* const picture = m_hDib.data();
  const int width = m_sizeDib.cx;
  const int height = m_sizeDib.cy;
  bool discard = false;
  try {
    FillColorMap(
        *m_pColorMap, pBits, depth,
        [&](int row) {
          pProgress->SetPercent(PercentOfRows(row, height));
          const BOOL abort = PumpMessages(pProgress);
          if (m_pColorMap.get() != map) return false;  // the document discarded the map during the pump
          // A picture changed under the map (without the map being freed) makes it describe nothing.
          const bool pictureChanged = m_hDib.data() != picture || m_sizeDib.cx != width || m_sizeDib.cy != height;
          discard = abort || pictureChanged;
          return !discard;
        },
        pQuantizer);
  } catch (...) {
    // A half-built map must not outlive the build as if it were complete.
    if (m_pColorMap.get() == map) FreeColorMap();
    throw;
  }
  if (discard) FreeColorMap();
}

BOOL CLumbraDoc::PumpMessages(IProgress* pProgress) { return pProgress->PumpMessages(); }

void CLumbraDoc::FindBackground() {
  if (m_pColorMap == nullptr) return;
  const CWaitCursor waitCursor(Prompt());
  m_byBackground = FindBackgroundValue(*m_pColorMap);
  m_pColorMap->SetBackground(m_byBackground);
}
