// The ends of a story's bookmarks and range permissions in document order, and the bracket
// boxes that show them on a laid-out row.
//
// Layout owns rows and boxes; what the box calculator needs of a row and of text measuring is
// declared here as two small interfaces, so that the model does not depend on layout.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/marks/bookmark_boundaries.h"

namespace qw {

class IMarksDocument;

// Make the start (or end) boundary of whatever interval visits them.
class VisitableDocumentIntervalStartBoundaryFactory : public IDocumentIntervalVisitor {
 public:
  void Visit(Bookmark& bookmark) override;
  void Visit(RangePermission& permission) override;
  // The boundary of the last visit, or null.
  std::unique_ptr<VisitableDocumentIntervalBoundary> TakeBoundary() { return std::move(boundary_); }

 private:
  std::unique_ptr<VisitableDocumentIntervalBoundary> boundary_;
};

class VisitableDocumentIntervalEndBoundaryFactory : public IDocumentIntervalVisitor {
 public:
  void Visit(Bookmark& bookmark) override;
  void Visit(RangePermission& permission) override;
  std::unique_ptr<VisitableDocumentIntervalBoundary> TakeBoundary() { return std::move(boundary_); }

 private:
  std::unique_ptr<VisitableDocumentIntervalBoundary> boundary_;
};

// By log position, then the interval's index in its list, then start before end; three-way,
// never by subtracting positions.
int CompareVisitableBoundaries(const VisitableDocumentIntervalBoundary& a,
                               const VisitableDocumentIntervalBoundary& b);

// All boundaries of a story's bookmarks (hidden ones when asked for), sorted, with a cursor.
class VisitableDocumentIntervalBoundaryIterator {
 public:
  // Only Create makes iterators: it collects the boundaries once the object is complete.
  class Key {
    Key() = default;
    friend class VisitableDocumentIntervalBoundaryIterator;
  };
  template <typename T = VisitableDocumentIntervalBoundaryIterator>
  static std::unique_ptr<T> Create(SimplePieceTable& piece_table, bool include_hidden_intervals) {
    auto result = std::make_unique<T>(Key(), piece_table, include_hidden_intervals);
    result->Initialize();
    return result;
  }
  VisitableDocumentIntervalBoundaryIterator(Key, SimplePieceTable& piece_table,
                                            bool include_hidden_intervals)
      : piece_table_(&piece_table), include_hidden_intervals_(include_hidden_intervals) {}
  virtual ~VisitableDocumentIntervalBoundaryIterator() = default;

  SimplePieceTable& PieceTable() const { return *piece_table_; }
  const VisitableDocumentIntervalBoundaryCollection& Boundaries() const { return boundaries_; }
  VisitableDocumentIntervalBoundary& Current() const {
    return *CheckedItem(boundaries_, current_index_);
  }
  bool IsDone() const { return current_index_ >= static_cast<int32_t>(boundaries_.size()); }
  void MoveNext() { ++current_index_; }
  void Reset() { current_index_ = 0; }
  static std::unique_ptr<VisitableDocumentIntervalStartBoundaryFactory>
  CreateVisitableDocumentIntervalStartBoundaryFactory() {
    return std::make_unique<VisitableDocumentIntervalStartBoundaryFactory>();
  }
  static std::unique_ptr<VisitableDocumentIntervalEndBoundaryFactory>
  CreateVisitableDocumentIntervalEndBoundaryFactory() {
    return std::make_unique<VisitableDocumentIntervalEndBoundaryFactory>();
  }

 protected:
  virtual void AddIntervalBoundaries(const BookmarkBaseList& intervals) {
    AddBoundaries(intervals);
  }
  virtual void PopulateBoundaries();
  virtual void AddBoundaries(const BookmarkBaseList& intervals);
  virtual bool IsVisibleInterval(BookmarkBase&) const { return true; }

 private:
  void Initialize();
  void AddBoundary(std::unique_ptr<VisitableDocumentIntervalBoundary> boundary,
                   int32_t interval_index);

  SimplePieceTable* piece_table_;
  const bool include_hidden_intervals_;
  VisitableDocumentIntervalBoundaryCollection boundaries_;
  int32_t current_index_ = 0;
};

// Bookmarks, then range permissions.
class VisitableDocumentIntervalBasedObjectBoundaryIterator
    : public VisitableDocumentIntervalBoundaryIterator {
 public:
  using VisitableDocumentIntervalBoundaryIterator::VisitableDocumentIntervalBoundaryIterator;

 protected:
  void PopulateBoundaries() override;
};

// Only permissions; under enforced protection only those the current user may edit.
class RangePermissionBoundaryIterator : public VisitableDocumentIntervalBoundaryIterator {
 public:
  using VisitableDocumentIntervalBoundaryIterator::VisitableDocumentIntervalBoundaryIterator;

 protected:
  void PopulateBoundaries() override;
  bool IsVisibleInterval(BookmarkBase& interval) const override;
};

// A bracket of a bookmark or permission end on a row.
struct BookmarkBox {
  BookmarkBoundaryOrder order = BookmarkBoundaryOrder::Start;
  BookmarkBase* interval = nullptr;  // not owned
  int32_t horizontal_position = 0;
  uint32_t color = 0;
};

// What the calculator reads of a laid-out row and writes into it.
class IBookmarkBoxRow {
 public:
  virtual ~IBookmarkBoxRow() = default;
  virtual FormatterPosition FirstFormatterPosition() const = 0;
  virtual FormatterPosition LastFormatterPosition() const = 0;
  virtual int32_t BoxCount() const = 0;
  virtual FormatterPosition BoxStartPos(int32_t index) const = 0;
  virtual FormatterPosition BoxEndPos(int32_t index) const = 0;
  virtual int32_t BoxLeft(int32_t index) const = 0;
  virtual int32_t BoxRight(int32_t index) const = 0;
  virtual std::vector<BookmarkBox>& GetBookmarkBoxesCore() = 0;
  virtual std::vector<BookmarkBox>& GetRangePermissionBoxesCore() = 0;
};

class IBookmarkBoxMeasurer {
 public:
  virtual ~IBookmarkBoxMeasurer() = default;
  // The width of the text of one run from `from` to `to`, both included, in `piece_table`.
  virtual int32_t MeasureText(const SimplePieceTable& piece_table, const FormatterPosition& from,
                              const FormatterPosition& to) = 0;
};

// Places the bookmark brackets of a story's rows, row after row; keeps one iterator per story so
// that layout can alternate between stories and go on in each where it stopped.
class BookmarkBoxCalculator {
 public:
  BookmarkBoxCalculator(SimplePieceTable& piece_table, IBookmarkBoxMeasurer& measurer)
      : piece_table_(&piece_table), measurer_(&measurer) {}
  virtual ~BookmarkBoxCalculator() = default;
  BookmarkBoxCalculator(const BookmarkBoxCalculator&) = delete;
  BookmarkBoxCalculator& operator=(const BookmarkBoxCalculator&) = delete;

  SimplePieceTable& PieceTable() const { return *piece_table_; }
  void SetPieceTable(SimplePieceTable& piece_table);
  bool ExportToPdf() const { return export_to_pdf_; }
  void SetExportToPdf(bool value) { export_to_pdf_ = value; }
  // The document of the story, for the options and the protection.
  IMarksDocument& DocumentModel() const;

  void Calculate(IBookmarkBoxRow& row);
  void Reset();
  void ResetFrom(const DocumentModelPosition&) { Reset(); }

 protected:
  virtual std::vector<BookmarkBox>& GetRowBoxes(IBookmarkBoxRow& row) const {
    return row.GetBookmarkBoxesCore();
  }
  // The row's boxes of this calculator's kind go before new ones come.
  virtual void ClearRowBoxes(IBookmarkBoxRow& row) const { GetRowBoxes(row).clear(); }
  virtual bool ShouldCalculate() const;
  virtual std::unique_ptr<VisitableDocumentIntervalBoundaryIterator> CreateIterator() const;
  virtual uint32_t GetBoxColor() const;

 private:
  std::vector<BookmarkBox> CalculateBoxes(const IBookmarkBoxRow& row);
  int32_t HorizontalPosition(const IBookmarkBoxRow& row, int32_t box_index,
                             const DocumentModelPosition& position) const;

  SimplePieceTable* piece_table_;
  IBookmarkBoxMeasurer* measurer_;
  VisitableDocumentIntervalBoundaryIterator* bookmark_iterator_ = nullptr;  // in the cache
  bool export_to_pdf_ = false;
  std::map<const SimplePieceTable*, std::unique_ptr<VisitableDocumentIntervalBoundaryIterator>>
      bookmark_iterator_cache_;
};

class RangePermissionBoxCalculator : public BookmarkBoxCalculator {
 public:
  using BookmarkBoxCalculator::BookmarkBoxCalculator;

 protected:
  std::vector<BookmarkBox>& GetRowBoxes(IBookmarkBoxRow& row) const override {
    return row.GetRangePermissionBoxesCore();
  }
  bool ShouldCalculate() const override;
  std::unique_ptr<VisitableDocumentIntervalBoundaryIterator> CreateIterator() const override;
  uint32_t GetBoxColor() const override;
};

}  // namespace qw
