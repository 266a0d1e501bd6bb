#pragma once
// A fresh block's pages faulted in on another thread while a decoder fills it, so that the
// kernel's zeroing of them runs beside the decoding rather than inside each first write. The pages
// are made present and writable without being written (MADV_POPULATE_WRITE), so the block's
// contents stay the decoder's alone; huge pages are taken where the system gives them, as a first
// write would take them. Only a large block that is its own mapping (GlobalBlock::kLargeBlock) is
// worth a thread; for any other, and where the system cannot populate, nothing is done.

#include <atomic>
#include <cstddef>
#include <thread>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class FaultAhead {
 public:
  FaultAhead() = default;
  // Waits for the thread: the block it works on must outlive it.
  ~FaultAhead();
  FaultAhead(const FaultAhead&) = delete;
  FaultAhead& operator=(const FaultAhead&) = delete;

  // Starts on `block`, from its end down to its start, the order in which the decoders fill a
  // bottom-up block's rows top row first. A second call while one runs changes nothing.
  void Start(GlobalBlock& block);
  // Whether a thread was started for the block given.
  bool Started() const { return worker_.joinable(); }
  // Stops after the piece under way and waits for the thread.
  void Stop();
  // Waits for the thread to reach the block's start.
  void Wait();

 private:
  void Run(BYTE* start, std::size_t bytes);

  std::atomic<bool> stop_{false};
  std::thread worker_;
};
