/*
 * Builds and renders a tree of controls in which each child list owns its children and tells its
 * owner about additions and about removals made by index. That notice, handled in InsertedControl
 * and RemovedControl, sets or clears the parent and container links, hands out IDs and runs passes
 * the newcomer has missed. Unique IDs are worked out on demand by climbing the naming containers
 * and are cached, so a change of ID or container has to clear the caches of the whole subtree.
 * Rendering goes from the top down and stops at a hidden control. An HtmlControl passes its
 * attributes and styles to the writer before it asks for the begin tag.
 */
#include "formats/html/export/web_controls.h"

#include <algorithm>
#include <charconv>

#include "base/exception.h"
#include "base/utf.h"

namespace qw::html {

// ---- WebControlCollection ----

WebControlBase& WebControlCollection::GetItem(size_t index) const {
  if (index >= controls_.size()) throw ListIndexError(u"List index out of bounds");
  return *controls_[index];
}

// Compares addresses, so two controls with the same ID are still different entries.
int32_t WebControlCollection::IndexOf(const WebControlBase* control) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].get() == control) return static_cast<int32_t>(i);
  return -1;
}

WebControlBase& WebControlCollection::Add(std::unique_ptr<WebControlBase> child) {
  return AddAt(static_cast<int32_t>(controls_.size()), std::move(child));
}

WebControlBase& WebControlCollection::AddAt(int32_t index, std::unique_ptr<WebControlBase> child) {
  if (!child) throw ArgumentException(u"child");
  // A negative index appends: with three children, -1 becomes 3. An index equal to the count is
  // valid too and also appends.
  if (index < 0) index = static_cast<int32_t>(controls_.size());
  if (static_cast<size_t>(index) > controls_.size())
    throw ListIndexError(u"List index out of bounds");
  // Taken before the move below, which leaves child null.
  WebControlBase& added = *child;
  controls_.insert(controls_.begin() + index, std::move(child));
  owner_.InsertedControl(added);
  return added;
}

// Moves within one list work as well, because the control is taken out before the append position
// is read: moving a in a, b, c gives b, c, a. A control without a parent is refused, since no list
// could give up its ownership.
WebControlBase& WebControlCollection::Add(WebControlBase& child) {
  WebControlBase* old_parent = child.parent_;
  if (old_parent == nullptr || !old_parent->controls_) throw ArgumentException(u"child");
  return Add(old_parent->controls_->Remove(child));
}

// Unlike RemoveAt this does not call the owner's RemovedControl, so the unload hooks do not run
// and the control keeps its ID, state and children. A control that is not in this list gives null
// and changes nothing.
std::unique_ptr<WebControlBase> WebControlCollection::Remove(WebControlBase& control) {
  int32_t index = IndexOf(&control);
  if (index < 0) return nullptr;
  // Ownership is taken out first, because erasing a filled slot would free the control.
  std::unique_ptr<WebControlBase> removed = std::move(controls_[static_cast<size_t>(index)]);
  controls_.erase(controls_.begin() + index);
  // The caller owns it now: it keeps no pointer into a tree that may be freed before it.
  removed->parent_ = nullptr;
  removed->naming_container_ = nullptr;
  removed->ResetCachedIds();
  return removed;
}

void WebControlCollection::RemoveAt(size_t index) {
  if (index >= controls_.size()) throw ListIndexError(u"List index out of bounds");
  // Freed on leaving, also when the owner's bookkeeping fails.
  const std::unique_ptr<WebControlBase> removed = std::move(controls_[index]);
  controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(index));
  owner_.RemovedControl(*removed);
}

// Works from the end so that no remaining child has to be shifted. Each removal still goes through
// RemovedControl.
void WebControlCollection::Clear() {
  while (!controls_.empty()) RemoveAt(controls_.size() - 1);
}

WebControlBase& WebEmptyControlCollection::Add(std::unique_ptr<WebControlBase> /*child*/) {
  throw NotImplemented(u"Add");
}

WebControlBase& WebEmptyControlCollection::AddAt(int32_t /*index*/,
                                                 std::unique_ptr<WebControlBase> /*child*/) {
  throw NotImplemented(u"AddAt");
}

// ---- WebControlBase ----

WebControlBase::~WebControlBase() = default;

// The list is made on first use through a virtual call, so the derived class decides whether
// children are accepted. Code that only reads tests controls_ for null instead, which avoids
// making an empty list.
WebControlCollection& WebControlBase::Controls() {
  if (!controls_) controls_ = NewControlCollection();
  return *controls_;
}

std::unique_ptr<WebControlCollection> WebControlBase::NewControlCollection() {
  return std::make_unique<WebControlCollection>(*this);
}

void WebControlBase::SetID(std::u16string_view id) {
  const bool had_id = !id_.empty();
  id_ = std::u16string(id);
  // Unique IDs further down may start with this ID, so they go stale together with its own.
  ResetCachedIds();
  id_set_ = true;
  // Marks the ID as explicit, so UnloadRecursive will not erase it.
  auto_id_ = false;
  if (naming_container_ != nullptr && had_id) naming_container_->DirtyNameTable();
}

std::u16string WebControlBase::ClientID() {
  // Has to come first: it generates a missing ID and sets render_id_, after which ID() reports the
  // generated ID too.
  EnsureIdAssigned();
  std::u16string id = UniqueID();
  std::replace(id.begin(), id.end(), kNameSeparator, u'_');
  return id;
}

// In a container whose unique ID is "list", a control with the ID "_ctl3" gets "list:_ctl3". Only
// such a prefixed result is cached; without a container, or in one with an empty unique ID, the
// plain ID is returned. An ID generated here stays hidden from ID() until ClientID is called.
std::u16string WebControlBase::UniqueID() {
  if (!cached_unique_id_.empty()) return cached_unique_id_;
  WebControlBase* container = NamingContainer();
  if (container != nullptr) {
    if (id_.empty()) AssignAutomaticId();
    const std::u16string prefix = container->GetUniqueIDPrefix();
    if (!prefix.empty()) {
      cached_unique_id_ = prefix + id_;
      return cached_unique_id_;
    }
  }
  return id_;
}

// Calls UniqueID, which calls this on the next container up, so a nested path is put together from
// the outermost container inwards. An empty result is not kept and is worked out again next time.
std::u16string WebControlBase::GetUniqueIDPrefix() {
  if (unique_id_prefix_.empty()) {
    const std::u16string unique = UniqueID();
    if (!unique.empty()) unique_id_prefix_ = unique + kNameSeparator;
  }
  return unique_id_prefix_;
}

// Finds the nearest ancestor marked as a container, never the control itself. The recursion stores
// the answer in the ancestors it passes as well, while a null answer is looked up again on the
// next call.
WebControlBase* WebControlBase::NamingContainer() {
  if (naming_container_ == nullptr && parent_ != nullptr)
    naming_container_ = parent_->naming_container_flag_ ? parent_ : parent_->NamingContainer();
  return naming_container_;
}

void WebControlBase::AttachToNamingContainer(WebControlBase& container) {
  if (naming_container_ != nullptr && naming_container_ != &container) ResetCachedIds();
  naming_container_ = &container;
}

void WebControlBase::AssignAutomaticId() {
  WebControlBase* container = NamingContainer();
  if (container == nullptr) return;
  auto_id_ = true;
  // The counter belongs to the container and only grows until ClearNamingContainer, so removing
  // "_ctl1" does not free its number for the next control.
  id_ = u"_ctl" + AsciiToUtf16(std::to_string(container->named_controls_id_++));
  container->DirtyNameTable();
}

void WebControlBase::EnsureIdAssigned() {
  // Tests the field rather than calling NamingContainer(), so a control with no container recorded
  // yet gets no ID.
  if (naming_container_ == nullptr) return;
  if (id_.empty()) AssignAutomaticId();
  render_id_ = true;
}

// Goes through nested containers too, because their prefixes contain the IDs above them.
void WebControlBase::ResetCachedIds() {
  cached_unique_id_.clear();
  unique_id_prefix_.clear();
  if (!controls_) return;
  for (size_t i = 0; i < controls_->Count(); ++i) controls_->GetItem(i).ResetCachedIds();
}

void WebControlBase::PreventAutoID() {
  if (!naming_container_flag_) prevent_auto_id_ = true;
}

// The nearest setting on the way up wins, the control's own first. If nobody has set one, the root
// answers true.
bool WebControlBase::EnableTheming() const {
  if (theming_set_ || parent_ == nullptr) return !theming_off_;
  return parent_->EnableTheming();
}

void WebControlBase::SetEnableTheming(bool value) {
  if (state_ != WebControlState::Constructed)
    throw InvalidOperation(u"PropertySetBeforePreInitOrAddToControls");
  theming_off_ = !value;
  theming_set_ = true;
}

void WebControlBase::SetChildrenCreated(bool value) {
  // Children added while the flag was still false are kept.
  if (!value && children_created_ && controls_) controls_->Clear();
  children_created_ = value;
}

void WebControlBase::EnsureChildrenCreated() {
  // The second flag stops a nested call made during creation from starting it again.
  if (children_created_ || creating_children_) return;
  creating_children_ = true;
  try {
    SetChildrenCreated(true);
  } catch (...) {
    // If the guard stayed up after a failure, every later call would return without creating
    // anything.
    creating_children_ = false;
    throw;
  }
  creating_children_ = false;
}

void WebControlBase::BuildNamedControls(WebControlBase& control) {
  if (!control.controls_) return;
  for (size_t i = 0; i < control.controls_->Count(); ++i) {
    WebControlBase& child = control.controls_->GetItem(i);
    // ID() is empty for a generated ID that was never rendered, so such a control cannot be found
    // by name.
    const std::u16string id = child.ID();
    if (!id.empty() && !named_controls_->emplace(id, &child).second)
      throw InvalidOperation(u"Duplicate id used");
    // A nested container is listed by its own ID but not entered: IDs below it need to be unique
    // only there, and it keeps its own table.
    if (!child.naming_container_flag_) BuildNamedControls(child);
  }
}

// Resolves one part of the path per call. For "list$item" the separator is at 4, so "list" is
// looked up here and the search goes on from offset 5 in the control found, where "item" is the
// last part.
WebControlBase* WebControlBase::FindControlFrom(std::u16string_view id, size_t offset) {
  EnsureChildrenCreated();
  if (!naming_container_flag_) {
    WebControlBase* container = NamingContainer();
    return container != nullptr ? container->FindControlFrom(id, offset) : nullptr;
  }
  // The table is rebuilt only after DirtyNameTable has dropped it, so repeated lookups share one
  // walk of the tree.
  if (HasControls() && !named_controls_) {
    named_controls_.emplace();
    BuildNamedControls(*this);
  }
  if (!named_controls_) return nullptr;
  const size_t separator = id.find_first_of(u"$:", offset);
  const std::u16string name(id.substr(offset, separator == std::u16string_view::npos
                                                  ? std::u16string_view::npos
                                                  : separator - offset));
  const auto found = named_controls_->find(name);
  // An unknown name throws; null is returned only when there is no container or no children to
  // search.
  if (found == named_controls_->end()) throw ListIndexError(u"Item not found");
  if (separator == std::u16string_view::npos) return found->second;
  return found->second->FindControlFrom(id, separator + 1);
}

void WebControlBase::InsertedControl(WebControlBase& control) {
  control.parent_ = this;
  WebControlBase* container = naming_container_flag_ ? this : naming_container_;
  if (container != nullptr) {
    control.AttachToNamingContainer(*container);
    if (control.id_.empty() && !control.prevent_auto_id_)
      control.AssignAutomaticId();
    else if (!control.ID().empty() || control.controls_)
      container->DirtyNameTable();
  }
  // A control added late catches up with the passes its parent went through.
  if (state_ >= WebControlState::ChildrenInitialized) control.InitRecursive(container);
  // The order follows the passes: initialise, load, pre-render. The init and load hooks are
  // skipped for a control that has already been through them.
  if (state_ >= WebControlState::Loaded) control.LoadRecursive();
  if (state_ == WebControlState::PreRendered) control.PreRenderRecursiveInternal();
}

void WebControlBase::RemovedControl(WebControlBase& control) {
  if (naming_container_ != nullptr && !control.ID().empty()) naming_container_->DirtyNameTable();
  // False leaves the child lists in place; they go when the control itself is freed.
  control.UnloadRecursive(false);
  control.parent_ = nullptr;
  control.naming_container_ = nullptr;
  control.render_id_ = false;
  control.ResetCachedIds();
}

// Children come before their parent, so NotifyInit finds the existing children already
// initialised.
void WebControlBase::InitRecursive(WebControlBase* naming_container) {
  if (controls_) {
    if (naming_container_flag_) naming_container = this;
    for (size_t i = 0; i < controls_->Count(); ++i) {
      WebControlBase& child = controls_->GetItem(i);
      if (naming_container != nullptr) child.AttachToNamingContainer(*naming_container);
      if (child.ID().empty() && naming_container != nullptr && !child.prevent_auto_id_)
        child.AssignAutomaticId();
      child.InitRecursive(naming_container);
    }
  }
  if (state_ < WebControlState::Initialized) {
    // Set before the hook runs: the loop over the children is over, so a control added by
    // NotifyInit is initialised by InsertedControl, which checks for this state.
    state_ = WebControlState::ChildrenInitialized;
    NotifyInit();
    state_ = WebControlState::Initialized;
  }
}

// The parent's hook runs before the children's, the reverse of InitRecursive. The state changes
// only at the end, so children added by NotifyLoad are loaded by the loop below.
void WebControlBase::LoadRecursive() {
  if (state_ < WebControlState::Loaded) NotifyLoad();
  if (controls_)
    for (size_t i = 0; i < controls_->Count(); ++i) controls_->GetItem(i).LoadRecursive();
  if (state_ < WebControlState::Loaded) state_ = WebControlState::Loaded;
}

void WebControlBase::PreRenderRecursiveInternal() {
  // Visible() also asks the ancestors, so a control added late under a hidden parent is marked
  // hidden itself. Children of a hidden control are not visited.
  if (Visible()) {
    hidden_ = false;
    EnsureChildrenCreated();
    NotifyPreRender();
    if (controls_)
      for (size_t i = 0; i < controls_->Count(); ++i)
        controls_->GetItem(i).PreRenderRecursiveInternal();
  } else {
    hidden_ = true;
  }
  state_ = WebControlState::PreRendered;
}

void WebControlBase::UnloadRecursive(bool dispose) {
  // Only generated IDs are dropped; one given through SetID survives.
  if (auto_id_) {
    id_.clear();
    auto_id_ = false;
  }
  if (controls_)
    for (size_t i = 0; i < controls_->Count(); ++i) controls_->GetItem(i).UnloadRecursive(dispose);
  NotifyUnload();
  // Must stay last, because it frees the children that the loop has just unloaded.
  if (dispose) controls_.reset();
}

bool WebControlBase::Visible() const {
  if (hidden_) return false;
  return parent_ == nullptr || parent_->Visible();
}

// The walk starts at the control itself, so a control counts as its own descendant. A null
// ancestor gives false.
bool WebControlBase::IsDescendentOf(const WebControlBase* ancestor) const {
  for (const WebControlBase* c = this; c != nullptr; c = c->parent_)
    if (c == ancestor) return true;
  return false;
}

bool WebControlBase::HoldsSingleLiteral() const {
  return controls_ && controls_->Count() == 1 && controls_->GetItem(0).IsTextLiteral();
}

void WebControlBase::RenderControl(HtmlTextWriter& writer) {
  // Checking the control's own flag is enough during rendering, since a hidden parent never
  // reaches its children.
  if (!hidden_) Render(writer);
}

void WebControlBase::RenderChildren(HtmlTextWriter& writer) {
  if (!controls_) return;
  for (size_t i = 0; i < controls_->Count(); ++i) controls_->GetItem(i).RenderControl(writer);
}

// ---- HtmlControl ----

std::u16string HtmlControl::TagName() const {
  if (tag_key_ == HtmlTextWriterTag::Unknown) return u"unknown";
  return std::u16string(HtmlTextWriter::TagNameOfKey(tag_key_));
}

WebAttributeCollection& HtmlControl::Attributes() {
  if (!attributes_) attributes_.emplace(ViewState());
  return *attributes_;
}

// A missing attribute and one without a value both read as empty here, though rendering tells them
// apart.
std::u16string HtmlControl::GetAttribute(std::u16string_view name) {
  return Attributes().GetItem(name).value_or(std::u16string());
}

void HtmlControl::SetAttribute(std::u16string_view name, std::u16string_view value) {
  Attributes().SetItem(name, std::u16string(value));
}

std::u16string HtmlControl::ToolTip() const {
  // The flag, not the bag, decides: an entry stored under this name without SetToolTip is not
  // reported.
  if (!tool_tip_set_) return {};
  const std::optional<std::u16string>* entry =
      const_cast<HtmlControl*>(this)->ViewState().Find(u"ToolTip");
  // The pointer is null when there is no entry, and the optional is empty when the entry has no
  // value.
  return entry != nullptr && *entry ? **entry : std::u16string();
}

void HtmlControl::SetToolTip(std::u16string_view value) {
  ViewState().Put(u"ToolTip", std::u16string(value));
  tool_tip_set_ = true;
}

// Reads the attribute only. The flag behind Enabled() is separate, and AddAttributesToRender
// writes its own disabled attribute for it.
bool HtmlControl::Disabled() { return GetAttribute(u"disabled") == u"disabled"; }

void HtmlControl::SetDisabled(bool value) { SetAttribute(u"disabled", value ? u"disabled" : u""); }

std::u16string HtmlControl::MapIntegerAttributeToString(int32_t value) {
  // -1 stands for a value that is not set.
  if (value == -1) return {};
  // The longest value, -2147483648, takes 11 characters, so the conversion always fits. It writes
  // no terminator, which is why the length comes from the returned pointer.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return AsciiToUtf16(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::u16string HtmlControl::ToString() const {
  return std::u16string(ClassName()) + u" <" + TagName() + u">";
}

// A derived element that may contain others has to override this, or adding a child throws.
std::unique_ptr<WebControlCollection> HtmlControl::NewControlCollection() {
  return std::make_unique<WebEmptyControlCollection>(*this);
}

void HtmlControl::RenderBeginTag(HtmlTextWriter& writer) {
  AddAttributesToRender(writer);
  writer.RenderBeginTag(tag_key_);
}

WebStyle& HtmlControl::ControlStyle() {
  if (!control_style_) control_style_ = NewControlStyle();
  return *control_style_;
}

WebBorderStyle HtmlControl::BorderStyle() const {
  return control_style_ ? control_style_->BorderStyle() : WebBorderStyle::NotSet;
}

WebUnit HtmlControl::BorderWidth() const {
  return control_style_ ? control_style_->BorderWidth() : WebUnit();
}

WebUnit HtmlControl::Height() const {
  return control_style_ ? control_style_->Height() : WebUnit();
}

WebUnit HtmlControl::Width() const { return control_style_ ? control_style_->Width() : WebUnit(); }

std::u16string HtmlControl::CssClass() const {
  return control_style_ ? control_style_->CssClass() : std::u16string();
}

void HtmlControl::AddDisplayInlineBlockIfNeeded(HtmlTextWriter& writer) const {
  if (RequiresLegacyRendering()) return;
  if (BorderStyle() != WebBorderStyle::NotSet || !BorderWidth().IsEmpty() || !Height().IsEmpty() ||
      !Width().IsEmpty())
    writer.AddStyleAttribute(HtmlTextWriterStyle::Display, u"inline-block");
}

void HtmlControl::AddAttributesToRender(HtmlTextWriter& writer) {
  // ID() is tested first because ClientID() would generate an ID and mark it as rendered. A
  // control whose generated ID nobody asked for is written without an id.
  if (!ID().empty()) writer.AddAttribute(HtmlTextWriterAttribute::Id, ClientID());
  if (!enabled_) writer.AddAttribute(HtmlTextWriterAttribute::Disabled, u"disabled");
  if (std::u16string tip = ToolTip(); !tip.empty())
    writer.AddAttribute(HtmlTextWriterAttribute::Title, tip);
  if (tag_key_ == HtmlTextWriterTag::Span || tag_key_ == HtmlTextWriterTag::A)
    AddDisplayInlineBlockIfNeeded(writer);
  if (control_style_ && !control_style_->IsEmpty()) control_style_->AddAttributesToRender(writer);
  if (!attributes_) return;
  WebAttributeCollection& attributes = *attributes_;
  for (const std::u16string& key : attributes.Keys()) {
    // The tool tip shares the bag but is written as the title above.
    if (EqualsIgnoringAsciiCase(key, u"style") || key == u"ToolTip") continue;
    // A key without a value is written as a bare name, which is not the same as an empty string.
    std::optional<std::u16string> value = attributes.GetItem(key);
    if (value)
      writer.AddAttribute(key, *value);
    else
      writer.AddValuelessAttribute(key);
  }
  // The style key was skipped above because its properties are written here one by one, after
  // those of the typed style.
  CssStyleCollection& style = attributes.CssStyle();
  for (const std::u16string& name : style.Keys())
    writer.AddStyleAttribute(name, style.GetItem(name));
}

}  // namespace qw::html
