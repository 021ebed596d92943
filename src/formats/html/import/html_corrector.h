// The repair pass between tokenizing and reading: rewrites the flat element list so that every
// table the tags meet is well formed. Misplaced text and tags inside a table but outside any cell
// move into a cell, caption, header, body and footer come out in that order, missing rows and
// cells are added, everything left open is closed, and stray table tags outside tables are
// dropped. Comments go, except the two clipboard fragment marks, which come back beside the
// elements they stood next to. Elements are shared, never changed: the pass only reorders,
// drops and inserts synthetic tags.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/html/import/html_element.h"
#include "formats/import/table_builder.h"

namespace qw::html {

class HtmlCorrector {
 public:
  // Tables nested deeper than this are read as if their table tags were not there, so that the
  // reader's structures (and its stack) stay bounded whatever the markup.
  static constexpr int32_t kMaxTableNesting = kMaxImportedTableNesting;

  HtmlCorrector();
  ~HtmlCorrector();
  HtmlCorrector(const HtmlCorrector&) = delete;
  HtmlCorrector& operator=(const HtmlCorrector&) = delete;

  // The repaired list; `html_tag_present` tells whether the document opened its own html
  // element (an empty html tag does not count).
  HtmlElementList GetCorrectedHtmlElements(const HtmlElementList& elements, bool& html_tag_present);

 private:
  enum class StateKind : uint8_t { Default, Table, Body, Header, Footer, Row, Cell, Caption };
  struct State;

  static bool IsSection(StateKind kind) {
    return kind == StateKind::Body || kind == StateKind::Header || kind == StateKind::Footer;
  }
  static bool IsTableOrSection(StateKind kind) {
    return kind == StateKind::Table || IsSection(kind);
  }
  static bool IsWhiteSpaceElement(const HtmlElement& element);
  // The end tag that closes the structure the state stands for.
  static HtmlTagNameId EndId(const State& state);

  State& Top() const { return *states_.back(); }
  State& EnterState(StateKind kind, HtmlElementList* output);
  void ReturnToPrevState();

  void HandleElement(const HtmlElementPtr& element);
  void Process(State& state, const HtmlElementPtr& element);
  bool DispatchTableTag(State& state, const HtmlElementPtr& element, const Tag& tag);
  void ProcessOpen(State& state, const HtmlElementPtr& element, HtmlTagNameId id);
  void ProcessClose(State& state, const HtmlElementPtr& element, HtmlTagNameId id);
  void ProcessContent(State& state, const HtmlElementPtr& element);
  void ProcessEnd();

  void ForceOpenTag(HtmlTagNameId id);
  void ForceCloseTag(HtmlTagNameId id);
  void Redo(const HtmlElementPtr& element) { HandleElement(element); }

  void OpenTable(State& state, const HtmlElementPtr& element);
  void CloseTable(State& state, const HtmlElementPtr& element);
  void CloseSection(State& state, const HtmlElementPtr& element);
  void CloseRow(State& state, const HtmlElementPtr& element);
  void CloseCell(State& state, const HtmlElementPtr& element);
  void CloseCaption(State& state, const HtmlElementPtr& element);
  void EnsureHasRows(State& state);
  void AddMisplacedCellContent(State& table, const HtmlElementPtr& element);
  void AddMisplacedCellContent(const HtmlElementPtr& element);
  static void FlushMisplaced(State& table);

  std::vector<State*> states_;                   // the stack; states live in storage_
  std::vector<std::unique_ptr<State>> storage_;  // every state made during the run
  State* last_opened_table_state_ = nullptr;
  int32_t open_tables_ = 0;
  // Table starts beyond the nesting cap still open; table tags are dropped while any is.
  int32_t suppressed_tables_ = 0;
  HtmlElementList result_;
};

}  // namespace qw::html
