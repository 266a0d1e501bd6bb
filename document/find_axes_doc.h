#pragma once
// Find Axes on the document's picture: the proposal, read with the process's Tesseract reader, and
// the calibration it makes when it is accepted.

#include "analysis/axes/find_axes.h"
#include "document/calibration_file.h"

class CLumbraDoc;

// The proposal for the document's picture; refused (IDS_AXES_NO_FRAME) without a picture, or one
// whose grey levels cannot be taken.
AxesProposal FindAxesOfPicture(const CLumbraDoc& doc, ILabelReader& reader);

// The calibration of an accepted proposal: its three pixels and their values.
AxisCalibration CalibrationOfProposal(const AxesProposal& proposal);
