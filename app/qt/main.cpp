// Scrivel: turns a picture of a plotted graph into numbers.

#include <QApplication>

#include "app/qt/lumbra_app.h"
#include "app/qt/lumbra_prompt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  RegisterGridEvents();
  CLumbraPrompt prompt;
  CLumbraApp app;
  return AfxWinMain(app);
}
