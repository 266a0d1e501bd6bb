/*
 * Handles the copy and paste commands for one view, which it holds by reference and so must not
 * outlive.
 */
#pragma once
// Edit > Copy Bitmap and Edit > Paste Bitmap.

#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;

class CViewClipboard {
 public:
  explicit CViewClipboard(CLumbraView& view) : m_view(view) {}

  void OnCopyBitmap();
  void OnPasteBitmap();
  void OnUpdateCopyBitmap(CCmdUI* pCmdUI);
  void OnUpdatePasteBitmap(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

 private:
  CLumbraView& m_view;
};
