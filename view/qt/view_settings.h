#pragma once
// The view's settings in the profile, section "View": whether a picture larger than the window
// starts at Fit in Window (FitLargePicture=1) rather than at Actual Size, and where the user put
// the calibration prompt (PromptRight, PromptTop: its distance from the main window's top-right
// corner). Each reads and writes the profile of `app` (none: the defaults, and nothing saved).

#include <QPoint>
#include <optional>

class CWinApp;

bool FitLargePictures(const CWinApp* app);
std::optional<QPoint> PromptOffset(const CWinApp* app);
void SavePromptOffset(const CWinApp* app, QPoint offset);
