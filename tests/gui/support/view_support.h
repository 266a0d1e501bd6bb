#pragma once
// Helpers for the view's tests: pictures made in the test and written as BMP files, the view of a
// started program, clicks and moves at logical (picture) positions, and answers for the
// calibration dialogs by control id.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>
#include <utility>
#include <vector>

#include "platform/qt/modal.h"
#include "support/gui_support.h"
#include "tests/support/test_pictures.h"

class CLumbraView;
class CMainFrame;

// White 0, black 1, blue 2, red 3.
inline constexpr BYTE kWhite = 0, kBlack = 1, kBlue = 2, kRed = 3;
PalettePicture BlankPicture(int width, int height);
// Writes `picture` as a BMP file at `path`; false when it could not be written.
bool WritePicture(const PalettePicture& picture, const QString& path);

CLumbraView& ViewOf(StartedProgram& program);
// At a picture pixel, wherever the view is scrolled to.
void RightClickAt(CLumbraView& view, QPoint logical);
void MoveMouseTo(CLumbraView& view, QPoint logical);

// Drops `path` on the window as a file manager does, and lets the queued load run. False when the
// window refused the drag or the drop.
bool DropFile(CMainFrame& frame, const QString& path);

// Loads `path` through File > Load Bitmap with the scripted file dialog; true when the picture is
// in place afterwards.
bool LoadThroughMenu(StartedProgram& program, const QString& path);

// A handler that types `texts` into the dialog's edit fields (control id, text) and presses `button`.
ModalScript::Handler TypeAndPress(std::vector<std::pair<int, QString>> texts, int button);
// The three calibration clicks with their values typed (as the user types them), then OK in Plot
// Axes Settings. True when every dialog came as expected and the view is calibrated.
struct ClickCalibration {
  QPoint origin, xLimit, yLimit;
  QString originX, originY, xValue, yValue;
};
bool CalibrateByClicks(StartedProgram& program, const ClickCalibration& c);

// The calibration prompts on screen, and the text of the one the view holds ("" without one).
int VisiblePrompts();
QString PromptText(const CLumbraView& view);
// The step flags as three letters, T or F: origin, X limit, Y limit.
QString StepFlags(const CLumbraView& view);

// What the view shows, one image pixel per client pixel.
QImage Screen(CLumbraView& view);
