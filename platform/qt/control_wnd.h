#pragma once
// Dialog controls held as members: a member is bound to its dialog's control with the same id by
// DDX_Control during the first data exchange (when the dialog fills its fields), and then speaks
// for that control until the dialog is gone.

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/framework/data_exchange.h"
#include "platform/framework/types.h"

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The bound control, or nullptr before the binding and after the dialog has gone.
  QWidget* GetSafeWnd() const { return m_pWidget.data(); }
  void EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;

 private:
  friend void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
  QPointer<QWidget> m_pWidget;
};

class CEdit : public CWnd {
 public:
  std::string GetWindowText() const;
  void SetWindowText(std::string_view text);
};

// A check box (or any button with a check state).
class CButton : public CWnd {
 public:
  // 0 unchecked, 1 checked.
  int GetCheck() const;
  void SetCheck(int nCheck);
};

// Binds `control` to control `id` of the exchanging dialog, once; later exchanges leave it alone.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// A static text.
class CStatic : public CWnd {
 public:
  std::string GetWindowText() const;
  void SetWindowText(std::string_view text);
};
