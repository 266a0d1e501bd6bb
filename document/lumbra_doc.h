#pragma once
// The one document: the picture, the axis calibration, the table of digitized points with their
// pixel positions, the colour map of the smart modes, and the count that Undo works from.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/double_array.h"
#include "image/picture_decoders.h"
#include "image/quantize.h"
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
  // Edit > Data: the table in the Edit Data dialog; confirmed, the markers follow the new values.
  void OnEditData();
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  int GetPointCount() const { return m_xValues.GetSize(); }

  // --- Calibration and transformation (calibration.cpp) ---
  void ComputeAxisAngles();
  void PixelToPlot(CPoint pixel, double* pX, double* pY) const;
  CPoint PlotToPixel(int index) const;
  void RebuildPixelPositions();

  // --- Calibration dialogs (axis_settings.cpp) ---
  // Edit > Axis Settings, and the end of the calibration clicks: the user reviews the calibration;
  // the axis directions are recomputed whether or not the changes were confirmed.
  void OnAxisSettings();
  // Enabled exactly while there is a picture.
  void OnUpdateAxisSettings(CCmdUI* pCmdUI);

  // --- Data file (data_file.cpp) ---
  BOOL OnSaveDocument(const std::string& path) override;
  void SetPathName(const std::string& path, BOOL bAddToMRU = TRUE) override;

  // --- Picture block (image/) ---
  void PrepareDib();
  BOOL ReplaceDib(GlobalBlock& hNew);  // takes hNew only when it returns TRUE
  void OnLoadBitmap();
  BOOL LoadBitmapFile(const std::string& path);

  // --- Adding points and centroid snapping (analysis/) ---
  // Appends one point (snapped first when bCentroid); Undo removes it. Returns the stored position.
  CPoint AddPoint(CPoint point, BOOL bCentroid);
  // Moves *pPoint to the mean position of the ink within 15 pixels either way; returns the number
  // of ink pixels, 0 (and *pPoint unchanged) when there is none or no colour map.
  int SnapToCentroid(CPoint* pPoint) const;
  CPoint GetPointPixel(int i) const;
  // Appends pixel and its plot coordinates to the three arrays, which stay parallel even when
  // memory runs out; the undo count and the modified mark are the caller's.
  void AppendPoint(CPoint pixel);

  // --- Line tracing (analysis/) ---
  // Digitizes the line under the click as one undoable batch; FALSE when no ink was near it.
  BOOL TraceLine(CPoint point);
  double GetXAxisAngle() const;
  // Direction of travel at the tail (nDir > 0) or pointing back from the head (otherwise).
  double GetTraceDirection(const CTraceList& list, int nDir) const;
  BOOL IsInTrace(const CTraceList& list, CPoint pt) const;
  void AddTracedPoints(const CTraceList& list);

  // --- Colour map (analysis/) ---
  // The map is reported only once complete: during its build it is not there for anyone.
  BOOL HasColorMap() const { return m_pColorMap != nullptr && !m_bBuildingColorMap; }
  // A build is pumping events (analysis/progress.h says what the window must refuse meanwhile).
  BOOL IsBuildingColorMap() const { return m_bBuildingColorMap; }
  BOOL EnsureColorMap();
  void BuildColorMap();
  // The per-depth passes, for BuildColorMap: m_pColorMap holds m_sizeDib.cy rows of m_sizeDib.cx
  // bytes, and pBits is the picture's bottom row, the other rows following at the padded stride.
  void FillRows8(IProgress* pProgress, const BYTE* pBits);
  void FillRows4(IProgress* pProgress, const BYTE* pBits);
  void FillRows1(IProgress* pProgress, const BYTE* pBits);
  BOOL PumpMessages(IProgress* pProgress);
  void FindBackground();

 private:
  using ConvertColorMapRow = std::function<void(const BYTE* pRow, BYTE* pMapRow, int width)>;
  void FillRows(IProgress* pProgress, const BYTE* pBits, unsigned depth, const ConvertColorMapRow& convert);
  bool m_bBuildingColorMap = false;

 public:
  // The fields, in their order of declaration.
  BYTE** m_pColorMap = nullptr;  // m_sizeDib.cy rows of m_sizeDib.cx bytes, top row first
  BYTE m_byBackground = 0;
  // Beside a true-colour picture's colour map: the colour each value stands for, the background's
  // first (image/quantize.h); empty for a map of palette indices, whose colours are the picture's
  // table.
  std::vector<RgbColor> m_mapColors;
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
  // The page and resolution the next PDF's question starts from: the last ones chosen.
  PdfPageChoice m_pdfPage;

 private:
  // Removes the last point of all three arrays.
  void RemoveLastPoint();
};
