/*
 * Makes test pictures, sends mouse and drop events to the program's window and walks through its
 * load and calibration dialogs. Mouse positions are picture pixels, turned into viewport positions
 * by subtracting the scroll position. A ModalScript has to be filled before the click or command
 * that opens the dialogs, because they are answered while that call is still running.
 */
#include "support/view_support.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/prompt_dlg.h"

PalettePicture BlankPicture(int width, int height) {
  PalettePicture p;
  p.width = width;
  p.height = height;
  p.bits = 8;
  // The order must match kWhite, kBlack, kBlue and kRed, which are indexes into this table.
  p.table = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
  p.Set(0, 0, kWhite);
  return p;
}

bool WritePicture(const PalettePicture& picture, const QString& path) {
  const std::vector<BYTE> bytes = BmpFileOf(MakePaletteDib(picture));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A short write counts as a failure too.
  return file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
         static_cast<qint64>(bytes.size());
}

// The active view must be a CLumbraView, since the result of the cast is dereferenced unchecked.
CLumbraView& ViewOf(StartedProgram& program) { return *dynamic_cast<CLumbraView*>(program.frame().GetActiveView()); }

void RightClickAt(CLumbraView& view, QPoint logical) {
  // With the view scrolled to (100, 50), picture pixel (341, 292) is clicked at (241, 242). The
  // view is not scrolled to reach the point, so it must already be visible.
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, logical - view.GetScrollPosition());
}

void MoveMouseTo(CLumbraView& view, QPoint logical) {
  const QPointF local = logical - view.GetScrollPosition();
  QMouseEvent move(QEvent::MouseMove, local, view.viewport()->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // The event is delivered directly, so the view has handled it on return and the real cursor
  // stays where it is.
  QApplication::sendEvent(view.viewport(), &move);
}

bool DropFile(CMainFrame& frame, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at(frame.width() / 2, frame.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &enter);
  // A refused drag gets no drop, as in a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &drop);
  if (!drop.isAccepted()) return false;
  // The drop only queues the load; without this the caller would look at the document too early.
  // True means the drop was accepted, not that the load succeeded.
  QCoreApplication::processEvents();
  return true;
}

bool LoadThroughMenu(StartedProgram& program, const QString& path) {
  ModalScript script;
  script.Then([path](QDialog& dialog) { ChooseFile(dialog, path); });
  program.Trigger(ID_LOAD_BITMAP);
  return script.Done() && script.unexpected.isEmpty() && static_cast<bool>(program.document().m_hDib);
}

ModalScript::Handler TypeAndPress(std::vector<std::pair<int, QString>> texts, int button) {
  // The handler owns the texts because it runs after this call has returned. All fields are filled
  // before the press, which ends the dialog.
  return [texts = std::move(texts), button](QDialog& dialog) {
    for (const auto& [id, text] : texts) SetControlText(dialog, id, text);
    PressButton(dialog, button);
  };
}

bool CalibrateByClicks(StartedProgram& program, const ClickCalibration& c) {
  CLumbraView& view = ViewOf(program);
  ModalScript script;
  // Four answers serve three clicks: Plot Axes Settings follows the Y limit dialog without a click
  // of its own.
  script.Then(TypeAndPress({{IDC_ORIGIN_X, c.originX}, {IDC_ORIGIN_Y, c.originY}}, IDOK))
      .Then(TypeAndPress({{IDC_XLIMIT, c.xValue}}, IDOK))
      .Then(TypeAndPress({{IDC_YLIMIT, c.yValue}}, IDOK))
      .Then([](QDialog& dialog) { PressButton(dialog, IDOK); });
  RightClickAt(view, c.origin);
  RightClickAt(view, c.xLimit);
  RightClickAt(view, c.yLimit);
  const QStringList expected = {QStringLiteral("Origin X and Y"), QStringLiteral("X Axis Limit"),
                                QStringLiteral("Y Axis Limit"), QStringLiteral("Plot Axes Settings")};
  // Comparing the titles in order also catches a dialog that came at the wrong step but happened
  // to accept its answer.
  return script.Done() && script.unexpected.isEmpty() && script.shown == expected && view.m_bYLimitSet;
}

int VisiblePrompts() {
  int shown = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // Hidden prompts may still be among the top-level widgets, so visibility is tested as well.
    if (qobject_cast<CPromptDlg*>(top) != nullptr && top->isVisible()) ++shown;
  }
  return shown;
}

QString PromptText(const CLumbraView& view) {
  return view.m_pPromptDlg != nullptr ? QString::fromStdString(view.m_pPromptDlg->m_wndText.GetWindowText())
                                      : QString();
}

QString StepFlags(const CLumbraView& view) {
  QString flags;
  // The order of the flags fixes the letters: with only the origin set the result is "TFF".
  for (BOOL flag : {view.m_bOriginSet, view.m_bXLimitSet, view.m_bYLimitSet}) flags += flag ? 'T' : 'F';
  return flags;
}

// One fixed format lets tests compare pixels without regard to the format the grab produced.
QImage Screen(CLumbraView& view) { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
