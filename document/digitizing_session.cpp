/*
 * Replays the loading, calibrating and clicking of a digitizing run on a document without a
 * window, and gives its tables as bytes. Run chains LoadPicture, Calibrate and one Apply per
 * action, and stops at the first outcome other than kDone. The document's message boxes and the
 * session's own notes go into one list, in the order they arise. Whether a click has been applied
 * is remembered between actions, because it decides if a new curve name renames the first curve or
 * adds another. SessionCurveNames works out the resulting names from the actions alone.
 */
#include "document/digitizing_session.h"

#include <algorithm>
#include <utility>

#include "document/data_file.h"
#include "image/dib.h"
#include "image/quantize.h"

// Finds the reason by elimination after the map has failed: no pixels, then an unsupported depth,
// and memory as what remains.
std::string NoColorMapReason(const CLumbraDoc& doc, std::string_view path) {
  const unsigned bits = BitCount(doc.m_hDib);
  const LONG width = ImageWidth(doc.m_hDib);
  const LONG height = ImageHeight(doc.m_hDib);
  const std::string name(path);
  if (width == 0 || height == 0) {
    return name + " is an empty picture (" + std::to_string(width) + " x " + std::to_string(height) +
           " pixels); it has no pixels for a colour map";
  }
  if (bits != 1 && bits != 4 && bits != 8 && !InkQuantizer::SupportsDepth(bits)) {
    return name + " has " + std::to_string(bits) + " bits per pixel; a colour map needs 1, 4, 8, 16, 24 or 32";
  }
  return "not enough memory for the colour map of " + name;
}

int DigitizingSession::MessageList::MessageBox(const std::string& text, const std::string& /*caption*/, UINT type) {
  // A question is recorded like a plain message, though it is answered at once. The caption is
  // dropped.
  into_.push_back({SessionMessage::Kind::kDocument, text});
  return DeclinedAnswer(type);
}

std::optional<std::string> DigitizingSession::MessageList::AskFileName(const FileDialogRequest& /*request*/) {
  // Counts as a cancelled file dialog, and unlike MessageBox it leaves no message.
  return std::nullopt;
}

// Members are built in declaration order: the message list, the prompt that refers to it, the
// context that refers to the prompt, then the document given the context's address. These links
// into the session itself are also why it can't be copied.
DigitizingSession::DigitizingSession(IPictureDecoder* decoder) : context_{prompt_, nullptr, decoder} {
  doc_.SetContext(&context_);
}

DigitizingSession::~DigitizingSession() = default;

void DigitizingSession::Note(SessionMessage::Kind kind, std::string text) {
  messages_.push_back({kind, std::move(text)});
}

bool DigitizingSession::LoadPicture(const std::string& path, const PdfPageChoice& pdf) {
  // The document's PDF question starts from these; declined, they stand as the answer.
  doc_.m_pdfPage = pdf;
  if (!doc_.LoadBitmapFile(path)) return false;
  // Set only after a successful load; NoColorMapReason later names the picture by it.
  path_ = path;
  return true;
}

bool DigitizingSession::Calibrate(const AxisCalibration& calibration, const CalibrationNames& names,
                                  std::string_view where) {
  if (doc_.m_hDib) {
    // The calibration is clicked on the picture: a pixel beyond it is a mistake, and differences
    // of positions far apart (-20000 and 20000) would wrap in the 16-bit arithmetic of the axes.
    const std::string outside =
        CalibrationOutsidePicture(calibration, ImageWidth(doc_.m_hDib), ImageHeight(doc_.m_hDib), names);
    if (!outside.empty()) {
      Note(SessionMessage::Kind::kCalibration, std::string(where) + outside);
      return false;
    }
  }
  ApplyCalibration(doc_, calibration);
  return true;
}

// Follows the same naming rules as Apply, without a document. Curve A, a point, curve B, curve A
// gives A, B; a point followed by curve A gives the default first name, then A.
std::vector<std::string> SessionCurveNames(const std::vector<SessionAction>& actions) {
  std::vector<std::string> names{std::string(kFirstCurveName)};
  bool clicked = false;
  bool firstNamed = false;
  for (const SessionAction& action : actions) {
    if (action.kind != SessionAction::Kind::kCurve) {
      clicked = true;
    } else if (std::find(names.begin(), names.end(), action.curve) != names.end()) {
      // A known name only switches back to its curve. It doesn't set firstNamed, so naming the
      // first curve by its default name still lets a later name replace it while nothing has been
      // clicked.
      continue;
    } else if (!clicked && !firstNamed) {
      names[0] = action.curve;
      firstNamed = true;
    } else {
      names.push_back(action.curve);
    }
  }
  return names;
}

// A curve action only selects, renames or adds a curve, and returns before the click handling. A
// plain point takes its pixel as given and needs no colour map, so it works even on a picture that
// can have none.
SessionOutcome DigitizingSession::Apply(const SessionAction& action, const FollowCurveSettings& follow) {
  if (action.kind == SessionAction::Kind::kCurve) {
    // Looked up first, so that a repeated name goes on with its curve and doesn't make a second
    // one.
    if (const int existing = doc_.FindCurve(action.curve); existing >= 0) {
      doc_.SelectCurve(existing);
    } else if (!clicked_ && doc_.HasOnlyFirstCurve()) {
      doc_.RenameCurve(0, action.curve);
    } else {
      doc_.NewCurve(action.curve);
    }
    return SessionOutcome::kDone;
  }
  // Set before the click is tried: one that finds nothing or is refused still counts, and the next
  // new name then adds a curve.
  clicked_ = true;
  // The colour map is built once, when the first click needs it.
  if (action.kind != SessionAction::Kind::kPoint && !doc_.EnsureColorMap()) {
    Note(SessionMessage::Kind::kPicture, NoColorMapReason(doc_, path_));
    return SessionOutcome::kNoColorMap;
  }
  switch (action.kind) {
    case SessionAction::Kind::kPoint:
      doc_.AddPoint(action.pixel, FALSE);
      break;
    case SessionAction::Kind::kCentroid:
      doc_.AddPoint(action.pixel, TRUE);
      if (std::string source = doc_.LastBatchSource(); !source.empty())
        Note(SessionMessage::Kind::kPointSource, std::move(source));
      break;
    case SessionAction::Kind::kTrace:
      doc_.TraceLine(action.pixel);
      break;
    case SessionAction::Kind::kCurve:
      // Already handled above; the case keeps the switch complete over the enum.
      break;
    case SessionAction::Kind::kFollow: {
      bool refused = false;
      doc_.FollowCurve(action.pixel, follow, &refused);
      // Returns before the notes below, which describe points that a refused click did not add.
      if (refused) return SessionOutcome::kRefused;
      if (std::string source = doc_.LastBatchSource(); !source.empty())
        Note(SessionMessage::Kind::kPointSource, std::move(source));
      // The table lacks part of the curve: the caller tells where the trace stopped, and why.
      if (std::string stopped = doc_.FollowStopMessage(); !stopped.empty())
        Note(SessionMessage::Kind::kFollowStop, std::move(stopped));
      // A trace that stopped early still ends in kDone, so the actions after it are carried out.
      break;
    }
  }
  return SessionOutcome::kDone;
}

SessionOutcome DigitizingSession::Run(const std::string& path, const PdfPageChoice& pdf,
                                      const AxisCalibration& calibration, const std::vector<SessionAction>& actions,
                                      const FollowCurveSettings& follow, const CalibrationNames& names,
                                      std::string_view where) {
  if (!LoadPicture(path, pdf)) return SessionOutcome::kNotLoaded;
  // Tested before calibrating: with a width of 0 every pixel lies outside, and the message would
  // blame the calibration instead of the picture.
  const LONG width = ImageWidth(doc_.m_hDib);
  const LONG height = ImageHeight(doc_.m_hDib);
  if (width == 0 || height == 0) {
    // No pixel to calibrate on, no ink to find.
    Note(SessionMessage::Kind::kPicture, path + " is an empty picture (" + std::to_string(width) + " x " +
                                             std::to_string(height) + " pixels); there is nothing to digitize");
    return SessionOutcome::kEmptyPicture;
  }
  if (!Calibrate(calibration, names, where)) return SessionOutcome::kOutsidePicture;
  for (const SessionAction& action : actions) {
    // Ending early undoes nothing: points from earlier actions stay in the document and can still
    // be written out.
    if (const SessionOutcome outcome = Apply(action, follow); outcome != SessionOutcome::kDone) return outcome;
  }
  return SessionOutcome::kDone;
}

std::string DigitizingSession::DataFileBytes() const { return DataFileText(doc_.m_xValues, doc_.m_yValues); }

std::string DigitizingSession::DataFileBytes(int curve) const {
  // Reads the table by index without selecting the curve, so the current curve stays current.
  const CurveTableRef table = doc_.CurveTable(curve);
  return DataFileText(table.xValues, table.yValues);
}

std::string DigitizingSession::ExportBytes(const ExportOptions& options) const { return ExportTable(doc_, options); }
