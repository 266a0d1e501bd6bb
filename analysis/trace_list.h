#pragma once
// The positions found by one line trace, in their order along the line: forward points are added
// at the tail, backward points at the head. Membership is kept in a hash set beside the order, so
// asking whether a position was already traced costs the same however long the trace grows.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "platform/framework/types.h"

class CTraceList {
 public:
  void AddTail(CPoint pt) {
    points_.push_back(pt);
    members_.insert(Key(pt));
  }
  void AddHead(CPoint pt) {
    points_.push_front(pt);
    members_.insert(Key(pt));
  }
  bool Contains(CPoint pt) const { return members_.count(Key(pt)) != 0; }

  int GetCount() const { return static_cast<int>(points_.size()); }
  bool IsEmpty() const { return points_.empty(); }
  // Index 0 is the head.
  CPoint GetAt(int i) const { return points_[static_cast<std::size_t>(i)]; }
  CPoint GetHead() const { return points_.front(); }
  CPoint GetTail() const { return points_.back(); }

  auto begin() const { return points_.begin(); }
  auto end() const { return points_.end(); }

 private:
  static std::uint32_t Key(CPoint pt) {
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(pt.x)) << 16) | static_cast<std::uint16_t>(pt.y);
  }

  std::deque<CPoint> points_;
  std::unordered_set<std::uint32_t> members_;
};
