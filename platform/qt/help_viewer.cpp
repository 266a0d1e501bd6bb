/*
 * Shows a parsed help file one topic at a time and keeps a history like a web browser's. Open
 * fills m_file and must succeed before there are pages to show. Buttons and links lead to
 * ShowTopic, Back or Forward, which move the current anchor into a history list and then call
 * Display. The last entry of m_back and the first of m_forward are the neighbours of m_current.
 */
#include "platform/qt/help_viewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/framework/help_ids.h"
#include "platform/framework/strings.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A help file is a few tens of kilobytes; anything far larger is not one.
constexpr qint64 kLargestHelpFile = 8 * 1024 * 1024;

}  // namespace

CHelpViewer::CHelpViewer() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("helpviewer"));
  auto* contents = new QPushButton(FromUtf8(LoadStringResource(AFX_IDS_HELP_CONTENTS)), this);
  m_pBack = new QPushButton(FromUtf8(LoadStringResource(AFX_IDS_HELP_BACK)), this);
  m_pForward = new QPushButton(FromUtf8(LoadStringResource(AFX_IDS_HELP_FORWARD)), this);
  auto* usingHelp = new QPushButton(FromUtf8(LoadStringResource(AFX_IDS_HELP_USING)), this);
  m_pBrowser = new QTextBrowser(this);
  // The browser must not follow links itself, or it would change the page behind the history's
  // back; anchorClicked still reports them.
  m_pBrowser->setOpenLinks(false);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {contents, m_pBack, m_pForward, usingHelp}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_pBrowser, 1);
  resize(560, 480);

  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(FromUtf8(kHelpIndexAnchor)); });
  connect(usingHelp, &QPushButton::clicked, this, [this] { ShowTopic(FromUtf8(kHelpUsingAnchor)); });
  connect(m_pBack, &QPushButton::clicked, this, &CHelpViewer::Back);
  connect(m_pForward, &QPushButton::clicked, this, &CHelpViewer::Forward);
  connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Only a bare fragment such as "#topic" is followed; a link with a path or a scheme is
    // ignored.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) ShowTopic(url.fragment());
  });
}

CHelpViewer::~CHelpViewer() = default;

bool CHelpViewer::Open(const QString& path) {
  QFile file(path);
  // The size is checked before reading, so an oversized file is not loaded into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestHelpFile) return false;
  const QByteArray html = file.readAll();
  if (!m_file.Parse(std::string_view(html.constData(), static_cast<std::size_t>(html.size())))) return false;
  setWindowTitle(QString::fromStdString(m_file.Title()));
  return true;
}

void CHelpViewer::ShowTopic(const QString& anchor) {
  const QString target = m_file.HasTopic(anchor.toStdString()) ? anchor : FromUtf8(kHelpIndexAnchor);
  // Asking for the topic already shown adds no duplicate to m_back and keeps the Forward entries.
  if (target == m_current) return;
  if (!m_current.isEmpty()) m_back.push_back(m_current);
  // A new topic starts a new branch: after A, B, C and one Back, showing D leaves A, B in m_back
  // and drops C.
  m_forward.clear();
  Display(target);
}

void CHelpViewer::Back() {
  if (m_back.isEmpty()) return;
  // Put at the front so the nearest topic comes first: from A, B, C, two Backs leave B, C here,
  // and Forward returns to B.
  m_forward.push_front(m_current);
  Display(m_back.takeLast());
}

void CHelpViewer::Forward() {
  if (m_forward.isEmpty()) return;
  m_back.push_back(m_current);
  Display(m_forward.takeFirst());
}

QString CHelpViewer::CurrentText() const { return m_pBrowser->toPlainText(); }

// Overwrites m_current without recording it, so callers save it first. An anchor without a page
// shows an empty one.
void CHelpViewer::Display(const QString& anchor) {
  m_current = anchor;
  m_pBrowser->setHtml(QString::fromStdString(m_file.TopicPage(anchor.toStdString()).value_or(std::string())));
  UpdateButtons();
}

void CHelpViewer::UpdateButtons() {
  m_pBack->setEnabled(!m_back.isEmpty());
  m_pForward->setEnabled(!m_forward.isEmpty());
}

void CHelpViewer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
