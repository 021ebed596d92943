// What the final pass draws over a row besides its boxes: underline and strikeout segments,
// spelling-error underlines, underlines of hidden text, bookmark and range-permission markers and
// custom marks. They take no part in line breaking; the row's extended boxes keep them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "layout/boxes/box.h"
#include "model/core/number_parser.h"
#include "model/core/spell_check_interfaces.h"

namespace qw {

class CustomDocumentInterval;

// A list of counted items in the order added.
template <typename T>
class CountedList {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  T* GetItem(int32_t index) const { return items_[static_cast<size_t>(index)].Get(); }
  T* operator[](int32_t index) const { return GetItem(index); }
  void Add(T* item) { items_.emplace_back(item); }
  void Delete(int32_t index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }

 private:
  std::vector<Ref<T>> items_;
};

// One underline or strikeout line spanning consecutive boxes of a row.
class UnderlineBox : public RefCounted {
 public:
  UnderlineBox() = default;
  explicit UnderlineBox(int32_t start_anchor_index, int32_t box_count = 0)
      : start_anchor_index_(start_anchor_index), box_count_(box_count) {}

  int32_t StartAnchorIndex() const { return start_anchor_index_; }
  void SetStartAnchorIndex(int32_t value) { start_anchor_index_ = value; }
  int32_t BoxCount() const { return box_count_; }
  void SetBoxCount(int32_t value) { box_count_ = value; }
  // One past the last box spanned.
  int32_t EndAnchorIndex() const { return start_anchor_index_ + box_count_; }
  int32_t UnderlineThickness() const { return underline_thickness_; }
  void SetUnderlineThickness(int32_t value) { underline_thickness_ = value; }
  int32_t UnderlinePosition() const { return underline_position_; }
  void SetUnderlinePosition(int32_t value) { underline_position_ = value; }
  const Rect& UnderlineBounds() const { return underline_bounds_; }
  void SetUnderlineBounds(const Rect& value) { underline_bounds_ = value; }
  const Rect& ClipBounds() const { return clip_bounds_; }
  void SetClipBounds(const Rect& value) { clip_bounds_ = value; }

  virtual void MoveVertically(int32_t delta_y) {
    underline_bounds_ = OffsetRect(underline_bounds_, 0, delta_y);
    clip_bounds_ = OffsetRect(clip_bounds_, 0, delta_y);
  }
  virtual void MoveHorizontally(int32_t delta_x) {
    underline_bounds_ = OffsetRect(underline_bounds_, delta_x, 0);
    clip_bounds_ = OffsetRect(clip_bounds_, delta_x, 0);
  }

 private:
  int32_t start_anchor_index_ = 0;
  int32_t box_count_ = 0;
  int32_t underline_thickness_ = 0;
  int32_t underline_position_ = 0;
  Rect underline_bounds_;
  Rect clip_bounds_;
};

// A spelling-error underline: a misspelling until the spell checker says otherwise.
class ErrorBox : public UnderlineBox {
 public:
  const FormatterPosition& StartPos() const { return start_pos_; }
  void SetStartPos(const FormatterPosition& value) { start_pos_ = value; }
  const FormatterPosition& EndPos() const { return end_pos_; }
  void SetEndPos(const FormatterPosition& value) { end_pos_ = value; }
  SpellingError ErrorType() const { return error_type_; }
  void SetErrorType(SpellingError value) { error_type_ = value; }

  virtual void ExportTo(ISimpleDocumentLayoutExporter& exporter) { exporter.ExportErrorBox(*this); }

 private:
  FormatterPosition start_pos_;
  FormatterPosition end_pos_;
  SpellingError error_type_ = SpellingError::Misspelling;
};

// The underline of a stretch of hidden text: from the first hidden box's left edge to the left
// edge of the box after the stretch.
class HiddenTextUnderlineBox {
 public:
  HiddenTextUnderlineBox(int32_t start, int32_t end, int32_t bottom_offset)
      : start_(start), end_(end), bottom_offset_(bottom_offset) {}
  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  int32_t BottomOffset() const { return bottom_offset_; }

 private:
  int32_t start_;
  int32_t end_;
  int32_t bottom_offset_;
};

// Where a bookmark or range permission starts or ends in a row.
class VisitableDocumentIntervalBox {
 public:
  explicit VisitableDocumentIntervalBox(CustomDocumentInterval* interval = nullptr)
      : interval_(interval) {}
  virtual ~VisitableDocumentIntervalBox() = default;
  VisitableDocumentIntervalBox(const VisitableDocumentIntervalBox&) = delete;
  VisitableDocumentIntervalBox& operator=(const VisitableDocumentIntervalBox&) = delete;

  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) { color_ = value; }
  int32_t HorizontalPosition() const { return horizontal_position_; }
  void SetHorizontalPosition(int32_t value) { horizontal_position_ = value; }
  CustomDocumentInterval* Interval() const { return interval_; }
  void SetInterval(CustomDocumentInterval* value) { interval_ = value; }

  virtual void ExportTo(ISimpleDocumentLayoutExporter& exporter) = 0;

 private:
  AlphaColor color_ = 0;
  int32_t horizontal_position_ = 0;
  CustomDocumentInterval* interval_;  // not owned
};

class BookmarkStartBox : public VisitableDocumentIntervalBox {
 public:
  using VisitableDocumentIntervalBox::VisitableDocumentIntervalBox;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportBookmarkStartBox(*this);
  }
};

class BookmarkEndBox : public VisitableDocumentIntervalBox {
 public:
  using VisitableDocumentIntervalBox::VisitableDocumentIntervalBox;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportBookmarkEndBox(*this);
  }
};

// A mark an application placed in the text, drawn over its bounds.
class CustomMarkBox : public RefCounted {
 public:
  const void* CustomMark() const { return custom_mark_; }
  void SetCustomMark(const void* value) { custom_mark_ = value; }
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }
  void MoveVertically(int32_t delta_y) { bounds_ = OffsetRect(bounds_, 0, delta_y); }
  void MoveHorizontally(int32_t delta_x) { bounds_ = OffsetRect(bounds_, delta_x, 0); }
  virtual void ExportTo(ISimpleDocumentLayoutExporter& exporter) {
    RequireDocumentLayoutExporter(exporter).ExportCustomMarkBox(*this);
  }

 private:
  const void* custom_mark_ = nullptr;  // the model's mark, not owned
  Rect bounds_;
};

template <typename T>
class MovableCountedList : public CountedList<T> {
 public:
  void MoveVertically(int32_t delta_y) {
    for (int32_t i = 0; i < this->Count(); ++i) this->GetItem(i)->MoveVertically(delta_y);
  }
  void MoveHorizontally(int32_t delta_x) {
    for (int32_t i = 0; i < this->Count(); ++i) this->GetItem(i)->MoveHorizontally(delta_x);
  }
};

using UnderlineBoxCollectionBase = MovableCountedList<UnderlineBox>;
using UnderlineBoxCollection = UnderlineBoxCollectionBase;
using ErrorBoxCollection = MovableCountedList<ErrorBox>;
using CustomMarkBoxCollection = MovableCountedList<CustomMarkBox>;
using SpecialTextBoxCollection = CountedList<SpecialTextBox>;
using HiddenTextUnderlineBoxCollection = std::vector<HiddenTextUnderlineBox>;
using VisitableDocumentIntervalBoxCollection =
    std::vector<std::unique_ptr<VisitableDocumentIntervalBox>>;

}  // namespace qw
