// Read formatting into the model's normal form: every paragraph and run keeps as its own only the
// values that differ from what its styles and the document defaults give it, so that a later
// change of a style reaches the text. One-entry caches keep long stretches of equally formatted
// paragraphs and runs at one comparison each.
#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/style_character_values.h"
#include "model/document/model_tiers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_merged_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw::rtf {
namespace {

// The normal forms of a story's paragraphs or runs. The form found last is taken again for the
// next paragraph or run with its key, as it always was. Text often switches between a few
// formats (plain, bold, plain), which that one entry misses at each switch: the forms found
// outside tables are kept a little longer, for text outside tables. Inside a table a form also
// depends on the cell (its style, its place in the table), which the key does not hold.
template <typename Key>
class RecentNormalForms {
 public:
  // The normal form's index, or -1. `shared` is whether the one asking stands outside tables,
  // with `own_list` its own numbering list.
  int32_t Find(const Key& key, bool shared, int32_t own_list) {
    if (last_.final_index >= 0 && last_.key == key) {
      last_.own_list = own_list;
      last_.shared = shared;
      return last_.final_index;
    }
    if (!shared) return -1;
    for (size_t i = 0; i < size_; ++i) {
      if (kept_[i].key == key && kept_[i].own_list == own_list) {
        last_ = kept_[i];
        return last_.final_index;
      }
    }
    return -1;
  }
  void Add(const Key& key, bool shared, int32_t own_list, int32_t final_index) {
    last_ = {key, own_list, shared, final_index};
    if (!shared) return;
    kept_[next_] = last_;
    next_ = (next_ + 1) % kCapacity;
    size_ = std::max(size_, next_ == 0 ? kCapacity : next_);
  }

 private:
  static constexpr size_t kCapacity = 8;
  struct Entry {
    Key key;
    int32_t own_list = -1;
    bool shared = false;
    int32_t final_index = -1;
  };
  Entry last_;
  std::array<Entry, kCapacity> kept_{};
  size_t next_ = 0;
  size_t size_ = 0;
};

// Everything the parent a paragraph is normalised against depends on: its style, its list and
// level (whose paragraph properties come between the style and the paragraph) and its table
// style.
struct ParagraphNormalFormKey {
  int32_t initial_index = -1;
  int32_t style_index = -1;
  int32_t table_style_index = -1;
  int32_t numbering_list_index = std::numeric_limits<int32_t>::min();
  int32_t list_level_index = -1;
  bool operator==(const ParagraphNormalFormKey&) const = default;
};

struct RunNormalFormKey {
  int32_t initial_index = -1;
  int32_t character_style_index = -1;
  int32_t paragraph_style_index = -1;
  int32_t table_style_index = -1;
  bool operator==(const RunNormalFormKey&) const = default;
};

ParagraphFormattingOptions DifferingParagraphValues(const qw::ParagraphFormattingInfo& own,
                                                    const qw::ParagraphFormattingInfo& parent) {
  ParagraphFormattingOptions options;
  ForEachParagraphValue([&](const auto& value) {
    if (!(own.*value.field == parent.*value.field)) options.SetValue(value.option, true);
  });
  return options;
}

// A value the file has not set since \plain is the run's own only where no style gives one: the
// style's shows through otherwise.
CharacterFormattingOptions DifferingCharacterValues(const CharacterFormattingInfo& own,
                                                    CharacterFormattingOptions own_set,
                                                    const CharacterFormattingInfo& parent,
                                                    CharacterFormattingOptions style_given) {
  CharacterFormattingOptions options;
  ForEachCharacterValue([&](const auto& value) {
    if (!own_set.GetValue(value.option) && style_given.GetValue(value.option)) return;
    if (!(own.*value.field == parent.*value.field)) options.SetValue(value.option, true);
  });
  return options;
}

const CharacterStyle* CharacterStyleOf(const TextRunBase& run) {
  const CharacterStyleCollection& styles = run.PieceTable()->DocumentModel()->CharacterStyles();
  const int32_t index = run.CharacterStyleIndex();
  return index >= 0 && index < styles.Count() ? styles.GetItem(index) : nullptr;
}

}  // namespace

void Importer::InsertBookmarks(qw::PieceTable& piece_table) {
  if (!SimpleModel().DocumentCapabilities().BookmarksAllowed()) return;
  auto& bookmarks = GetPieceTableInfo().Bookmarks();
  for (const std::u16string& name : bookmarks.Keys()) {
    ImportBookmarkInfo& info = *bookmarks.GetItem(name);
    // Marks that never came, a name the story holds already: nothing is made.
    if (!info.Validate(piece_table)) continue;
    piece_table.Marks().CreateBookmarkCore(info.Start(), info.End() - info.Start(), info.Name(),
                                           false);
  }
}

void Importer::InsertRangePermissions(qw::PieceTable& piece_table) {
  auto& permissions = GetPieceTableInfo().RangePermissions();
  for (const std::u16string& name : permissions.Keys()) {
    ImportRangePermissionInfo& info = *permissions.GetItem(name);
    if (!info.Validate(piece_table)) continue;
    piece_table.Marks().ApplyDocumentPermission(info.Start(), info.End(), info.PermissionInfo());
  }
}

void Importer::NormalizeProperties(qw::PieceTable& piece_table) {
  DocumentCache& cache = SimpleModel().Cache();
  RecentNormalForms<ParagraphNormalFormKey> paragraph_forms;
  // A run's form is found among those of runs of its kind.
  std::array<RecentNormalForms<RunNormalFormKey>,
             static_cast<size_t>(RunKind::FloatingObjectAnchor) + 1>
      run_forms;
  RunCollection& runs = piece_table.Runs();
  const std::map<int32_t, int32_t>& paragraph_table_styles =
      GetPieceTableInfo().ParagraphTableStyles();
  const int32_t paragraph_count = piece_table.Paragraphs().Count();
  for (int32_t p = 0; p < paragraph_count; ++p) {
    Paragraph& paragraph = *piece_table.Paragraphs()[p];
    const int32_t own_index = paragraph.ParagraphPropertiesIndex();
    const int32_t style_index = paragraph.ParagraphStyleIndex();
    // The table style the file gave the paragraph's table, the one its formatting was read over;
    // "Normal Table" adds nothing.
    const auto rtf_table_style = paragraph_table_styles.find(p);
    const int32_t table_style_index = rtf_table_style == paragraph_table_styles.end()
                                          ? -1
                                          : GetTableStyleIndex(rtf_table_style->second, -1);
    SpecialTableStyle table_style{.use = true};
    // Asked for only here: the document's table styles are made on first use, and a story
    // without a table style has no use for them.
    if (table_style_index >= 0) {
      const TableStyleCollection& table_styles = TableStylesOf(*document_model_);
      if (table_style_index < table_styles.Count() &&
          table_styles.GetItem(table_style_index)->StyleName() != u"Normal Table")
        table_style.style = table_styles.GetItem(table_style_index);
    }
    const ParagraphNormalFormKey paragraph_key{own_index, style_index, table_style_index,
                                               paragraph.GetNumberingListIndex(),
                                               paragraph.GetListLevelIndex()};
    const bool shared = !paragraph.IsInCell();
    const int32_t own_list = paragraph.GetOwnNumberingListIndex();
    int32_t paragraph_final = paragraph_forms.Find(paragraph_key, shared, own_list);
    if (paragraph_final < 0) {
      const ParagraphFormattingBase& own = paragraph.ParagraphPropertiesInfo();
      const qw::ParagraphFormattingInfo& info = own.Info();
      const MergedParagraphProperties parent =
          paragraph.GetParentMergedWithTableStyleParagraphProperties(table_style);
      const ParagraphFormattingBase normal(&piece_table, &SimpleModel(), &info,
                                           DifferingParagraphValues(info, parent.Info()));
      paragraph_final = cache.ParagraphFormattingCache().GetItemIndex(normal);
      paragraph_forms.Add(paragraph_key, shared, own_list, paragraph_final);
      ++paragraph_merges_;
    }
    if (paragraph_final != own_index) {
      paragraph.ParagraphProperties().SetIndexInitial(paragraph_final);
      paragraph.OnParagraphPropertiesChanged();
    }
    for (int32_t r = paragraph.FirstRunIndex(), last = paragraph.LastRunIndex(); r <= last; ++r) {
      auto* run = RunAs<TextRunBase>(runs[r]);
      if (!run) continue;
      qw::CharacterProperties& properties = run->CharacterProperties();
      const int32_t run_index = properties.Index();
      const RunNormalFormKey run_key{run_index, run->CharacterStyleIndex(), style_index,
                                     table_style_index};
      RecentNormalForms<RunNormalFormKey>& forms = run_forms[static_cast<size_t>(run->Kind())];
      int32_t run_final = forms.Find(run_key, shared, -1);
      if (run_final < 0) {
        const CharacterFormattingInfo& info = properties.Info().Info();
        // The run's character style chain, then what its paragraph gives with the table style:
        // what the styles give, then the document defaults.
        MergedCharacterProperties parent =
            StyleCharacterValues(CharacterStyleOf(*run), paragraph, table_style);
        const CharacterFormattingOptions style_given = parent.Options();
        parent.Merge(DefaultCharacterProperties());
        const CharacterFormattingBase normal(
            &piece_table, &SimpleModel(), &info,
            DifferingCharacterValues(info, properties.Info().Options(), parent.Info(),
                                     style_given));
        run_final = cache.CharacterFormattingCache().GetItemIndex(normal);
        forms.Add(run_key, shared, -1, run_final);
        ++run_merges_;
      }
      if (run_final != run_index) {
        properties.SetIndexInitial(run_final);
        run->ResetCachedIndices(ResetFormattingCacheType::All);
      }
    }
  }
}

namespace {

// Clears each use flag whose value equals what the parent gives: the object keeps as its own only
// what differs. The masks are those the merged properties take their values by.
template <typename TProperties, typename TInfo>
class UseReducer {
 public:
  UseReducer(TProperties& properties, const TInfo& own, const TInfo& parent)
      : properties_(properties), own_(own), parent_(parent) {}

  template <typename F>
  void Reduce(int32_t mask, F&& value) {
    if (properties_.GetUse(mask) && value(own_) == value(parent_)) mask_ |= mask;
  }
  void ReduceOuterBordersAndMargins() {
    using O = typename TProperties::Options;
    Reduce(O::kMaskUseBottomBorder, [](const TInfo& i) { return i.borders.bottom_border; });
    Reduce(O::kMaskUseTopBorder, [](const TInfo& i) { return i.borders.top_border; });
    Reduce(O::kMaskUseLeftBorder, [](const TInfo& i) { return i.borders.left_border; });
    Reduce(O::kMaskUseRightBorder, [](const TInfo& i) { return i.borders.right_border; });
    Reduce(O::kMaskUseInsideHorizontalBorder,
           [](const TInfo& i) { return i.borders.inside_horizontal_border; });
    Reduce(O::kMaskUseInsideVerticalBorder,
           [](const TInfo& i) { return i.borders.inside_vertical_border; });
    Reduce(O::kMaskUseTopMargin, [](const TInfo& i) { return i.cell_margins.top; });
    Reduce(O::kMaskUseLeftMargin, [](const TInfo& i) { return i.cell_margins.left; });
    Reduce(O::kMaskUseRightMargin, [](const TInfo& i) { return i.cell_margins.right; });
    Reduce(O::kMaskUseBottomMargin, [](const TInfo& i) { return i.cell_margins.bottom; });
  }
  ~UseReducer() {
    if (mask_ != 0) properties_.ResetUse(mask_);
  }

 private:
  TProperties& properties_;
  const TInfo& own_;
  const TInfo& parent_;
  int32_t mask_ = 0;
};

}  // namespace

void Importer::ApplyTableProperties(qw::TableProperties& properties,
                                    const MergedTableProperties& parent_merged) {
  const CombinedTablePropertiesInfo& parent = parent_merged.Info();
  using O = TablePropertiesOptions;
  using I = CombinedTablePropertiesInfo;
  const I own = I::From(properties);
  UseReducer<qw::TableProperties, I> reducer(properties, own, parent);
  reducer.ReduceOuterBordersAndMargins();
  reducer.Reduce(O::kMaskUseCellSpacing, [](const I& i) { return i.cell_spacing; });
  reducer.Reduce(O::kMaskUseFloatingPosition, [](const I& i) { return i.floating_position; });
  reducer.Reduce(O::kMaskUseIsTableOverlap,
                 [](const I& i) { return i.general_settings.is_table_overlap; });
  reducer.Reduce(O::kMaskUseTableLayout,
                 [](const I& i) { return i.general_settings.table_layout; });
  reducer.Reduce(O::kMaskUseTableLook, [](const I& i) { return i.general_settings.table_look; });
  reducer.Reduce(O::kMaskUseTableStyleColBandSize,
                 [](const I& i) { return i.general_settings.table_style_col_band_size; });
  reducer.Reduce(O::kMaskUseTableStyleRowBandSize,
                 [](const I& i) { return i.general_settings.table_style_row_band_size; });
  reducer.Reduce(O::kMaskUseTableIndent, [](const I& i) { return i.table_indent; });
  reducer.Reduce(O::kMaskUsePreferredWidth, [](const I& i) { return i.preferred_width; });
  reducer.Reduce(O::kMaskUseBackgroundColor,
                 [](const I& i) { return i.general_settings.background_color; });
  reducer.Reduce(O::kMaskUseTableAlignment,
                 [](const I& i) { return i.general_settings.table_alignment; });
}

void Importer::ApplyTableCellProperties(qw::TableCellProperties& properties,
                                        const MergedTableCellProperties& parent_merged) {
  const CombinedCellPropertiesInfo& parent = parent_merged.Info();
  using O = TableCellPropertiesOptions;
  using I = CombinedCellPropertiesInfo;
  const I own = I::From(properties);
  UseReducer<qw::TableCellProperties, I> reducer(properties, own, parent);
  reducer.ReduceOuterBordersAndMargins();
  reducer.Reduce(O::kMaskUseTopLeftDiagonalBorder,
                 [](const I& i) { return i.borders.top_left_diagonal_border; });
  reducer.Reduce(O::kMaskUseTopRightDiagonalBorder,
                 [](const I& i) { return i.borders.top_right_diagonal_border; });
  reducer.Reduce(O::kMaskUseBackgroundColor,
                 [](const I& i) { return i.general_settings.background_color; });
  reducer.Reduce(O::kMaskUseForegroundColor,
                 [](const I& i) { return i.general_settings.foreground_color; });
  reducer.Reduce(O::kMaskUseCellConditionalFormatting,
                 [](const I& i) { return i.general_settings.cell_conditional_formatting; });
  reducer.Reduce(O::kMaskUseFitText, [](const I& i) { return i.general_settings.fit_text; });
  reducer.Reduce(O::kMaskUseHideCellMark,
                 [](const I& i) { return i.general_settings.hide_cell_mark; });
  reducer.Reduce(O::kMaskUseNoWrap, [](const I& i) { return i.general_settings.no_wrap; });
  reducer.Reduce(O::kMaskUseTextDirection,
                 [](const I& i) { return i.general_settings.text_direction; });
  reducer.Reduce(O::kMaskUseVerticalAlignment,
                 [](const I& i) { return i.general_settings.vertical_alignment; });
  reducer.Reduce(O::kMaskUsePreferredWidth, [](const I& i) { return i.preferred_width; });
}

void Importer::ApplyTableRowProperties(qw::TableRowProperties& properties,
                                       const MergedTableRowProperties& parent_merged) {
  if (CombinedTableRowPropertiesInfo::From(properties) == parent_merged.Info())
    properties.ResetAllUse();
}

// A parent depends on the styles and on the region a table, row or cell falls in, which the
// normal form leaves as they are: the tables, rows and cells of one key share one merge. A story
// has few keys (its table styles times their regions).
struct Importer::TableParents {
  template <typename Merged>
  using Merges = std::deque<std::pair<ParentFormattingKey, Merged>>;

  const MergedTableProperties& Of(const qw::Table& table) {
    return Find(tables, table.GetParentFormattingKey(), &qw::Table::GetParentMergedTableProperties);
  }
  const MergedTableRowProperties& Of(const qw::TableRow& row) {
    return Find(rows, row.GetParentFormattingKey(),
                &qw::TableRow::GetParentMergedTableRowProperties);
  }
  const MergedTableCellProperties& Of(const qw::TableCell& cell) {
    return Find(cells, cell.GetParentFormattingKey(),
                &qw::TableCell::GetParentMergedTableCellProperties);
  }

  template <typename Merged>
  const Merged& Find(Merges<Merged>& merges, const ParentFormattingKey& key,
                     Merged (*merge)(const ParentFormattingKey&, qw::DocumentModel&)) {
    for (const auto& [known, merged] : merges)
      if (known == key) return merged;
    return merges.emplace_back(key, merge(key, model)).second;
  }

  qw::DocumentModel& model;
  Merges<MergedTableProperties> tables;
  Merges<MergedTableRowProperties> rows;
  Merges<MergedTableCellProperties> cells;
};

// Tables and cells keep as their own only the values that differ from what their style and the
// document defaults give; a row keeps all it has unless it equals its parent whole.
void Importer::NormalizeTablesProperties(qw::PieceTable& piece_table) {
  // A story without tables has none to normalise: asking for its tables would make them, and
  // the document's built-in table styles with them.
  const StoryTables* story_tables = FindStoryTables(piece_table);
  if (!story_tables) return;
  TableParents parents{.model = *piece_table.DocumentModel()};
  const TableCollection& tables = story_tables->Tables();
  for (int32_t t = 0; t < tables.Count(); ++t) {
    qw::Table& table = *tables.GetTable(t);
    ApplyTableProperties(table.TableProperties(), parents.Of(table));
    NormalizeTableRowsProperties(table, parents);
  }
}

void Importer::NormalizeTableRowsProperties(qw::Table& table, TableParents& parents) {
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    qw::TableRow& row = *table.Rows().GetItem(r);
    ApplyTableRowProperties(row.Properties(), parents.Of(row));
    NormalizeTableCellsProperties(row, parents);
  }
}

void Importer::NormalizeTableCellsProperties(qw::TableRow& row, TableParents& parents) {
  for (int32_t c = 0; c < row.Cells().Count(); ++c) {
    qw::TableCell& cell = *row.Cells().GetItem(c);
    ApplyTableCellProperties(cell.Properties(), parents.Of(cell));
  }
}

}  // namespace qw::rtf
