// Scrivel: turns a picture of a plotted graph into numbers.

#include <QApplication>
#include <string_view>

#include "app/qt/lumbra_app.h"
#include "app/qt/lumbra_prompt.h"
#include "resources/resource_tables.h"

namespace {

// The help viewer alone on `path`, for the help file's menu entry.
int ShowHelpFile(const char* path) {
  QtUserPrompt prompt;
  AppContext context(prompt);
  const CAppContextScope installed(context);
  CWinApp viewer(context);
  viewer.m_strHelpFilePath = path;
  viewer.WinHelp(0, HELP_INDEX);
  return viewer.GetHelpViewer() != nullptr ? QApplication::exec() : 1;
}

}  // namespace

int main(int argc, char** argv) {
  SetProgramResources(ScrivelResources());
  QApplication application(argc, argv);
  if (argc == 3 && std::string_view(argv[1]) == "--help-file") return ShowHelpFile(argv[2]);
  RegisterGridEvents();
  CLumbraPrompt prompt;
  // The program's services; the application fills in its recent-file list and decoder at start-up.
  AppContext context(prompt);
  const CAppContextScope installed(context);
  CLumbraApp app(context);
  // `scrivel PICTURE` or `scrivel PROJECT.scvproj`, as a file manager starts it; Qt has taken its
  // own options out of argv.
  if (argc >= 2) app.m_strCmdLineFile = argv[1];
  return AfxWinMain(app);
}
