#pragma once
// Calibration without clicks for scrivel-cli: Find Axes on a picture as the window loads it.

#include <optional>
#include <string>

#include "document/calibration_file.h"
#include "document/digitizing_session.h"

// The calibration Find Axes proposes for the picture at `path` (a PDF's page rendered as `pdf`
// says), or nullopt with `why` holding the lines to tell: the picture's own fault, or why Find
// Axes is not sure of the axes.
std::optional<AxisCalibration> AutoCalibratePicture(const std::string& path, const PdfPageChoice& pdf,
                                                    IPictureDecoder* decoder, std::string& why);
