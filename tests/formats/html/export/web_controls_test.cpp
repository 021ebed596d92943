/*
 * Builds small trees of web controls and compares their rendered text, IDs, ownership and life
 * cycle state with literal expectations. Children go in through a parent's Controls() collection
 * as unique_ptr, and the reference that Add returns is how a test keeps looking at a control its
 * parent now owns. Two local controls make inner events visible: one counts destructions, the
 * other logs the passes it is sent. The life cycle test drives init, load, pre-render and unload
 * on the root by hand, in that order.
 */
#include "formats/html/export/web_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // The counter is borrowed and written to in the destructor, so it has to be declared before the
  // controls that use it: locals die in reverse order.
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
  // Attributes keep the case they were given, one without a value is written bare, and the style
  // comes last although it was set before nowrap. No end tag follows, since HtmlControl itself
  // writes only the begin tag.
  EXPECT_EQ(RenderToText(control), u"<span Class=\"c\" nowrap style=\"color:red;\">");
  // FAIL() returns from the test, so a missing exception cannot slip through to the checks below.
  // The refusal must also leave the collection as it was, hence the count of 0.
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
  // The cast holds because Add returns the very control it was handed, created here as an Element.
  auto& inner = static_cast<Element&>(div.Controls().Add(std::make_unique<Element>(Tag::P)));
  auto& child = inner.Controls().Add(std::make_unique<Element>(Tag::B));
  EXPECT_EQ(RenderToText(div), u"<div>\r\n\t<p><b></b></p></div>\r\n");
  // Visibility is inherited: hiding the paragraph makes its child report hidden too, and the whole
  // subtree disappears from the text. The div keeps the line break after its begin tag even when
  // nothing is written inside.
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
  // The ID is written in its client form, with the colon turned into an underscore. The attribute
  // added as "STYLE" is taken up by the style whatever its case, and its declaration gains the
  // closing semicolon.
  EXPECT_EQ(
      RenderToText(control),
      u"<a id=\"a_b\" disabled=\"disabled\" title=\"tip &quot;q&quot;\" style=\"margin:0;\">");
  control.SetDisabled(true);
  EXPECT_TRUE(control.Disabled());
  control.SetDisabled(false);
  EXPECT_FALSE(control.Disabled());
  // The lookup still yields a value after SetDisabled(false), so the state has to be read through
  // Disabled(), not from the attribute's presence.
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
  // Adding by reference moves a control that already has a parent: it leaves the first collection
  // (2 children become 1) and changes owner without being destroyed.
  second.Controls().Add(a);
  EXPECT_EQ(first.Controls().Count(), 1u);
  EXPECT_EQ(a.Parent(), &second);
  EXPECT_TRUE(a.IsDescendentOf(&second));
  EXPECT_EQ(destroyed, 0);

  // Remove hands ownership back to the caller and detaches the control, which then dies with
  // `taken`. Clear, by contrast, frees what it removes, bringing the counter from 1 to 2.
  std::unique_ptr<WebControlBase> taken = second.Controls().Remove(a);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(taken->Parent(), nullptr);
  taken.reset();
  EXPECT_EQ(destroyed, 1);
  first.Controls().Clear();
  EXPECT_EQ(destroyed, 2);
  EXPECT_THROW(first.Controls().GetItem(0), ListIndexError);
}

// A container whose children's IDs are prefixed with its own, recording the passes it gets.
class Container : public Element {
 public:
  // Without a log the container only serves as a scope for IDs, and Note does nothing.
  explicit Container(std::vector<std::string>* log = nullptr) : Element(Tag::Div), log_(log) {
    MarkAsNamingContainer();
  }

 protected:
  void NotifyInit() override { Note("init"); }
  void NotifyLoad() override { Note("load"); }
  void NotifyPreRender() override { Note("prerender"); }
  void NotifyUnload() override { Note("unload"); }

 private:
  void Note(const char* pass) {
    if (log_ != nullptr) log_->push_back(pass);
  }
  std::vector<std::string>* log_;
};

Element& AddElement(WebControlBase& parent, Tag tag = Tag::Span) {
  return static_cast<Element&>(parent.Controls().Add(std::make_unique<Element>(tag)));
}

TEST(WebControls, NamingContainersGenerateAndPrefixIds) {
  Container outer;
  outer.SetID(u"page");
  Element& plain = AddElement(outer);
  Element& named = AddElement(outer);
  named.SetID(u"x:y");
  auto& inner = static_cast<Container&>(outer.Controls().Add(std::make_unique<Container>()));
  Element& deep = AddElement(inner);
  Element& quiet = *std::make_unique<Element>(Tag::B).release();
  // This has to come before Add, because a generated ID is given out on arrival. Until the next
  // line wraps it, the released control has no owner.
  quiet.PreventAutoID();
  inner.Controls().Add(std::unique_ptr<WebControlBase>(&quiet));

  // A generated ID reads empty until it has to be rendered.
  EXPECT_EQ(plain.ID(), u"");
  EXPECT_EQ(plain.UniqueID(), u"page:_ctl0");
  EXPECT_EQ(named.UniqueID(), u"page:x:y");
  EXPECT_EQ(named.ClientID(), u"page_x_y");
  // `named` took "_ctl1" on arrival, before its own ID was written.
  EXPECT_EQ(inner.UniqueID(), u"page:_ctl2");
  // Each naming container numbers its own children from 0, so `deep` is "_ctl0" inside `inner`
  // just as `plain` is inside `outer`; the prefixes keep them apart.
  EXPECT_EQ(deep.UniqueID(), u"page:_ctl2:_ctl0");
  EXPECT_EQ(quiet.ID(), u"");
  // The first rendering carries no id. Asking for ClientID() settles the generated one, after
  // which ID() returns it and the same control renders with it.
  EXPECT_EQ(RenderToText(plain), u"<span></span>");
  EXPECT_EQ(plain.ClientID(), u"page__ctl0");
  EXPECT_EQ(plain.ID(), u"_ctl0");
  EXPECT_EQ(RenderToText(plain), u"<span id=\"page__ctl0\"></span>");

  // A generated ID names its control for the search once it has been asked for the page.
  EXPECT_EQ(inner.ClientID(), u"page__ctl2");
  EXPECT_EQ(deep.ClientID(), u"page__ctl2__ctl0");
  // Both ':' and '$' separate the steps of a path. A search that starts at an ordinary control
  // runs in its nearest naming container, so "_ctl0" means `deep` itself two lines on, but `plain`
  // when asked of `outer`.
  EXPECT_EQ(outer.FindControl(u"_ctl2:_ctl0"), &deep);
  EXPECT_EQ(outer.FindControl(u"_ctl2$_ctl0"), &deep);
  EXPECT_EQ(deep.FindControl(u"_ctl0"), &deep);
  EXPECT_EQ(outer.FindControl(u"_ctl0"), &plain);
  EXPECT_THROW(outer.FindControl(u"nobody"), ListIndexError);
  // A renamed control is found under its new name.
  inner.SetID(u"in");
  EXPECT_EQ(deep.UniqueID(), u"page:in:_ctl0");
  EXPECT_EQ(outer.FindControl(u"in:_ctl0"), &deep);
  // Without a naming container there is nothing to find and nothing generated.
  Element loose(Tag::P);
  AddElement(loose);
  EXPECT_EQ(loose.FindControl(u"a"), nullptr);
  EXPECT_EQ(loose.Controls().GetItem(0).UniqueID(), u"");

  // Two equal IDs are accepted when they are set; the clash surfaces only when a search meets
  // both.
  Container twice;
  AddElement(twice).SetID(u"same");
  AddElement(twice).SetID(u"same");
  try {
    twice.FindControl(u"same");
    FAIL();
  } catch (const InvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"Duplicate id used");
  }
}

TEST(WebControls, PassesRunInOrderAndLateChildrenCatchUp) {
  std::vector<std::string> log;
  Container root(&log);
  root.SetEnableTheming(false);
  Element& child = AddElement(root);
  EXPECT_FALSE(child.EnableTheming());
  EXPECT_EQ(root.ControlState(), WebControlState::Constructed);
  root.InitRecursive(nullptr);
  EXPECT_EQ(root.ControlState(), WebControlState::Initialized);
  EXPECT_EQ(child.ControlState(), WebControlState::Initialized);
  root.LoadRecursive();
  root.PreRenderRecursiveInternal();
  EXPECT_EQ(child.ControlState(), WebControlState::PreRendered);
  EXPECT_TRUE(root.ChildrenCreated());
  // Once the passes have run, the theming switch is refused and keeps its old value.
  try {
    root.SetEnableTheming(true);
    FAIL();
  } catch (const InvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"PropertySetBeforePreInitOrAddToControls");
  }
  EXPECT_FALSE(root.EnableTheming());

  // A child added after the passes goes through them on arrival; a hidden one stays hidden.
  auto late = std::make_unique<Container>(&log);
  Container& added = *late;
  added.SetVisible(false);
  log.clear();
  root.Controls().Add(std::move(late));
  // "prerender" is missing because a hidden control is not sent that notification, yet its state
  // still advances to PreRendered to match its parent.
  EXPECT_EQ(log, (std::vector<std::string>{"init", "load"}));
  EXPECT_EQ(added.ControlState(), WebControlState::PreRendered);
  EXPECT_EQ(RenderToText(added), u"");

  // Unloading forgets generated IDs, not written ones.
  const std::u16string generated = child.UniqueID();
  EXPECT_EQ(generated.substr(0, 4), u"_ctl");
  added.SetID(u"kept");
  root.UnloadRecursive(false);
  // Unloading does not restart the numbering, so the child's new generated ID differs from the old
  // one.
  EXPECT_NE(child.UniqueID(), generated);
  EXPECT_EQ(added.UniqueID(), u"kept");
  // Cleared, the container numbers its generated IDs from the start again.
  root.ClearNamingContainer();
  root.Controls().Add(std::make_unique<Element>(Tag::B));
  // Index 2 is the new control, after `child` and `added`; "_ctl0" shows that the counter
  // restarted.
  EXPECT_EQ(root.Controls().GetItem(2).UniqueID(), u"_ctl0");
}

TEST(WebControls, ClearingChildrenCreatedFreesTheChildren) {
  int destroyed = 0;
  WebControlBase parent;
  parent.Controls().Add(std::make_unique<Counted>(&destroyed));
  parent.SetChildrenCreated(false);
  // Adding a child does not mark the children as created, so the first SetChildrenCreated(false)
  // changes nothing. After EnsureChildrenCreated the same call goes from true to false, and that
  // is what frees them.
  EXPECT_EQ(destroyed, 0);
  parent.EnsureChildrenCreated();
  parent.SetChildrenCreated(false);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(parent.HasControls());
  EXPECT_EQ(parent.ResolveClientUrl(u"a b.png"), u"a b.png");
}

}  // namespace
}  // namespace qw::html
