#pragma once
// The one document: the picture, the axis calibration, the table of digitized points with their
// pixel positions, the colour map of the smart modes, and the count that Undo works from.

#include <cstdint>
#include <memory>
#include <string>

#include "document/double_array.h"
#include "platform/framework/document.h"
#include "platform/framework/global_block.h"
#include "platform/framework/palette.h"
#include "platform/framework/types.h"

class CTraceList;
class IProgress;

class CLumbraDoc : public CDocument {
 public:
  CLumbraDoc();
  ~CLumbraDoc() override;

  // --- Document life (lumbra_doc.cpp) ---
  BOOL OnNewDocument() override;
  void DeleteContents() override;
  void FreeColorMap();
  void StartNewDocument();
  void OnEditUndo();
  void OnUpdateEditUndo(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  int GetPointCount() const { return m_xValues.GetSize(); }

  // --- Calibration and transformation (calibration.cpp) ---
  void ComputeAxisAngles();
  void PixelToPlot(CPoint pixel, double* pX, double* pY) const;
  CPoint PlotToPixel(int index) const;
  void RebuildPixelPositions();

  // --- Data file (data_file.cpp) ---
  BOOL OnSaveDocument(const std::string& path) override;
  void SetPathName(const std::string& path, BOOL bAddToMRU = TRUE) override;

  // --- Picture block (image/) ---
  void PrepareDib();
  BOOL ReplaceDib(GlobalBlock& hNew);  // takes hNew only when it returns TRUE
  void OnLoadBitmap();
  BOOL LoadBitmapFile(const std::string& path);

  // --- Adding points and centroid snapping (analysis/) ---
  CPoint AddPoint(CPoint point, BOOL bCentroid);
  int SnapToCentroid(CPoint* pPoint) const;
  CPoint GetPointPixel(int i) const;

  // --- Line tracing (analysis/) ---
  BOOL TraceLine(CPoint point);
  double GetXAxisAngle() const;
  double GetTraceDirection(const CTraceList& list, int nDir) const;
  BOOL IsInTrace(const CTraceList& list, CPoint pt) const;
  void AddTracedPoints(const CTraceList& list);

  // --- Colour map (analysis/) ---
  BOOL HasColorMap() const { return m_pColorMap != nullptr; }
  BOOL EnsureColorMap();
  void BuildColorMap();
  void FindBackground();

  // The fields, in their order of declaration.
  BYTE** m_pColorMap = nullptr;  // m_sizeDib.cy rows of m_sizeDib.cx bytes, top row first
  BYTE m_byBackground = 0;
  GlobalBlock m_hDib;
  std::unique_ptr<CPalette> m_pPalette;
  CSize m_sizeDib{1, 1};
  // The calibration: zero until the user calibrates, so the settings dialog never shows garbage.
  CPoint m_ptOrigin;
  CPoint m_ptXLimit;
  CPoint m_ptYLimit;
  BOOL m_bXLog = FALSE;
  BOOL m_bYLog = FALSE;
  double m_dOriginX = 0.0;
  double m_dOriginY = 0.0;
  double m_dXLimit = 0.0;
  double m_dYLimit = 0.0;
  double m_dCosX = 0.0;
  double m_dSinX = 0.0;
  double m_dCosY = 0.0;
  double m_dSinY = 0.0;
  CDoubleArray m_xValues;
  CDoubleArray m_yValues;
  CPointArray m_pixelPositions;
  std::int16_t m_nLastAdded = 0;

 private:
  // Removes the last point of all three arrays.
  void RemoveLastPoint();
};
