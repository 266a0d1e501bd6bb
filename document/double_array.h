#pragma once
// The value columns of the table of points, and the column of their pixel positions.

#include <cstddef>
#include <vector>

#include "platform/framework/types.h"

// An array of doubles: AddValue appends and returns the new index. Indices are not checked by
// GetValue; callers stay within 0..GetSize()-1.
class CDoubleArray {
 public:
  int AddValue(double d) {
    values_.push_back(d);
    return static_cast<int>(values_.size() - 1);
  }
  double GetValue(int i) const { return values_[static_cast<std::size_t>(i)]; }
  void SetValue(int i, double d) { values_[static_cast<std::size_t>(i)] = d; }
  void RemoveAt(int i) { values_.erase(values_.begin() + i); }
  void DeleteAll() { values_.clear(); }
  int GetSize() const { return static_cast<int>(values_.size()); }

 private:
  std::vector<double> values_;
};

// The pixel positions of the points, parallel to the value columns.
class CPointArray {
 public:
  int Add(CPoint p) {
    points_.push_back(p);
    return static_cast<int>(points_.size() - 1);
  }
  CPoint GetAt(int i) const { return points_[static_cast<std::size_t>(i)]; }
  void SetAt(int i, CPoint p) { points_[static_cast<std::size_t>(i)] = p; }
  void RemoveAt(int i) { points_.erase(points_.begin() + i); }
  void RemoveAll() { points_.clear(); }
  int GetSize() const { return static_cast<int>(points_.size()); }

 private:
  std::vector<CPoint> points_;
};
