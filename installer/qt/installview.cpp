/*
 * Runs the installation from the form, joining the widgets of CFormView to the fields and steps of
 * CInstaller. The first update shows the default paths and sizes the window. OK reads the paths
 * back, creates the destination, copies the files and builds the program group, all within the
 * click's handler. Both buttons finish through the File Close command, which the document handles.
 */
#include "installer/qt/installview.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "installer/install_resources.h"
#include "installer/resource.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/dialog.h"
#include "platform/qt/frame_wnd.h"

installview::installview(QWidget* pParent) : CFormView(InstallFormTemplate(), pParent) {}

void installview::DoDataExchange(CDataExchange* pDX) {
  pDX->PrepareCtrl(IDC_STATUS);
  // The initial update runs this exchange first, so the label is known before copying starts to
  // report file names.
  if (m_status == nullptr) m_status = qobject_cast<QLabel*>(GetDlgItem(IDC_STATUS));
  DDX_Text(pDX, IDC_SOURCE_PATH, m_strSource);
  DDX_Text(pDX, IDC_DEST_PATH, m_strDest);
}

void installview::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  if (QWidget* frame = window(); frame != this) {
    // The size a new main window would get, shrunk (never grown) to what the form needs.
    QSize size = frame->size();
    // Without an explicit size the frame's current one means little, so three quarters of the
    // available screen is used, at least 640 by 480: 1920 by 1080 gives 1440 by 810.
    if (!frame->testAttribute(Qt::WA_Resized)) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
      size = QSize(std::max(640, available.width() * 3 / 4), std::max(480, available.height() * 3 / 4));
    }
    frame->resize(size.boundedTo(TemplateSize()));
  }
  FocusControl(IDC_DEST_PATH);
}

// The order matters: the typed paths must be in the fields before they are made absolute, and
// absolute before CreateTargetDirectory changes the current directory. If that step fails, the
// form stays open for another try.
void installview::OnClickedOk() {
  if (!UpdateData(TRUE)) return;
  MakeFieldsAbsolute();
  if (!CreateTargetDirectory()) {
    AfxMessageBox(IDS_CREATE_DIR_FAILED, MB_OK);
    FocusControl(IDC_DEST_PATH);
    return;
  }
  // The program ends after either message. Menu commands that were refused do not count as a
  // failure.
  AfxMessageBox(InstallFilesAndGroup() ? IDS_INSTALL_DONE : IDS_INSTALL_FAILED, MB_OK);
  EndProgram();
}

void installview::OnClickedCancel() { EndProgram(); }

void installview::EndProgram() { SendCommand(ID_FILE_CLOSE); }

void installview::SetStatusText(const std::string& text) {
  if (m_status == nullptr) return;
  m_status->setText(QString::fromStdString(text));
  // The copy runs without returning to the event loop; show each name as it starts.
  m_status->repaint();
}

bool installview::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<installview> kCommands[] = {
      OnCommand<installview>(IDC_INSTALL_OK, &installview::OnClickedOk),
      OnCommand<installview>(IDC_INSTALL_CANCEL, &installview::OnClickedCancel),
  };
  // Returning false for other ids lets the frame's chain go on to the document, which is how
  // ID_FILE_CLOSE gets there.
  return DispatchCommand<installview>(this, kCommands, nID, pCmdUI);
}
