/*
 * Checks the program's resource tables against one another and against the help file, so that a
 * command without a prompt, a menu key that is not bound or a help link to nowhere fails here.
 * Most tests walk the menus, toolbar, panes or dialogs and look up each id they meet. The string,
 * dialog and help lookups go through the installed resource set, so the program's own set must be
 * in force before these tests run. The help tests parse the HTML source from the source tree.
 */
#include "resources/resource_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/dialog_template.h"
#include "platform/framework/help_file.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"

namespace {

// Every command the menus, the toolbar and the keys reach.
std::vector<UINT> AllMenuCommands() {
  std::vector<UINT> ids;
  // Goes two levels deep, the bar and the items of its popups. Separators are left out because
  // they carry no command.
  for (const MenuItemResource& popup : MainMenu()) {
    for (const MenuItemResource& item : popup.popup) {
      if ((item.flags & MF_SEPARATOR) == 0) ids.push_back(item.id);
    }
  }
  return ids;
}

TEST(MainMenu, MnemonicsAreUniqueWithinEachMenu) {
  // Gives the character after the first '&' in upper case, so "&Save" and "&sort" count as a
  // clash. A text without '&', or with one at its very end, gives '\0'. The cast to unsigned char
  // keeps toupper defined for bytes above 127.
  auto mnemonic = [](std::string_view text) {
    const std::size_t amp = text.find('&');
    return amp == std::string_view::npos || amp + 1 >= text.size()
               ? '\0'
               : static_cast<char>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
  };
  // insert tells whether the letter was new. Two menus without a mnemonic would both give '\0', so
  // the second of them fails as well.
  std::set<char> bar;
  for (const MenuItemResource& popup : MainMenu()) {
    EXPECT_TRUE(bar.insert(mnemonic(popup.text)).second) << popup.text;
    std::set<char> items;
    for (const MenuItemResource& item : popup.popup) {
      // A list's items take their texts, and mnemonics, from what they list.
      if ((item.flags & (MF_SEPARATOR | MF_GRAYED)) != 0 || item.listLength > 0) continue;
      const char m = mnemonic(item.text);
      EXPECT_NE(m, '\0') << item.text << " has no mnemonic";
      EXPECT_TRUE(items.insert(m).second) << item.text << " repeats a mnemonic in " << popup.text;
    }
  }
}

TEST(MainMenu, EveryCommandHasAPrompt) {
  std::vector<UINT> ids = AllMenuCommands();
  for (UINT id : ToolbarButtons()) {
    // A separator is only a gap on the toolbar and needs no prompt.
    if (id != ID_SEPARATOR) ids.push_back(id);
  }
  for (UINT id : ids) EXPECT_FALSE(LoadStringResource(id).empty()) << "command " << id;
}

TEST(MainMenu, KeysShownInTheMenuAreAccelerators) {
  // The text after "\t" names a key that the accelerator table really has for that command.
  auto keyName = [](const AccelResource& a) {
    // The modifiers come in a fixed order that the menu texts have to follow: FCONTROL and FSHIFT
    // with the key 'C' give "Ctrl+Shift+C".
    std::string name;
    if (a.fVirt & FCONTROL) name += "Ctrl+";
    if (a.fVirt & FSHIFT) name += "Shift+";
    if (a.fVirt & FALT) name += "Alt+";
    // The codes of the function keys are consecutive, so VK_F1 + 3 gives "F4".
    if (a.key >= VK_F1 && a.key <= VK_F12) return name + "F" + std::to_string(a.key - VK_F1 + 1);
    if (a.key == VK_ADD) return name + "+";
    if (a.key == VK_SUBTRACT) return name + "-";
    // For letters and digits the virtual key code is the character itself. Another kind of key
    // needs a case of its own above before a menu can show its name.
    return name + static_cast<char>(a.key);
  };
  for (const MenuItemResource& popup : MainMenu()) {
    for (const MenuItemResource& item : popup.popup) {
      const std::size_t tab = item.text.find('\t');
      if (tab == std::string_view::npos) continue;
      std::string shown(item.text.substr(tab + 1));
      // Blanks after the tab are not part of the name: "\t F4" is compared as "F4". If nothing but
      // blanks follows, the text becomes empty and the item fails.
      shown.erase(0, shown.find_first_not_of(' '));
      // Command and name must match in the same table row; a key bound to another command does not
      // count.
      const bool found = std::any_of(MainAccelerators().begin(), MainAccelerators().end(),
                                     [&](const AccelResource& a) { return a.cmd == item.id && keyName(a) == shown; });
      EXPECT_TRUE(found) << item.text;
    }
  }
}

// Two features that picked the same number for their commands would run each other's handlers.
TEST(MainMenu, NoTwoItemsOrPanesShareACommand) {
  std::map<UINT, std::string_view> texts;
  // Held in a std::function because the lambda calls itself through its own name, which a variable
  // declared auto does not allow.
  std::function<void(std::span<const MenuItemResource>)> walk = [&](std::span<const MenuItemResource> items) {
    for (const MenuItemResource& item : items) {
      // An item that opens a submenu runs no command, so only what lies inside it is entered in
      // the map.
      if (item.flags & MF_POPUP) {
        walk(item.popup);
      } else if (!(item.flags & MF_SEPARATOR)) {
        // emplace leaves the first text in place when the id is already there, so the message can
        // name both items.
        const auto [it, added] = texts.emplace(item.id, item.text);
        EXPECT_TRUE(added) << item.id << " is both \"" << it->second << "\" and \"" << item.text << "\"";
      }
    }
  };
  walk(MainMenu());
  // A status pane's id is a command id too: its sizing text is the string of that number.
  for (UINT pane : StatusIndicators()) {
    if (pane != ID_SEPARATOR) {
      EXPECT_EQ(texts.count(pane), 0u) << "pane " << pane << " is also a menu item";
    }
  }
}

TEST(Accelerators, NoKeyIsBoundTwice) {
  // Flags and code together make up the key: the same code with and without FSHIFT counts as two
  // keys.
  std::set<std::pair<BYTE, WORD>> keys;
  for (const AccelResource& a : MainAccelerators()) {
    EXPECT_TRUE(keys.insert({a.fVirt, a.key}).second) << "key " << a.key << " flags " << int{a.fVirt};
  }
}

TEST(Toolbar, ThirteenButtonsWithSeparatorsAfterThreeFiveEightAndEleven) {
  std::vector<int> separatorsAfter;
  int buttons = 0;
  for (UINT id : ToolbarButtons()) {
    if (id == ID_SEPARATOR) {
      // Records how many buttons came before the separator. The values 3, 5, 8 and 11 split the
      // thirteen buttons into groups of 3, 2, 3, 3 and 2; with the four separators that makes 17
      // entries.
      separatorsAfter.push_back(buttons);
    } else {
      ++buttons;
    }
  }
  EXPECT_EQ(buttons, 13);
  EXPECT_EQ(separatorsAfter, (std::vector<int>{3, 5, 8, 11}));
  EXPECT_EQ(ToolbarButtons().size(), 17u);
}

TEST(Toolbar, BitmapHoldsThirteenDistinctPictures) {
  const IndexedBitmap strip = ToolbarBitmap();
  // The sizes are asserted, not just expected, because the loops below compute their indices from
  // them.
  ASSERT_EQ(strip.width, 13 * kToolbarImageWidth);
  ASSERT_EQ(strip.height, kToolbarImageHeight);
  ASSERT_EQ(strip.indices.size(), static_cast<std::size_t>(strip.width * strip.height));
  EXPECT_EQ(strip.palette.size(), 16u);
  std::vector<std::vector<BYTE>> pictures;
  for (int image = 0; image < 13; ++image) {
    std::vector<BYTE> picture;
    for (int y = 0; y < strip.height; ++y) {
      for (int x = 0; x < kToolbarImageWidth; ++x) {
        // The pictures lie side by side in one strip, so each row of a picture starts image *
        // kToolbarImageWidth pixels into the row of the strip.
        picture.push_back(strip.indices[static_cast<std::size_t>(y * strip.width + image * kToolbarImageWidth + x)]);
      }
    }
    // Ink is whatever differs from the button face, the colour of an untouched background.
    const auto ink = std::count_if(picture.begin(), picture.end(), [](BYTE i) { return i != kButtonFaceIndex; });
    EXPECT_GT(ink, 20) << "picture " << image << " is nearly empty";
    // Only earlier pictures are in the list, so each pair is compared once. They are all of one
    // size, which this form of std::equal relies on.
    for (std::size_t other = 0; other < pictures.size(); ++other) {
      EXPECT_FALSE(std::equal(picture.begin(), picture.end(), pictures[other].begin()))
          << "pictures " << other << " and " << image << " are the same";
    }
    pictures.push_back(std::move(picture));
  }
}

TEST(ProgramIcon, IsThirtyTwoSquare) {
  const IndexedBitmap icon = ProgramIcon();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(icon.indices.size(), 32u * 32u);
}

TEST(ScrivelResources, HandTheFrameworkEveryTableOfTheProgram) {
  const ProgramResources resources = ScrivelResources();
  // Comparing addresses shows that the set refers to the tables themselves; a copy with equal
  // contents would fail.
  EXPECT_EQ(resources.strings.data(), ProgramStringTable().data());
  EXPECT_EQ(resources.dialogs.data(), ProgramDialogTable().data());
  // Asserted because the next line calls through the pointer, as with the other functions below.
  ASSERT_NE(resources.menu, nullptr);
  EXPECT_EQ(resources.menu(IDR_MAINFRAME).data(), MainMenu().data());
  ASSERT_NE(resources.accelerators, nullptr);
  EXPECT_EQ(resources.accelerators(IDR_MAINFRAME).data(), MainAccelerators().data());
  ASSERT_NE(resources.bitmap, nullptr);
  // Bitmaps are returned by value, so their contents are compared and not their addresses.
  EXPECT_EQ(resources.bitmap(IDR_MAINFRAME).indices, ToolbarBitmap().indices);
  ASSERT_NE(resources.icon, nullptr);
  EXPECT_EQ(resources.icon(IDR_MAINFRAME).indices, ProgramIcon().indices);
  ASSERT_NE(resources.helpTopicAnchor, nullptr);
  EXPECT_EQ(resources.helpTopicAnchor(HID_BASE_COMMAND + ID_INDICATOR_CAPS), "status-bar");
  // As installed for these tests, the framework's lookups find the program's texts.
  EXPECT_EQ(LoadStringResource(AFX_IDS_APP_TITLE), "Scrivel");
  EXPECT_EQ(HelpTopicAnchor(HID_BASE_COMMAND + ID_INDICATOR_CAPS), "status-bar");
}

TEST(StatusBar, MessagePaneThenCoordinatesThenLockKeys) {
  const std::vector<UINT> panes(StatusIndicators().begin(), StatusIndicators().end());
  EXPECT_EQ(panes, (std::vector<UINT>{ID_SEPARATOR, ID_INDICATOR_X, ID_INDICATOR_Y, ID_INDICATOR_ZOOM,
                                      ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}));
  for (UINT id : panes) {
    // The first pane shows messages and has the separator's id, so it has no sizing text to look
    // up.
    if (id == ID_SEPARATOR) continue;
    EXPECT_FALSE(LoadStringResource(id).empty()) << "pane " << id << " has no sizing text";
  }
}

TEST(DialogTemplates, ControlsLieInsideTheirDialogAndIdsAreUnique) {
  for (const DialogTemplate& dialog : ProgramDialogTable()) {
    std::set<int> ids;
    for (const DialogControl& control : dialog.controls) {
      EXPECT_GE(control.x, 0) << dialog.id;
      EXPECT_GE(control.y, 0) << dialog.id;
      // A control may touch the edge: one at x 10 with a cx of 40 just fits a dialog whose cx is
      // 50.
      EXPECT_LE(control.x + control.cx, dialog.cx) << dialog.id << " control " << control.id;
      EXPECT_LE(control.y + control.cy, dialog.cy) << dialog.id << " control " << control.id;
      // IDC_STATIC may occur many times in one dialog; the other ids must tell the controls apart.
      if (control.id == IDC_STATIC) continue;
      EXPECT_TRUE(ids.insert(control.id).second) << dialog.id << " repeats " << control.id;
    }
    // The lookup must return the table's own entry. It also catches two dialogs with the same
    // number, as one of them would get the other's address.
    EXPECT_EQ(FindDialogTemplate(dialog.id), &dialog);
  }
  EXPECT_EQ(FindDialogTemplate(9999), nullptr);
}

TEST(HelpFile, HasATopicForEveryContextTheProgramAsksFor) {
  std::ifstream in(std::string(SCRIVEL_SOURCE_DIR) + "/resources/help/scrivel.html", std::ios::binary);
  ASSERT_TRUE(in) << "the help file's source is missing";
  std::stringstream text;
  text << in.rdbuf();
  CHelpFile help;
  ASSERT_TRUE(help.Parse(text.str()));
  EXPECT_EQ(help.Title(), "Scrivel Help");
  EXPECT_TRUE(help.HasTopic(kHelpIndexAnchor));
  EXPECT_TRUE(help.HasTopic(kHelpUsingAnchor));

  // A help context is an id added to a base: the command base for menu items, buttons and panes,
  // the resource base for the main frame and the dialogs.
  std::vector<DWORD> contexts{HID_BASE_RESOURCE + IDR_MAINFRAME};
  for (UINT id : AllMenuCommands()) contexts.push_back(HID_BASE_COMMAND + id);
  for (UINT id : ToolbarButtons()) contexts.push_back(HID_BASE_COMMAND + id);
  for (UINT id : StatusIndicators()) contexts.push_back(HID_BASE_COMMAND + id);
  for (const DialogTemplate& dialog : ProgramDialogTable()) contexts.push_back(HID_BASE_RESOURCE + dialog.id);
  for (UINT id = 101; id <= 113; ++id) contexts.push_back(HID_BASE_RESOURCE + id);
  for (DWORD context : contexts) {
    EXPECT_TRUE(help.HasTopic(HelpTopicAnchor(context))) << "context " << context << " -> " << HelpTopicAnchor(context);
  }
}

TEST(HelpFile, EveryLinkLeadsToATopic) {
  std::ifstream in(std::string(SCRIVEL_SOURCE_DIR) + "/resources/help/scrivel.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  CHelpFile help;
  ASSERT_TRUE(help.Parse(html));
  int links = 0;
  for (std::size_t at = html.find("href=\"#"); at != std::string::npos; at = html.find("href=\"#", at + 1)) {
    // The search text is seven characters long, so the anchor starts at at + 7 and runs up to the
    // closing quote: href="#projects" gives "projects".
    const std::size_t end = html.find('"', at + 7);
    const std::string anchor = html.substr(at + 7, end - (at + 7));
    EXPECT_TRUE(help.HasTopic(anchor)) << anchor;
    ++links;
  }
  // Without a lower bound the test would pass silently if the search found no links at all.
  EXPECT_GT(links, 20);
}

// Gives the raw bytes of the help source. A file that cannot be opened gives an empty string, so
// callers assert on what they parse from it.
std::string HelpSource() {
  std::ifstream in(std::string(SCRIVEL_SOURCE_DIR) + "/resources/help/scrivel.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The help's list of keys keeps up with the menus: every key a menu item shows is named there.
TEST(HelpFile, MainWindowTopicNamesEveryKeyTheMenusShow) {
  CHelpFile help;
  ASSERT_TRUE(help.Parse(HelpSource()));
  const std::optional<std::string> page = help.TopicPage("main-window");
  ASSERT_TRUE(page.has_value());
  int keys = 0;
  for (const MenuItemResource& popup : MainMenu()) {
    for (const MenuItemResource& item : popup.popup) {
      const std::size_t tab = item.text.find('\t');
      if (tab == std::string_view::npos) continue;
      std::string key(item.text.substr(tab + 1));
      key.erase(0, key.find_first_not_of(' '));  // "&Auto Line\t F4"
      // The page has to spell the key just as the menu does, modifiers included.
      EXPECT_NE(page->find(key), std::string::npos) << item.text;
      ++keys;
    }
  }
  // Guards against a walk that finds no keys and so checks nothing.
  EXPECT_GT(keys, 10);
}

// What each topic must tell: the formats and ways of loading, the measured advice on the colour
// tolerance, and the files of data out.
TEST(HelpFile, TopicsDescribeWhatTheProgramDoes) {
  CHelpFile help;
  ASSERT_TRUE(help.Parse(HelpSource()));
  const struct {
    const char* anchor;
    std::vector<const char*> phrases;
  } kTopics[] = {
      {"load-bitmap",
       {"BMP", "PCX", "PNG", "JPEG", "GIF", "TIFF", "WebP", "PDF", "page", "dpi", "drop", "scrivel plot.png"}},
      {"follow-curve", {"JPEG", "PDF", "grid line", "lower the", "keeps the trace on the curve"}},
      {"file-export", {"CSV", "TSV", "JSON"}},
      {"projects", {".scvproj", "outside its picture", "do not ask to save"}},
      {"calibration-files", {".scvcal", "lie outside"}},
      {"copy-table", {"Ctrl+Shift+C"}},
  };
  // A phrase has to stand in the page of its own topic; finding it elsewhere in the help is not
  // enough. The search is exact, so "page" is not found in "Page".
  for (const auto& topic : kTopics) {
    const std::optional<std::string> page = help.TopicPage(topic.anchor);
    // Asserted because the loop below reads the page, which an unknown anchor does not give.
    ASSERT_TRUE(page.has_value()) << topic.anchor;
    for (const char* phrase : topic.phrases) {
      EXPECT_NE(page->find(phrase), std::string::npos) << topic.anchor << ": " << phrase;
    }
  }
}

}  // namespace
