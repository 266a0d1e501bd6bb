#pragma once
// One picture digitized without a window, on the window's own document: the picture loaded as
// Load Bitmap loads it, calibrated as the three clicks and Plot Axes Settings leave it, the clicks
// of the digitizing modes in their order, and the table as Save or an export writes it. What the
// document would show in a message box is kept, in order, as a value for the caller to show; its
// questions are answered No (or Cancel), so nothing is saved or discarded unasked. Each session
// keeps its own messages and its own context: sessions on several threads at once do not meet.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/follow_curve.h"
#include "document/calibration_file.h"
#include "document/export.h"
#include "document/lumbra_doc.h"
#include "image/picture_decoders.h"
#include "platform/framework/app_context.h"
#include "platform/framework/types.h"
#include "platform/framework/user_prompt.h"

struct SessionMessage {
  enum class Kind {
    kDocument,     // a message box of the document, word for word
    kPicture,      // the session's own: the picture cannot be digitized (it names the picture)
    kCalibration,  // the session's own: the calibration does not fit the picture
    kFollowStop,   // a Follow Curve trace stopped before the curve's end: where and why
    kPointSource,  // where a Follow Curve or Centroid click's points came from: the drawing, or pixels
  };
  Kind kind;
  std::string text;

  friend bool operator==(const SessionMessage&, const SessionMessage&) = default;
};

// A right click in one of the digitizing modes, or (kCurve) the curve that the clicks after it
// go to: the curve called `curve`, made when there is none. The first kCurve before any click
// names the document's first curve instead of adding one, so a run's curves are those it names.
struct SessionAction {
  enum class Kind { kPoint, kCentroid, kTrace, kFollow, kCurve };
  Kind kind;
  CPoint pixel;
  std::string curve = {};  // kCurve only
};

// The names of the curves that `actions` leave, in the document's order.
std::vector<std::string> SessionCurveNames(const std::vector<SessionAction>& actions);

// How a session's run ended.
enum class SessionOutcome {
  kDone,
  kNotLoaded,       // the picture could not be loaded; the document said why
  kEmptyPicture,    // the picture has no pixel to calibrate on
  kOutsidePicture,  // a calibration pixel lies off the picture
  kNoColorMap,      // an action needs the colour map, and there can be none
  kRefused,         // Follow Curve refused a click whole (its table would lack the curve); the document said why
};

// Why the picture at `path`, loaded into `doc`, has no colour map, with the program's name left to
// the caller: "PATH has 2 bits per pixel; ...".
std::string NoColorMapReason(const CLumbraDoc& doc, std::string_view path);

class DigitizingSession {
 public:
  // `decoder` reads the formats outside libraries read (none: they are refused, as unreadable).
  explicit DigitizingSession(IPictureDecoder* decoder = nullptr);
  ~DigitizingSession();
  DigitizingSession(const DigitizingSession&) = delete;
  DigitizingSession& operator=(const DigitizingSession&) = delete;

  // Loads `path` through the document's loader, a PDF at `pdf`'s page and resolution. false (the
  // messages say why) when it could not.
  bool LoadPicture(const std::string& path, const PdfPageChoice& pdf = {});
  // Calibrates the document as the clicks and a confirmed Plot Axes Settings do. With a picture
  // loaded, false when a pixel lies off it: a kCalibration message names it in `names`' words,
  // after `where` ("the calibration of FILE: "), and the document keeps its calibration.
  bool Calibrate(const AxisCalibration& calibration, const CalibrationNames& names = {}, std::string_view where = {});
  // One action on the calibrated picture. Centroid, Auto Line and Follow Curve build the colour
  // map when the first of them needs it. kDone when the run may go on (a click that finds no ink
  // adds what the window adds: a trace nothing, a centroid click the click itself).
  SessionOutcome Apply(const SessionAction& action, const FollowCurveSettings& follow = {});
  // The whole run: load, refuse an empty picture, calibrate, then every action in order; it stops
  // at the first that cannot go on.
  SessionOutcome Run(const std::string& path, const PdfPageChoice& pdf, const AxisCalibration& calibration,
                     const std::vector<SessionAction>& actions, const FollowCurveSettings& follow = {},
                     const CalibrationNames& names = {}, std::string_view where = {});

  // The current curve's table as Save writes the data file; with `curve`, that curve's.
  std::string DataFileBytes() const;
  std::string DataFileBytes(int curve) const;
  // The table as the export of `options` writes it.
  std::string ExportBytes(const ExportOptions& options) const;
  int PointCount() const { return doc_.GetPointCount(); }
  // The calibration the document holds (a limit clicked on the origin already moved off it).
  AxisCalibration Calibration() const { return CalibrationOf(doc_); }
  const std::vector<SessionMessage>& Messages() const { return messages_; }
  const CLumbraDoc& Document() const { return doc_; }

 private:
  // The document's prompt: messages into the session's list, every question declined.
  class MessageList final : public IUserPrompt {
   public:
    explicit MessageList(std::vector<SessionMessage>& into) : into_(into) {}
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;

   private:
    std::vector<SessionMessage>& into_;
  };

  void Note(SessionMessage::Kind kind, std::string text);

  std::vector<SessionMessage> messages_;
  MessageList prompt_{messages_};
  AppContext context_;  // the document's: no recent-file list
  CLumbraDoc doc_;      // after context_: the document's last message finds its prompt alive
  std::string path_;
  bool clicked_ = false;  // a click has been applied
};
