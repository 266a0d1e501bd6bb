/*
 * Carries each value between a field and its control in the direction m_bSaveAndValidate gives. A
 * bad text shows a message and calls Fail, whose CUserException unwinds through the caller's
 * exchange function to RunDataExchange, which turns it into FALSE.
 */
#include "platform/framework/data_exchange.h"

#include "platform/framework/number_text.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"

void CDataExchange::Fail() {
  // 0 means that no control was prepared, so the focus stays where it is.
  if (m_idLastControl != 0) m_controls.FocusControl(m_idLastControl);
  throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = pDX->Controls().GetControlText(id);
  } else {
    pDX->Controls().SetControlText(id, value);
  }
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
  pDX->PrepareCtrl(id);
  if (!pDX->m_bSaveAndValidate) {
    // DBL_DIG digits: every double typed with up to 15 digits comes back as typed.
    pDX->Controls().SetControlText(id, FormatNumber(value, 15));
    return;
  }
  double parsed = 0.0;
  if (!ParseDecimalStrict(pDX->Controls().GetControlText(id), parsed)) {
    AfxMessageBox(AFX_IDP_PARSE_REAL);
    pDX->Fail();
  }
  // Reached only after a successful parse, since Fail does not return: a rejected text leaves the
  // field's old value in place.
  value = parsed;
}

void DDX_Text(CDataExchange* pDX, int id, std::int16_t& value) {
  pDX->PrepareCtrl(id);
  if (!pDX->m_bSaveAndValidate) {
    pDX->Controls().SetControlText(id, std::to_string(value));
    return;
  }
  int parsed = 0;
  if (!ParseInt16Strict(pDX->Controls().GetControlText(id), parsed)) {
    AfxMessageBox(AFX_IDP_PARSE_INT);
    pDX->Fail();
  }
  value = static_cast<std::int16_t>(parsed);
}

// The value has already been stored by DDX_Text when it is checked here. Fail focuses the last
// prepared control, so another DDX call in between would send the focus to the wrong one.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
  if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  AfxMessageBox(
      FormatString2(LoadStringResource(AFX_IDP_PARSE_INT_RANGE), std::to_string(minValue), std::to_string(maxValue)));
  pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int id, BOOL& value) {
  pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = pDX->Controls().GetCheck(id) == 1 ? TRUE : FALSE;
  } else {
    pDX->Controls().SetCheck(id, value != FALSE ? 1 : 0);
  }
}

BOOL RunDataExchange(IDialogControls& controls, BOOL bSaveAndValidate,
                     const std::function<void(CDataExchange*)>& exchange) {
  CDataExchange dx(controls, bSaveAndValidate);
  try {
    exchange(&dx);
  } catch (const CUserException&) {
    // Nothing is rolled back: fields read before the failing one keep their new values.
    return FALSE;
  }
  return TRUE;
}
