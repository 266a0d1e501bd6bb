// The lock-key panes: the keys' state asked of the system at most every 100 ms, and polled while
// the program is idle, so keys toggled in other programs show up too.

#include <QTimer>
#include <optional>

#include "platform/framework/afx_ids.h"
#include "platform/qt/frame_wnd.h"

namespace {

constexpr int kKeyLockQueryMs = 100;  // at most this often
constexpr int kKeyLockPollMs = 500;   // lock keys toggled in other programs show up this soon

}  // namespace

void CFrameWnd::StartKeyStatePolling() {
  // Where the system does not tell, the panes stay blank and there is nothing to poll.
  if (!QueryKeyLocks().caps.has_value()) return;
  m_pKeyLockTimer = new QTimer(this);
  connect(m_pKeyLockTimer, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
  m_pKeyLockTimer->start(kKeyLockPollMs);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  if (!m_sinceKeyLockQuery.isValid() || m_sinceKeyLockQuery.elapsed() >= kKeyLockQueryMs) {
    m_keyLocks = QueryKeyLocks();
    m_sinceKeyLockQuery.start();
  }
  std::optional<bool> on;
  if (pCmdUI->m_nID == ID_INDICATOR_CAPS) on = m_keyLocks.caps;
  if (pCmdUI->m_nID == ID_INDICATOR_NUM) on = m_keyLocks.num;
  if (pCmdUI->m_nID == ID_INDICATOR_SCRL) on = m_keyLocks.scroll;
  pCmdUI->Enable(on.value_or(false) ? TRUE : FALSE);
}
