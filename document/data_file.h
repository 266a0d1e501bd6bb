#pragma once
// The data file: one line per point, "%g  %g" and CR LF, no header.

#include <cstdio>
#include <string>

class CDoubleArray;

// The text of one line, line end included.
std::string DataFileLine(double x, double y);

// The whole file's text.
std::string DataFileText(const CDoubleArray& xValues, const CDoubleArray& yValues);

// Writes every point to `file`; false when any write fails. The caller closes the file.
bool WriteDataFile(std::FILE* file, const CDoubleArray& xValues, const CDoubleArray& yValues);

// A curve's data file name: its name with '/' and control characters made '_', and a leading '.'
// too, so that every name stays one visible file inside its folder; then ".dat".
std::string CurveFileName(const std::string& name);
