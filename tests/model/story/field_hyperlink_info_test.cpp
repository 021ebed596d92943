#include "model/story/field_hyperlink_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qw {
namespace {

// Keys follow the fields inserted and removed before them; a key moved onto one below the
// change gives way to it. Each case keys infos named after their first keys.
TEST(HyperlinkInfoCollection, KeysFromTheChangedFieldOnMove) {
  const struct {
    std::vector<int32_t> keys;
    int32_t from;
    int32_t delta;
    std::vector<int32_t> moved_keys;
    std::vector<std::u16string> anchors;
  } cases[] = {
      {{1, 3, 5}, 3, 2, {1, 5, 7}, {u"1", u"3", u"5"}},
      {{1, 3, 5}, 6, 1, {1, 3, 5}, {u"1", u"3", u"5"}},
      {{1, 3, 5}, 0, 1, {2, 4, 6}, {u"1", u"3", u"5"}},
      {{1, 3, 5}, 4, -1, {1, 3, 4}, {u"1", u"3", u"5"}},
      {{1, 2, 4}, 2, -1, {1, 3}, {u"1", u"4"}},
  };
  for (const auto& c : cases) {
    HyperlinkInfoCollection infos;
    for (int32_t key : c.keys) {
      auto info = std::make_unique<HyperlinkInfo>();
      info->anchor = std::u16string(1, static_cast<char16_t>(u'0' + key));
      infos.Add(key, std::move(info));
    }
    infos.RecalcKeys(c.from, c.delta);
    ASSERT_EQ(infos.Keys(), c.moved_keys) << c.from << " " << c.delta;
    for (size_t i = 0; i < c.moved_keys.size(); ++i)
      EXPECT_EQ(infos.GetItem(c.moved_keys[i]).anchor, c.anchors[i]);
  }
}

}  // namespace
}  // namespace qw
