// A view's pages as lines of text, to compare one layout with another: the pages, their objects
// and notes, the table pieces of each column and its rows with their boxes' ranges and places.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "view/core/rich_edit_view.h"

namespace qw::testing {

// The index of the paragraph a row names, or "none" for a paragraph out of the story.
inline std::string ParagraphOf(const Row& row) {
  if (!row.Paragraph()) return "none";
  try {
    return std::to_string(row.Paragraph()->Index());
  } catch (const Exception&) {
    return "none";
  }
}

// Pages, columns and rows of a view with their bounds and the boxes' ranges and places in the
// row (the secondary pass, which sets the boxes' tops, may still be running).
inline std::vector<std::string> DumpPages(RichEditView& view) {
  const auto describe = [](const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  };
  std::vector<std::string> lines;
  // A table piece's rows, separators and cells, its nested pieces after it.
  const std::function<void(const TableViewInfo&)> table = [&](const TableViewInfo& piece) {
    std::string line = " table from row " + std::to_string(piece.TopRowIndex()) + " rows " +
                       std::to_string(piece.RowCount()) + " at";
    for (int32_t i = 0; i < piece.Anchors().Count(); ++i)
      if (const TableCellVerticalAnchor* anchor = piece.Anchors().GetItem(i))
        line += " " + std::to_string(anchor->VerticalPosition()) + "+" +
                std::to_string(anchor->BottomTextIndent());
    for (int32_t i = 0; i < piece.Cells().Count(); ++i) {
      const TableCellViewInfo& cell = *piece.Cells().GetItem(i);
      line += " [" + std::to_string(cell.Left()) + "+" + std::to_string(cell.Width()) + " " +
              std::to_string(cell.TopAnchorIndex()) + "-" +
              std::to_string(cell.BottomAnchorIndex()) + "]";
    }
    lines.push_back(line);
    for (int32_t i = 0; i < piece.Cells().Count(); ++i) {
      const TableViewInfoCollection& nested = piece.Cells().GetItem(i)->InnerTables();
      for (int32_t t = 0; t < nested.Count(); ++t) table(*nested.GetItem(t));
    }
  };
  PageCollection& pages = view.DocumentLayout().Pages();
  for (int32_t p = 0; p < pages.Count(); ++p) {
    Page& page = *pages.GetItem(p);
    lines.push_back("page " + describe(page.Bounds()) + " #" + std::to_string(page.PageOrdinal()));
    // The objects the page shows, of the main story by their anchor's run.
    for (const FloatingObjectBoxList* objects :
         {page.InnerFloatingObjects(), page.InnerForegroundFloatingObjects(),
          page.InnerBackgroundFloatingObjects()}) {
      for (int32_t i = 0; objects && i < objects->Count(); ++i) {
        const FloatingObjectBox& object = *objects->GetItem(i);
        lines.push_back(" object " + describe(object.ExtendedBounds()) + " anchor " +
                        (object.PieceTable() && object.PieceTable()->IsMain()
                             ? std::to_string(object.StartPos().run_index)
                             : std::string("elsewhere")));
      }
    }
    if (const FootNotePageAreaList* notes = page.InnerFootNotes()) {
      for (int32_t i = 0; i < notes->Count(); ++i)
        lines.push_back(" note " + describe(notes->GetItem(i)->Bounds()));
    }
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        if (const TableViewInfoCollection* tables = InnerTables(*columns.GetItem(c))) {
          for (int32_t t = 0; t < tables->Count(); ++t) table(*tables->GetItem(t));
        }
        RowCollection& rows = columns.GetItem(c)->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          Row& row = *rows.GetItem(r);
          std::string line = " row " + describe(row.Bounds()) + " of " + ParagraphOf(row);
          for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
            const Box& box = *row.Boxes().GetItem(b);
            line += " [" + std::to_string(box.StartPos().run_index) + ":" +
                    std::to_string(box.StartPos().offset) + "-" +
                    std::to_string(box.EndPos().run_index) + ":" +
                    std::to_string(box.EndPos().offset) + " " + std::to_string(box.Bounds().left) +
                    "+" + std::to_string(box.Bounds().Width()) + "]";
          }
          lines.push_back(line);
        }
      }
    }
  }
  return lines;
}

}  // namespace qw::testing
