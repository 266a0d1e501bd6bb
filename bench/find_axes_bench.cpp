// Find Axes on 800 x 600 plots drawn by R, gnuplot and matplotlib: the proposal's time once the
// picture is loaded (its grey levels made), with the text reader started before the timing, as a
// batch starts it once for all its pictures. The goal is under 300 ms a proposal.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/axes/find_axes.h"
#include "analysis/ocr/label_reader.h"
#include "image/direct_decoders.h"
#include "tests/support/reference_image.h"

namespace {

GreyPicture LoadGrey(const std::string& name) {
  const auto bytes = ReadFileBytes(std::string(SCRIVEL_SOURCE_DIR) + "/tests/realplots/cases/" + name);
  auto dib = DecodePngDirectly(bytes);
  if (!dib || dib->fault != ReadFault::kNone) return {};
  return GreyFromDib(dib->dib).value_or(GreyPicture{});
}

void BM_FindAxesProposal(benchmark::State& state, const char* picture) {
  const GreyPicture grey = LoadGrey(picture);
  TesseractLabelReader& reader = TesseractLabelReader::Shared();
  if (grey.width == 0 || !reader.Available()) {
    state.SkipWithError("picture or reader missing");
    return;
  }
  bool accepted = false;
  for (auto _ : state) {
    const AxesProposal proposal = FindAxes(grey, reader);
    accepted = proposal.accepted;
    benchmark::DoNotOptimize(proposal.originX);
  }
  state.counters["accepted"] = accepted ? 1 : 0;
}

BENCHMARK_CAPTURE(BM_FindAxesProposal, r_nile, "r_cairo_nile.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAxesProposal, gnuplot_airpassengers, "gp_cairo_airpassengers.png")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAxesProposal, mpl_loglog, "mpl_loglog_resonance.png")->Unit(benchmark::kMillisecond);

}  // namespace
