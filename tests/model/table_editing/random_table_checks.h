// What a story's tables must be after any edit, and a dump of them fine enough that undo and redo
// can be held to give back exactly the state they must. Used by the seeded random table test, the
// random table fuzz target, the paste round-trip tests and the whole-model random editing test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qw {

class DocumentModel;
class PieceTable;

namespace random_tables {

// Every table in collection order: its nesting and parent cell, style and look, and per row the
// grid before and after, the row's region of the table style, and each cell's paragraphs, span,
// vertical merge, region, preferred width and style; then the story's paragraphs as text.
// Reading the regions fills their caches: a cache left stale by an edit shows in the next dump.
std::string DumpTables(PieceTable& story);

// The same without paragraph indexes and collection order: tables ordered by where they start,
// cells by their text, so that a copy elsewhere in another story can be compared with its source.
std::string DumpTablesByText(PieceTable& story, int32_t first_paragraph, int32_t last_paragraph);

// What is wrong with the story's tables, or nothing: the table invariants (equal rows, spans of at
// least 1, vertical merges with their heads and continuations), cells over consecutive paragraphs
// of the story that their own cell tree finds and that end no section, nested tables inside their
// parent cells, table indexes matching the collection, and cached style regions that agree with
// fresh ones.
std::optional<std::string> CheckTables(PieceTable& story);

// Runs `edit` on the main story and holds it to the rules of an edit: one that raises left the
// dump and the history as they were; one that completes leaves sound tables, and undo gives back
// the dump from before exactly, redo the one after, with sound tables after each. Answers what
// went wrong, or empty.
std::string CheckedStep(DocumentModel& model, const std::function<void()>& edit);

}  // namespace random_tables
}  // namespace qw
