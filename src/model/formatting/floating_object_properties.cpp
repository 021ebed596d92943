#include "model/formatting/floating_object_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {
namespace {

template <typename T>
size_t HashPart(const T& value) {
  return HashValue(value);
}
size_t HashPart(const Size& value) { return HashFields(value.cx, value.cy); }
size_t HashPart(const Point& value) { return HashFields(value.x, value.y); }
size_t HashPart(const DrawingObjectRelativeHorizontalSize& value) {
  return HashFields(value.width, value.from);
}
size_t HashPart(const DrawingObjectRelativeVerticalSize& value) {
  return HashFields(value.height, value.from);
}

// Locks change what the user may do with the object, not where it lies.
DocumentModelChangeActions ChangeActionsOf(UseFloatingObjectOption option) {
  if (option == UseFloatingObjectOption::UseLocked ||
      option == UseFloatingObjectOption::UseLockAspectRatio)
    return {DocumentModelChangeAction::RaiseContentChanged};
  return DrawingObjectLayoutActions();
}

// Stacking order and the behind-text layer set their flags only through a real change.
constexpr bool FlagOnlyByChange(UseFloatingObjectOption option) {
  return option == UseFloatingObjectOption::UseZOrder ||
         option == UseFloatingObjectOption::UseIsBehindDoc;
}

}  // namespace

size_t FloatingObjectInfo::Hash() const {
  size_t seed = 0;
#define QW_HASH(Name, Type, Flag) seed = HashCombine(seed, HashPart(Name##_));
  QW_FLOATING_VALUES(QW_HASH)
#undef QW_HASH
  return seed;
}

// The flag is set even when the document keeps the old value, as every drawing record does.
#define QW_DEFINE(Name, Type, Flag)                                               \
  void FloatingObjectFormatting::Set##Name(const Type& value) {                   \
    constexpr auto option = UseFloatingObjectOption::Use##Flag;                   \
    if (Info().Name() == value && Options().GetValue(option)) return;             \
    if (IsChangeAllowed()) MutableInfo().Set##Name(value);                        \
    MutableOptions().SetValue(option, true);                                      \
    if (option != UseFloatingObjectOption::UseActualSize) return;                 \
    MutableOptions().SetValue(UseFloatingObjectOption::UseRelativeWidth, false);  \
    MutableOptions().SetValue(UseFloatingObjectOption::UseRelativeHeight, false); \
  }
QW_FLOATING_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool FloatingObjectFormatting::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().FloatingObjectsAllowed();
}

FloatingObjectFormattingCache::FloatingObjectFormattingCache(CustomDocumentModel* document_model,
                                                             CustomPieceTable* main_piece_table) {
  const FloatingObjectInfo defaults;
  AppendDefaultItem(FloatingObjectFormatting(main_piece_table, document_model, &defaults,
                                             FloatingObjectOptions()));
}

FloatingObjectProperties::FloatingObjectProperties(IFloatingObjectPropertiesContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

template <typename Modifier>
void FloatingObjectProperties::Write(Modifier&& modifier) {
  if (!disable_history_ || IsUpdateLocked()) {
    SetPropertyValue(modifier);
    return;
  }
  FloatingObjectFormatting record = InfoCore();
  modifier(record);
  SetIndexInitial(GetInfoIndex(record));
}

#define QW_DEFINE(Name, Type, Flag)                                                      \
  void FloatingObjectProperties::Set##Name(Type value) {                                 \
    constexpr auto option = UseFloatingObjectOption::Use##Flag;                          \
    const bool same = Info().Info().Name() == value;                                     \
    if (same && (FlagOnlyByChange(option) || Info().Options().GetValue(option))) return; \
    Write([&](FloatingObjectFormatting& record) {                                        \
      record.Set##Name(value);                                                           \
      return ChangeActionsOf(option);                                                    \
    });                                                                                  \
  }
QW_FLOATING_VALUES(QW_DEFINE)
#undef QW_DEFINE

void FloatingObjectProperties::SetActualWidth(int32_t value) {
  if (ActualWidth() == value && UseActualSize()) return;
  SetActualSize(Size{value, ActualHeight()});
}

void FloatingObjectProperties::SetActualHeight(int32_t value) {
  if (ActualHeight() == value && UseActualSize()) return;
  SetActualSize(Size{ActualWidth(), value});
}

void FloatingObjectProperties::SetHorizontalOffset(int32_t value) {
  if (HorizontalOffset() == value && UseOffset()) return;
  SetOffset(Point{value, VerticalOffset()});
}

void FloatingObjectProperties::SetVerticalOffset(int32_t value) {
  if (VerticalOffset() == value && UseOffset()) return;
  SetOffset(Point{HorizontalOffset(), value});
}

void FloatingObjectProperties::SetPercentHorizontalOffset(int32_t value) {
  if (PercentHorizontalOffset() == value && UsePercentOffset()) return;
  SetPercentOffset(Point{value, PercentVerticalOffset()});
}

void FloatingObjectProperties::SetPercentVerticalOffset(int32_t value) {
  if (PercentVerticalOffset() == value && UsePercentOffset()) return;
  SetPercentOffset(Point{PercentHorizontalOffset(), value});
}

bool FloatingObjectProperties::WrapsAtSides() const {
  using W = DrawingObjectTextWrapType;
  const W type = TextWrapType();
  return type == W::Square || type == W::Through || type == W::Tight;
}

bool FloatingObjectProperties::CanPutTextAtLeft() const {
  return WrapsAtSides() && TextWrapSide() != DrawingObjectTextWrapSide::Right;
}

bool FloatingObjectProperties::CanPutTextAtRight() const {
  return WrapsAtSides() && TextWrapSide() != DrawingObjectTextWrapSide::Left;
}

bool FloatingObjectProperties::PutTextAtLargestSide() const {
  return WrapsAtSides() && TextWrapSide() == DrawingObjectTextWrapSide::Largest;
}

FloatingObjectProperties::Cache& FloatingObjectProperties::GetCache() const {
  return DocumentModel()->Cache().FloatingObjectFormattingCache();
}

DocumentModelChangeActions FloatingObjectProperties::GetBatchUpdateChangeActions() const {
  return DrawingObjectLayoutActions();
}

std::unique_ptr<IndexChangedHistoryItemCore>
FloatingObjectProperties::CreateIndexChangedHistoryItem(const IndexChange& change) {
  return owner_->CreateFloatingObjectPropertiesChangedHistoryItem(Handle(), change);
}

void FloatingObjectProperties::OnIndexChanged() { owner_->OnFloatingObjectChanged(); }

void FloatingObjectProperties::Reset() {
  Write([this](FloatingObjectFormatting& record) {
    const auto& reset = GetCache().GetItem(0);
    record.ReplaceInfo(reset.Info(), reset.Options());
    return DrawingObjectLayoutActions();
  });
}

bool FloatingObjectProperties::Equals(const FloatingObjectProperties& other) const {
  if (DocumentModel() == other.DocumentModel()) return Index() == other.Index();
  return Info().PropertyEquals(other.Info());
}

}  // namespace qw
