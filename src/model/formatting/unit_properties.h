// Undoable widths and heights of table parts, and the four margins of a cell or table.
#pragma once
#include <cstdint>
#include <memory>

#include "model/formatting/index_based_object.h"
#include "model/formatting/properties_container.h"
#include "model/formatting/unit_infos.h"

namespace qw {

// What every margin and preferred-width change asks of layout.
DocumentModelChangeActions TableUnitChangeActions();

class WidthUnit : public OwnedIndexBasedObject<WidthUnitInfo> {
 public:
  using OwnedIndexBasedObject::OwnedIndexBasedObject;

  WidthUnitType Type() const { return Info().type; }
  void SetType(WidthUnitType value);
  int32_t Value() const { return Info().value; }
  void SetValue(int32_t value);  // any value, negative included

 protected:
  // …Core changes the record; the public setters skip an unchanged value and record the change.
  virtual DocumentModelChangeActions SetTypeCore(WidthUnitInfo& info, WidthUnitType value);
  virtual DocumentModelChangeActions SetValueCore(WidthUnitInfo& info, int32_t value);
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
};

class HeightUnit : public OwnedIndexBasedObject<HeightUnitInfo> {
 public:
  using OwnedIndexBasedObject::OwnedIndexBasedObject;

  HeightUnitType Type() const { return Info().type; }
  void SetType(HeightUnitType value);
  int32_t Value() const { return Info().value; }
  void SetValue(int32_t value);  // refuses negative values

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
};

// A width unit that reports itself to its owner by a property id.
class ReportingWidthUnit : public WidthUnit {
 public:
  using WidthUnit::WidthUnit;
  virtual Properties Property() const = 0;

 protected:
  DocumentModelChangeActions SetTypeCore(WidthUnitInfo& info, WidthUnitType value) override;
  DocumentModelChangeActions SetValueCore(WidthUnitInfo& info, int32_t value) override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return TableUnitChangeActions();
  }
  void OnBeginChangeIndex() override;
};

class PreferredWidth : public ReportingWidthUnit {
 public:
  using ReportingWidthUnit::ReportingWidthUnit;
  Properties Property() const override { return Properties::PreferredWidth; }
};

class CellMargins;

class MarginUnitBase : public ReportingWidthUnit {
 public:
  using ReportingWidthUnit::ReportingWidthUnit;
  // Addresses one side of margins generically: its use-flag bits in the cell and table options.
  class MarginPropertyAccessorBase {
   public:
    virtual ~MarginPropertyAccessorBase() = default;
    virtual uint32_t CellPropertiesMask() const = 0;
    virtual uint32_t TablePropertiesMask() const = 0;
    virtual MarginUnitBase& GetValue(CellMargins& margins) const = 0;
  };
};

// One side of cell margins, named to its owner by its property id.
template <Properties Id>
class MarginUnit : public MarginUnitBase {
 public:
  using MarginUnitBase::MarginUnitBase;
  Properties Property() const override { return Id; }
  static const MarginPropertyAccessorBase& SharedAccessor();
};
using TopMarginUnit = MarginUnit<Properties::TopMargin>;
using LeftMarginUnit = MarginUnit<Properties::LeftMargin>;
using RightMarginUnit = MarginUnit<Properties::RightMargin>;
using BottomMarginUnit = MarginUnit<Properties::BottomMargin>;
template <>
const MarginUnitBase::MarginPropertyAccessorBase& TopMarginUnit::SharedAccessor();
template <>
const MarginUnitBase::MarginPropertyAccessorBase& LeftMarginUnit::SharedAccessor();
template <>
const MarginUnitBase::MarginPropertyAccessorBase& RightMarginUnit::SharedAccessor();
template <>
const MarginUnitBase::MarginPropertyAccessorBase& BottomMarginUnit::SharedAccessor();

class CellMargins {
 public:
  CellMargins(CustomPieceTable* piece_table, IPropertiesContainer* owner);
  CellMargins(const CellMargins&) = delete;
  CellMargins& operator=(const CellMargins&) = delete;

  TopMarginUnit& Top() { return *top_; }
  LeftMarginUnit& Left() { return *left_; }
  RightMarginUnit& Right() { return *right_; }
  BottomMarginUnit& Bottom() { return *bottom_; }
  const TopMarginUnit& Top() const { return *top_; }
  const LeftMarginUnit& Left() const { return *left_; }
  const RightMarginUnit& Right() const { return *right_; }
  const BottomMarginUnit& Bottom() const { return *bottom_; }
  bool UseLeftMargin() const { return owner_->IsPropertyUsed(Properties::LeftMargin); }
  bool UseRightMargin() const { return owner_->IsPropertyUsed(Properties::RightMargin); }
  bool UseTopMargin() const { return owner_->IsPropertyUsed(Properties::TopMargin); }
  bool UseBottomMargin() const { return owner_->IsPropertyUsed(Properties::BottomMargin); }

  bool AreSame(const CellMargins& other) const;
  // One batch of the owner; indexes within one document, values across documents.
  void CopyFrom(const CellMargins& other);
  void CopyFrom(const CombinedCellMarginsInfo& info);
  // Takes each side the other's owner marks used and this owner does not.
  void Merge(const CellMargins& other);

 private:
  IPropertiesContainer* owner_;  // not owned
  std::unique_ptr<TopMarginUnit> top_;
  std::unique_ptr<LeftMarginUnit> left_;
  std::unique_ptr<RightMarginUnit> right_;
  std::unique_ptr<BottomMarginUnit> bottom_;
};

}  // namespace qw
