#pragma once
// The progress display of the colour-map build: the percentage done and the user's Abort.
//
// `CLumbraDoc::BuildColorMap()` asks its prompt's `CreateProgress()` (user_prompt.h) for a
// display when it starts and destroys it when it ends, on every path (finished, aborted, unhandled
// picture, out of memory). The window layer's prompt makes its progress dialog; the default prompt,
// and so the command-line program, gives a silent display that never aborts.
//
// Call sequence seen by a display during one build of H rows:
//   constructed            show the window at once, with "00" as the percentage
//   SetPercent(p)          once per row r = 0..H-1, before PumpMessages: p = r * 100 / H rounded
//                          half up, so the first row shows 0 and the last 100 only from H = 200
//   PumpMessages()         once per row, after SetPercent; TRUE stops the build at once
//   destroyed              close the window
// The percentages never decrease; the first one is 0. Nothing but these calls is made.
//
// PumpMessages is the one place where the program yields during a build. An implementation
// dispatches every pending event, so the main window repaints and the Abort button works, and
// returns whether Abort has been pressed (it stays pressed). A request to quit that arrives in it
// must not end the build: hold it back and post it again once the queue is empty, so that the main
// loop ends after the build returns.
//
// While a build runs, `CLumbraDoc::IsBuildingColorMap()` is TRUE. The window must refuse, during
// that time, every command that would replace or discard the picture or destroy the document (New,
// Open, Load Bitmap, Paste Bitmap, Exit): the document cannot be destroyed under a running build.
// Should the picture be discarded all the same, the build notices after the pump and stops without
// touching the discarded map.

#include "platform/framework/types.h"

class IProgress {
 public:
  virtual ~IProgress() = default;
  // nPercent: 0..100.
  virtual void SetPercent(int nPercent) = 0;
  // Dispatches pending events; TRUE once the user asked to abort.
  virtual BOOL PumpMessages() = 0;
};

// Shows nothing and never aborts.
class CSilentProgress : public IProgress {
 public:
  void SetPercent(int /*nPercent*/) override {}
  BOOL PumpMessages() override { return FALSE; }
};
