#pragma once
// The colour plot in today's picture formats (colour_plot.cpp), written into `dir` (ending in "/").

#include <string>

bool WriteColourPlotSamples(const std::string& dir);
