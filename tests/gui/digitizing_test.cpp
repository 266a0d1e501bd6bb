// The whole road on a picture made here: File > Load Bitmap, the three calibration clicks with
// their values typed, Plot Axes Settings OK, a plain click, a Centroid click (the colour map built
// after Yes), an Auto Line click, Undo, and File > Save; the data file holds the expected points.

#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <string>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/number_text.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

// Axes along x = 20 and y = 160: X from 0 at pixel 20 to 20 at pixel 220, Y from 0 at pixel 160
// to 140 at pixel 20. So x = (px - 20) / 10 and y = 160 - py.
constexpr int kOriginX = 20, kOriginY = 160;
const QPoint kBlob(150, 60);                        // a red dot, for Centroid
const QPoint kLineFrom(60, 130), kLineTo(120, 70);  // a blue line, for Auto Line

PalettePicture Plot() {
  PalettePicture p = BlankPicture(240, 180);
  p.FillRect(kOriginX, 20, kOriginX, kOriginY, kBlack);
  p.FillRect(kOriginX, kOriginY, 220, kOriginY, kBlack);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (dx * dx + dy * dy <= 9) p.Set(kBlob.x() + dx, kBlob.y() + dy, kRed);
  for (int i = 0; i <= kLineTo.x() - kLineFrom.x(); ++i) p.Set(kLineFrom.x() + i, kLineFrom.y() - i, kBlue);
  return p;
}

std::string DataLine(QPoint pixel) {
  return FormatNumber((pixel.x() - kOriginX) / 10.0) + "  " + FormatNumber(double(kOriginY - pixel.y())) + "\r\n";
}

}  // namespace

class DigitizingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void fromPictureToDataFile() {
    StartedProgram program;
    const QString picture = program.tempPath(QStringLiteral("plot.bmp"));
    QVERIFY(WritePicture(Plot(), picture));
    QVERIFY(LoadThroughMenu(program, picture));
    CLumbraView& view = ViewOf(program);
    CLumbraDoc& doc = program.document();

    QVERIFY(CalibrateByClicks(
        program, {QPoint(kOriginX, kOriginY), QPoint(220, kOriginY), QPoint(kOriginX, 20), "0", "0", "20", "140"}));

    const QPoint plain(60, 120);
    RightClickAt(view, plain);
    QCOMPARE(doc.GetPointCount(), 1);

    {
      ModalScript script;
      ShownMessage question;
      script.Then(AnswerMessage(&question, IDYES));
      program.frame().UpdateCommandUI();
      program.Trigger(ID_MODE_CENTROID);
      QVERIFY(script.Done());
      QCOMPARE(question.answers, (QList<int>{IDYES, IDNO}));
    }
    QVERIFY(doc.HasColorMap());
    RightClickAt(view, kBlob + QPoint(3, -3));  // off the dot's centre: snapped onto it
    QCOMPARE(doc.GetPointCount(), 2);
    QCOMPARE(QPoint(doc.GetPointPixel(1).x, doc.GetPointPixel(1).y), kBlob);

    {
      ModalScript none;  // the map is built: no question
      program.frame().UpdateCommandUI();
      program.Trigger(ID_MODE_AUTOLINE);
      QVERIFY(none.shown.isEmpty());
    }
    QVERIFY(program.IsChecked(ID_MODE_AUTOLINE));
    RightClickAt(view, (kLineFrom + kLineTo) / 2);
    const int traced = doc.GetPointCount() - 2;
    QVERIFY2(traced >= 4, "a 60-pixel line traced at 15-pixel steps");
    for (int i = 2; i < doc.GetPointCount(); ++i) {
      // On the line, give or take the pixel that the centroid's whole-pixel result may cost.
      const CPoint p = doc.GetPointPixel(i);
      QVERIFY2(p.x >= kLineFrom.x() - 1 && p.x <= kLineTo.x() + 1 &&
                   std::abs(p.x + p.y - (kLineFrom.x() + kLineFrom.y())) <= 1,
               qPrintable(QStringLiteral("traced point %1, %2").arg(p.x).arg(p.y)));
    }

    program.frame().UpdateCommandUI();
    program.Trigger(ID_EDIT_UNDO);
    QCOMPARE(doc.GetPointCount(), 2);

    const QString data = program.tempPath(QStringLiteral("curve.txt"));
    {
      ModalScript script;
      script.Then([&data](QDialog& dialog) { ChooseFile(dialog, data); });
      program.Trigger(ID_FILE_SAVE);
      QVERIFY(script.Done());
    }
    QCOMPARE(ReadFileBytes(data), QByteArray::fromStdString(DataLine(plain) + DataLine(kBlob)));
    QVERIFY(!doc.IsModified());
  }
};

QTEST_MAIN(DigitizingTest)
#include "digitizing_test.moc"
