// Random table edits for the seeded random tests and the fuzz targets: a document with several
// tables to start from, and one edit at a time chosen by a caller's source of choices. The whole-
// model random editing driver calls ApplyRandomTableEdit among its own steps.
//
// Each edit is one undo step or, when refused, raises and changes nothing; RandomTableStep (in
// random_table_checks.h) holds it to that.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qw {

class DocumentModel;

namespace random_tables {

// A number in [0, bound); `bound` is at least 1.
using Chooser = std::function<uint32_t(uint32_t bound)>;

// Replaces the main story's content with paragraphs of one or two letters over two sections, three
// tables (one of them nested in a cell of another, one with cells merged both ways) and adds a
// table style with first-row, last-row, banded and first-column cell colours. The history is
// cleared after.
void BuildTableDocument(DocumentModel& model, const Chooser& choose);

// One table edit on the main story: row insert above or below and delete, column insert left or
// right and delete, cell insert left, right or down and delete with each shift, horizontal and
// vertical merge and split, table delete, paragraphs converted to a table, range deletion across
// table edges and section breaks, section break insert, copy and paste of a range through the
// paste command, table style and look. `what` names the edit and its arguments before it runs.
// An edit with nothing to work on (no table) does nothing.
void ApplyRandomTableEdit(DocumentModel& model, const Chooser& choose, std::string& what);

// Nests a small table in about half the cells of the story's tables, and another in some of those.
void AddNestedTables(DocumentModel& model, const Chooser& choose);
// One edit among merges of every kind (most of them), nested tables put in, splits, rows put in
// and ranges deleted: merges over nested tables at several depths, and what comes before them.
void ApplyRandomMergeEdit(DocumentModel& model, const Chooser& choose, std::string& what);

}  // namespace random_tables
}  // namespace qw
