// What the layout calls on the levels above it: exporters (painters, printing, layout exporters)
// visit boxes, and hit-test calculators (the control) make one manager per box kind.
//
// Boxes pick the operation of their kind themselves (double dispatch), so the layout never asks
// what a box is. Every operation does nothing (or answers no manager) by default: an exporter or
// calculator implements what it draws or tests. Kinds that exist only in the full layout (pages,
// tables, breaks, tabs) take the extended interfaces; a box handed a plain one raises
// InterfaceNotSupported.
#pragma once

#include <cstdint>
#include <memory>

#include "base/exception.h"
#include "base/ref_counted.h"
#include "model/core/geometry.h"

namespace qw {

class BoxBase;
class Box;
class CharacterBox;
class CharacterBoxCollection;
class BoxCollection;
class Column;
class CornerViewInfoBase;
class CustomMarkBox;
class ErrorBox;
class FloatingObjectBox;
class HyphenBox;
class InlinePictureBox;
class LineBreakBox;
class Page;
class PageArea;
class ParagraphFrameBox;
class ParagraphMarkBox;
class Row;
class SeparatorBox;
class SimpleRow;
class TableBorderViewInfoBase;
class TableCellVerticalAnchor;
class TableCellViewInfo;
class TableRowViewInfoBase;
class TextBox;
class UnderlineBox;
class VisitableDocumentIntervalBox;

// A box was handed an exporter or calculator that lacks the extended interface it needs.
class InterfaceNotSupported : public Exception {
 public:
  InterfaceNotSupported();  // "Interface not supported"
};

class IDocumentLayoutExporter;
class IBoxHitTestCalculator;

class ISimpleDocumentLayoutExporter {
 public:
  virtual ~ISimpleDocumentLayoutExporter() = default;
  // The full-layout interface when this exporter has it, else nullptr.
  virtual IDocumentLayoutExporter* AsDocumentLayoutExporter() { return nullptr; }
  virtual void ExportSimpleRow(SimpleRow& /*row*/) {}
  virtual void ExportTextBox(Box& /*box*/) {}
  virtual void ExportSpecialTextBox(Box& /*box*/) {}
  virtual void ExportHyphenBox(Box& /*box*/) {}
  virtual void ExportInlinePictureBox(Box& /*box*/) {}
  virtual void ExportSpaceBox(Box& /*box*/) {}
  virtual void ExportLineBreakBox(Box& /*box*/) {}
  virtual void ExportParagraphMarkBox(Box& /*box*/) {}
  virtual void ExportUnderlineBox(SimpleRow& /*row*/, UnderlineBox& /*underline_box*/) {}
  virtual void ExportStrikeoutBox(SimpleRow& /*row*/, UnderlineBox& /*strikeout_box*/) {}
  virtual void ExportErrorBox(ErrorBox& /*error_box*/) {}
  virtual void ExportSeparatorBox(Box& /*box*/) {}
};

class IDocumentLayoutExporter : public ISimpleDocumentLayoutExporter {
 public:
  IDocumentLayoutExporter* AsDocumentLayoutExporter() final { return this; }
  virtual void ExportPage(Page& /*page*/) {}
  virtual void ExportPageArea(PageArea& /*area*/) {}
  virtual void ExportColumn(Column& /*column*/) {}
  virtual void ExportRow(Row& /*row*/) {}
  virtual void ExportLayoutDependentTextBox(Box& /*box*/) {}
  virtual void ExportTabSpaceBox(Box& /*box*/) {}
  virtual void ExportNumberingListBox(Box& /*box*/) {}
  virtual void ExportPageBreakBox(Box& /*box*/) {}
  virtual void ExportColumnBreakBox(Box& /*box*/) {}
  virtual void ExportSectionMarkBox(Box& /*box*/) {}
  virtual void ExportLineNumberBox(Box& /*box*/) {}
  virtual void ExportBookmarkStartBox(VisitableDocumentIntervalBox& /*box*/) {}
  virtual void ExportBookmarkEndBox(VisitableDocumentIntervalBox& /*box*/) {}
  virtual void ExportCustomMarkBox(CustomMarkBox& /*box*/) {}
  virtual void ExportFloatingObjectBox(FloatingObjectBox& /*box*/) {}
  virtual void ExportParagraphFrameBox(ParagraphFrameBox& /*box*/) {}
  // Tables: the painter filters what it draws, then receives backgrounds, border segments (with
  // their bounds) and the corners where borders meet.
  virtual bool IsTableRowVisible(TableRowViewInfoBase& /*row*/) { return true; }
  virtual bool IsAnchorVisible(TableCellVerticalAnchor& /*anchor*/) { return true; }
  virtual void ExportTableRow(TableRowViewInfoBase& /*row*/) {}
  virtual void ExportTableCell(TableCellViewInfo& /*cell*/) {}
  virtual void ExportTableBorder(TableBorderViewInfoBase& /*border*/, const Rect& /*bounds*/) {}
  virtual void ExportTableBorderCorner(CornerViewInfoBase& /*corner*/, int32_t /*x*/,
                                       int32_t /*y*/) {}
};

class BoxHitTestCustomCalculator;

// Ties a calculator to the box it examines. The manager holds a counted reference, so the box
// outlives a layout change that happens while it is being tested.
class BoxHitTestCustomManager {
 public:
  BoxHitTestCustomManager(BoxHitTestCustomCalculator& calculator, BoxBase& box);
  virtual ~BoxHitTestCustomManager();
  BoxHitTestCustomManager(const BoxHitTestCustomManager&) = delete;
  BoxHitTestCustomManager& operator=(const BoxHitTestCustomManager&) = delete;

  BoxHitTestCustomCalculator& Calculator() const { return calculator_; }
  BoxBase& Box() const { return *box_; }

 private:
  BoxHitTestCustomCalculator& calculator_;
  Ref<BoxBase> box_;
};

using HitTestManagerPtr = std::unique_ptr<BoxHitTestCustomManager>;

class IBoxHitTestCustomCalculator {
 public:
  virtual ~IBoxHitTestCustomCalculator() = default;
  // The full-layout interface when this calculator has it, else nullptr.
  virtual IBoxHitTestCalculator* AsBoxHitTestCalculator() { return nullptr; }
  virtual HitTestManagerPtr CreateCharacterBoxHitTestManager(CharacterBox& /*box*/) {
    return nullptr;
  }
  virtual HitTestManagerPtr CreateHyphenBoxHitTestManager(HyphenBox& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreateRowHitTestManager(SimpleRow& /*row*/) { return nullptr; }
  virtual HitTestManagerPtr CreateTextBoxHitTestManager(TextBox& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreateInlinePictureBoxHitTestManager(InlinePictureBox& /*box*/) {
    return nullptr;
  }
  virtual HitTestManagerPtr CreateSeparatorMarkBoxHitTestManager(SeparatorBox& /*box*/) {
    return nullptr;
  }
  virtual HitTestManagerPtr CreateSpaceBoxHitTestManager(Box& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreateLineBreakBoxHitTestManager(LineBreakBox& /*box*/) {
    return nullptr;
  }
  virtual HitTestManagerPtr CreateParagraphMarkBoxHitTestManager(ParagraphMarkBox& /*box*/) {
    return nullptr;
  }
  virtual void ProcessBoxCollection(BoxCollection& /*collection*/) {}
  virtual void ProcessCharacterBoxCollection(CharacterBoxCollection& /*collection*/) {}
};

// The calculator base the box collections report their hits to.
class BoxHitTestCustomCalculator : public IBoxHitTestCustomCalculator {
 public:
  // A box found raises the result's detail level to Box; nullptr clears the box.
  virtual void SetHitTestBox(Box* /*box*/) {}
  // A character found raises the result's detail level to Character; nullptr clears it.
  virtual void SetHitTestCharacter(CharacterBox* /*character*/) {}
};

// The calculator of the full layout: pages, areas, columns, rows and the full-layout box kinds.
class IBoxHitTestCalculator : public BoxHitTestCustomCalculator {
 public:
  IBoxHitTestCalculator* AsBoxHitTestCalculator() final { return this; }
  virtual HitTestManagerPtr CreatePageHitTestManager(Page& /*page*/) { return nullptr; }
  virtual HitTestManagerPtr CreatePageAreaHitTestManager(PageArea& /*area*/) { return nullptr; }
  virtual HitTestManagerPtr CreateColumnHitTestManager(Column& /*column*/) { return nullptr; }
  virtual HitTestManagerPtr CreateNumberingListBoxHitTestManager(Box& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreatePageBreakBoxHitTestManager(Box& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreateColumnBreakBoxHitTestManager(Box& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreateSectionMarkBoxHitTestManager(Box& /*box*/) { return nullptr; }
  virtual HitTestManagerPtr CreateTabSpaceBoxHitTestManager(Box& /*box*/) { return nullptr; }
  // What the page, area, column and row collections report: the level found (or nullptr when
  // the level missed). A hit raises the result's detail level to that level.
  virtual void SetPage(Page* /*page*/) {}
  virtual void SetPageArea(PageArea* /*area*/) {}
  virtual void SetColumn(Column* /*column*/) {}
  virtual void SetRow(SimpleRow* /*row*/) {}
};

// The full-layout interface of an exporter or calculator, or InterfaceNotSupported.
inline IDocumentLayoutExporter& RequireDocumentLayoutExporter(
    ISimpleDocumentLayoutExporter& exporter) {
  IDocumentLayoutExporter* result = exporter.AsDocumentLayoutExporter();
  if (!result) throw InterfaceNotSupported();
  return *result;
}

inline IBoxHitTestCalculator& RequireBoxHitTestCalculator(IBoxHitTestCustomCalculator& calculator) {
  IBoxHitTestCalculator* result = calculator.AsBoxHitTestCalculator();
  if (!result) throw InterfaceNotSupported();
  return *result;
}

}  // namespace qw
