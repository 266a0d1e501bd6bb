#pragma once
// Edit > Find Axes: the calibration proposed from the picture's frame, ticks and tick labels, in
// place of the three clicks. Accepted, it acts as the clicks do: the three points set, their
// markers shown, and Plot Axes Settings opened for review, with the ticks and labels found drawn
// over the picture until the review ends. Refused, the reason is told and the clicks go on as
// always. With Edit > Find Axes When Loading (a setting in the profile), it runs after each picture
// is loaded, telling a refusal in the status bar only.

#include <QRect>
#include <optional>

#include "analysis/axes/find_axes.h"
#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;
class QPainter;

class CViewFindAxes {
 public:
  explicit CViewFindAxes(CLumbraView& view) : m_view(view) {}

  void OnEditFindAxes();
  void OnUpdateEditFindAxes(CCmdUI* pCmdUI);
  void OnEditFindAxesOnLoad();
  void OnUpdateEditFindAxesOnLoad(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

  // A picture is in place: Find Axes runs when the setting says so, after the window has shown it.
  void OnPictureLoaded();
  // Draws the found ticks and labels while a proposal is under review.
  void Draw(QPainter& dc, const QRect& damaged);
  // The proposal under review, for the tests; none otherwise.
  const std::optional<AxesProposal>& Shown() const { return m_shown; }

 private:
  // Finds the axes; true when a proposal was accepted and reviewed. `quiet` tells a refusal in the
  // status bar instead of a message box.
  bool FindAxes(bool quiet);
  bool OnLoad();

  CLumbraView& m_view;
  std::optional<AxesProposal> m_shown;
  bool m_bOnLoadRead = false;
  bool m_bOnLoad = false;
};
