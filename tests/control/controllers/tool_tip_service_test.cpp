#include "control/controllers/tool_tip_service.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>

#include "base/messages.h"

namespace qw {
namespace {

// The service only compares and passes on fields and hyperlink infos, so distinct addresses
// stand in for them.
std::byte storage[4];
const Field* const kLinkField = reinterpret_cast<const Field*>(&storage[0]);
const Field* const kPlainField = reinterpret_cast<const Field*>(&storage[1]);
const HyperlinkInfo* const kLink = reinterpret_cast<const HyperlinkInfo*>(&storage[2]);
const HyperlinkInfo* const kDirectLink = reinterpret_cast<const HyperlinkInfo*>(&storage[3]);

class FakeControl final : public IToolTipHost {
 public:
  HoveredObject ActiveObject() const override { return hovered; }
  bool ShowsFieldCode(const Field& field) const override {
    return fields_showing_code.contains(&field);
  }
  const HyperlinkInfo* HyperlinkInfoOfField(const Field& field) const override {
    return &field == kLinkField ? kLink : nullptr;
  }
  std::u16string HyperlinkToolTipText(const HyperlinkInfo& info) const override {
    return &info == kLink ? u"https://example.org/" : u"Current Document";
  }
  HyperlinkToolTipOptions HyperlinkOptions() const override { return options; }
  Rect Bounds() const override { return {10, 20, 110, 70}; }

  HoveredObject hovered;
  std::set<const Field*> fields_showing_code;
  HyperlinkToolTipOptions options;
};

class ToolTipServiceTest : public ::testing::Test {
 protected:
  FakeControl control_;
  ToolTipService service_{control_};
};

TEST_F(ToolTipServiceTest, HyperlinkFieldGivesItsTipAndTheFollowLine) {
  control_.hovered = kLinkField;
  const auto info = service_.GetToolTipInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Text(), u"https://example.org/\r\nCtrl + Click to follow link");
  EXPECT_EQ(info->HintObject(), kLink);
}

TEST_F(ToolTipServiceTest, HyperlinkUnderTheMouseGivesAHintToo) {
  control_.hovered = kDirectLink;
  control_.options.modifier_keys = 0;
  const auto info = service_.GetToolTipInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Text(), u"Current Document\r\nClick to follow link");
  EXPECT_EQ(info->HintObject(), kDirectLink);
}

TEST_F(ToolTipServiceTest, NoHintWhereThereIsNoLinkToShow) {
  struct Case {
    const char* why;
    HoveredObject hovered;
    bool shows_code;
    bool show_tool_tip;
  };
  const Case cases[] = {
      {"nothing under the mouse", std::monostate{}, false, true},
      {"link field shown as code", kLinkField, true, true},
      {"plain field", kPlainField, false, true},
      {"tool tips off for a field", kLinkField, false, false},
      {"tool tips off for a link", kDirectLink, false, false},
  };
  for (const Case& c : cases) {
    control_.hovered = c.hovered;
    control_.fields_showing_code.clear();
    if (c.shows_code) control_.fields_showing_code.insert(kLinkField);
    control_.options.show_tool_tip = c.show_tool_tip;
    EXPECT_EQ(service_.GetToolTipInfo(), nullptr) << c.why;
  }
}

TEST_F(ToolTipServiceTest, HintCoversTheControlsBounds) {
  control_.hovered = kLinkField;
  const auto info = service_.GetToolTipInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->HintArea(), (Rect{10, 20, 110, 70}));
  EXPECT_TRUE(info->HasHintAt({10, 20}));
  EXPECT_TRUE(info->HasHintAt({109, 69}));
  EXPECT_FALSE(info->HasHintAt({110, 30}));
  EXPECT_FALSE(info->HasHintAt({50, 19}));
}

TEST(FollowLinkLine, NamesTheModifiersShiftFirst) {
  struct Case {
    ShortCut modifiers;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0, u"Click to follow link"},
      {kShortCutCtrl, u"Ctrl + Click to follow link"},
      {kShortCutCtrl | kShortCutShift, u"Shift + Ctrl + Click to follow link"},
      {kShortCutAlt, u"Alt + Click to follow link"},
      {kShortCutShift | kShortCutCtrl | kShortCutAlt, u"Shift + Ctrl + Alt + Click to follow link"},
      {kShortCutCtrl | 'K', u"Ctrl + Click to follow link"},  // the key part is not a modifier
  };
  for (const Case& c : cases) EXPECT_EQ(FollowLinkLine(c.modifiers), c.expected) << c.modifiers;
}

TEST(FollowLinkLine, UsesTheCurrentTranslation) {
  RegisterTranslation(u"tool tip test", {{u"sqwRichEditToolTipFooter_ClickToFollowHyperlink",
                                          u"Klepnutím otevřete"}});
  EXPECT_EQ(FollowLinkLine(kShortCutCtrl), u"Ctrl + Klepnutím otevřete");
  EXPECT_TRUE(UnregisterTranslation(u"tool tip test"));
}

}  // namespace
}  // namespace qw
