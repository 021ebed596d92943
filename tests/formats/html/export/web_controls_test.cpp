#include "formats/html/export/web_controls.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "formats/html/export/test_element.h"

namespace qw::html {
namespace {

using Tag = HtmlTextWriterTag;
using testing::RenderToText;

using testing::Element;

// Counts its destructions, to tell which list operations free a control.
class Counted : public WebControlBase {
 public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(WebControls, PlainControlRendersItsBeginTagAndRefusesChildren) {
  HtmlControl control(Tag::Span);
  control.SetAttribute(u"Class", u"c");
  control.Style().Add(u"color", u"red");
  control.Attributes().Add(u"nowrap", std::nullopt);
  EXPECT_EQ(RenderToText(control), u"<span Class=\"c\" nowrap style=\"color:red;\">");
  try {
    control.Controls().Add(std::make_unique<HtmlControl>(Tag::B));
    FAIL();
  } catch (const NotImplemented& e) {
    EXPECT_EQ(e.Message(), u"Add");
  }
  EXPECT_EQ(control.Controls().Count(), 0u);
  EXPECT_EQ(control.ToString(), u"HtmlControl <span>");
  EXPECT_EQ(HtmlControl(Tag::EmptyP).TagName(), u"o:p");
  EXPECT_EQ(HtmlControl(Tag::Unknown).TagName(), u"unknown");
}

TEST(WebControls, HiddenControlRendersNothing) {
  Element div(Tag::Div);
  auto& inner = static_cast<Element&>(div.Controls().Add(std::make_unique<Element>(Tag::P)));
  auto& child = inner.Controls().Add(std::make_unique<Element>(Tag::B));
  EXPECT_EQ(RenderToText(div), u"<div>\r\n\t<p><b></b></p></div>\r\n");
  inner.SetVisible(false);
  EXPECT_FALSE(child.Visible());
  EXPECT_EQ(RenderToText(div), u"<div>\r\n</div>\r\n");
}

TEST(WebControls, IdsToolTipsAndDisabledElements) {
  HtmlControl control(Tag::A);
  control.SetID(u"a:b");
  EXPECT_EQ(control.ClientID(), u"a_b");
  EXPECT_EQ(control.ID(), u"a:b");
  control.SetToolTip(u"tip \"q\"");
  control.SetEnabled(false);
  control.Attributes().Add(u"STYLE", u"margin:0");
  EXPECT_EQ(
      RenderToText(control),
      u"<a id=\"a_b\" disabled=\"disabled\" title=\"tip &quot;q&quot;\" style=\"margin:0;\">");
  control.SetDisabled(true);
  EXPECT_TRUE(control.Disabled());
  control.SetDisabled(false);
  EXPECT_FALSE(control.Disabled());
  EXPECT_TRUE(control.Attributes().GetItem(u"disabled").has_value());
  EXPECT_EQ(HtmlControl::MapIntegerAttributeToString(-1), u"");
  EXPECT_EQ(HtmlControl::MapIntegerAttributeToString(42), u"42");
}

TEST(WebControls, MovingRemovingAndClearingChildren) {
  int destroyed = 0;
  WebControlBase first;
  WebControlBase second;
  auto& a = first.Controls().Add(std::make_unique<Counted>(&destroyed));
  first.Controls().Add(std::make_unique<Counted>(&destroyed));
  second.Controls().Add(a);
  EXPECT_EQ(first.Controls().Count(), 1u);
  EXPECT_EQ(a.Parent(), &second);
  EXPECT_TRUE(a.IsDescendentOf(&second));
  EXPECT_EQ(destroyed, 0);

  std::unique_ptr<WebControlBase> taken = second.Controls().Remove(a);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(taken->Parent(), nullptr);
  taken.reset();
  EXPECT_EQ(destroyed, 1);
  first.Controls().Clear();
  EXPECT_EQ(destroyed, 2);
  EXPECT_THROW(first.Controls().GetItem(0), ListIndexError);
}

}  // namespace
}  // namespace qw::html
