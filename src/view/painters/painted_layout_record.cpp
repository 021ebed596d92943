#include "view/painters/painted_layout_record.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "base/hash.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/paragraph_index_tree.h"
#include "model/core/run_base.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// Rect{} stands for nothing yet.
Rect Union(const Rect& a, const Rect& b) {
  if (a == Rect{}) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The row's spelling errors, underlines, highlighted fields and ranges and the like: what the
// worker's passes add to a row whose text stays.
size_t HashRowDecorations(Row& row) {
  size_t seed = 0;
  const auto add_rect = [&seed](const Rect& r) {
    seed = HashCombine(seed, HashFields(r.left, r.top, r.right, r.bottom));
  };
  const auto add_lines = [&](const auto* lines) {
    if (lines == nullptr) return;
    seed = HashCombine(seed, static_cast<size_t>(lines->Count()));
    for (int32_t i = 0; i < lines->Count(); ++i) {
      add_rect(lines->GetItem(i)->UnderlineBounds());
      add_rect(lines->GetItem(i)->ClipBounds());
    }
  };
  add_lines(row.InnerErrors());
  add_lines(row.InnerUnderlines());
  add_lines(row.InnerStrikeouts());
  const auto add_areas = [&](const HighlightAreaCollection* areas) {
    if (areas == nullptr) return;
    seed = HashCombine(seed, static_cast<size_t>(areas->Count()));
    for (int32_t i = 0; i < areas->Count(); ++i) {
      add_rect((*areas)[i].GetBounds());
      seed = HashCombine(seed, static_cast<size_t>((*areas)[i].Color()));
    }
  };
  add_areas(row.InnerHighlightAreas());
  add_areas(row.InnerFieldHighlightAreas());
  add_areas(row.InnerRangePermissionHighlightAreas());
  add_areas(row.InnerCommentHighlightAreas());
  if (const auto* hidden = row.InnerHiddenTextBoxes())
    seed = HashCombine(seed, static_cast<size_t>(hidden->size()));
  if (const auto* special = row.InnerSpecialTextBoxes())
    seed = HashCombine(seed, static_cast<size_t>(special->Count()));
  return seed;
}

// Everything of a row that shows: its boxes' text, formatting and places, its list number, and
// its decorations (spelling errors, underlines, highlighted fields and ranges). Two rows at the
// same place with the same content draw the same pixels.
size_t HashRowContent(Row& row, SimplePieceTable& story) {
  size_t seed = HashFields(row.Bounds().left, row.Bounds().top, row.Bounds().right,
                           row.Bounds().bottom, row.BaseLineOffset());
  const auto add_rect = [&seed](const Rect& r) {
    seed = HashCombine(seed, HashFields(r.left, r.top, r.right, r.bottom));
  };
  const auto add_box = [&](Box& box) {
    const FormatterPosition start = box.StartPos();
    const FormatterPosition end = box.EndPos();
    seed = HashCombine(seed, HashFields(start.run_index, start.offset, end.run_index, end.offset));
    add_rect(box.Bounds());
    seed = HashCombine(seed, std::hash<std::u16string>{}(box.GetText(story)));
    if (start.run_index >= 0 && start.run_index < story.Runs().Count()) {
      if (const auto* run = RunAs<TextRunBase>(story.Runs()[start.run_index])) {
        seed = HashCombine(seed,
                           HashFields(run->MergedCharacterFormattingCacheIndex(),
                                      run->CharacterPropertiesIndex(), run->CharacterStyleIndex()));
      }
    }
  };
  const BoxCollection& boxes = row.Boxes();
  seed = HashCombine(seed, static_cast<size_t>(boxes.Count()));
  for (int32_t i = 0; i < boxes.Count(); ++i) add_box(*boxes.GetItem(i));
  if (NumberingListBox* number = row.GetNumberingListBox()) add_box(*number);
  seed = HashCombine(seed, HashRowDecorations(row));
  // A row with content hashes to anything but 0, which stands for "not hashed".
  return seed == 0 ? 1 : seed;
}

}  // namespace

PaintedLayoutRecord::Snapshot PaintedLayoutRecord::Take(RichEditView& view, int32_t hashed_first,
                                                        int32_t hashed_last) {
  Snapshot snapshot;
  PieceTable& main = view.MainPieceTable();
  snapshot.paragraph_count = main.Paragraphs().Count();
  snapshot.text_selected = view.Selection().Length() != 0;
  RichEditViewPageViewInfoCollection& infos = view.PageViewInfos();
  for (int32_t i = 0; i < infos.Count(); ++i) {
    const PageViewInfo& info = *infos.GetItem(i);
    snapshot.pages.push_back({info.Index(), info.Bounds(), info.ClientBounds()});
    Page* page = info.GetPage();
    if (page == nullptr) continue;
    const auto physical = [&](const Rect& bounds) {
      return view.CreatePhysicalRectangle(info, bounds);
    };
    snapshot.bottom = std::max(snapshot.bottom, physical(page->Bounds()).bottom);
    int32_t sequence = 0;
    const auto add_piece = [&](const Rect& bounds) {
      snapshot.pieces.push_back({info.Index(), sequence++, physical(bounds), 0});
    };
    // A floating object's content is another story: it draws as before where it stands as
    // before.
    for (FloatingObjectBoxList* list :
         {page->InnerFloatingObjects(), page->InnerForegroundFloatingObjects(),
          page->InnerBackgroundFloatingObjects()}) {
      if (list == nullptr) continue;
      for (int32_t k = 0; k < list->Count(); ++k) add_piece(list->GetItem(k)->Bounds());
    }
    if (ParagraphFrameBoxList* frames = page->InnerParagraphFrames()) {
      for (int32_t k = 0; k < frames->Count(); ++k) add_piece(frames->GetItem(k)->Bounds());
    }
    // Headers and footers show the page count and the like: their rows count with what they
    // draw.
    for (PageArea* area :
         {static_cast<PageArea*>(page->Header()), static_cast<PageArea*>(page->Footer())}) {
      if (area == nullptr) continue;
      ColumnCollection& columns = area->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        RowCollection& rows = columns.GetItem(c)->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          Row& row = *rows.GetItem(r);
          auto* story = row.Paragraph() != nullptr
                            ? dynamic_cast<SimplePieceTable*>(row.Paragraph()->PieceTable())
                            : nullptr;
          snapshot.pieces.push_back({info.Index(), sequence++, physical(row.Bounds()),
                                     story != nullptr ? HashRowContent(row, *story) : 0});
        }
      }
    }
    PageAreaCollection& areas = page->Areas();
    for (int32_t a = 0; a < areas.Count(); ++a) {
      ColumnCollection& columns = areas.GetItem(a)->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        Column& column = *columns.GetItem(c);
        // Rows of one paragraph come together: its index and first run are looked up once.
        const CustomParagraph* paragraph = nullptr;
        int32_t paragraph_index = -1;
        int32_t first_run = 0;
        RowCollection& rows = column.Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          Row& row = *rows.GetItem(r);
          RowItem item;
          item.bounds = physical(row.Bounds());
          item.decorations = HashRowDecorations(row);
          if (row.Paragraph() != paragraph) {
            paragraph = row.Paragraph();
            // A row of another story in the page's text areas would not be numbered as the
            // main story's: it counts as changed.
            paragraph_index =
                paragraph != nullptr && paragraph->PieceTable() == &main ? paragraph->Index() : -1;
            first_run = paragraph != nullptr ? paragraph->FirstRunIndex() : 0;
          }
          item.key.paragraph = paragraph_index;
          const BoxCollection& boxes = row.Boxes();
          if (!boxes.IsEmpty()) {
            const FormatterPosition start = boxes.First()->StartPos();
            const FormatterPosition end = boxes.Last()->EndPos();
            item.key.start_run = start.run_index - first_run;
            item.key.start_offset = start.offset;
            item.key.end_run = end.run_index - first_run;
            item.key.end_offset = end.offset;
          }
          // Rows with a page number or the like in them always: the edit may change it.
          if (paragraph_index >= 0 &&
              ((paragraph_index >= hashed_first && paragraph_index <= hashed_last) ||
               row.ShouldProcessLayoutDependentText())) {
            item.content = HashRowContent(row, main);
          }
          snapshot.rows.push_back(item);
        }
        if (ParagraphFrameBoxCollection* frames = column.InnerParagraphFrames()) {
          for (int32_t k = 0; k < frames->Count(); ++k) add_piece(frames->GetItem(k)->Bounds());
        }
        if (TableViewInfoCollection* tables = InnerTables(column)) {
          for (int32_t t = 0; t < tables->Count(); ++t) {
            TableRowViewInfoCollection& table_rows = tables->GetItem(t)->Rows();
            for (int32_t r = 0; r < table_rows.Count(); ++r) {
              TableRowViewInfoBase& table_row = *table_rows.GetItem(r);
              add_piece(table_row.GetBounds());
              const TableCellViewInfoCollection& cells = table_row.Cells();
              for (int32_t k = 0; k < cells.Count(); ++k) add_piece(cells.GetItem(k)->GetBounds());
            }
          }
        }
      }
    }
  }
  return snapshot;
}

void PaintedLayoutRecord::Record(RichEditView& view) {
  // The paragraphs at the selection's ends and one on either side: a Backspace joins the one
  // before, an Enter makes the one after.
  SimpleSelection& selection = view.Selection();
  PieceTable& main = view.MainPieceTable();
  int32_t first = -1;
  int32_t last = -2;
  if (view.Selections().ActivePieceTable() == &main) {
    SimpleParagraphCollection& paragraphs = main.Paragraphs();
    const auto find = [&](int32_t log_position) {
      // The paragraph holding the position: the last one starting at or before it.
      int32_t low = 0;
      int32_t high = paragraphs.Count() - 1;
      while (low < high) {
        const int32_t middle = low + (high - low + 1) / 2;
        if (paragraphs[middle]->LogPosition() <= log_position)
          low = middle;
        else
          high = middle - 1;
      }
      return low;
    };
    first = find(selection.NormalizedStart()) - 1;
    last = find(selection.NormalizedEnd()) + 1;
  }
  recorded_snapshot_ = Take(view, first, last);
  recorded_ = true;
}

std::optional<Rect> PaintedLayoutRecord::FindChangedBounds(RichEditView& view,
                                                           const EditedParagraphs& edit) const {
  if (!recorded_) return std::nullopt;
  const Snapshot& before = recorded_snapshot_;
  // The edited paragraphs' rows are hashed to find those the edit left as they were.
  const Snapshot after = Take(view, edit.first, edit.last);
  if (before.text_selected || after.text_selected || before.pages != after.pages) {
    return std::nullopt;
  }
  const int32_t count_delta = after.paragraph_count - before.paragraph_count;
  Rect changed;
  const auto add = [&changed](const Rect& bounds) { changed = Union(changed, bounds); };
  // Rows outside the edited paragraphs keep their text: keyed as numbered after the edit, each
  // is drawn as before where it stands as before.
  const auto key_hash = [](const RowKey& key) {
    return HashFields(key.paragraph, key.start_run, key.start_offset, key.end_run, key.end_offset);
  };
  std::unordered_map<RowKey, const RowItem*, decltype(key_hash)> rows_before(before.rows.size(),
                                                                             key_hash);
  // Rows of the edited paragraphs are drawn as before where one of the same content stood at
  // the same place: the edit left them (the rows before the caret's, mostly).
  std::unordered_multimap<size_t, Rect> edited_before;
  for (const RowItem& item : before.rows) {
    // The edited paragraphs were first .. last - count_delta before the edit.
    RowKey key = item.key;
    if (key.paragraph >= edit.first && key.paragraph <= edit.last - count_delta) {
      if (item.content != 0)
        edited_before.emplace(item.content, item.bounds);
      else
        add(item.bounds);
      continue;
    }
    if (key.paragraph > edit.last - count_delta) key.paragraph += count_delta;
    if (key.paragraph < 0 || !rows_before.emplace(key, &item).second) add(item.bounds);
  }
  for (const RowItem& item : after.rows) {
    if (item.key.paragraph >= edit.first && item.key.paragraph <= edit.last) {
      auto [from, to] = edited_before.equal_range(item.content);
      auto same = std::find_if(from, to, [&](const auto& entry) {
        return item.content != 0 && entry.second == item.bounds;
      });
      if (same == to)
        add(item.bounds);
      else
        edited_before.erase(same);
      continue;
    }
    auto found = item.key.paragraph < 0 ? rows_before.end() : rows_before.find(item.key);
    if (found == rows_before.end()) {
      add(item.bounds);
      continue;
    }
    const RowItem& was = *found->second;
    if (!(was.bounds == item.bounds) || was.decorations != item.decorations ||
        (was.content != 0 && item.content != 0 && was.content != item.content)) {
      add(item.bounds);
      add(was.bounds);
    }
    rows_before.erase(found);
  }
  // Rows that are gone.
  for (const auto& [key, was] : rows_before) add(was->bounds);
  for (const auto& [content, bounds] : edited_before) add(bounds);
  // Tables and frames by their place on their page.
  size_t i = 0;
  size_t j = 0;
  const auto piece_order = [](const PieceItem& a, const PieceItem& b) {
    return a.page != b.page ? a.page < b.page : a.sequence < b.sequence;
  };
  while (i < before.pieces.size() || j < after.pieces.size()) {
    if (j == after.pieces.size() ||
        (i < before.pieces.size() && piece_order(before.pieces[i], after.pieces[j]))) {
      add(before.pieces[i++].bounds);
    } else if (i == before.pieces.size() || piece_order(after.pieces[j], before.pieces[i])) {
      add(after.pieces[j++].bounds);
    } else {
      if (!(before.pieces[i].bounds == after.pieces[j].bounds) ||
          before.pieces[i].content != after.pieces[j].content) {
        add(before.pieces[i].bounds);
        add(after.pieces[j].bounds);
      }
      ++i;
      ++j;
    }
  }
  // Paragraphs added or joined renumber the list items after them, which may not move.
  if (count_delta != 0 && !(changed == Rect{}))
    changed.bottom = std::max({changed.bottom, before.bottom, after.bottom});
  return changed;
}

}  // namespace qw
