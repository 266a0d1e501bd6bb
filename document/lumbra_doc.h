#pragma once
// The one document: the picture, the axis calibration, the table of digitized points with their
// pixel positions, the colour map of the smart modes, and the count that Undo works from.
//
// Errors in this layer: the commands a user gives (load, save, trace, the settings) return BOOL
// in the classic document members and bool in the others, after telling the user through the
// document's prompt, so no caller tells it again. What other code calls for data (the files of
// work, the session, exports) returns its fault as a value, a message the caller shows, and
// tells no one. Exceptions: a picture file that fails while it is read arrives as a CFileException
// and is caught at the load; running out of memory while the table grows passes on, after the
// half-added row is taken back.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/color_map.h"
#include "analysis/follow_curve.h"
#include "document/double_array.h"
#include "image/picture_decoders.h"
#include "platform/framework/document.h"
#include "platform/framework/global_block.h"
#include "platform/framework/palette.h"
#include "platform/framework/types.h"

class CTraceList;
class ILabelReader;
class IProgress;

// A curve's marker colour, 8 bits a channel.
struct CurveColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const CurveColor&, const CurveColor&) = default;
};

// The marker colours curves take, in order: each dark or saturated enough to read on white paper
// and on a grey or yellowed scan. The first is the colour the points' markers always had.
inline constexpr CurveColor kCurveColors[] = {
    {0, 0, 255},  {220, 0, 0},   {0, 140, 0}, {200, 0, 200}, {0, 150, 160}, {230, 120, 0},
    {120, 60, 0}, {100, 0, 180}, {0, 0, 110}, {150, 150, 0}, {210, 0, 110}, {60, 60, 60},
};

// The name a document's first curve has.
inline constexpr std::string_view kFirstCurveName = "Curve 1";

// One curve of the document. The current curve's table lives in the document's three arrays, so
// its entry in the list keeps empty ones; every other curve's table is kept here.
struct DocumentCurve {
  DocumentCurve() = default;
  DocumentCurve(std::string curveName, CurveColor curveColor) : name(std::move(curveName)), color(curveColor) {}

  std::string name;
  CurveColor color;
  CDoubleArray xValues;
  CDoubleArray yValues;
  CPointArray pixelPositions;
  // While another curve is current: its own data file, the file the document last wrote for it,
  // and whether its table has changes that file lacks (the document's modified flag is the
  // current curve's).
  std::string dataPath;
  std::string writtenPath;
  bool unsaved = false;
};

// A curve's table, read-only, wherever it is kept.
struct CurveTableRef {
  const CDoubleArray& xValues;
  const CDoubleArray& yValues;
  const CPointArray& pixelPositions;
  int GetPointCount() const { return xValues.GetSize(); }
};

class CLumbraDoc : public CDocument {
 public:
  CLumbraDoc();
  ~CLumbraDoc() override;

  // --- Document life (lumbra_doc.cpp) ---
  BOOL OnNewDocument() override;
  void DeleteContents() override;
  void StartNewDocument();
  void OnEditUndo();
  void OnUpdateEditUndo(CCmdUI* pCmdUI);
  // Edit > Data: the table in the Edit Data dialog; confirmed, the markers follow the new values.
  void OnEditData();
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  int GetPointCount() const { return m_xValues.GetSize(); }

  // --- Curves (lumbra_doc_curves.cpp) ---
  // The document holds one or more curves, each a name, a marker colour and a table; every
  // command that reads or changes the table works on the current one. A new or emptied document
  // has one curve, kFirstCurveName. Names are unique and not empty; any other text is a name
  // (commas, quotes). Switching the current curve sets m_nLastAdded to 0: the count belongs to
  // the table it was counted on, so Undo never takes rows from another curve. An index is within
  // 0..CurveCount()-1, as the table's indices are within its rows: callers keep to it.
  int CurveCount() const { return static_cast<int>(m_curves.size()); }
  int CurrentCurve() const { return m_nCurrentCurve; }
  const std::string& CurveName(int index) const { return m_curves[static_cast<std::size_t>(index)].name; }
  CurveColor CurveColorOf(int index) const { return m_curves[static_cast<std::size_t>(index)].color; }
  // The curve called `name`; -1 when there is none.
  int FindCurve(std::string_view name) const;
  // Curve `index`'s table: the live arrays for the current curve.
  CurveTableRef CurveTable(int index) const;
  // Adds an empty curve called `name`, with the first colour of kCurveColors no curve has (or the
  // table's colours in turn once every one is taken), and makes it current. Returns its index; -1,
  // having told the user, when `name` is empty or taken.
  int NewCurve(const std::string& name);
  // false, having told the user, when `name` is empty or another curve's.
  bool RenameCurve(int index, const std::string& name);
  // Removes curve `index` and its points; the current curve stays current, or the one before it
  // takes its place when it is the one removed. The only curve is refused (false, the user told):
  // emptying a table is Edit Data's Clear All, which asks first.
  bool DeleteCurve(int index);
  void SelectCurve(int index);
  // Back to one empty curve, kFirstCurveName, with the first colour.
  void ResetCurves();
  // Whether the document has only its first curve, as a new document has it (the name and colour
  // unchanged): the files of one curve are then written as they were before there were several.
  bool HasOnlyFirstCurve() const;
  // The first name "Curve N" that no curve has.
  std::string NextCurveName() const;
  // Whether a curve other than the current one has changes that no file of it holds.
  bool OtherCurvesUnsaved() const;
  // Every curve is kept (a project holds them all): nothing is left to ask about.
  void MarkAllCurvesSaved();
  // Save's question, asked for each curve with unsaved changes when there are several; Cancel or
  // a failed save keeps the document and its current curve.
  BOOL SaveModified() override;

  // --- Calibration and transformation (calibration.cpp) ---
  void ComputeAxisAngles();
  void PixelToPlot(CPoint pixel, double* pX, double* pY) const;
  CPoint PlotToPixel(int index) const;
  // The same conversion for a sub-pixel position, in double precision throughout.
  void PixelToPlot(double px, double py, double* pX, double* pY) const;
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

 protected:
  // Without a data file of its own, beside the picture and named after it: the title then names
  // the picture, which a data file must never replace.
  std::string ProposedSaveName() const override;

 public:
  // --- Picture block (lumbra_doc_picture.cpp) ---
  void PrepareDib();
  BOOL ReplaceDib(GlobalBlock& hNew);  // takes hNew only when it returns TRUE
  void OnLoadBitmap();
  // Asked about a picture read and accepted, before anything of the document is given up; FALSE
  // (having told the user why) keeps the document as it is.
  using PictureCheck = std::function<bool(const GlobalBlock& dib)>;
  // Loaded, the picture names the document's title.
  BOOL LoadBitmapFile(const std::string& path, const PictureCheck& accept = nullptr);

  // --- Adding points and centroid snapping (lumbra_doc_points.cpp) ---
  // Appends one point (snapped first when bCentroid); Undo removes it. Returns the stored position.
  CPoint AddPoint(CPoint point, BOOL bCentroid);
  // Moves *pPoint to the mean position of the ink within 15 pixels either way; returns the number
  // of ink pixels, 0 (and *pPoint unchanged) when there is none or no colour map.
  int SnapToCentroid(CPoint* pPoint) const;
  CPoint GetPointPixel(int i) const;
  // Appends pixel and its plot coordinates to the three arrays, which stay parallel even when
  // memory runs out; the undo count and the modified mark are the caller's.
  void AppendPoint(CPoint pixel);

  // --- Line tracing (lumbra_doc_trace.cpp) ---
  // Digitizes the line under the click as one undoable batch; FALSE when no ink was near it.
  BOOL TraceLine(CPoint point);
  double GetXAxisAngle() const;
  // Direction of travel at the tail (nDir > 0) or pointing back from the head (otherwise).
  double GetTraceDirection(const CTraceList& list, int nDir) const;
  BOOL IsInTrace(const CTraceList& list, CPoint pt) const;
  void AddTracedPoints(const CTraceList& list);

  // --- Follow Curve (follow_curve_doc.cpp) ---
  // Digitizes the clicked curve's centre line as one undoable batch and marks the document
  // modified; FALSE (nothing added) without a colour map or when no curve's ink was near, and
  // when the settings would give more points than one batch holds: then a message says how many,
  // and `pRefused`, if given, is set.
  // A click on the curve of the last trace, beyond where that trace stopped short, adds the part
  // it missed instead: the whole curve is then one batch in its order, and Undo takes back the
  // second click alone. With `newCurve`, a trace that is not such a join goes into a new curve
  // (NextCurveName) when the current one has points; Undo then takes the new curve away too. With
  // `newCurve` and a legend reader, a curve so filled (or an empty current one still called "Curve
  // N") takes its name from its legend entry when one is found and read, and the name is free.
  bool FollowCurve(CPoint point, const FollowCurveSettings& settings, bool* pRefused = nullptr, bool newCurve = false);
  // Adds sub-pixel points as one batch, replacing the current batch's rows when `replace` is set.
  void AddFollowBatch(const std::vector<PixelPosition>& points, bool replace);
  // Appends a point with plot coordinates of its own; its marker goes to `pixel`.
  void AppendPlotPoint(CPoint pixel, double x, double y);
  // How the last Follow Curve trace ended at its first and its last point, while its batch is
  // still the last one added and the table has not changed size since; none otherwise.
  struct FollowEnds {
    FollowEnd first;
    FollowEnd last;
  };
  std::optional<FollowEnds> LastFollowEnds() const;
  // For a last trace that stopped before the curve's end at either end, the sentence that says
  // where and why ("" when it reached both ends, or there is none).
  std::string FollowStopMessage() const;
  // The colour of each colour-map value, as the smart modes read them; empty without a map.
  std::vector<CurveRgb> ColorMapPalette() const;
  // The ink that a Follow Curve click at `point` would take for its curve (FollowCurveInk); none
  // without a colour map or ink near the click.
  std::optional<std::array<double, 256>> FollowCurveInk(CPoint point, const FollowCurveSettings& settings) const;

  // --- A vector page's own drawing (lumbra_doc_drawing.cpp) ---
  // Where the last Follow Curve's or Centroid's points came from.
  enum class PointSource { kNone, kDrawingVertices, kDrawingMarkers, kPixels };
  PointSource LastPointSource() const { return m_pointSource; }
  // "exact: 412 vertices of the drawing", or on a PDF page "from pixels"; "" before any, and for
  // the pixels of every other picture, which have no other source.
  std::string PointSourceText() const;
  // The source, then where a pixel trace stopped short, for the status bar.
  std::string FollowStatusText() const;
  // Follow Curve on the page's drawing: none when the picture has no drawing or no path of it is
  // under the click (the pixels are then followed); else whether points were added, as
  // FollowCurve says it.
  std::optional<bool> FollowDrawing(CPoint point, bool* pRefused, bool newCurve);
  // The centre of the drawing's marker under the click, added as one point; false (nothing added)
  // when there is no drawing or no marker there.
  bool AddDrawnMarkerCentre(CPoint point, CPoint* pStored);
  // The rendered picture's colour at a pixel, for telling which path is the one seen.
  std::optional<CurveRgb> PictureColorAt(int x, int y) const;
  // PointSourceText while the table's last batch is the one it tells of; "" otherwise.
  std::string LastBatchSource() const;
  // Notes where the batch just added came from.
  void NotePointSource(PointSource source, int count);

  // --- Colour map (lumbra_doc_color_map.cpp) ---
  void FreeColorMap();
  // The map is reported only once complete: during its build it is not there for anyone.
  BOOL HasColorMap() const { return m_pColorMap != nullptr && !m_bBuildingColorMap; }
  // A build is pumping events (platform/framework/progress.h says what the window must refuse meanwhile).
  bool IsBuildingColorMap() const { return m_bBuildingColorMap; }
  BOOL EnsureColorMap();
  void BuildColorMap();
  // The per-depth passes, for BuildColorMap: m_pColorMap has the picture's size, and pBits is the
  // picture's bottom row, the other rows following at the padded stride.
  void FillRows8(IProgress* pProgress, const BYTE* pBits);
  void FillRows4(IProgress* pProgress, const BYTE* pBits);
  void FillRows1(IProgress* pProgress, const BYTE* pBits);
  BOOL PumpMessages(IProgress* pProgress);
  void FindBackground();

 private:
  // pQuantizer: the values of a true-colour picture (analysis/color_map.h, FillColorMap).
  void FillRows(IProgress* pProgress, const BYTE* pBits, unsigned depth, const InkQuantizer* pQuantizer = nullptr);
  bool m_bBuildingColorMap = false;

 public:
  // The fields, in their order of declaration.
  std::unique_ptr<CColorMap> m_pColorMap;  // the picture's size, top row first
  BYTE m_byBackground = 0;                 // the map's background, as FindBackground found it
  GlobalBlock m_hDib;
  // A vector page's own paths and words, in m_hDib's pixels; none for other pictures.
  std::shared_ptr<const PageDrawing> m_pDrawing;
  bool m_bPdfPage = false;  // the picture is a PDF page, with or without a drawing
  PointSource m_pointSource = PointSource::kNone;
  int m_nSourceCount = 0;
  int m_nSourceTable = -1;  // the table's size just after that batch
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
  // The file the picture was loaded from, as given to the loader; empty for a pasted picture and
  // when there is none. A project names it.
  std::string m_strPicturePath;
  // A pasted picture exists nowhere else: it stays an unsaved change until the table is saved or
  // the picture is replaced, even when Edit Data empties the table.
  bool m_bPastedPictureUnsaved = false;
  // The page and resolution the next PDF's question starts from: the last ones chosen.
  PdfPageChoice m_pdfPage;
  // The last Follow Curve trace's ends, with the batch size and table size they belong to, its
  // points as traced and the ink of its click: a second click beyond a stop joins that curve.
  FollowEnds m_followEnds;
  int m_nFollowBatch = 0;
  int m_nFollowTable = -1;
  std::vector<PixelPosition> m_followPoints;
  // The curves, in their order; entry m_nCurrentCurve's table is the three arrays above.
  std::vector<DocumentCurve> m_curves{DocumentCurve(std::string(kFirstCurveName), kCurveColors[0])};
  int m_nCurrentCurve = 0;
  std::array<double, 256> m_followInk{};
  // The trace before the last second click joined it: what Undo puts back.
  struct FollowTrace {
    std::vector<PixelPosition> points;
    FollowEnds ends;
    std::array<double, 256> ink{};
  };
  std::optional<FollowTrace> m_followBeforeJoin;
  // The curve that was current before the last trace started a curve of its own; -1 when it did not.
  int m_nFollowStartedFrom = -1;
  // The name an empty current curve had before the last trace named it from the legend.
  std::optional<std::string> m_followRenamedFrom;
  // Reads a legend's label, so that a curve Follow Curve fills gets the name the legend gives it;
  // none (the command line, the tests that want it so): the curves keep their "Curve N".
  ILabelReader* m_pLegendReader = nullptr;

 private:
  // Names the current curve from the legend entry of the curve traced (NameFromLegend's rules in
  // FollowCurve); true when it took a name.
  bool NameFromLegend(const ColorMapView& map, const std::array<double, 256>& ink,
                      const std::vector<PixelPosition>& trace);
  // After a trace from `click` filled the current curve (started from `startedFrom`, or -1): the
  // name from its legend, when the curve still has its number; Undo's name remembered.
  void NameCurveFromLegend(CPoint click, const std::vector<PixelPosition>& trace, int startedFrom);
  // Removes the last point of all three arrays.
  void RemoveLastPoint();
  // Follow Curve on the colour map, where the drawing has no path under the click.
  bool FollowCurveOnPixels(CPoint point, const FollowCurveSettings& settings, bool* pRefused, bool newCurve);
  // Plot coordinates of the offset (dx to the right, dy upwards, in pixels) from the origin: the
  // one transformation behind both PixelToPlot forms.
  void PlotFromOffsets(double dx, double dy, double* pX, double* pY) const;
};

// Whether a trace that ended so stopped before the curve's end: not at the frame, the curve's own
// end or round a closed curve.
bool FollowStopIsShort(FollowStop stop);
// Whether `name` is "Curve " and a number, as the curves are called until they are named.
bool IsNumberedCurveName(std::string_view name);
// Why an end lies where it does, in the user's words ("a gap wider than 16 pixels ...").
std::string FollowStopReason(const FollowEnd& end);
// The stop's name in files: "frame", "curveEnd", "gap", ...
std::string_view FollowStopName(FollowStop stop);
