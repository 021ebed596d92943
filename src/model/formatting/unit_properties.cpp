/*
 * Edits the widths, heights and margins of table parts and tells layout what each edit needs. A
 * setter compares first, then hands SetPropertyValue a function that changes the record and
 * returns the change actions. Reporting units also announce themselves to their owner by property
 * id before their index moves. CellMargins groups four such units under one owner, which also
 * keeps the flags saying which sides are in use.
 */
#include "model/formatting/unit_properties.h"

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

// Reporting units return this list from both cores and from their batch actions, so a single edit
// and a batch ask for the same work.
DocumentModelChangeActions TableUnitChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw,
          A::ResetPrimaryLayout,
          A::ResetSecondaryLayout,
          A::ResetSelectionLayout,
          A::RaiseContentChanged,
          A::ResetRuler};
}

// ---- WidthUnit ----

void WidthUnit::SetType(WidthUnitType value) {
  // An equal value ends here with the fake-assign notice, so no record is edited and no actions
  // are returned.
  if (Type() == value) {
    NotifyFakeAssign();
    return;
  }
  // Goes through the virtual core, so a derived unit can answer the same edit with other change
  // actions.
  SetPropertyValue([&](WidthUnitInfo& info) { return SetTypeCore(info, value); });
}

void WidthUnit::SetValue(int32_t value) {
  if (Value() == value) {
    NotifyFakeAssign();
    return;
  }
  SetPropertyValue([&](WidthUnitInfo& info) { return SetValueCore(info, value); });
}

DocumentModelChangeActions WidthUnit::SetTypeCore(WidthUnitInfo& info, WidthUnitType value) {
  info.type = value;
  return {};
}

DocumentModelChangeActions WidthUnit::SetValueCore(WidthUnitInfo& info, int32_t value) {
  info.value = value;
  return {};
}

WidthUnit::Cache& WidthUnit::GetCache() const { return DocumentModel()->Cache().UnitInfoCache(); }

DocumentModelChangeActions ReportingWidthUnit::SetTypeCore(WidthUnitInfo& info,
                                                           WidthUnitType value) {
  info.type = value;
  return TableUnitChangeActions();
}

DocumentModelChangeActions ReportingWidthUnit::SetValueCore(WidthUnitInfo& info, int32_t value) {
  info.value = value;
  return TableUnitChangeActions();
}

void ReportingWidthUnit::OnBeginChangeIndex() {
  // The base class goes first, then the owner, if there is one, learns which property is about to
  // change.
  WidthUnit::OnBeginChangeIndex();
  if (Owner()) Owner()->BeginChanging(Property());
}

// ---- HeightUnit ----

void HeightUnit::SetType(HeightUnitType value) {
  if (Type() == value) {
    NotifyFakeAssign();
    return;
  }
  SetPropertyValue([&](HeightUnitInfo& info) {
    info.type = value;
    return BatchUpdateChangeActions();
  });
}

void HeightUnit::SetValue(int32_t value) {
  // Checked before the comparison, so a negative height throws and leaves the record as it was.
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"Value", value);
  if (Value() == value) {
    NotifyFakeAssign();
    return;
  }
  SetPropertyValue([&](HeightUnitInfo& info) {
    info.value = value;
    return BatchUpdateChangeActions();
  });
}

HeightUnit::Cache& HeightUnit::GetCache() const {
  return DocumentModel()->Cache().HeightUnitInfoCache();
}

// ---- margin accessors ----

namespace {

// The masks and the side's getter are template arguments, so an accessor holds no state. The
// getter is the non-const one because GetValue hands out a unit that can be changed.
template <uint32_t kCellMask, uint32_t kTableMask, typename Unit, Unit& (CellMargins::*kSide)()>
class MarginAccessor final : public MarginUnitBase::MarginPropertyAccessorBase {
 public:
  uint32_t CellPropertiesMask() const override { return kCellMask; }
  uint32_t TablePropertiesMask() const override { return kTableMask; }
  MarginUnitBase& GetValue(CellMargins& margins) const override { return (margins.*kSide)(); }
};

}  // namespace

template <>
const MarginUnitBase::MarginPropertyAccessorBase& LeftMarginUnit::SharedAccessor() {
  // Left, right, top and bottom take successive bits, and a side's cell bit is its table bit times
  // 16: top is 4 in a table, 64 in a cell.
  static const MarginAccessor<16, 1, LeftMarginUnit, &CellMargins::Left> kAccessor;
  return kAccessor;
}
template <>
const MarginUnitBase::MarginPropertyAccessorBase& RightMarginUnit::SharedAccessor() {
  static const MarginAccessor<32, 2, RightMarginUnit, &CellMargins::Right> kAccessor;
  return kAccessor;
}
template <>
const MarginUnitBase::MarginPropertyAccessorBase& TopMarginUnit::SharedAccessor() {
  static const MarginAccessor<64, 4, TopMarginUnit, &CellMargins::Top> kAccessor;
  return kAccessor;
}
template <>
const MarginUnitBase::MarginPropertyAccessorBase& BottomMarginUnit::SharedAccessor() {
  static const MarginAccessor<128, 8, BottomMarginUnit, &CellMargins::Bottom> kAccessor;
  return kAccessor;
}

// ---- CellMargins ----

CellMargins::CellMargins(CustomPieceTable* piece_table, IPropertiesContainer* owner)
    : owner_(owner),
      top_(std::make_unique<TopMarginUnit>(piece_table, owner)),
      left_(std::make_unique<LeftMarginUnit>(piece_table, owner)),
      right_(std::make_unique<RightMarginUnit>(piece_table, owner)),
      bottom_(std::make_unique<BottomMarginUnit>(piece_table, owner)) {}

// Compares cache indexes rather than values, so the answer means something only for margins of the
// same document.
bool CellMargins::AreSame(const CellMargins& other) const {
  return top_->Index() == other.top_->Index() && left_->Index() == other.left_->Index() &&
         right_->Index() == other.right_->Index() && bottom_->Index() == other.bottom_->Index();
}

namespace {

// Runs `body` inside one properties batch of the owner, ending it also on failure.
template <typename F>
void InPropertiesBatch(IPropertiesContainer* owner, F&& body) {
  owner->BeginPropertiesUpdate();
  try {
    body();
  } catch (...) {
    // This path rethrows and so skips the end below: each begin gets one end.
    owner->EndPropertiesUpdate();
    throw;
  }
  owner->EndPropertiesUpdate();
}

}  // namespace

void CellMargins::CopyFrom(const CellMargins& other) {
  InPropertiesBatch(owner_, [&] {
    // An index is valid only in its own document's cache, so across documents the records
    // themselves are handed over. The top unit can speak for all four, as the constructor gives
    // them the same piece table.
    if (top_->DocumentModel() == other.top_->DocumentModel()) {
      top_->CopyFrom(*other.top_);
      left_->CopyFrom(*other.left_);
      right_->CopyFrom(*other.right_);
      bottom_->CopyFrom(*other.bottom_);
    } else {
      top_->CopyFrom(other.top_->Info());
      left_->CopyFrom(other.left_->Info());
      right_->CopyFrom(other.right_->Info());
      bottom_->CopyFrom(other.bottom_->Info());
    }
  });
}

void CellMargins::CopyFrom(const CombinedCellMarginsInfo& info) {
  InPropertiesBatch(owner_, [&] {
    top_->CopyFrom(info.top);
    left_->CopyFrom(info.left);
    right_->CopyFrom(info.right);
    bottom_->CopyFrom(info.bottom);
  });
}

// Each side is decided alone: if this owner uses left and the other uses left and top, left stays
// and top is copied.
void CellMargins::Merge(const CellMargins& other) {
  if (!UseLeftMargin() && other.UseLeftMargin()) left_->CopyFrom(*other.left_);
  if (!UseRightMargin() && other.UseRightMargin()) right_->CopyFrom(*other.right_);
  if (!UseTopMargin() && other.UseTopMargin()) top_->CopyFrom(*other.top_);
  if (!UseBottomMargin() && other.UseBottomMargin()) bottom_->CopyFrom(*other.bottom_);
}

}  // namespace qw
