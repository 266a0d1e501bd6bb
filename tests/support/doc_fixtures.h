#pragma once
// A picture put into the document as the loader leaves it, and the calibration of the analysis
// tests and benchmarks.

#include <cstdint>
#include <utility>

#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/global_block.h"

// Puts `dib` into the document as the loader would: contents emptied, size taken from the header.
inline void InstallPicture(CLumbraDoc& doc, GlobalBlock dib) {
  doc.DeleteContents();
  doc.m_sizeDib = CSize(static_cast<std::int16_t>(ImageWidth(dib)), static_cast<std::int16_t>(ImageHeight(dib)));
  doc.m_hDib = std::move(dib);
}

// Axes along the picture's edges: origin at the bottom-left pixel = (0, 0), X limit at the
// bottom-right = (width - 1), Y limit at the top-left = (height - 1), so plot values are pixels
// with y counted upwards.
inline void CalibrateAlongEdges(CLumbraDoc& doc) {
  const auto w = static_cast<std::int16_t>(doc.m_sizeDib.cx - 1);
  const auto h = static_cast<std::int16_t>(doc.m_sizeDib.cy - 1);
  ApplyCalibration(doc, {CPoint(0, h), CPoint(w, h), CPoint(0, 0), 0.0, 0.0, double(w), double(h)});
}
