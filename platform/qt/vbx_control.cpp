/*
 * Finds control modules on disk, loads them and creates controls by class name. A module that
 * passes the interface check is kept in a table for the rest of the run, while probing loads one
 * and lets it go again. Creation stores the control's pointer in a property of its widget, and
 * from there VbxControlOf and CVBControl::Attach get back from a plain widget to its control.
 */
#include "platform/qt/vbx_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QVariant>
#include <QWidget>
#include <map>
#include <memory>

namespace {

constexpr const char* kControlProperty = "scrivelVbxControl";

using VersionFunction = int (*)();
using CreateFunction = IVbxControl* (*)(const char*, QWidget*);

bool OffersInterface(QLibrary& library) {
  // The version is compared before anything else of the module is used; the create symbol must
  // resolve too, which lets CreateVbxControl call it without another check.
  auto version = reinterpret_cast<VersionFunction>(library.resolve(kVbxVersionSymbol));
  return version != nullptr && version() == kVbxInterfaceVersion && library.resolve(kVbxCreateSymbol) != nullptr;
}

// Modules that made a control: their code must stay mapped while any widget of theirs lives.
std::map<QString, std::unique_ptr<QLibrary>>& LoadedModules() {
  static std::map<QString, std::unique_ptr<QLibrary>> modules;
  return modules;
}

QLibrary* LoadModule(const QString& fileName) {
  // The lower-case key makes "GRID.VBX" and "grid.vbx" share one entry. Failures are not recorded,
  // so a later call searches again.
  const QString key = fileName.toLower();
  auto& modules = LoadedModules();
  if (auto it = modules.find(key); it != modules.end()) return it->second.get();
  const QString path = FindVbxModule(fileName);
  if (path.isEmpty()) return nullptr;
  auto library = std::make_unique<QLibrary>(path);
  if (!library->load() || !OffersInterface(*library)) return nullptr;
  return modules.emplace(key, std::move(library)).first->second.get();
}

}  // namespace

QString FindVbxModule(const QString& fileName) {
  QStringList directories{QCoreApplication::applicationDirPath()};
  const QString path = qEnvironmentVariable("PATH");
  directories += path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
  for (const QString& directory : directories) {
    // isFile passes over a directory that happens to bear the module's name.
    const QFileInfo candidate(QDir(directory), fileName);
    if (candidate.isFile()) return candidate.absoluteFilePath();
  }
  return {};
}

bool ProbeVbxModule(const QString& fileName) {
  const QString key = fileName.toLower();
  // A module in the table has already passed the interface check.
  if (LoadedModules().count(key) != 0) return true;
  const QString path = FindVbxModule(fileName);
  if (path.isEmpty()) return false;
  QLibrary library(path);
  if (!library.load()) return false;
  // The answer must be taken before unload, after which the module's functions can no longer be
  // called.
  const bool offered = OffersInterface(library);
  library.unload();
  return offered;
}

IVbxControl* CreateVbxControl(std::string_view moduleAndClass, QWidget* parent) {
  const std::size_t semicolon = moduleAndClass.find(';');
  if (semicolon == std::string_view::npos) return nullptr;
  const QString module = QString::fromUtf8(moduleAndClass.substr(0, semicolon));
  // "grid.vbx;Grid" splits into module "grid.vbx" and class "Grid". The copy supplies the
  // terminating zero that a string_view does not promise and the module's C-style parameter needs.
  const std::string className(moduleAndClass.substr(semicolon + 1));
  QLibrary* library = LoadModule(module);
  if (library == nullptr) return nullptr;
  auto create = reinterpret_cast<CreateFunction>(library->resolve(kVbxCreateSymbol));
  IVbxControl* control = create(className.c_str(), parent);
  if (control != nullptr) {
    // The pointer is stored as void* made from IVbxControl*, so VbxControlOf must cast back to
    // exactly that type.
    control->Widget()->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
  }
  return control;
}

IVbxControl* VbxControlOf(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  // A widget without the property yields an invalid QVariant, whose void* value is null.
  return static_cast<IVbxControl*>(widget->property(kControlProperty).value<void*>());
}

bool CVBControl::Attach(QWidget* widget) {
  // A failed attach also drops the earlier binding. The handle does not own the control and must
  // not be used after the control is destroyed.
  m_pControl = VbxControlOf(widget);
  return m_pControl != nullptr;
}

QWidget* CVBControl::Widget() const { return m_pControl != nullptr ? m_pControl->Widget() : nullptr; }

long CVBControl::GetNumProperty(std::string_view name, int index) const {
  long value = 0;
  // An unbound handle and a refused read both give 0, which the caller cannot tell from a stored
  // 0.
  if (m_pControl == nullptr || !m_pControl->GetNumProperty(name, index, value)) return 0;
  return value;
}

bool CVBControl::SetNumProperty(std::string_view name, long value, int index) {
  // The control's interface takes the index before the value, the reverse of this method.
  return m_pControl != nullptr && m_pControl->SetNumProperty(name, index, value);
}

std::string CVBControl::GetStrProperty(std::string_view name, int index) const {
  std::string value;
  if (m_pControl == nullptr || !m_pControl->GetStrProperty(name, index, value)) return {};
  return value;
}

bool CVBControl::SetStrProperty(std::string_view name, std::string_view value, int index) {
  return m_pControl != nullptr && m_pControl->SetStrProperty(name, index, value);
}
