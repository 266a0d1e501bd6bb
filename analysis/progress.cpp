/*
 * Creates progress displays through one process-wide factory; installing another returns the
 * previous one, so it can be put back.
 */
#include "analysis/progress.h"

#include <utility>

namespace {

ProgressFactory& InstalledFactory() {
  static ProgressFactory factory;
  return factory;
}

}  // namespace

ProgressFactory SetProgressFactory(ProgressFactory factory) {
  return std::exchange(InstalledFactory(), std::move(factory));
}

std::unique_ptr<IProgress> CreateProgress() {
  std::unique_ptr<IProgress> progress;
  if (const ProgressFactory& factory = InstalledFactory()) progress = factory();
  // Covers both no factory and a factory returning null, so callers need no null check.
  if (!progress) progress = std::make_unique<CSilentProgress>();
  return progress;
}
