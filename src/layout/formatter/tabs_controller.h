// The tab stops of the paragraph being laid out: the next stop after a position (explicit stops,
// then the document's default interval), the width of centred, right and decimal tabs once the
// text after them is known, and tab leaders.
//
// Positions of stops are model units from the column's left edge; everything else is layout
// units. Stops come from files and may lie anywhere in the 32-bit range: positions and their
// conversions are computed in 64 bits and clamped, never wrapped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/boxes/layout_coordinates.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {

class Box;
class BoxCollection;
class BoxMeasurer;
class DocumentModel;
class DocumentModelUnitToLayoutUnitConverter;
class Paragraph;
class PieceTable;
class Row;
class TabSpaceBox;

// A stop's position in layout units from the column's left edge.
int32_t SafeTabLayoutPosition(const DocumentModelUnitToLayoutUnitConverter& converter,
                              const TabInfo& tab);

class TabsController {
 public:
  TabsController() = default;
  TabsController(const TabsController&) = delete;
  TabsController& operator=(const TabsController&) = delete;

  int32_t ColumnLeft() const { return column_left_; }
  void SetColumnLeft(int32_t value) { column_left_ = value; }
  int32_t ParagraphRight() const { return paragraph_right_; }
  void SetParagraphRight(int32_t value) { paragraph_right_ = value; }
  DocumentModel* GetDocumentModel() const { return document_model_; }
  const std::vector<TabInfo>& Tabs() const { return tabs_; }
  bool SingleDecimalTabInTable() const { return single_decimal_tab_in_table_; }
  void SetSingleDecimalTabInTable(bool value) { single_decimal_tab_in_table_ = value; }

  void BeginParagraph(Paragraph& paragraph);
  // The next stop after `pos` (model units from the column's left); a binary search.
  TabInfo GetNextTab(int32_t pos) const;
  void SaveLastTabPosition(int32_t pos) { tab_stack_.push_back(pos); }
  void UpdateLastTabPosition(int32_t boxes_count);
  void ClearLastTabPosition() { tab_stack_.clear(); }
  // Computes, applies and returns the width of the last tab still to be sized.
  int32_t CalcLastTabWidth(Row& row, BoxMeasurer& measurer);

  // -1 without a leader; else how many leader characters fill the part of the box that lies
  // left of the paragraph's right edge.
  int32_t CalculateLeaderCount(const TabSpaceBox& box, PieceTable& piece_table) const;
  static int32_t GetTabLeaderCharacterWidth(const TabSpaceBox& box, PieceTable& piece_table);
  static char16_t GetTabLeaderCharacter(TabLeaderType leader_type);
  // Measures the leader once into the measurer's cache, so that painting finds it.
  static void CacheLeader(const TabSpaceBox& box, PieceTable& piece_table, BoxMeasurer& measurer);

  // The layout X of a stop: column left plus its converted position.
  int32_t TabLayoutX(const TabInfo& tab) const;
  // A stop's position in layout units from the column's left edge.
  int32_t GetTabLayoutPosition(const TabInfo& tab) const;

 private:
  void ObtainTabs();
  int32_t CalcLastRightTabWidth(const TabInfo& tab, int32_t tab_index) const;
  int32_t CalcLastCenterTabWidth(const TabInfo& tab, int32_t tab_index) const;
  int32_t CalcLastDecimalTabWidth(const TabInfo& tab, int32_t tab_index, BoxMeasurer& measurer,
                                  int32_t row_left) const;
  int32_t AdjustAlignedTabWidth(const TabInfo& tab, int32_t width, int32_t right) const;
  bool IsTabPositionBehindParagraphRight(const TabInfo& tab) const;
  int32_t FindDecimalPointPosition(int32_t from, int32_t to, BoxMeasurer& measurer,
                                   int32_t row_left) const;
  // In a right-to-left paragraph, where `position` (a point in the number around box `index`,
  // measured from its left edge) lies measured from the number's right edge; else `position`.
  int32_t MirrorInRightToLeftNumber(int32_t position, int32_t index, int32_t from,
                                    int32_t to) const;
  bool IsRightToLeft() const;
  bool HasDigit(const Box& box) const;
  // The box and character where the number's decimal point stands ({-1, 0}: none).
  std::pair<int32_t, size_t> FindDecimalSeparator(int32_t from, int32_t to) const;
  bool IsDecimalSeparator(const std::u16string& text, size_t at) const;
  bool IsGroupSeparator(const std::u16string& text, size_t at) const;
  // The separator starts at `at`, compared without case.
  static bool IsSeparatorAt(const std::u16string& text, size_t at, const std::u16string& separator);
  const DocumentModelUnitToLayoutUnitConverter& Converter() const;

  int32_t column_left_ = 0;
  int32_t paragraph_right_ = 0;
  DocumentModel* document_model_ = nullptr;  // not owned
  std::vector<TabInfo> tabs_;                // sorted by position
  std::vector<int32_t> tab_stack_;           // box indexes of tabs to size; -1: a cell's decimal
  const BoxCollection* boxes_ = nullptr;     // the row being finished, while sizing
  PieceTable* piece_table_ = nullptr;        // not owned
  Paragraph* paragraph_ = nullptr;           // not owned
  bool single_decimal_tab_in_table_ = false;
};

}  // namespace qw
