/*
 * Loads one picture in a session of its own, makes a grey picture of its bitmap, looks for the
 * axes with the shared label reader and turns an accepted proposal into a calibration; a stage
 * that fails ends the run with nullopt.
 */
#include "cli_auto_calibrate.h"

#include "analysis/axes/find_axes.h"
#include "analysis/ocr/label_reader.h"
#include "document/find_axes_doc.h"
#include "image/dib.h"

std::optional<AxisCalibration> AutoCalibratePicture(const std::string& path, const PdfPageChoice& pdf,
                                                    IPictureDecoder* decoder, std::string& why) {
  DigitizingSession session(decoder);
  const bool loaded = session.LoadPicture(path, pdf);
  // The session's messages are passed on before the load is judged, so `why` may hold lines even
  // when a calibration is returned.
  for (const SessionMessage& m : session.Messages()) {
    why += (m.kind == SessionMessage::Kind::kPicture ? "scrivel-cli: " : "") + m.text + "\n";
  }
  if (!loaded) return std::nullopt;
  const std::optional<GreyPicture> grey = GreyFromDib(session.Document().m_hDib);
  if (!grey) {
    why += "scrivel-cli: " + path + ": Find Axes reads pictures of 1, 4, 8, 24 or 32 bits, not of " +
           std::to_string(BitCount(session.Document().m_hDib)) + "\n";
    return std::nullopt;
  }
  // The reader is the process's: a batch starts the engine once, not per picture.
  const AxesProposal proposal = FindAxes(*grey, TesseractLabelReader::Shared());
  if (!proposal.accepted) {
    why += "scrivel-cli: " + proposal.Reason() + "\n";
    return std::nullopt;
  }
  return CalibrationOfProposal(proposal);
}
