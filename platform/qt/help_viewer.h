#pragma once
// The program's help viewer: a window over the help file that shows one topic at a time, with
// Contents, Back, Forward and Using Help. Links between topics stay inside the viewer.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/framework/help_file.h"

class QPushButton;
class QTextBrowser;

class CHelpViewer : public QWidget {
  Q_OBJECT

 public:
  CHelpViewer();
  ~CHelpViewer() override;

  // Reads the help file; FALSE when it cannot be read or has no topics.
  bool Open(const QString& path);
  // Shows the topic (the contents for an unknown anchor) and remembers it for Back.
  void ShowTopic(const QString& anchor);
  const QString& CurrentTopic() const { return m_current; }
  QString CurrentText() const;

  void Back();
  void Forward();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Display(const QString& anchor);
  void UpdateButtons();

  CHelpFile m_file;
  QTextBrowser* m_pBrowser = nullptr;
  QPushButton* m_pBack = nullptr;
  QPushButton* m_pForward = nullptr;
  QString m_current;
  QStringList m_back;
  QStringList m_forward;
};
