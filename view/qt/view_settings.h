#pragma once
// The view's settings in the profile, section "View": whether a picture larger than the window
// starts at Fit in Window (FitLargePicture=1) rather than at Actual Size, and where the user put
// the calibration prompt (PromptRight, PromptTop: its distance from the main window's top-right
// corner).

#include <QPoint>
#include <optional>

bool FitLargePictures();
std::optional<QPoint> PromptOffset();
void SavePromptOffset(QPoint offset);
