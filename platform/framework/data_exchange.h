#pragma once
// Dialog data exchange: moving values between a dialog's fields and its controls, addressed by
// control id. Filling the controls formats the values; reading them back validates each text,
// and the first text that fails is reported ("Please enter a number.", "Please enter an
// integer."), gets the focus, and ends the exchange with nothing further read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/framework/types.h"

// What the exchange needs of a live dialog.
class IDialogControls {
 public:
  virtual ~IDialogControls() = default;
  virtual std::string GetControlText(int id) const = 0;
  virtual void SetControlText(int id, std::string_view text) = 0;
  // 0 unchecked, 1 checked.
  virtual int GetCheck(int id) const = 0;
  virtual void SetCheck(int id, int check) = 0;
  // Moves the focus to the control; for an edit control its whole text is selected.
  virtual void FocusControl(int id) = 0;
};

// Thrown by CDataExchange::Fail once the user has been told; caught by RunDataExchange.
class CUserException {};

class CDataExchange {
 public:
  CDataExchange(IDialogControls& controls, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_controls(controls) {}

  // Remembers the control being exchanged, which Fail gives the focus.
  void PrepareCtrl(int id) { m_idLastControl = id; }
  // The last prepared control gets the focus; the exchange ends.
  [[noreturn]] void Fail();

  IDialogControls& Controls() { return m_controls; }

  BOOL m_bSaveAndValidate;  // TRUE: controls to fields, with validation

 private:
  IDialogControls& m_controls;
  int m_idLastControl = 0;
};

void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// 15 significant digits out; any decimal number in ("Please enter a number." otherwise).
void DDX_Text(CDataExchange* pDX, int id, double& value);
// -32768..32767 ("Please enter an integer." otherwise).
void DDX_Text(CDataExchange* pDX, int id, std::int16_t& value);
void DDX_Check(CDataExchange* pDX, int id, BOOL& value);
// After DDX_Text of the same field: minValue..maxValue ("Please enter an integer between %1 and
// %2." otherwise). Checks only when reading the controls.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);

// Runs `exchange` in the given direction. FALSE when a field failed validation: the user has
// been told and the focus is on that field; fields after it were not read.
BOOL RunDataExchange(IDialogControls& controls, BOOL bSaveAndValidate,
                     const std::function<void(CDataExchange*)>& exchange);
