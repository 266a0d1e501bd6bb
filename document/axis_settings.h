#pragma once
// The Plot Axes Settings command's view of the calibration: the three pixel positions, the four
// typed values and the two log flags, as the dialog shows them. The window layer installs the
// editor that runs the dialog; tests install a fake. Without an editor the settings are kept, as
// if the user had cancelled.

#include <functional>

#include "platform/framework/types.h"

struct AxisSettings {
  CPoint ptOrigin;
  CPoint ptXLimit;
  CPoint ptYLimit;
  double dOriginX = 0.0;
  double dOriginY = 0.0;
  double dXLimit = 0.0;
  double dYLimit = 0.0;
  BOOL bXLog = FALSE;
  BOOL bYLog = FALSE;
};

// Shows `settings` for review. TRUE when the user confirmed; `settings` then holds the user's
// values. FALSE when cancelled, whatever `settings` holds.
using AxisSettingsEditor = std::function<BOOL(AxisSettings& settings)>;

// Installs `editor` (an empty one removes it) and returns the previous one.
AxisSettingsEditor SetAxisSettingsEditor(AxisSettingsEditor editor);
// Runs the installed editor; FALSE when there is none.
BOOL EditAxisSettings(AxisSettings& settings);

// A log scale needs both of the axis's values above 0 (0 itself does not count).
constexpr bool LogAxisAllowed(double originValue, double limitValue) { return originValue > 0 && limitValue > 0; }
