// install: copies the Scrivel distribution into a directory and adds its menu entries.

#include <QApplication>

#include "installer/install_resources.h"
#include "installer/qt/install_app.h"
#include "platform/qt/qt_user_prompt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  SetProgramResources(InstallerResources());
  QtUserPrompt prompt;
  AppContext context(prompt);
  const CAppContextScope installed(context);
  CInstallApp app(context);
  return AfxWinMain(app);
}
