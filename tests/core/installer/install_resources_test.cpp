/*
 * Pins down the installer's compiled-in resources and compares them with the files it ships. The
 * first group of tests checks the string table, the form template and the distribution list
 * against fixed values. The second reads real files from installer/dist under the source tree
 * through DistributionFile and holds them to those resources: the readme must quote the failure
 * messages, and the picture must match the program icon pixel by pixel. Changing a message, the
 * icon or the file list therefore means changing its counterpart too.
 */
#include "installer/install_resources.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/resource.h"
#include "platform/framework/resource_types.h"
#include "resources/resource_tables.h"

namespace {

TEST(InstallerResources, EveryStringHasANumberOfItsOwn) {
  std::set<UINT> ids;
  // insert() reports false in second when the id is already in the set, so each repeated id is
  // named in the output rather than only the first.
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
  EXPECT_EQ(form.style & WS_CAPTION, 0u);
  EXPECT_EQ(form.pointSize, 8);
  EXPECT_EQ(form.faceName, "MS Sans Serif");
  // Fatal on purpose: the loop below indexes ids[] by the control count, and the later lines use
  // fixed positions up to 7.
  ASSERT_EQ(form.controls.size(), 8u);
  // IDC_STATIC occurs three times, so a control can't be found by its id alone; position is what
  // tells the labels apart, here and in the checks below.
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
                                             "register.txt", "grid.vbx", "scrivel.png"}));
}

// A file that can't be opened yields an empty string, not an error, so the caller's own search or
// decoding is what fails.
std::string DistributionFile(const std::string& name) {
  std::ifstream in(std::string(SCRIVEL_SOURCE_DIR) + "/installer/dist/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InstallerResources, ReadmeExplainsTheFailuresAndTheirCauses) {
  const std::string readme = DistributionFile("readme.txt");
  EXPECT_NE(readme.find(InstallerString(IDS_CREATE_DIR_FAILED)), std::string::npos);
  EXPECT_NE(readme.find(InstallerString(IDS_INSTALL_FAILED)), std::string::npos);
  for (const char* cause : {"is missing from the source path", "disk of the destination is full", "no permission",
                            "read-only", "a directory stands where"}) {
    EXPECT_NE(readme.find(cause), std::string::npos) << cause;
  }
}

TEST(InstallerResources, IconIsTheProgramsIconAtTwiceItsSize) {
  const std::string bytes = DistributionFile("scrivel.png");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()), 0) << image.message;
  image.format = PNG_FORMAT_RGBA;
  // The buffer size depends on width, height and format, so it can be computed only after the
  // header is read and the format is set.
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;

  const IndexedBitmap icon = ProgramIcon();
  // Both sizes must match exactly before the loop, since the halved coordinates index icon.indices
  // without a further check.
  ASSERT_EQ(image.width, static_cast<png_uint_32>(icon.width) * 2);
  ASSERT_EQ(image.height, static_cast<png_uint_32>(icon.height) * 2);
  // Mismatches are counted so that a wrong picture gives one failure with a total instead of one
  // per pixel.
  int wrong = 0;
  for (png_uint_32 y = 0; y < image.height; ++y) {
    for (png_uint_32 x = 0; x < image.width; ++x) {
      // Four bytes per pixel, rows from the top. Each icon pixel covers a 2 by 2 square: picture
      // pixel x=3, y=5 is compared with icon pixel x=1, y=2.
      const png_byte* p = &pixels[(y * image.width + x) * 4];
      const BYTE index = icon.indices[(y / 2) * static_cast<png_uint_32>(icon.width) + x / 2];
      // The button face is what the icon is drawn on: transparent.
      const bool same = index == kButtonFaceIndex
                            ? p[3] == 0
                            : p[3] == 255 && p[0] == GetRValue(icon.palette[index]) &&
                                  p[1] == GetGValue(icon.palette[index]) && p[2] == GetBValue(icon.palette[index]);
      if (!same) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
