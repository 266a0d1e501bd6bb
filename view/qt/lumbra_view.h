#pragma once
// The digitizing view: a scrolling window over the document's picture. For now it only takes
// its place in the frame and follows the document's updates; drawing, the right-click workflow
// and the calibration prompt come with the picture display.

#include <QScrollArea>

#include "document/digitizing_view.h"

class CLumbraDoc;

class CLumbraView : public QScrollArea, public CDigitizingView {
  Q_OBJECT

 public:
  explicit CLumbraView(QWidget* pParent = nullptr);
  ~CLumbraView() override;

  CLumbraDoc* GetDocument() const;

  void OnUpdate(CView* pSender, LPARAM lHint, void* pHint) override;
  void StartCalibration() override;
  // Realizes the document's palette. A display without palettes has nothing to realize.
  void RealizeDibPalette();

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
};
