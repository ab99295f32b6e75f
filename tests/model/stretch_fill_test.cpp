// When the fill pass meets more or fewer elements than the counting pass counted, the
// reader is at fault, not the file: the message says so. No file makes the passes
// disagree, so the test hands the fill pass a stretch with counts that are off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/name_index.h"
#include "model/stretch.h"
#include "model/stretch_fill.h"

using zelbar_model::NameIndex;
using zelbar_model::obj::GroupSlot;
using zelbar_model::obj::Stretch;

namespace {

struct MiscountCase {
  const char* name;
  std::string text;
  uint32_t vertices;   // the positions the model is given room for
  uint64_t counted;    // the positions the stretch says it counted
  const char* error;   // the whole message
};

std::ostream& operator<<(std::ostream& out, const MiscountCase& c) { return out << c.name; }

class Miscount : public ::testing::TestWithParam<MiscountCase> {};

TEST_P(Miscount, IsReportedAsAnInternalError) {
  const MiscountCase& c = GetParam();
  ObjModel model{};
  model.vertexCount = c.vertices;
  std::vector<float> positions(3 * (size_t(c.vertices) + 1));
  model.vertexArray = positions.data();
  ObjGroup group{};
  char name[] = "default";
  group.name = name;
  std::vector<GroupSlot> groups{GroupSlot{&group, 0}};
  Stretch h("m.obj", zelbar_model::TextWindows(c.text.data(), c.text.size(), 0, c.text.size()));
  h.vertices = c.counted;
  h.fill.assign(1, 0);
  h.limit.assign(1, 0);
  h.materialSet.assign(1, NameIndex::kMissing);
  NameIndex materials;
  EXPECT_FALSE(zelbar_model::obj::fillStretch(&model, h, groups, materials));
  EXPECT_TRUE(h.failed);
  EXPECT_EQ(h.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Miscount,
    ::testing::Values(
        MiscountCase{"MorePositions", "v 1 2 3\nv 4 5 6\n", 1, 1,
                     "glmReadOBJ() failed: m.obj: internal error: more positions than counted (line 2)."},
        MiscountCase{"FewerElements", "v 1 2 3\n", 2, 2,
                     "glmReadOBJ() failed: m.obj: internal error: fewer elements than counted (line 2)."},
        MiscountCase{"AGroupLineNotCounted", "g top\n", 0, 0,
                     "glmReadOBJ() failed: m.obj: internal error: a group line the counting pass did not see "
                     "(line 1)."}),
    [](const ::testing::TestParamInfo<MiscountCase>& info) { return info.param.name; });

}  // namespace
