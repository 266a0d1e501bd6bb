/*
 * Finds a dialog by resource number in the installed program's table and converts dialog units to
 * pixels.
 */
#include "platform/framework/dialog_template.h"

#include "platform/framework/program_resources.h"

const DialogTemplate* FindDialogTemplate(UINT id) {
  for (const DialogTemplate& dialog : InstalledProgramResources().dialogs) {
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int fontHeight) {
  // Adding 1 before halving rounds up: a width of 338 gives 13 per letter pair, then 7.
  return {(alphabetWidth / 26 + 1) / 2, fontHeight};
}

CRect MapDialogRect(const CRect& r, DialogBaseUnits units) {
  return {MulDiv(r.left, units.x, 4), MulDiv(r.top, units.y, 8), MulDiv(r.right, units.x, 4),
          MulDiv(r.bottom, units.y, 8)};
}

CRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units) {
  return MapDialogRect(CRect{x, y, x + cx, y + cy}, units);
}
