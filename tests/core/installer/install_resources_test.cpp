/*
 * Checks the installer's resource tables through their accessor functions. Ids in the string table
 * must be unique, while the texts, the dialog's layout and the order of the files to copy are
 * compared with literals, so an intended change to a table has to be made here too.
 */
#include "installer/install_resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "installer/resource.h"

namespace {

TEST(InstallerResources, EveryStringHasANumberOfItsOwn) {
  std::set<UINT> ids;
  // insert().second is false when the id is already in the set, so a duplicate is reported by its
  // number and the loop goes on.
  for (const StringResource& s : InstallerStringTable()) EXPECT_TRUE(ids.insert(s.id).second) << s.id;
}

TEST(InstallerResources, MessagesAndTitles) {
  EXPECT_EQ(InstallerString(AFX_IDS_APP_TITLE), "Scrivel Install");
  EXPECT_EQ(InstallerString(IDR_MAINFRAME), "Scrivel Install\n \nINSTAL Document");
  EXPECT_EQ(InstallerString(IDS_CREATE_DIR_FAILED), "Could not create target directory");
  EXPECT_EQ(InstallerString(IDS_INSTALL_FAILED), "Scrivel installation failed!  See file \"readme.txt\" for details");
  EXPECT_EQ(InstallerString(IDS_INSTALL_DONE),
            "Scrivel successfully installed.  See file \"Scrivel.wri\" for help getting started");
  EXPECT_EQ(InstallerString(IDS_COPYING), "Copying ");
}

TEST(InstallerResources, FormIsDialog101WithItsControlsInTabOrder) {
  const DialogTemplate& form = InstallFormTemplate();
  EXPECT_EQ(form.id, IDD_INSTALL_FORM);
  EXPECT_EQ(form.id, 101u);
  EXPECT_EQ(form.cx, 258);
  EXPECT_EQ(form.cy, 180);
  // Comparing the masked value with zero requires every bit of WS_CAPTION to be clear.
  EXPECT_EQ(form.style & WS_CAPTION, 0u);
  EXPECT_EQ(form.pointSize, 8);
  EXPECT_EQ(form.faceName, "MS Sans Serif");
  // A wrong count ends the test here, because the loop below uses the number of controls to index
  // the eight entries of ids.
  ASSERT_EQ(form.controls.size(), 8u);
  const int ids[] = {IDC_INSTALL_OK,  IDC_INSTALL_CANCEL, IDC_STATIC,    IDC_STATIC,
                     IDC_SOURCE_PATH, IDC_STATIC,         IDC_DEST_PATH, IDC_STATUS};
  for (std::size_t i = 0; i < form.controls.size(); ++i) EXPECT_EQ(form.controls[i].id, ids[i]) << i;
  EXPECT_EQ(form.controls[0].kind, ControlKind::DefPushButton);
  EXPECT_EQ(form.controls[4].style, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
  EXPECT_EQ(form.controls[6].x, 2);
  EXPECT_EQ(form.controls[6].y, 105);
  EXPECT_EQ(form.controls[7].text, " ");
}

TEST(InstallerResources, DistributionFilesInCopyOrder) {
  const std::vector<std::string> names(DistributionFiles().begin(), DistributionFiles().end());
  EXPECT_EQ(names, (std::vector<std::string>{"scrivel.exe", "scrivel.hlp", "scrivel.wri", "readme.txt", "license.wri",
                                             "register.txt", "grid.vbx"}));
}

}  // namespace
