// Reading a PDF page's own drawing against rendering the same page at 150 dpi, on the vector
// PDFs of tests/vectorpdf and on a page of one dense stroke made here. The drawing is read once
// per page loaded, after its pixels.
//   build/dev/bench/scrivel_pdf_bench --benchmark_filter=Pdf

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/qt/pdf_drawing.h"
#include "image/qt/picture_decoder.h"
#include "tests/support/pdf_page.h"

namespace {

std::vector<BYTE> CaseBytes(const std::string& name) {
  std::ifstream in(std::string(SCRIVEL_VECTORPDF_DIR) + "/" + name + ".pdf", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return {text.begin(), text.end()};
}

// A page with one stroke of `vertices` points along a sine, as a dense curve of data.
std::vector<BYTE> DenseStrokePage(int vertices) {
  std::string content = "1 0 0 RG 0.5 w 36 180 m\n";
  char step[48];
  for (int i = 1; i < vertices; ++i) {
    std::snprintf(step, sizeof step, "%.3f %.3f l\n", 36.0 + 540.0 * i / vertices, 180.0 + 120.0 * std::sin(i * 0.01));
    content += step;
  }
  content += "S\n";
  const std::string pdf = OnePagePdf(content, 612, 360);
  return {pdf.begin(), pdf.end()};
}

const char* const kCases[] = {"mpl_pdf", "mpl_cairo", "gnuplot_pdfcairo", "r_pdf", "r_cairo_pdf"};

std::vector<BYTE> Page(const benchmark::State& state) {
  const auto index = static_cast<std::size_t>(state.range(0));
  return index < std::size(kCases) ? CaseBytes(kCases[index]) : DenseStrokePage(static_cast<int>(state.range(1)));
}

void Label(benchmark::State& state) {
  const auto index = static_cast<std::size_t>(state.range(0));
  state.SetLabel(index < std::size(kCases) ? kCases[index] : "dense stroke of " + std::to_string(state.range(1)));
}

void BM_PdfReadDrawing(benchmark::State& state) {
  PrepareQtPictureDecoding();
  const std::vector<BYTE> file = Page(state);
  for (auto _ : state) {
    const PageDrawingRead read = ReadPdfDrawing(file, {1, 150});
    benchmark::DoNotOptimize(read.drawing);
    if (!read.drawing) state.SkipWithError("no drawing");
  }
  Label(state);
}

void BM_PdfRender150(benchmark::State& state) {
  PrepareQtPictureDecoding();
  const std::vector<BYTE> file = Page(state);
  for (auto _ : state) {
    DibResult picture = DecodePicture(file, {1, 150});
    benchmark::DoNotOptimize(picture.dib.data());
    if (!picture.dib) state.SkipWithError("not rendered");
  }
  Label(state);
}

void Pages(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) b->Args({i, 0});
  b->Args({static_cast<int>(std::size(kCases)), 3000});
  b->Args({static_cast<int>(std::size(kCases)), 100000});
}

BENCHMARK(BM_PdfReadDrawing)->Apply(Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfRender150)->Apply(Pages)->Unit(benchmark::kMillisecond);

}  // namespace
