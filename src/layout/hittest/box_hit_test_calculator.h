// What lies under a point of the laid-out document: page, area, column, table row and cell, row,
// box and character. The calculator walks down the box tree; each box makes the manager of its
// kind (double dispatch), the manager checks the box and searches the level below it. Every level
// is a binary search over boxes ordered along one axis.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/boxes/layout_visitors.h"
#include "layout/position/document_layout_position.h"
#include "model/core/geometry.h"

namespace qw {

class CustomBoxCollection;
class TableViewInfo;

// Exactness flags: in a request, the levels at which the point must lie inside the box; in a
// result, the levels at which it did.
inline constexpr uint32_t kExactPage = 0x01;
inline constexpr uint32_t kExactPageArea = 0x02;
inline constexpr uint32_t kExactColumn = 0x04;
inline constexpr uint32_t kExactRow = 0x08;
inline constexpr uint32_t kExactBox = 0x10;
inline constexpr uint32_t kExactCharacter = 0x20;
inline constexpr uint32_t kExactTableRow = 0x40;
inline constexpr uint32_t kExactTableCell = 0x80;

struct BoxHitTestRequest {
  explicit BoxHitTestRequest(CustomPieceTable* story) : piece_table(story) {}
  // Everything but IgnoreInvalidAreas, which a copy never carries over.
  BoxHitTestRequest Clone() const {
    BoxHitTestRequest result = *this;
    result.ignore_invalid_areas = false;
    return result;
  }

  uint32_t accuracy = 0;
  DocumentLayoutDetailsLevel details_level = DocumentLayoutDetailsLevel::Page;
  Point logical_point;  // layout units, relative to the page
  bool ignore_invalid_areas = false;
  Point physical_point;
  CustomPieceTable* piece_table;
  bool search_any_piece_table = false;
};

// A layout position filled by a hit test, with how exactly each level was hit.
class BoxHitTestResult : public DocumentLayoutPosition {
 public:
  BoxHitTestResult(DocumentLayout* document_layout, CustomPieceTable* piece_table)
      : DocumentLayoutPosition(document_layout, piece_table, 0) {}
  uint32_t Accuracy() const { return accuracy_; }
  void SetAccuracy(uint32_t value) { accuracy_ = value; }
  const Point& LogicalPoint() const { return logical_point_; }
  void SetLogicalPoint(const Point& value) { logical_point_ = value; }
  const Point& PhysicalPoint() const { return physical_point_; }
  void SetPhysicalPoint(const Point& value) { physical_point_ = value; }
  FloatingObjectBox* GetFloatingObjectBox() const { return floating_object_box_.Get(); }
  void SetFloatingObjectBox(FloatingObjectBox* value) {
    floating_object_box_ = Ref<FloatingObjectBox>(value);
  }
  void CopyFrom(const BoxHitTestResult& source);

 private:
  uint32_t accuracy_ = 0;
  Point logical_point_;
  Point physical_point_;
  Ref<FloatingObjectBox> floating_object_box_;
};

class BoxHitTestCalculator;

// Checks one box for one call and searches the level below it.
class BoxHitTestManager : public BoxHitTestCustomManager {
 public:
  BoxHitTestManager(BoxHitTestCalculator& calculator, BoxBase& box);

  virtual void CalcHitTest(bool force_strict);
  virtual void CalcHitTestAmongNestedBoxes() {}
  virtual void RegisterSuccessfulHitTest(bool strict_match);
  virtual void RegisterFailedHitTest();

  BoxHitTestCalculator& GetCalculator() const;
  const BoxHitTestRequest& HitTestRequest() const;
  BoxHitTestResult& HitTestResult() const;
  // False when the last CalcHitTest recorded a miss for this box.
  bool Accepted() const { return accepted_; }

 protected:
  bool Deeper() const;
  void Refuse() { accepted_ = false; }

 private:
  bool accepted_ = false;
};

// The manager of one level: a hit records the level's box through `kSet`, raises the detail
// level and, when strict, the level's exactness; a miss clears the level.
template <typename T, auto kSet, DocumentLayoutDetailsLevel kLevel, uint32_t kExact>
class LevelHitTestManager : public BoxHitTestManager {
 public:
  using BoxHitTestManager::BoxHitTestManager;
  void RegisterSuccessfulHitTest(bool strict_match) override {
    BoxHitTestResult& result = HitTestResult();
    (result.*kSet)(&static_cast<T&>(Box()));
    result.IncreaseDetailsLevel(kLevel);
    if (strict_match) result.SetAccuracy(result.Accuracy() | kExact);
  }
  void RegisterFailedHitTest() override { (HitTestResult().*kSet)(nullptr); }
};

class PageHitTestManager final
    : public LevelHitTestManager<Page, &BoxHitTestResult::SetPage, DocumentLayoutDetailsLevel::Page,
                                 kExactPage> {
 public:
  using LevelHitTestManager::LevelHitTestManager;
  void CalcHitTestAmongNestedBoxes() override;
};

enum class PageAreaKind : uint8_t { Autodetect, Main, Header, Footer, TextBox };

class PageAreaHitTestManager final : public BoxHitTestManager {
 public:
  using BoxHitTestManager::BoxHitTestManager;
  PageAreaKind AreaKind() const { return area_kind_; }
  void SetAreaKind(PageAreaKind value) { area_kind_ = value; }
  // Unless forced strict, the area first checks that the point may hit an area of its kind.
  void CalcHitTest(bool force_strict) override;
  void CalcHitTestAmongNestedBoxes() override;
  void RegisterSuccessfulHitTest(bool strict_match) override;
  void RegisterFailedHitTest() override;

 private:
  bool PointFitsAreaKind() const;
  PageAreaKind area_kind_ = PageAreaKind::Autodetect;
};

class ColumnHitTestManager final
    : public LevelHitTestManager<Column, &BoxHitTestResult::SetColumn,
                                 DocumentLayoutDetailsLevel::Column, kExactColumn> {
 public:
  using LevelHitTestManager::LevelHitTestManager;
  // Tables first, then the column's rows.
  void CalcHitTestAmongNestedBoxes() override;
};

class RowHitTestManager final
    : public LevelHitTestManager<Row, &BoxHitTestResult::SetRow, DocumentLayoutDetailsLevel::Row,
                                 kExactRow> {
 public:
  using LevelHitTestManager::LevelHitTestManager;
  void CalcHitTestAmongNestedBoxes() override;
};

class CharacterBoxHitTestManager final
    : public LevelHitTestManager<CharacterBox, &BoxHitTestResult::SetCharacter,
                                 DocumentLayoutDetailsLevel::Character, kExactCharacter> {
 public:
  using LevelHitTestManager::LevelHitTestManager;
};

class BoxHitTestCalculator : public IBoxHitTestCalculator {
 public:
  BoxHitTestCalculator(const BoxHitTestRequest& request, BoxHitTestResult& result);

  const BoxHitTestRequest& HitTestRequest() const { return request_; }
  BoxHitTestResult& HitTestResult() const { return result_; }

  // Hit tests the box (usually a page) and, when characters are asked for, the detail row of the
  // row found.
  void HitTest(Page& page);
  // False when the box recorded a miss or takes no part in hit testing.
  bool CalcHitTest(BoxBase& box, bool force_strict = false);

  void SetHitTestBox(Box* box) override;
  void SetHitTestCharacter(CharacterBox* character) override;
  void SetPage(Page* page) override;
  void SetPageArea(PageArea* area) override;
  void SetColumn(Column* column) override;
  void SetRow(SimpleRow* row) override;

  HitTestManagerPtr CreateCharacterBoxHitTestManager(CharacterBox& box) override;
  HitTestManagerPtr CreateHyphenBoxHitTestManager(HyphenBox& box) override;
  HitTestManagerPtr CreateRowHitTestManager(SimpleRow& row) override;
  HitTestManagerPtr CreateTextBoxHitTestManager(TextBox& box) override;
  HitTestManagerPtr CreateInlinePictureBoxHitTestManager(InlinePictureBox& box) override;
  HitTestManagerPtr CreateSeparatorMarkBoxHitTestManager(SeparatorBox& box) override;
  HitTestManagerPtr CreateSpaceBoxHitTestManager(Box& box) override;
  HitTestManagerPtr CreateLineBreakBoxHitTestManager(LineBreakBox& box) override;
  HitTestManagerPtr CreateParagraphMarkBoxHitTestManager(ParagraphMarkBox& box) override;
  HitTestManagerPtr CreatePageHitTestManager(Page& page) override;
  HitTestManagerPtr CreatePageAreaHitTestManager(PageArea& area) override;
  HitTestManagerPtr CreateColumnHitTestManager(Column& column) override;
  HitTestManagerPtr CreateNumberingListBoxHitTestManager(Box& box) override;
  HitTestManagerPtr CreatePageBreakBoxHitTestManager(Box& box) override;
  HitTestManagerPtr CreateColumnBreakBoxHitTestManager(Box& box) override;
  HitTestManagerPtr CreateSectionMarkBoxHitTestManager(Box& box) override;
  HitTestManagerPtr CreateTabSpaceBoxHitTestManager(Box& box) override;

  virtual void ProcessPageAreaCollection(PageAreaCollection& areas);
  virtual void ProcessColumnCollection(ColumnCollection& columns);
  virtual void ProcessRowCollection(RowCollection& rows);
  void ProcessBoxCollection(BoxCollection& boxes) override;
  void ProcessCharacterBoxCollection(CharacterBoxCollection& characters) override;

  // The item holding the point along one axis, else (not strict) the nearest one; -1 for none.
  int32_t FastHitTestAssumingArrangedHorizontally(CustomBoxCollection& collection, bool strict);
  int32_t FastHitTestAssumingArrangedVertically(CustomBoxCollection& collection, bool strict);
  int32_t FastHitTestRowIndex(const RowCollection& rows) const;
  // The search alone; `compare(i)` is 0 when item i holds the point, negative when the point lies
  // after it, positive before it.
  template <typename Compare>
  static int32_t FastHitTestIndexCore(int32_t count, Compare&& compare, bool strict);
  // A click on a character's right half (or its middle) puts the caret after it.
  void FastHitTestCharacter(CharacterBoxCollection& characters, bool strict);

  // The table row and cell under the point, down to the cell's rows; false when none.
  bool CalcTableHitTest(TableViewInfo& table, bool strict_match);
  bool CalcTableHitTestCore(TableViewInfo& table, bool strict_match, bool strict_row,
                            bool strict_cell);

 private:
  int32_t FastHitTestCore(CustomBoxCollection& collection, bool horizontally, bool strict);
  template <typename Manager, typename T>
  HitTestManagerPtr Make(T& box) {
    return std::make_unique<Manager>(*this, box);
  }

  BoxHitTestRequest request_;
  BoxHitTestResult& result_;
};

}  // namespace qw
