// The measurements a table or row owns: the table's indent, the cell spacing of a table or row,
// a row's height and the empty widths before its first and after its last cell. Each tells its
// owner which property changes, so that the owner marks it used in the same undo step.
#pragma once

#include "model/formatting/unit_properties.h"

namespace qw {

class TableIndent : public ReportingWidthUnit {
 public:
  using ReportingWidthUnit::ReportingWidthUnit;
  Properties Property() const override { return Properties::TableIndent; }
};

// Serves both a table and a row owner.
class CellSpacing : public ReportingWidthUnit {
 public:
  using ReportingWidthUnit::ReportingWidthUnit;
  Properties Property() const override { return Properties::CellSpacing; }
};

// The widths before and after a row's cells report their type and value changes, but nothing at
// the end of a batch of their own.
class WidthBefore : public ReportingWidthUnit {
 public:
  using ReportingWidthUnit::ReportingWidthUnit;
  Properties Property() const override { return Properties::WidthBefore; }

 protected:
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
};

class WidthAfter : public ReportingWidthUnit {
 public:
  using ReportingWidthUnit::ReportingWidthUnit;
  Properties Property() const override { return Properties::WidthAfter; }

 protected:
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
};

class RowHeight : public HeightUnit {
 public:
  using HeightUnit::HeightUnit;

 protected:
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return TableUnitChangeActions();
  }
  void OnBeginChangeIndex() override {
    HeightUnit::OnBeginChangeIndex();
    if (Owner()) Owner()->BeginChanging(Properties::RowHeight);
  }
};

}  // namespace qw
