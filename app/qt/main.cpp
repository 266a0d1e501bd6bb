// Scrivel: turns a picture of a plotted graph into numbers.

#include <QApplication>

#include "app/qt/lumbra_app.h"
#include "platform/qt/qt_user_prompt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  RegisterGridEvents();
  QtUserPrompt prompt;
  CLumbraApp app;
  return AfxWinMain(app);
}
