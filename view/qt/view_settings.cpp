/*
 * Reads and writes single values in one section of the profile, loading the profile again on each
 * call, so nothing is cached between calls. Both readers go through ReadInt, which turns a missing
 * app, path, file, key or number into an empty optional and leaves the fallback to its caller. The
 * writer compares with the stored text first and saves only a changed position.
 */
#include "view/qt/view_settings.h"

#include <charconv>
#include <string>

#include "platform/framework/profile.h"
#include "platform/qt/win_app.h"

namespace {

constexpr std::string_view kSection = "View";

std::optional<int> ReadInt(const CWinApp* app, std::string_view key) {
  if (app == nullptr || app->m_strProfilePath.empty()) return std::nullopt;
  CProfile profile;
  if (!profile.Load(app->m_strProfilePath)) return std::nullopt;
  const std::optional<std::string> text = profile.GetString(kSection, key);
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The number must fill the whole text: "12px" stops early and a value too large for int sets the
  // error, so both count as absent.
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

}  // namespace

bool FitLargePictures(const CWinApp* app) { return ReadInt(app, "FitLargePicture").value_or(0) != 0; }

std::optional<QPoint> PromptOffset(const CWinApp* app) {
  const std::optional<int> right = ReadInt(app, "PromptRight");
  const std::optional<int> top = ReadInt(app, "PromptTop");
  if (!right || !top) return std::nullopt;
  return QPoint(*right, *top);
}

void SavePromptOffset(const CWinApp* app, QPoint offset) {
  if (app == nullptr || app->m_strProfilePath.empty()) return;
  CProfile profile;
  // An unreadable profile is left alone rather than replaced by one with this key alone.
  if (!profile.Load(app->m_strProfilePath)) return;
  // A missing key compares unequal to any text, so a first position is written.
  if (profile.GetString(kSection, "PromptRight") == std::to_string(offset.x()) &&
      profile.GetString(kSection, "PromptTop") == std::to_string(offset.y())) {
    return;
  }
  profile.WriteString(kSection, "PromptRight", std::to_string(offset.x()));
  profile.WriteString(kSection, "PromptTop", std::to_string(offset.y()));
  profile.Save(app->m_strProfilePath);
}
