#pragma once
// The classic integer and geometry types the rest of the code is written in. Widths are exact:
// pixel positions are 16-bit signed, as in the stored calibration.
//
// Services: a layer reaches the user, the recent-file list, the picture decoder and the
// application through the AppContext its owner hands it (app_context.h): the application takes it
// from main, the document from the application (CDocument::Context), the view and its dialogs
// through their document, the loader and the clipboard as an argument, a digitizing session
// makes its own. Only code with no owner to carry it (dialog data exchange, the classic
// AfxMessageBox, AfxGetApp, AfxGetRecentFileList) reads the context each main installs.
//
// Errors in the framework: the classic members return BOOL and tell the user through their
// context's prompt (user_prompt.h); file writes return the system's error number (atomic_file.h);
// a failed file operation is described by a CFileException, handed on as a value to the report
// (ReportSaveLoadException). The framework throws only in a dialog's data exchange, a
// CUserException that ends the exchange and is caught by it.

#include <cstdint>

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LPARAM = std::intptr_t;
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A pixel position: x to the right, y downwards, both 16-bit signed.
struct CPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;

  constexpr CPoint() = default;
  constexpr CPoint(std::int16_t px, std::int16_t py) : x(px), y(py) {}
  // Values outside 16 bits wrap, as the stored pixel arithmetic does.
  static constexpr CPoint Wrap(int px, int py) {
    return CPoint(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py));
  }
  friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
  std::int16_t cx = 0;
  std::int16_t cy = 0;

  constexpr CSize() = default;
  constexpr CSize(std::int16_t w, std::int16_t h) : cx(w), cy(h) {}
  friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

// 16-bit signed arithmetic on pixel values: the result wraps like the stored integers do.
constexpr std::int16_t Int16(int v) { return static_cast<std::int16_t>(v); }

// a * b / c rounded to the nearest integer (halves away from zero), computed without overflow;
// -1 when c is 0.
constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = (product < 0 ? -product : product) + half;
  const long long quotient = magnitude / (c < 0 ? -static_cast<long long>(c) : c);
  return static_cast<int>(negative ? -quotient : quotient);
}
