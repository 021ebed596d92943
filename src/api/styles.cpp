/*
 * Wraps the model's character, paragraph and table styles in API objects that hold a pointer to
 * the model style and check it before use. They all depend on one Scope, which NativeStyles owns
 * and they watch weakly: once Release lets it go, their checked calls raise. CreateNew parks a new
 * model style in the scope's pending list, and Add moves it, together with parents that wait too,
 * into the model's collection in one history transaction. The functions near the end convert
 * between model styles and API objects for the rest of the API.
 */
#include "api/styles.h"

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>
#include <utility>

#include "api/api_errors.h"
#include "api/native_document.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/messages.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_document.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_document_model.h"
#include "model/tables/table_styles.h"

namespace qw {

constexpr std::u16string_view kListDoesNotExist =
    u"NumberingListIndex refers to a list that does not exist.";

// State shared by the three style lists and the style objects of one document. Those keep weak
// pointers to it, so its end is what makes them invalid, and the pending styles are destroyed with
// it.
struct NativeStyles::Scope {
  NativeDocument* document;                         // owns the NativeStyles that owns this
  std::vector<std::unique_ptr<StyleBase>> pending;  // made by CreateNew, not added yet

  // Compares addresses and does not look into `style`, so the question can be asked before it is
  // known whether the style still exists.
  bool IsPending(const StyleBase* style) const {
    return std::any_of(pending.begin(), pending.end(),
                       [&](const auto& item) { return item.get() == style; });
  }
  // Hands ownership to the caller, or returns null when the style is not waiting. The pointer is
  // moved out before the erase, which would otherwise destroy the style.
  std::unique_ptr<StyleBase> TakePending(const StyleBase* style) {
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [&](const auto& item) { return item.get() == style; });
    if (it == pending.end()) return nullptr;
    std::unique_ptr<StyleBase> taken = std::move(*it);
    pending.erase(it);
    return taken;
  }
};

namespace {

using Scope = NativeStyles::Scope;

// The second parameter only selects the overload by its type. Its value is not read, so a null
// pointer of the right type will do.
StyleCollectionBase& CollectionOf(const NativeSubDocument& document, const CharacterStyle*) {
  return document.SimpleModel().CharacterStyles();
}
StyleCollectionBase& CollectionOf(const NativeSubDocument& document, const ParagraphStyle*) {
  return document.SimpleModel().ParagraphStyles();
}
// Table styles are reached through the full document model, the other two kinds through the simple
// one.
StyleCollectionBase& CollectionOf(const NativeSubDocument& document, const TableStyle*) {
  return TableStylesOf(document.DocumentModel());
}

// The model style behind a style object, checked on every use: its document still stands and the
// style is still the document's.
template <typename Model>
class StyleRef {
 public:
  // The scope must be alive here, as its document is read at once. The document is then held
  // strongly while the scope is only watched.
  StyleRef(const std::shared_ptr<Scope>& scope, Model& style)
      : scope_(scope), document_(scope->document->shared_from_this()), style_(&style) {}

  // The scope and the document are checked first, because the search needs both. A style made by
  // CreateNew passes as pending, and after Add the same pointer passes through the collection. A
  // style found in neither place raises, so IsDeleted can answer true only while the deleted style
  // is still in one of them. Take the reference afresh for each use and do not store it.
  Model& Get() const {
    const std::shared_ptr<Scope> scope = CheckedScope();
    if (!InCollection() && !scope->IsPending(style_))
      ThrowInvalidOperationException(kNotValidMessage);
    return *style_;
  }
  // Checks nothing: for comparisons and look-ups only.
  Model* Raw() const { return style_; }
  // The shared pointer returned keeps the scope, and with it the pending styles, alive for as long
  // as the caller holds it.
  std::shared_ptr<Scope> CheckedScope() const {
    std::shared_ptr<Scope> scope = scope_.lock();
    if (!scope) ThrowInvalidOperationException(kNotValidMessage);
    document_->CheckValid();
    return scope;
  }
  bool InCollection() const { return CollectionOf(*document_, style_).IndexOf(style_) >= 0; }
  NativeSubDocument& Document() const { return *document_; }
  SimpleDocumentModel& DocModel() const { return document_->SimpleModel(); }

 private:
  std::weak_ptr<Scope> scope_;
  std::shared_ptr<NativeSubDocument> document_;  // for the unit conversions of the properties
  Model* style_;                                 // see Get
};

// Declared ahead because the style classes below return one another through these, for links,
// parents and next styles.
std::shared_ptr<IRichEditCharacterStyle> GetStyle(const std::shared_ptr<Scope>& scope,
                                                  CharacterStyle* style);
std::shared_ptr<IRichEditParagraphStyle> GetStyle(const std::shared_ptr<Scope>& scope,
                                                  ParagraphStyle* style);
std::shared_ptr<IRichEditTableStyle> GetStyle(const std::shared_ptr<Scope>& scope,
                                              TableStyle* style);

class NativeCharacterStyle;
class NativeParagraphStyle;

// The model style behind an argument of the API, or null for none. An object of another class or
// of another document raises the ownership error.
template <typename Native, typename Api>
auto* GetInnerStyle(const std::shared_ptr<Api>& style, const Scope& scope) {
  using Model = std::remove_reference_t<decltype(std::declval<Native&>().Ref().Get())>;
  // The cast gives both return statements the same type, which the deduced return type needs.
  if (!style) return static_cast<Model*>(nullptr);
  // The cast gives null for an object of another class. Each NativeStyles has a scope of its own,
  // so comparing scope addresses tells documents apart. An object whose scope has already gone
  // raises the not-valid error from CheckedScope before the comparison is made.
  const auto* native = dynamic_cast<const Native*>(style.get());
  if (native == nullptr || native->Ref().CheckedScope().get() != &scope)
    ThrowInvalidOperationException(kOtherDocumentMessage);
  return &native->Ref().Get();
}

// A style of the document may refer only to styles of the document: one still waiting for Add
// may be let go with the document object, and the model would keep its address.
template <typename Model, typename Other>
void CheckReference(const StyleRef<Model>& self, const Scope& scope, const Other* value,
                    std::u16string_view argument) {
  // Null passes, as it only clears a reference. A style that is itself still waiting may refer to
  // another waiting one: with A and B both new, A can take B as parent, and adding A brings B
  // along. Once A is in the document, a new C is refused as its parent.
  if (value != nullptr && self.InCollection() && scope.IsPending(value))
    ThrowArgumentExceptionForObjectValue(argument, nullptr);
}

// Formatting objects over what a getter reaches: the getter checks that the style still stands.
class StyleCharacterProperties final : public NativeSimpleCharacterProperties {
 public:
  // The getter runs on each access and ends in StyleRef::Get, so a formatting object that a caller
  // has kept raises once its style has gone.
  explicit StyleCharacterProperties(std::function<qw::CharacterProperties&()> get)
      : get_(std::move(get)) {}

 protected:
  qw::CharacterProperties& Properties() const override { return get_(); }

 private:
  std::function<qw::CharacterProperties&()> get_;
};

class StyleParagraphProperties final : public NativeStyleParagraphProperties {
 public:
  // `document` is kept alive by what the getters hold.
  StyleParagraphProperties(NativeSubDocument& document,
                           std::function<qw::ParagraphProperties&()> properties,
                           std::function<TabProperties&()> tabs)
      : NativeStyleParagraphProperties(document),
        properties_(std::move(properties)),
        tabs_(std::move(tabs)) {}

 protected:
  qw::ParagraphProperties& Properties() const override { return properties_(); }
  TabProperties& Tabs() const override { return tabs_(); }

 private:
  // Two getters, because the model keeps a style's tabs in an object apart from its paragraph
  // properties.
  std::function<qw::ParagraphProperties&()> properties_;
  std::function<TabProperties&()> tabs_;
};

template <typename Model>
std::shared_ptr<StyleParagraphProperties> ParagraphPropertiesOf(const StyleRef<Model>& ref) {
  // The lambdas copy the reference object. The formatting object can outlive the style object it
  // came from, and a captured reference into that one would dangle.
  return std::make_shared<StyleParagraphProperties>(
      ref.Document(),
      [ref]() -> qw::ParagraphProperties& { return ref.Get().ParagraphProperties(); },
      [ref]() -> TabProperties& { return ref.Get().Tabs(); });
}

template <typename Model>
std::shared_ptr<StyleCharacterProperties> CharacterPropertiesOf(const StyleRef<Model>& ref) {
  return std::make_shared<StyleCharacterProperties>(
      [ref]() -> qw::CharacterProperties& { return ref.Get().CharacterProperties(); });
}

// A character style is its own character formatting object: the base class does the formatting
// calls and reaches the model through Properties. Paragraph and table styles hand out a separate
// object instead.
class NativeCharacterStyle final : public NativeSimpleCharacterProperties,
                                   public IRichEditCharacterStyle {
 public:
  NativeCharacterStyle(const std::shared_ptr<Scope>& scope, CharacterStyle& style)
      : ref_(scope, style) {}
  const StyleRef<CharacterStyle>& Ref() const { return ref_; }

  bool IsDeleted() const override { return ref_.Get().Deleted(); }
  std::shared_ptr<IRichEditParagraphStyle> LinkedStyle() const override {
    CharacterStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), style.LinkedStyle());
  }
  std::u16string Name() const override { return ref_.Get().StyleName(); }
  // Two reads give two distinct objects over the same model style, so compare the addresses behind
  // InnerStyle, not the shared pointers.
  std::shared_ptr<IRichEditCharacterStyle> Parent() const override {
    CharacterStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), style.Parent());
  }
  bool Primary() const override { return ref_.Get().Primary(); }
  void SetLinkedStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) override;
  void SetName(const std::u16string& value) override { ref_.Get().SetStyleName(value); }
  // The style itself, the argument's owner and the pending rule are all checked before the model
  // is touched, so a refused value leaves the old parent in place. A null value reaches the model
  // as no parent.
  void SetParent(const std::shared_ptr<IRichEditCharacterStyle>& value) override {
    CharacterStyle& style = ref_.Get();
    const std::shared_ptr<Scope> scope = ref_.CheckedScope();
    CharacterStyle* parent = GetInnerStyle<NativeCharacterStyle>(value, *scope);
    CheckReference(ref_, *scope, parent, u"Parent");
    style.SetParent(parent);
  }
  void SetPrimary(bool value) override { ref_.Get().SetPrimary(value); }
  const CharacterStyle& InnerStyle() const override { return ref_.Get(); }

 protected:
  qw::CharacterProperties& Properties() const override { return ref_.Get().CharacterProperties(); }

 private:
  StyleRef<CharacterStyle> ref_;
};

// The two formatting objects are made with the style object and kept, so repeated reads return the
// same ones.
class NativeParagraphStyle final : public IRichEditParagraphStyle {
 public:
  NativeParagraphStyle(const std::shared_ptr<Scope>& scope, ParagraphStyle& style)
      : ref_(scope, style),
        paragraph_properties_(ParagraphPropertiesOf(ref_)),
        character_properties_(CharacterPropertiesOf(ref_)) {}
  const StyleRef<ParagraphStyle>& Ref() const { return ref_; }

  // Begin and End go to the one kept formatting object, the same that ParagraphProperties returns.
  TabInfoCollectionPtr BeginUpdateTabs(bool only_own_tabs) override {
    return paragraph_properties_->BeginUpdateTabs(only_own_tabs);
  }
  void EndUpdateTabs(const TabInfoCollectionPtr& tabs) override {
    paragraph_properties_->EndUpdateTabs(tabs);
  }
  std::shared_ptr<IRichEditParagraphProperties> ParagraphProperties() const override {
    // Called for its check alone. Without it a style that has gone would still hand out its
    // formatting object, and the error would come only at the first use of that.
    ref_.Get();
    return paragraph_properties_;
  }
  std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() const override {
    ref_.Get();
    return character_properties_;
  }
  bool IsDeleted() const override { return ref_.Get().Deleted(); }
  std::shared_ptr<IRichEditCharacterStyle> LinkedStyle() const override {
    ParagraphStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), style.LinkedStyle());
  }
  int32_t ListLevelIndex() const override { return ref_.Get().GetOwnListLevelIndex(); }
  std::u16string Name() const override { return ref_.Get().StyleName(); }
  std::shared_ptr<IRichEditParagraphStyle> NextStyle() const override {
    ParagraphStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), style.NextParagraphStyle());
  }
  int32_t NumberingListIndex() const override { return ref_.Get().GetOwnNumberingListIndex(); }
  std::shared_ptr<IRichEditParagraphStyle> Parent() const override {
    ParagraphStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), style.Parent());
  }
  bool Primary() const override { return ref_.Get().Primary(); }
  void SetLinkedStyle(const std::shared_ptr<IRichEditCharacterStyle>& value) override;
  void SetListLevelIndex(int32_t value) override {
    ParagraphStyle& style = ref_.Get();
    // Checked before the update opens, so a refused level raises without starting one.
    CheckListLevelIndex(value);
    SimpleDocumentModel& model = ref_.DocModel();
    model.BeginUpdate();
    // Closes the update on every way out, including an exception from the setter.
    const Finally end_update([&] { model.EndUpdate(); });
    style.SetNumberingListLevelIndex(value);
  }
  void SetName(const std::u16string& value) override { ref_.Get().SetStyleName(value); }
  void SetNextStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) override {
    ParagraphStyle& style = ref_.Get();
    const std::shared_ptr<Scope> scope = ref_.CheckedScope();
    ParagraphStyle* next = GetInnerStyle<NativeParagraphStyle>(value, *scope);
    CheckReference(ref_, *scope, next, u"NextStyle");
    style.SetNextParagraphStyle(next);
  }
  void SetNumberingListIndex(int32_t value) override {
    ParagraphStyle& style = ref_.Get();
    // The upper bound is enforced here only for a style that is in the document and not deleted. A
    // waiting style may hold an index the document does not have yet; ValidateStyleProperties
    // checks it when Add is called.
    if (!style.Deleted() && ref_.InCollection()) ValidateNumberingListIndex(value);
    // The lower bound holds for waiting styles too. With three lists, a style in the document
    // accepts -1 to 2; 3 raises the missing-list error above, and -2 passes that check but raises
    // here.
    if (value < -1) ThrowArgumentExceptionForIntegerValue(u"numberingListIndex", value);
    SimpleDocumentModel& model = ref_.DocModel();
    model.BeginUpdate();
    const Finally end_update([&] { model.EndUpdate(); });
    style.SetNumberingListIndex(value);
  }
  void SetParent(const std::shared_ptr<IRichEditParagraphStyle>& value) override {
    ParagraphStyle& style = ref_.Get();
    const std::shared_ptr<Scope> scope = ref_.CheckedScope();
    ParagraphStyle* parent = GetInnerStyle<NativeParagraphStyle>(value, *scope);
    CheckReference(ref_, *scope, parent, u"Parent");
    style.SetParent(parent);
  }
  void SetPrimary(bool value) override { ref_.Get().SetPrimary(value); }
  const ParagraphStyle& InnerStyle() const override { return ref_.Get(); }

  // A style joins the document only with a list index the document has.
  void ValidateStyleProperties() const {
    ValidateNumberingListIndex(ref_.Get().GetOwnNumberingListIndex());
  }

 private:
  // Tests the upper bound only, so negative values pass. With no lists at all, 0 is refused and -1
  // is accepted.
  void ValidateNumberingListIndex(int32_t value) const {
    if (value >=
        ref_.Document().PieceTable().Numbering().Document().Numbering().NumberingLists().Count())
      ThrowInvalidOperationException(kListDoesNotExist);
  }

  // Must stay declared before the two members below, since their initialisers copy it and members
  // are initialised in order of declaration.
  StyleRef<ParagraphStyle> ref_;
  std::shared_ptr<StyleParagraphProperties> paragraph_properties_;
  std::shared_ptr<StyleCharacterProperties> character_properties_;
};

// A table style's conditional style: found again through the style and its condition on every
// call, since the model may put another object into the condition's slot.
class NativeTableConditionalStyle final : public IRichEditTableConditionalStyle {
 public:
  NativeTableConditionalStyle(StyleRef<TableStyle> ref,
                              RichEditConditionalTableStyleFormattingType condition)
      : ref_(std::move(ref)), condition_(condition) {}

  std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() override {
    // Raises when the style has gone or the condition has no conditional style, even if the
    // formatting object is already made.
    Inner();
    if (!character_properties_) {
      // Made at the first request and kept. The getter takes a handle by value, so a caller may
      // keep the formatting object after letting this one go.
      character_properties_ = std::make_shared<StyleCharacterProperties>(
          [self = Handle()]() -> qw::CharacterProperties& {
            return self.Inner().CharacterProperties();
          });
    }
    return character_properties_;
  }
  std::shared_ptr<IRichEditParagraphProperties> ParagraphProperties() override {
    Inner();
    if (!paragraph_properties_) {
      // Each getter holds its own handle and looks the conditional style up again, so the
      // paragraph properties and the tabs both follow a replaced model object.
      paragraph_properties_ = std::make_shared<StyleParagraphProperties>(
          ref_.Document(),
          [self = Handle()]() -> qw::ParagraphProperties& {
            return self.Inner().ParagraphProperties();
          },
          [self = Handle()]() -> TabProperties& { return self.Inner().Tabs(); });
    }
    return paragraph_properties_;
  }
  std::shared_ptr<IRichEditTableCellPropertiesBase> TableCellProperties() override {
    Inner();
    if (!cell_properties_) {
      cell_properties_ = std::make_shared<NativeStyleTableCellProperties>(
          ref_.Document(), [self = Handle()]() -> qw::TableCellProperties& {
            return self.Inner().TableCellProperties();
          });
    }
    return cell_properties_;
  }
  std::shared_ptr<IRichEditTablePropertiesBase> TableProperties() override {
    Inner();
    if (!table_properties_) {
      table_properties_ = std::make_shared<NativeStyleTableProperties>(
          ref_.Document(),
          [self = Handle()]() -> qw::TableProperties& { return self.Inner().TableProperties(); });
    }
    return table_properties_;
  }

 private:
  // What the getters hold: the style and the condition, never this object.
  struct HandleType {
    // Copies of these two are enough to find the conditional style again. A captured `this` would
    // dangle once the caller kept only a formatting object.
    StyleRef<TableStyle> ref;
    RichEditConditionalTableStyleFormattingType condition;
    TableConditionalStyle& Inner() const {
      // The table style is checked first, then the slot. An empty slot raises the same not-valid
      // error although the table style itself still stands.
      TableConditionalStyle* style = ref.Get().ConditionalStyleProperties().GetItem(condition);
      if (style == nullptr) ThrowInvalidOperationException(kNotValidMessage);
      return *style;
    }
  };
  HandleType Handle() const { return {ref_, condition_}; }
  TableConditionalStyle& Inner() const { return Handle().Inner(); }

  StyleRef<TableStyle> ref_;
  RichEditConditionalTableStyleFormattingType condition_;
  std::shared_ptr<IRichEditCharacterPropertiesBase> character_properties_;
  std::shared_ptr<IRichEditParagraphProperties> paragraph_properties_;
  std::shared_ptr<IRichEditTableCellPropertiesBase> cell_properties_;
  std::shared_ptr<IRichEditTablePropertiesBase> table_properties_;
};

// Keeps one API object per condition in an array indexed by the condition's number, so repeated
// requests on this object return the same conditional style.
class NativeTableConditionalStyleProperties final
    : public IRichEditTableConditionalStyleProperties {
 public:
  explicit NativeTableConditionalStyleProperties(StyleRef<TableStyle> ref) : ref_(std::move(ref)) {}

  std::shared_ptr<IRichEditTableConditionalStyle> Items(
      RichEditConditionalTableStyleFormattingType condition) const override {
    ref_.Get();
    // Reads this object's own array and does not ask the model. The answer is null until
    // CreateConditionalStyle has filled the slot on this same object.
    return items_[Slot(condition)];
  }
  std::shared_ptr<IRichEditTableStyle> Owner() const override {
    TableStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), &style);
  }
  std::shared_ptr<IRichEditTableConditionalStyle> CreateConditionalStyle(
      RichEditConditionalTableStyleFormattingType condition) override {
    TableStyle& style = ref_.Get();
    // A reference into the array, so the assignment below is what fills the slot.
    std::shared_ptr<IRichEditTableConditionalStyle>& item = items_[Slot(condition)];
    if (item) return item;
    TableConditionalStyleProperties& conditions = style.ConditionalStyleProperties();
    // The model may already have this condition, for example through another API object over the
    // same style. Its formatting is then kept, and only the API object is made.
    if (!conditions.ContainsStyle(condition))
      conditions.AddStyle(std::make_unique<TableConditionalStyle>(style, condition));
    item = std::make_shared<NativeTableConditionalStyle>(ref_, condition);
    return item;
  }

 private:
  static size_t Slot(RichEditConditionalTableStyleFormattingType condition) {
    // The conversion to an unsigned type turns a negative value into a very large one, so the
    // single comparison guards both ends of the array. The last slot accepted is kCount - 1.
    const auto slot = static_cast<size_t>(condition);
    if (slot >= TableConditionalStyleProperties::kCount)
      ThrowArgumentExceptionForIntegerValue(u"condition", static_cast<int32_t>(slot));
    return slot;
  }

  StyleRef<TableStyle> ref_;
  std::array<std::shared_ptr<IRichEditTableConditionalStyle>,
             TableConditionalStyleProperties::kCount>
      items_;
};

// All five part objects are made in the constructor, unlike those of a conditional style, which
// wait for the first request. Each holds its own copy of the style reference and so does not
// depend on this object's lifetime.
class NativeTableStyle final : public IRichEditTableStyle {
 public:
  NativeTableStyle(const std::shared_ptr<Scope>& scope, TableStyle& style)
      : ref_(scope, style),
        character_properties_(CharacterPropertiesOf(ref_)),
        conditional_style_properties_(
            std::make_shared<NativeTableConditionalStyleProperties>(ref_)),
        paragraph_properties_(ParagraphPropertiesOf(ref_)),
        cell_properties_(std::make_shared<NativeStyleTableCellProperties>(
            ref_.Document(),
            [ref = ref_]() -> qw::TableCellProperties& {
              return ref.Get().TableCellProperties();
            })),
        table_properties_(std::make_shared<NativeStyleTableProperties>(
            ref_.Document(),
            [ref = ref_]() -> qw::TableProperties& { return ref.Get().TableProperties(); })) {}
  const StyleRef<TableStyle>& Ref() const { return ref_; }

  std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() const override {
    // Here and in the getters below the result is dropped: the call only makes sure that the style
    // still stands.
    ref_.Get();
    return character_properties_;
  }
  std::shared_ptr<IRichEditTableConditionalStyleProperties> ConditionalStyleProperties()
      const override {
    ref_.Get();
    return conditional_style_properties_;
  }
  bool IsDeleted() const override { return ref_.Get().Deleted(); }
  std::u16string Name() const override { return ref_.Get().StyleName(); }
  std::shared_ptr<IRichEditTableStyle> Parent() const override {
    TableStyle& style = ref_.Get();
    return GetStyle(ref_.CheckedScope(), style.Parent());
  }
  std::shared_ptr<IRichEditParagraphProperties> ParagraphProperties() const override {
    ref_.Get();
    return paragraph_properties_;
  }
  std::shared_ptr<IRichEditTableCellPropertiesBase> TableCellProperties() const override {
    ref_.Get();
    return cell_properties_;
  }
  std::shared_ptr<IRichEditTablePropertiesBase> TableProperties() const override {
    ref_.Get();
    return table_properties_;
  }
  void SetName(const std::u16string& value) override { ref_.Get().SetStyleName(value); }
  void SetParent(const std::shared_ptr<IRichEditTableStyle>& value) override {
    TableStyle& style = ref_.Get();
    const std::shared_ptr<Scope> scope = ref_.CheckedScope();
    TableStyle* parent = GetInnerStyle<NativeTableStyle>(value, *scope);
    CheckReference(ref_, *scope, parent, u"Parent");
    style.SetParent(parent);
  }
  const TableStyle& InnerStyle() const override { return ref_.Get(); }

 private:
  // Declared first, because the initialisers of the members below copy it.
  StyleRef<TableStyle> ref_;
  std::shared_ptr<IRichEditCharacterPropertiesBase> character_properties_;
  std::shared_ptr<IRichEditTableConditionalStyleProperties> conditional_style_properties_;
  std::shared_ptr<IRichEditParagraphProperties> paragraph_properties_;
  std::shared_ptr<IRichEditTableCellPropertiesBase> cell_properties_;
  std::shared_ptr<IRichEditTablePropertiesBase> table_properties_;
};

// Both sides are checked before the old link goes, so a refused link leaves the old one.
void CheckLinkable(const StyleBase& left, const StyleBase* right) {
  // No right side means that a link is only being taken away, which is allowed for a deleted style
  // too.
  if (right != nullptr && (left.Deleted() || right->Deleted()))
    ThrowInvalidOperationException(Str(StringId::RichEditExceptionErrorLinkDeletedStyle));
}

void NativeCharacterStyle::SetLinkedStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) {
  CharacterStyle& style = ref_.Get();
  const std::shared_ptr<Scope> scope = ref_.CheckedScope();
  ParagraphStyle* linked = GetInnerStyle<NativeParagraphStyle>(value, *scope);
  ParagraphStyle* current = style.LinkedStyle();
  // Setting the present link again, or none where there is none, ends here, before the checks
  // below and without touching the link manager.
  if (linked == current) return;
  CheckReference(ref_, *scope, linked, u"LinkedStyle");
  CheckLinkable(style, linked);
  StyleLinkManager& links = ref_.DocModel().StyleLinks();
  // The link calls take the paragraph style first and the character style second. This style is
  // the character side, so it goes second.
  if (current != nullptr) links.DeleteLinkCore(current, &style);
  if (linked != nullptr) links.CreateLink(linked, &style);
}

// Mirrors the character style's setter, with the same order of checks, but this style is the
// paragraph side of the link and goes first.
void NativeParagraphStyle::SetLinkedStyle(const std::shared_ptr<IRichEditCharacterStyle>& value) {
  ParagraphStyle& style = ref_.Get();
  const std::shared_ptr<Scope> scope = ref_.CheckedScope();
  CharacterStyle* linked = GetInnerStyle<NativeCharacterStyle>(value, *scope);
  CharacterStyle* current = style.LinkedStyle();
  if (linked == current) return;
  CheckReference(ref_, *scope, linked, u"LinkedStyle");
  CheckLinkable(style, linked);
  StyleLinkManager& links = ref_.DocModel().StyleLinks();
  // The old link goes only after both checks have passed, and before the new one is made.
  if (current != nullptr) links.DeleteLink(&style);
  if (linked != nullptr) links.CreateLink(&style, linked);
}

// A new API object over a model style.
template <typename Native, typename Model>
std::shared_ptr<Native> CreateNativeStyle(const std::shared_ptr<Scope>& scope, Model& style) {
  return std::make_shared<Native>(scope, style);
}

// None for no style, else a new API object on every call.
std::shared_ptr<IRichEditCharacterStyle> GetStyle(const std::shared_ptr<Scope>& scope,
                                                  CharacterStyle* style) {
  if (style == nullptr) return nullptr;
  return CreateNativeStyle<NativeCharacterStyle>(scope, *style);
}

std::shared_ptr<IRichEditParagraphStyle> GetStyle(const std::shared_ptr<Scope>& scope,
                                                  ParagraphStyle* style) {
  if (style == nullptr) return nullptr;
  return CreateNativeStyle<NativeParagraphStyle>(scope, *style);
}

std::shared_ptr<IRichEditTableStyle> GetStyle(const std::shared_ptr<Scope>& scope,
                                              TableStyle* style) {
  if (style == nullptr) return nullptr;
  return CreateNativeStyle<NativeTableStyle>(scope, *style);
}

// One body for the three style lists. `Native` is the API class over `Model`, and `Style`, the
// interface handed out, is read off the result of CreateNew. `ModelCollection` must be the real
// type of what CollectionOf returns for `Model`, as the cast to it is not checked at run time.
template <typename Api, typename Native, typename Model, typename ModelCollection>
class NativeStyleCollection final : public Api {
 public:
  using Style = std::remove_reference_t<decltype(*std::declval<Api&>().CreateNew())>;

  explicit NativeStyleCollection(const std::shared_ptr<Scope>& scope) : scope_(scope) {}

  // Counts the model's collection, so styles still waiting for Add are not included.
  int32_t Count() const override { return GetModelCollection().Count(); }
  std::shared_ptr<Style> GetItem(int32_t index) const override {
    ModelCollection& models = GetModelCollection();
    // With five styles, 0 to 4 are accepted; -1 and 5 raise.
    if (index < 0 || index >= models.Count()) ThrowArgumentOutOfRange();
    return GetStyle(Checked(), models.GetItem(index));
  }
  std::shared_ptr<Style> GetItem(std::u16string_view name) const override {
    // A look-up that gives null stays null through the cast, and GetStyle turns it into an empty
    // result instead of raising. A waiting style is not searched.
    return GetStyle(Checked(), static_cast<Model*>(GetModelCollection().GetStyleByNameBase(name)));
  }
  std::shared_ptr<Style> CreateNew() override {
    const std::shared_ptr<Scope> scope = Checked();
    std::unique_ptr<Model> style = CreateModelStyle(*scope);
    // Taken before the move empties `style`. The model object stays at the same address when its
    // owning pointer moves or the vector grows, and the API object relies on that.
    Model& created = *style;
    scope->pending.push_back(std::move(style));
    return GetStyle(scope, &created);
  }
  void Add(const std::shared_ptr<Style>& style) override {
    const std::shared_ptr<Scope> scope = Checked();
    if (!style) ThrowArgumentExceptionForObjectValue(u"style", nullptr);
    Model* inner = GetInnerStyle<Native>(style, *scope);
    // GetInnerStyle has already made sure that the style is either waiting or in the collection.
    // Not waiting therefore means already added, and a second Add does nothing.
    if (!scope->IsPending(inner)) return;
    // The parents that wait too join first, top first; each is checked before anything joins.
    std::vector<Model*> chain{inner};
    // Collects the style and its waiting parents, child first, and stops at the first parent that
    // is not waiting. If new C has new parent B, whose parent A is in the document, the chain is
    // C, B.
    for (Model* parent = inner->Parent(); parent != nullptr && scope->IsPending(parent);
         parent = parent->Parent()) {
      // Parents that form a loop would never reach null; a parent seen before ends the walk.
      if (std::find(chain.begin(), chain.end(), parent) != chain.end()) break;
      chain.push_back(parent);
    }
    // Tested at compile time: of the three classes only NativeParagraphStyle has this check, so
    // for the others the block is left out.
    if constexpr (requires { static_cast<const Native*>(nullptr)->ValidateStyleProperties(); }) {
      // Runs over the whole chain before the transaction starts. A parent with a missing list
      // index therefore refuses the child as well, and all of them stay pending.
      for (Model* item : chain) Native(scope, *item).ValidateStyleProperties();
    }
    SimpleDocumentModel& model = scope->document->SimpleModel();
    // Lasts to the end of the method, so the whole chain joins in one transaction.
    const HistoryTransaction transaction(&model.History());
    // Backwards, so that each parent is in the collection before its child: B, then C. TakePending
    // passes ownership on without moving the style in memory, so API objects handed out earlier
    // keep working.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      GetModelCollection().Add(scope->TakePending(*it));
  }
  void Delete(const std::shared_ptr<Style>& style) override {
    const std::shared_ptr<Scope> scope = Checked();
    if (!style) ThrowArgumentExceptionForObjectValue(u"style", nullptr);
    // Raises for a style of another document before the collection is touched.
    Model* inner = GetInnerStyle<Native>(style, *scope);
    GetModelCollection().Delete(inner);
  }

 private:
  // Does for the lists what StyleRef::CheckedScope does for a style. The scope must be locked
  // first, because the document is reached through its plain pointer.
  std::shared_ptr<Scope> Checked() const {
    std::shared_ptr<Scope> scope = scope_.lock();
    if (!scope) ThrowInvalidOperationException(kNotValidMessage);
    scope->document->CheckValid();
    return scope;
  }
  // A style of the document's model with no parent and no name, in no collection.
  static std::unique_ptr<Model> CreateModelStyle(const Scope& scope) {
    // A table style is made for the full model; the others for any tier.
    if constexpr (std::is_same_v<Model, TableStyle>)
      return std::make_unique<Model>(&scope.document->DocumentModel(), nullptr, u"");
    else
      return std::make_unique<Model>(&scope.document->SimpleModel(), nullptr, u"");
  }
  ModelCollection& GetModelCollection() const {
    // The null pointer only picks the CollectionOf overload. The check runs on each call, so no
    // list method reaches the model after Release.
    return static_cast<ModelCollection&>(
        CollectionOf(*Checked()->document, static_cast<Model*>(nullptr)));
  }

  // Weak, so that a list kept by a caller cannot hold the scope and its pending styles beyond
  // Release.
  std::weak_ptr<Scope> scope_;
};

// The document's three style lists, each given the document's scope.
using NativeCharacterStyleCollection =
    NativeStyleCollection<IRichEditCharacterStyleCollection, NativeCharacterStyle, CharacterStyle,
                          CharacterStyleCollection>;
using NativeParagraphStyleCollection =
    NativeStyleCollection<IRichEditParagraphStyleCollection, NativeParagraphStyle, ParagraphStyle,
                          ParagraphStyleCollection>;
using NativeTableStyleCollection =
    NativeStyleCollection<IRichEditTableStyleCollection, NativeTableStyle, TableStyle,
                          TableStyleCollection>;

std::shared_ptr<IRichEditCharacterStyleCollection> CreateNativeCharacterStyleCollection(
    const std::shared_ptr<Scope>& scope) {
  return std::make_shared<NativeCharacterStyleCollection>(scope);
}
std::shared_ptr<IRichEditParagraphStyleCollection> CreateNativeParagraphStyleCollection(
    const std::shared_ptr<Scope>& scope) {
  return std::make_shared<NativeParagraphStyleCollection>(scope);
}
std::shared_ptr<IRichEditTableStyleCollection> CreateNativeTableStyleCollection(
    const std::shared_ptr<Scope>& scope) {
  return std::make_shared<NativeTableStyleCollection>(scope);
}

}  // namespace

namespace {

// Stricter than GetInnerStyle: it returns a reference, so a missing style is an error, and so is
// one that still waits for Add.
template <typename Native, typename Api>
auto& DocumentStyleBehind(NativeDocument& document, const std::shared_ptr<Api>& style) {
  document.CheckValid();
  // A null argument gives null here as well, so a missing style and an object of another class
  // raise the same argument error.
  const auto* native = dynamic_cast<const Native*>(style.get());
  if (native == nullptr) ThrowArgumentExceptionForObjectValue(u"Style", nullptr);
  // Checks that the style still stands in its own document, before its address is looked up in the
  // given one.
  native->Ref().Get();
  auto* inner = native->Ref().Raw();
  // Searches the given document's collection, which refuses both a waiting style and a style of
  // another document.
  if (CollectionOf(document, inner).IndexOf(inner) < 0)
    ThrowArgumentExceptionForObjectValue(u"Style", nullptr);
  return *inner;
}

template <typename Collection, typename Model>
auto NativeStyleOf(NativeDocument& document, const Collection& styles, Model* style)
    -> decltype(styles->GetItem(0)) {
  // No style and a style outside the collection both give null, unlike DocumentStyleBehind, which
  // raises. The detour through the index lets the document's own list make the API object.
  if (style == nullptr) return nullptr;
  const int32_t index = CollectionOf(document, style).IndexOf(style);
  if (index < 0) return nullptr;
  return styles->GetItem(index);
}

}  // namespace

std::shared_ptr<IRichEditCharacterStyle> GetNativeCharacterStyle(NativeDocument& document,
                                                                 CharacterStyle* style) {
  return NativeStyleOf(document, document.CharacterStyles(), style);
}

std::shared_ptr<IRichEditParagraphStyle> GetNativeParagraphStyle(NativeDocument& document,
                                                                 ParagraphStyle* style) {
  return NativeStyleOf(document, document.ParagraphStyles(), style);
}

std::shared_ptr<IRichEditTableStyle> GetNativeTableStyle(NativeDocument& document,
                                                         TableStyle* style) {
  return NativeStyleOf(document, document.TableStyles(), style);
}

CharacterStyle& GetInnerCharacterStyle(NativeDocument& document,
                                       const std::shared_ptr<IRichEditCharacterStyle>& style) {
  return DocumentStyleBehind<NativeCharacterStyle>(document, style);
}

ParagraphStyle& GetInnerParagraphStyle(NativeDocument& document,
                                       const std::shared_ptr<IRichEditParagraphStyle>& style) {
  return DocumentStyleBehind<NativeParagraphStyle>(document, style);
}

TableStyle& GetInnerTableStyle(NativeDocument& document,
                               const std::shared_ptr<IRichEditTableStyle>& style) {
  return DocumentStyleBehind<NativeTableStyle>(document, style);
}

// The lists are built from scope_, so the class must declare it before them, whatever the order
// written here.
NativeStyles::NativeStyles(NativeDocument& document)
    : scope_(std::make_shared<Scope>(Scope{&document, {}})),
      character_styles_(CreateNativeCharacterStyleCollection(scope_)),
      paragraph_styles_(CreateNativeParagraphStyleCollection(scope_)),
      table_styles_(CreateNativeTableStyleCollection(scope_)) {}

NativeStyles::~NativeStyles() = default;

// Ends the style API of the document: unlinks the waiting styles, then drops the scope. The
// document's model must still stand, and scope_ must still be set.
void NativeStyles::Release() {
  StyleLinkManager& links = scope_->document->SimpleModel().StyleLinks();
  // A waiting style may have been linked to a style in the document, which would otherwise keep a
  // link to freed memory once the pending list is destroyed. Waiting table styles match neither
  // cast and are passed over.
  for (const auto& style : scope_->pending) {
    if (auto* character = dynamic_cast<CharacterStyle*>(style.get())) {
      if (ParagraphStyle* linked = links.GetLinkedParagraphStyle(character))
        links.DeleteLinkCore(linked, character);
    } else if (auto* paragraph = dynamic_cast<ParagraphStyle*>(style.get())) {
      // Either way round, the paragraph style is the first argument.
      if (CharacterStyle* linked = links.GetLinkedCharacterStyle(paragraph))
        links.DeleteLinkCore(paragraph, linked);
    }
  }
  // The weak pointers in lists and style objects expire with this, unless a call in progress still
  // holds the scope; it is then freed when that call ends.
  scope_.reset();
}

}  // namespace qw
