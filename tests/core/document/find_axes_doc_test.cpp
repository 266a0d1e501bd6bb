// Find Axes on the document: no picture is no proposal, and an accepted proposal's calibration is
// its three pixels and values.

#include "document/find_axes_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "document/lumbra_doc.h"
#include "resources/resource.h"

namespace {

class NoReader : public ILabelReader {
 public:
  std::string ReadLabel(const GreyPicture& /*label*/) override {
    ++reads;
    return {};
  }
  int reads = 0;
};

TEST(FindAxesDocTest, WithoutAPictureItIsRefusedUnread) {
  CLumbraDoc doc;
  NoReader reader;
  const AxesProposal proposal = FindAxesOfPicture(doc, reader);
  EXPECT_FALSE(proposal.accepted);
  EXPECT_EQ(proposal.refusal, IDS_AXES_NO_FRAME);
  EXPECT_EQ(reader.reads, 0);
}

TEST(FindAxesDocTest, AProposalsCalibrationIsItsPixelsAndValues) {
  AxesProposal p;
  p.accepted = true;
  p.origin = {65, 507};
  p.xLimit = {769, 506};
  p.yLimit = {66, 73};
  p.originX = -3;
  p.originY = 1e-3;
  p.xLimitValue = 1;
  p.yLimitValue = 1e3;
  p.yLog = true;
  const AxisCalibration c = CalibrationOfProposal(p);
  EXPECT_EQ(c, (AxisCalibration{CPoint(65, 507), CPoint(769, 506), CPoint(66, 73), -3, 1e-3, 1, 1e3, false, true}));
}

}  // namespace
