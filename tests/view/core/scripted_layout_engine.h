// A layout engine for the background formatter's tests: a document of `row_count` rows of ten
// characters, `rows_per_page` rows to a page, optionally a table over some rows. Every call is
// recorded; FormatNextRow can be made to fail or to block until the test lets it go, and so can
// the final formatting of a page.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref_counted.h"
#include "layout/boxes/document_layout.h"
#include "view/core/background_formatter.h"

namespace qw::testing {

class ScriptedLayoutEngine : public IBackgroundLayoutEngine {
 public:
  static constexpr int32_t kRowLength = 10;

  ScriptedLayoutEngine(int32_t row_count, int32_t rows_per_page)
      : row_count_(row_count), rows_per_page_(rows_per_page) {}

  // Rows [first, end) lie inside a table.
  void SetTableRows(int32_t first, int32_t end) { table_ = {first, end}; }
  // The table's pages complete only once its last row is laid out, as those of a table whose
  // rows may still move back to an earlier page.
  void HoldTablePagesToTheTableEnd() { hold_table_pages_ = true; }
  // The row of that index raises an error (once, or every time).
  void FailAtRow(int32_t row, bool every_time = false) {
    fail_row_ = row;
    fail_every_time_ = every_time;
  }
  // Rows from `row` on wait until Release.
  void BlockAtRow(int32_t row) {
    std::lock_guard lock(mutex_);
    block_row_ = row;
  }
  // The final formatting of that page waits until Release.
  void BlockAtFinalPage(int32_t page_index) {
    std::lock_guard lock(mutex_);
    block_final_page_ = page_index;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      block_row_.reset();
      block_final_page_.reset();
    }
    changed_.notify_all();
  }
  bool WaitUntilBlocked() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return blocked_; });
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }
  int32_t RowsFormatted() const {
    std::lock_guard lock(mutex_);
    return rows_formatted_;
  }
  int32_t NextRow() const { return next_row_; }
  int32_t PageIndexOfRow(int32_t row) const { return row / rows_per_page_; }
  Page& PageAt(int32_t index) { return *pages_.GetItem(index); }
  int32_t RowLogPosition(int32_t row) const { return row * kRowLength; }

  CustomPieceTable* PieceTable() const override { return nullptr; }
  PageCollection& Pages() override { return pages_; }

  FormattingProcessResult FormatNextRow() override {
    const int32_t row = next_row_;
    WaitWhileBlocked(row);
    Record("row " + std::to_string(row));
    if (row == fail_row_) {
      if (!fail_every_time_) fail_row_ = -1;
      throw RichEditException(u"row failed");
    }
    if (row % rows_per_page_ == 0) {
      Ref<Page> page = MakeRef<Page>();
      page->SetPageIndex(pages_.Count());
      pages_.Add(page.Get());
      ranges_[page.Get()] = {RowLogPosition(row), RowLogPosition(row)};
    }
    Page& page = *pages_.Last();
    ranges_[&page].second = RowLogPosition(row) + kRowLength - 1;
    ++next_row_;
    {
      std::lock_guard lock(mutex_);
      ++rows_formatted_;
    }
    const bool last = row == row_count_ - 1;
    const bool in_table = row >= table_.first && row < table_.second;
    if (last || row % rows_per_page_ == rows_per_page_ - 1) {
      if (hold_table_pages_ && in_table && !last && row + 1 < table_.second) {
        held_pages_.push_back(&page);
      } else {
        CompleteHeldPages();
        page.SetPrimaryFormattingComplete(true);
        page_formatting_complete_.Invoke({&page, last});
      }
    } else if (hold_table_pages_ && (last || row + 1 == table_.second)) {
      CompleteHeldPages();
    }
    return FormattingProcessResult::Of(last ? FormattingProcess::Finish
                                            : FormattingProcess::Continue);
  }

  DocumentModelPosition CalculateCurrentPosition(const FormattingProcessResult&) override {
    return Position(RowLogPosition(next_row_), next_row_);
  }

  void RestartFromParagraph(int32_t paragraph_index) override {
    Record("restart " + std::to_string(paragraph_index));
    next_row_ = paragraph_index + 1;
    // Pages from the one that holds the restart row on are laid out again.
    const int32_t keep = next_row_ / rows_per_page_;
    held_pages_.clear();
    while (pages_.Count() > keep) {
      ranges_.erase(pages_.Last());
      pages_.Delete(pages_.Count() - 1);
    }
  }

  DocumentModelPosition ParagraphStartPosition(int32_t paragraph_index) const override {
    return Position(RowLogPosition(paragraph_index), paragraph_index);
  }

  bool IsInsideTable() const override {
    // After row i the formatter is inside the table when the next row still belongs to it.
    return next_row_ > table_.first && next_row_ < table_.second;
  }

  DocumentModelPosition GetPageFirstPosition(Page& page) override {
    return Position(ranges_.at(&page).first, 0);
  }
  DocumentModelPosition GetPageLastPosition(Page& page) override {
    return Position(ranges_.at(&page).second, 0);
  }

  void FormatPage(Page& page) override {
    Record("final " + std::to_string(page.PageIndex()));
    std::unique_lock lock(mutex_);
    if (block_final_page_ == page.PageIndex()) WaitUntilReleased(lock, block_final_page_);
  }
  void ResetCalculators() override { Record("reset calculators"); }
  void OnNewMeasurementAndDrawingStrategyChanged() override { Record("strategy"); }
  MulticastEvent<const PageFormattingCompleteEventArgs&>& PageFormattingComplete() override {
    return page_formatting_complete_;
  }

  static DocumentModelPosition Position(int32_t log_position, int32_t paragraph_index) {
    DocumentModelPosition position;
    position.SetLogPosition(log_position);
    position.SetParagraphIndex(paragraph_index);
    return position;
  }

 private:
  void CompleteHeldPages() {
    for (Page* held : held_pages_) {
      held->SetPrimaryFormattingComplete(true);
      page_formatting_complete_.Invoke({held, false});
    }
    held_pages_.clear();
  }
  void Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  void WaitWhileBlocked(int32_t row) {
    std::unique_lock lock(mutex_);
    if (block_row_ && row >= *block_row_) WaitUntilReleased(lock, block_row_);
  }
  // Tells WaitUntilBlocked and waits until Release clears `block`.
  void WaitUntilReleased(std::unique_lock<std::mutex>& lock, const std::optional<int32_t>& block) {
    blocked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&block] { return !block.has_value(); });
    blocked_ = false;
  }

  const int32_t row_count_;
  const int32_t rows_per_page_;
  int32_t next_row_ = 0;
  std::pair<int32_t, int32_t> table_{-1, -1};
  bool hold_table_pages_ = false;
  std::vector<Page*> held_pages_;  // not owned: pages_ holds them
  int32_t fail_row_ = -1;
  bool fail_every_time_ = false;
  PageCollection pages_;
  std::map<const Page*, std::pair<int32_t, int32_t>> ranges_;
  MulticastEvent<const PageFormattingCompleteEventArgs&> page_formatting_complete_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> calls_;
  int32_t rows_formatted_ = 0;
  std::optional<int32_t> block_row_;
  std::optional<int32_t> block_final_page_;
  bool blocked_ = false;
};

}  // namespace qw::testing
