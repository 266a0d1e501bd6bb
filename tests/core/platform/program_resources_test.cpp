/*
 * Checks the hook through which a program hands its strings, dialogs, menus, keys, pictures and
 * help anchors to the framework. SetProgramResources installs one set for the whole process and
 * returns the set before it; the lookup functions then read the installed one. The tests fill a
 * small set with recognisable values, install it for the length of one test and look at what each
 * lookup gives. A string id missing from the set falls back to the framework's own text, while
 * other lookups come back empty or with the help index.
 */
#include "platform/framework/program_resources.h"

#include <gtest/gtest.h>

#include "platform/framework/help_ids.h"

namespace {

// Installs `resources` for one test and puts back the ones before it.
class Installed {
 public:
  explicit Installed(const ProgramResources& resources) : previous_(SetProgramResources(resources)) {}
  // Restoring in the destructor also covers a failed ASSERT, which leaves the test early and would
  // otherwise pass the set on to later tests.
  ~Installed() { SetProgramResources(previous_); }
  // A copy would put the earlier set back a second time, possibly after another one had been
  // installed.
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  ProgramResources previous_;
};

constexpr UINT kTestString = 40001;
constexpr UINT kTestResource = 7;
constexpr UINT kTestDialog = 500;
constexpr DWORD kTestContext = 9;

// A program's string of its own, and one that it gives a framework id as well.
constexpr StringResource kTestStrings[] = {{kTestString, "From the test"}, {AFX_IDS_UNTITLED, "Nameless"}};
constexpr DialogTemplate kTestDialogs[] = {{kTestDialog, "Test dialog", 0, 0, 10, 10, 0, 8, "MS Sans Serif", {}}};
constexpr MenuItemResource kTestMenu[] = {{MF_STRING, 1, "&Item"}};
constexpr AccelResource kTestKeys[] = {{FVIRTKEY, 'A', 1}};

// Hands out a view of the table itself, since the tests compare data pointers and not contents.
// Any other number gives an empty view.
std::span<const MenuItemResource> TestMenu(UINT id) {
  return id == kTestResource ? kTestMenu : std::span<const MenuItemResource>();
}
std::span<const AccelResource> TestKeys(UINT id) {
  return id == kTestResource ? kTestKeys : std::span<const AccelResource>();
}
// A bitmap as wide as its number, an icon twice as wide: enough to tell which was asked.
IndexedBitmap TestBitmap(UINT id) { return {static_cast<int>(id), 1, {}, {}}; }
IndexedBitmap TestIcon(UINT id) { return {2 * static_cast<int>(id), 1, {}, {}}; }
std::string_view TestAnchor(DWORD context) { return context == kTestContext ? "nine" : kHelpIndexAnchor; }

ProgramResources TestResources() {
  return {kTestStrings, kTestDialogs, TestMenu, TestKeys, TestBitmap, TestIcon, TestAnchor};
}

TEST(ProgramResources, WithNoneInstalledOnlyTheFrameworksStringsAreFound) {
  // An empty set is installed explicitly, because the test program may already have one in force.
  Installed none{ProgramResources{}};
  EXPECT_EQ(LoadStringResource(AFX_IDS_UNTITLED), "Untitled");
  EXPECT_EQ(LoadStringResource(kTestString), "");
  EXPECT_EQ(FindDialogTemplate(kTestDialog), nullptr);
  EXPECT_TRUE(LoadMenuResource(kTestResource).empty());
  EXPECT_TRUE(LoadAcceleratorResource(kTestResource).empty());
  EXPECT_EQ(LoadBitmapResource(kTestResource).width, 0);
  EXPECT_EQ(LoadIconResource(kTestResource).width, 0);
  EXPECT_EQ(HelpTopicAnchor(kTestContext), kHelpIndexAnchor);
}

TEST(ProgramResources, EveryLookupReadsTheInstalledTables) {
  Installed test{TestResources()};
  EXPECT_EQ(LoadStringResource(kTestString), "From the test");
  // The text has no placeholder, so the argument does not appear in the result.
  EXPECT_EQ(AfxFormatString1(kTestString, "x"), "From the test");
  ASSERT_NE(FindDialogTemplate(kTestDialog), nullptr);
  EXPECT_EQ(FindDialogTemplate(kTestDialog)->caption, "Test dialog");
  EXPECT_EQ(LoadMenuResource(kTestResource).data(), kTestMenu);
  EXPECT_TRUE(LoadMenuResource(kTestResource + 1).empty());
  EXPECT_EQ(LoadAcceleratorResource(kTestResource).data(), kTestKeys);
  EXPECT_EQ(LoadBitmapResource(kTestResource).width, 7);
  EXPECT_EQ(LoadIconResource(kTestResource).width, 14);
  EXPECT_EQ(HelpTopicAnchor(kTestContext), "nine");
  EXPECT_EQ(HelpTopicAnchor(kTestContext + 1), kHelpIndexAnchor);
}

TEST(ProgramResources, TheProgramsStringComesBeforeTheFrameworksOfTheSameId) {
  Installed test{TestResources()};
  EXPECT_EQ(LoadStringResource(AFX_IDS_UNTITLED), "Nameless");
  // An id the program leaves out is still the framework's.
  EXPECT_EQ(LoadStringResource(AFX_IDS_OPENFILE), "Open");
}

TEST(ProgramResources, InstallingGivesBackTheTablesBefore) {
  const ProgramResources before = InstalledProgramResources();
  // The returned sets are themselves under test here, so the swap is done by hand. The checks
  // before the second call are EXPECTs, which let the test go on to the restore even when they
  // fail.
  const ProgramResources replaced = SetProgramResources(TestResources());
  EXPECT_EQ(replaced.strings.data(), before.strings.data());
  EXPECT_EQ(replaced.menu, before.menu);
  const ProgramResources test = SetProgramResources(before);
  EXPECT_EQ(test.strings.data(), kTestStrings);
  EXPECT_EQ(test.helpTopicAnchor, &TestAnchor);
  EXPECT_EQ(InstalledProgramResources().strings.data(), before.strings.data());
}

}  // namespace
