// Edit > Data through the real dialog on Qt's offscreen platform, for tables of 1,000 to 32,767
// points (the most one Follow Curve gives): "open" runs from the command to the filled dialog
// shown with its pending events done, "close" from OK to the command's end with the window's
// events done (the table read back, the markers rebuilt, the dialog gone). The time of a run is
// the two together; the counters give each apart, per run.
//
//   scrivel_gui_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/qt/modal.h"
#include "resources/resource.h"
#include "support/gui_support.h"

namespace {

// Points (i, i / 3) with all their digits, as a trace leaves them.
void FillTable(CLumbraDoc& doc, int count) {
  for (int i = 0; i < count; ++i) {
    doc.m_xValues.AddValue(i);
    doc.m_yValues.AddValue(i / 3.0);
    doc.m_pixelPositions.Add(CPoint(0, 0));
  }
}

void EditDataOpenClose(benchmark::State& state) {
  StartedProgram program;
  if (!program.started()) {
    state.SkipWithError("the program did not start");
    return;
  }
  FillTable(program.document(), static_cast<int>(state.range(0)));
  double openSeconds = 0;
  double closeSeconds = 0;
  for (auto _ : state) {
    ModalScript script;
    QElapsedTimer clock;
    qint64 shown = 0;
    script.Then([&](QDialog& dialog) {
      QCoreApplication::processEvents();
      shown = clock.nsecsElapsed();
      PressButton(dialog, IDOK);
    });
    clock.start();
    program.Trigger(ID_EDIT_DATA);
    QCoreApplication::processEvents();
    const qint64 closed = clock.nsecsElapsed();
    if (script.shown != QStringList{QStringLiteral("Edit Data")} || !script.unexpected.isEmpty()) {
      state.SkipWithError("the Edit Data dialog did not run as expected");
      return;
    }
    openSeconds += static_cast<double>(shown) / 1e9;
    closeSeconds += static_cast<double>(closed - shown) / 1e9;
    state.SetIterationTime(static_cast<double>(closed) / 1e9);
  }
  state.counters["open_ms"] = benchmark::Counter(openSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["close_ms"] = benchmark::Counter(closeSeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["rows"] = static_cast<double>(state.range(0));
}

BENCHMARK(EditDataOpenClose)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No display is needed: the dialog runs on the offscreen platform unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  PutBuildDirectoryOnPath();
  RegisterGridEvents();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
