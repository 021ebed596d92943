#include "formats/html/import/html_corrector.h"

#include <algorithm>
#include <iterator>

namespace qw::html {

namespace {

bool IsTableTagId(HtmlTagNameId id) {
  switch (id) {
    case HtmlTagNameId::Table:
    case HtmlTagNameId::TR:
    case HtmlTagNameId::TD:
    case HtmlTagNameId::TH:
    case HtmlTagNameId::Caption:
    case HtmlTagNameId::Thead:
    case HtmlTagNameId::Tbody:
    case HtmlTagNameId::Tfoot:
    case HtmlTagNameId::Col:
    case HtmlTagNameId::ColGroup:
      return true;
    default:
      return false;
  }
}

HtmlElementPtr MakeTag(HtmlTagNameId id, HtmlElementType type) {
  auto tag = std::make_shared<Tag>(type);
  tag->SetNameId(id);
  return tag;
}

HtmlElementPtr CopyTag(const Tag& source, HtmlElementType type) {
  auto tag = std::make_shared<Tag>(type);
  tag->CopyFrom(source);
  return tag;
}

void Append(HtmlElementList& to, HtmlElementList& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
}

}  // namespace

struct HtmlCorrector::State {
  StateKind kind;
  HtmlElementList* output;  // where the state appends; borrowed
  // Tables and sections.
  HtmlElementList inner;     // the rows
  HtmlElementList deferred;  // misplaced before any cell ended; goes into the next cell
  // Misplaced after a cell ended: it belongs at last_cell_position (already counted in it) and
  // goes in at the next cell end or at the table's end, so that a run of misplaced elements
  // costs one insertion, not one each.
  HtmlElementList misplaced;
  int32_t last_cell_position = -1;
  bool has_rows = false;
  HtmlElementList header, footer, caption;  // tables only
  // Rows.
  bool first_row = false;
  bool has_cells = false;
  // A row's list for a table started outside its cells; a caption's content.
  HtmlElementList own;
  // Cells: the identifier the cell was opened with, so that a forced end matches it.
  HtmlTagNameId open_id = HtmlTagNameId::TD;
  // Captions.
  bool empty = true;
  HtmlElementList* parent_output = nullptr;
  // Sections: the table they stand in.
  State* table = nullptr;
};

HtmlCorrector::HtmlCorrector() = default;
HtmlCorrector::~HtmlCorrector() = default;

bool HtmlCorrector::IsWhiteSpaceElement(const HtmlElement& element) {
  switch (element.ElementType()) {
    case HtmlElementType::Comment:
      return true;
    case HtmlElementType::Content:
      return std::all_of(element.RawText().begin(), element.RawText().end(), IsHtmlWhiteSpace);
    default:
      return false;
  }
}

HtmlElementList HtmlCorrector::GetCorrectedHtmlElements(const HtmlElementList& elements,
                                                        bool& html_tag_present) {
  result_.clear();
  result_.reserve(elements.size());
  states_.clear();
  storage_.clear();
  last_opened_table_state_ = nullptr;
  open_tables_ = 0;
  suppressed_tables_ = 0;
  EnterState(StateKind::Default, &result_);
  html_tag_present = false;

  HtmlElementPtr start_mark;
  HtmlElementPtr end_mark;
  HtmlElementPtr before_start_mark;
  size_t end_mark_index = 0;
  HtmlElementPtr last_not_blank;
  for (size_t i = 0; i < elements.size(); ++i) {
    const HtmlElementPtr& element = elements[i];
    if (element->ElementType() == HtmlElementType::Comment) {
      const std::u16string& text = static_cast<const Comment&>(*element).CommentText();
      if (text == u"StartFragment") {
        start_mark = element;
        before_start_mark = last_not_blank;
      } else if (text == u"EndFragment") {
        end_mark = element;
        end_mark_index = i;
      }
      continue;
    }
    if (!IsWhiteSpaceElement(*element)) last_not_blank = element;
    if (!html_tag_present && element->ElementType() == HtmlElementType::OpenTag &&
        static_cast<const Tag&>(*element).NameId() == HtmlTagNameId::Html)
      html_tag_present = true;
    HandleElement(element);
  }
  ProcessEnd();

  if (start_mark) {
    auto it = before_start_mark ? std::find(result_.begin(), result_.end(), before_start_mark)
                                : result_.end();
    result_.insert(it == result_.end() ? result_.begin() : it + 1, start_mark);
  }
  if (end_mark) {
    HtmlElementPtr after;
    for (size_t i = end_mark_index + 1; i < elements.size() && !after; ++i)
      if (!IsWhiteSpaceElement(*elements[i])) after = elements[i];
    auto it = after ? std::find(result_.begin(), result_.end(), after) : result_.end();
    result_.insert(it, end_mark);
  }
  states_.clear();
  storage_.clear();
  return std::move(result_);
}

HtmlCorrector::State& HtmlCorrector::EnterState(StateKind kind, HtmlElementList* output) {
  storage_.push_back(std::make_unique<State>());
  State& state = *storage_.back();
  state.kind = kind;
  state.output = output;
  if (IsSection(kind)) state.table = &Top();
  states_.push_back(&state);
  if (IsTableOrSection(kind)) last_opened_table_state_ = &state;
  return state;
}

void HtmlCorrector::ReturnToPrevState() {
  states_.pop_back();
  last_opened_table_state_ = nullptr;
  // The table or section that holds the position now: the nearest one down the stack.
  for (auto it = states_.rbegin(); it != states_.rend(); ++it) {
    if (IsTableOrSection((*it)->kind)) {
      last_opened_table_state_ = *it;
      break;
    }
  }
}

void HtmlCorrector::HandleElement(const HtmlElementPtr& element) { Process(Top(), element); }

void HtmlCorrector::Process(State& state, const HtmlElementPtr& element) {
  if (element->ElementType() != HtmlElementType::Content &&
      element->ElementType() != HtmlElementType::Comment) {
    const auto& tag = static_cast<const Tag&>(*element);
    if (DispatchTableTag(state, element, tag)) return;
  }
  if (IsWhiteSpaceElement(*element)) {
    State& target = state;
    target.output->push_back(element);
    return;
  }
  ProcessContent(state, element);
}

bool HtmlCorrector::DispatchTableTag(State& state, const HtmlElementPtr& element, const Tag& tag) {
  const HtmlTagNameId id = tag.NameId();
  if (!IsTableTagId(id)) return false;
  const HtmlElementType type = tag.ElementType();
  if (suppressed_tables_ > 0) {
    // Inside a table past the nesting cap every table tag is dropped; its text stays where the
    // last kept table put it.
    if (id == HtmlTagNameId::Table && type == HtmlElementType::OpenTag) ++suppressed_tables_;
    if (id == HtmlTagNameId::Table && type == HtmlElementType::CloseTag) --suppressed_tables_;
    return true;
  }
  if (type == HtmlElementType::OpenTag) {
    ProcessOpen(state, element, id);
  } else if (type == HtmlElementType::CloseTag) {
    ProcessClose(state, element, id);
  } else {
    // A self-closed tag is a start and an end. The end goes to the same state unless the start
    // moved on to another structure; every such end the rules give is dropped anyway.
    ProcessOpen(state, CopyTag(tag, HtmlElementType::OpenTag), id);
    if (suppressed_tables_ > 0) {
      if (id == HtmlTagNameId::Table) --suppressed_tables_;
    } else if (!states_.empty() && &Top() == &state) {
      ProcessClose(state, CopyTag(tag, HtmlElementType::CloseTag), id);
    }
  }
  return true;
}

void HtmlCorrector::ForceOpenTag(HtmlTagNameId id) {
  HandleElement(MakeTag(id, HtmlElementType::OpenTag));
}

void HtmlCorrector::ForceCloseTag(HtmlTagNameId id) {
  HandleElement(MakeTag(id, HtmlElementType::CloseTag));
}

HtmlTagNameId HtmlCorrector::EndId(const State& state) {
  switch (state.kind) {
    case StateKind::Table:
      return HtmlTagNameId::Table;
    case StateKind::Body:
      return HtmlTagNameId::Tbody;
    case StateKind::Header:
      return HtmlTagNameId::Thead;
    case StateKind::Footer:
      return HtmlTagNameId::Tfoot;
    case StateKind::Row:
      return HtmlTagNameId::TR;
    case StateKind::Cell:
      return state.open_id;
    case StateKind::Caption:
      return HtmlTagNameId::Caption;
    default:
      return HtmlTagNameId::Unknown;
  }
}

void HtmlCorrector::ProcessOpen(State& state, const HtmlElementPtr& element, HtmlTagNameId id) {
  const StateKind kind = state.kind;
  const bool table_or_section = IsTableOrSection(kind);
  // The close of the structure the state stands for, when a start ends it implicitly.
  auto close_own = [&] {
    ForceCloseTag(EndId(state));
    Redo(element);
  };
  switch (id) {
    case HtmlTagNameId::Table:
      if (table_or_section) {
        ForceCloseTag(HtmlTagNameId::Table);
        Redo(element);
        return;
      }
      OpenTable(state, element);
      return;
    case HtmlTagNameId::TR:
      if (table_or_section) {
        state.inner.push_back(element);
        State& row = EnterState(StateKind::Row, &state.inner);
        row.first_row = !state.has_rows;
        state.has_rows = true;
      } else if (kind != StateKind::Default) {
        close_own();
      }
      return;
    case HtmlTagNameId::TD:
    case HtmlTagNameId::TH:
      if (table_or_section) {
        ForceOpenTag(HtmlTagNameId::TR);
        Redo(element);
      } else if (kind == StateKind::Row) {
        state.has_cells = true;
        state.output->push_back(element);
        HtmlElementList* output = state.output;
        State& cell = EnterState(StateKind::Cell, output);
        cell.open_id = id;
        // What stood misplaced before any cell ended opens this cell; in a section, what stood
        // in the table outside the section too.
        if (State* holder = last_opened_table_state_) {
          if (holder->table) Append(*output, holder->table->deferred);
          Append(*output, holder->deferred);
        }
      } else if (kind != StateKind::Default) {
        close_own();
      }
      return;
    case HtmlTagNameId::Caption:
      if (kind == StateKind::Table) {
        state.caption.push_back(element);
        HtmlElementList* parent = &state.caption;
        state.has_rows = true;
        State& caption = EnterState(StateKind::Caption, nullptr);
        caption.output = &caption.own;
        caption.parent_output = parent;
      } else if (IsSection(kind) || kind == StateKind::Row || kind == StateKind::Cell) {
        close_own();
      }
      return;
    case HtmlTagNameId::Thead:
    case HtmlTagNameId::Tfoot:
    case HtmlTagNameId::Tbody:
      if (kind == StateKind::Table) {
        const bool header = id == HtmlTagNameId::Thead;
        const bool body = id == HtmlTagNameId::Tbody;
        HtmlElementList* list = body ? &state.inner : header ? &state.header : &state.footer;
        list->push_back(element);
        state.has_rows = true;
        EnterState(body ? StateKind::Body : header ? StateKind::Header : StateKind::Footer, list);
      } else if (IsSection(kind)) {
        // A body ends at the start of a header or footer, and a header or footer at the start
        // of a body; a header inside a footer (or the other way round) is dropped.
        const bool body_met = id == HtmlTagNameId::Tbody;
        if ((kind == StateKind::Body) != body_met) close_own();
      }
      return;
    default:  // col and colgroup
      return;
  }
}

void HtmlCorrector::ProcessClose(State& state, const HtmlElementPtr& element, HtmlTagNameId id) {
  const StateKind kind = state.kind;
  const bool table_or_section = IsTableOrSection(kind);
  auto close_then_redo = [&](HtmlTagNameId close_id) {
    ForceCloseTag(close_id);
    Redo(element);
  };
  const HtmlTagNameId section_id = EndId(state);
  switch (id) {
    case HtmlTagNameId::Table:
      // Inside the table, whatever is open in it ends first.
      if (kind == StateKind::Table)
        CloseTable(state, element);
      else if (kind != StateKind::Default)
        close_then_redo(EndId(state));
      return;
    case HtmlTagNameId::TR:
      if (table_or_section) {
        if (!state.has_rows) {
          ForceOpenTag(HtmlTagNameId::TR);
          Redo(element);
        }
      } else if (kind == StateKind::Row) {
        CloseRow(state, element);
      } else if (kind == StateKind::Cell) {
        close_then_redo(state.open_id);
      } else if (kind == StateKind::Caption) {
        close_then_redo(HtmlTagNameId::Caption);
      }
      return;
    case HtmlTagNameId::TD:
    case HtmlTagNameId::TH:
      if (table_or_section) {
        if (!state.has_rows) {
          ForceOpenTag(HtmlTagNameId::TR);
          Redo(element);
        }
      } else if (kind == StateKind::Row) {
        if (!state.has_cells) {
          ForceOpenTag(id);
          Redo(element);
        }
      } else if (kind == StateKind::Cell) {
        CloseCell(state, element);
      } else if (kind == StateKind::Caption) {
        ForceCloseTag(HtmlTagNameId::Caption);
      }
      return;
    case HtmlTagNameId::Caption:
      if (kind == StateKind::Table) {
        state.has_rows = true;
      } else if (kind == StateKind::Row) {
        close_then_redo(HtmlTagNameId::TR);
      } else if (kind == StateKind::Cell) {
        close_then_redo(state.open_id);
      } else if (kind == StateKind::Caption) {
        CloseCaption(state, element);
      }
      return;
    case HtmlTagNameId::Thead:
    case HtmlTagNameId::Tfoot:
    case HtmlTagNameId::Tbody:
      if (IsSection(kind) && id == section_id) CloseSection(state, element);
      return;
    default:
      return;
  }
}

void HtmlCorrector::ProcessContent(State& state, const HtmlElementPtr& element) {
  switch (state.kind) {
    case StateKind::Default:
    case StateKind::Cell:
      state.output->push_back(element);
      return;
    case StateKind::Caption:
      state.output->push_back(element);
      state.empty = false;
      return;
    case StateKind::Row:
      AddMisplacedCellContent(element);
      return;
    default:
      AddMisplacedCellContent(state, element);
  }
}

void HtmlCorrector::ProcessEnd() {
  // Each forced end pops at least one state, so the loop unwinds the whole stack without
  // recursing once per level. Tables past the cap are over: the forced ends must reach the states.
  suppressed_tables_ = 0;
  while (states_.size() > 1) ForceCloseTag(EndId(Top()));
}

void HtmlCorrector::OpenTable(State& state, const HtmlElementPtr& element) {
  if (!TableBuilder::MayNest(open_tables_, kMaxTableNesting)) {
    ++suppressed_tables_;
    return;
  }
  HtmlElementList* output = state.output;
  if (state.kind == StateKind::Row) {
    // A table between cells gathers in the row's own list; at its end it moves into a cell.
    state.own.clear();
    output = &state.own;
  } else if (state.kind == StateKind::Caption) {
    // A caption that holds a table has content, even when the table holds only cells.
    state.empty = false;
  }
  output->push_back(element);
  ++open_tables_;
  EnterState(StateKind::Table, output);
}

void HtmlCorrector::CloseTable(State& state, const HtmlElementPtr& element) {
  EnsureHasRows(state);
  FlushMisplaced(state);
  HtmlElementList& output = *state.output;
  Append(output, state.caption);
  Append(output, state.header);
  Append(output, state.inner);
  Append(output, state.footer);
  output.push_back(element);
  // Misplaced text no cell took follows the table rather than being lost.
  Append(output, state.deferred);
  ReturnToPrevState();
  --open_tables_;
  if (state.output != Top().output) {
    HtmlElementList moved = std::move(output);
    output.clear();
    for (const HtmlElementPtr& item : moved) AddMisplacedCellContent(item);
  }
}

void HtmlCorrector::CloseSection(State& state, const HtmlElementPtr& element) {
  EnsureHasRows(state);
  FlushMisplaced(state);
  Append(*state.output, state.inner);
  state.output->push_back(element);
  ReturnToPrevState();
  if (state.table) Append(state.table->deferred, state.deferred);
}

void HtmlCorrector::CloseRow(State& state, const HtmlElementPtr& element) {
  if (!state.has_cells && state.first_row) {
    ForceOpenTag(HtmlTagNameId::TD);
    ForceCloseTag(HtmlTagNameId::TD);
  }
  state.output->push_back(element);
  ReturnToPrevState();
}

void HtmlCorrector::CloseCell(State& state, const HtmlElementPtr& element) {
  HtmlElementList& output = *state.output;
  ReturnToPrevState();
  // The holder of the row learns where the end tag goes: later misplaced content joins the end
  // of this cell.
  if (State* holder = last_opened_table_state_) {
    FlushMisplaced(*holder);
    holder->last_cell_position = static_cast<int32_t>(output.size());
  }
  output.push_back(element);
}

void HtmlCorrector::CloseCaption(State& state, const HtmlElementPtr& element) {
  ReturnToPrevState();
  if (state.empty) {
    if (!state.parent_output->empty()) state.parent_output->pop_back();
    return;
  }
  state.own.push_back(element);
  Append(*state.parent_output, state.own);
}

void HtmlCorrector::EnsureHasRows(State& state) {
  if (state.has_rows) return;
  ForceOpenTag(HtmlTagNameId::TR);
  ForceCloseTag(HtmlTagNameId::TR);
}

void HtmlCorrector::AddMisplacedCellContent(State& table, const HtmlElementPtr& element) {
  if (table.last_cell_position < 0) {
    table.deferred.push_back(element);
    return;
  }
  table.misplaced.push_back(element);
  ++table.last_cell_position;
}

void HtmlCorrector::AddMisplacedCellContent(const HtmlElementPtr& element) {
  if (last_opened_table_state_) {
    AddMisplacedCellContent(*last_opened_table_state_, element);
  } else {
    result_.push_back(element);
  }
}

void HtmlCorrector::FlushMisplaced(State& table) {
  if (table.misplaced.empty()) return;
  const auto count = static_cast<int32_t>(table.misplaced.size());
  const int32_t at =
      std::clamp(table.last_cell_position - count, 0, static_cast<int32_t>(table.inner.size()));
  table.inner.insert(table.inner.begin() + at, std::make_move_iterator(table.misplaced.begin()),
                     std::make_move_iterator(table.misplaced.end()));
  table.misplaced.clear();
}

}  // namespace qw::html
