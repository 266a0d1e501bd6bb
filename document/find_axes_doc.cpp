/*
 * Connects the axis finder to the document: one function feeds it the picture's grey levels, the
 * other turns its proposal into a calibration without changing the document.
 */
#include "document/find_axes_doc.h"

#include <optional>

#include "document/lumbra_doc.h"
#include "resources/resource.h"

AxesProposal FindAxesOfPicture(const CLumbraDoc& doc, ILabelReader& reader) {
  // A missing picture and a failed grey conversion both end as nullopt, so they share one refusal.
  const std::optional<GreyPicture> grey = doc.m_hDib ? GreyFromDib(doc.m_hDib) : std::nullopt;
  if (!grey) {
    AxesProposal refused;
    refused.refusal = IDS_AXES_NO_FRAME;
    return refused;
  }
  return FindAxes(*grey, reader);
}

// The refusal field is not looked at here, so callers must have ruled out a refused proposal
// first.
AxisCalibration CalibrationOfProposal(const AxesProposal& proposal) {
  // The pixels are the picture's, within its 16-bit sides.
  const auto pixel = [](const PixelPoint& p) { return CPoint(static_cast<short>(p.x), static_cast<short>(p.y)); };
  AxisCalibration c;
  c.origin = pixel(proposal.origin);
  c.xLimit = pixel(proposal.xLimit);
  c.yLimit = pixel(proposal.yLimit);
  c.originX = proposal.originX;
  c.originY = proposal.originY;
  c.xLimitValue = proposal.xLimitValue;
  c.yLimitValue = proposal.yLimitValue;
  c.xLog = proposal.xLog;
  c.yLog = proposal.yLog;
  return c;
}
