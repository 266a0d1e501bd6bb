// The entry points of the grid component's module, "grid.vbx".

#include <QByteArray>
#include <QWidget>

#include "grid/grid_widget.h"

extern "C" Q_DECL_EXPORT int ScrivelVbxInterfaceVersion() { return kVbxInterfaceVersion; }

extern "C" Q_DECL_EXPORT IVbxControl* ScrivelVbxCreateControl(const char* className, QWidget* parent) {
  if (className == nullptr || QByteArray(className).compare("Grid", Qt::CaseInsensitive) != 0) return nullptr;
  return new CGridWidget(parent);
}
