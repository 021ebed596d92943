// The layout API: the formatted document as a tree of read-only elements (pages, areas, columns,
// rows, tables, floating objects, frames and the boxes inside rows). Each element wraps one object
// of the layout box tree, tells its kind, its bounds in layout units and its parent, and, for most
// kinds, the range of document positions it shows.
//
// Elements are made on demand the first time a caller reads the property that yields them and are
// kept, owned by their parent, until the API page goes (RichEditDocumentLayout drops pages from an
// invalidated page on). Nothing in an element is refreshed: a caller must not keep elements across
// an invalidation of their page, and must keep the background formatter from changing the layout
// while it reads (elements read the layout directly, on the UI thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/exception.h"
#include "model/core/border_line_style.h"
#include "model/core/geometry.h"

namespace qw {

class CustomPieceTable;
class RichEditLayoutVisitor;
class RichEditLayoutElementBase;

using AlphaColor = uint32_t;

// The element kinds; the ordinals are fixed.
enum class RichEditLayoutType : uint8_t {
  Page,
  PageArea,
  Column,
  Comment,
  Header,
  Footer,
  TextBox,
  FloatingPicture,
  Table,
  TableRow,
  TableCell,
  Row,
  PlainTextBox,
  SpecialTextBox,
  InlinePictureBox,
  FloatingObjectAnchorBox,
  SpaceBox,
  ParagraphMarkBox,
  SectionBreakBox,
  LineBreakBox,
  PageBreakBox,
  ColumnBreakBox,
  HyphenBox,
  TabSpaceBox,
  NumberingListMarkBox,
  NumberingListWithSeparatorBox,
  UnderlineBox,
  StrikeoutBox,
  ErrorBox,
  HighlightAreaBox,
  FieldHighlightAreaBox,
  RangePermissionHighlightAreaBox,
  BookmarkStartBox,
  BookmarkEndBox,
  RangePermissionStartBox,
  RangePermissionEndBox,
  CommentHighlightAreaBox,
  CommentStartBox,
  CommentEndBox,
  HiddenTextUnderlineBox,
  LineNumberBox,
  PageNumberBox,
  CharacterBox,  // never made by any element
  Frame,
  ParagraphFrameBox,
};

// Log positions of one story: Start to End inclusive.
class RichEditFixedRange {
 public:
  RichEditFixedRange(int32_t start, int32_t length)
      : start_(start),
        // 64-bit: a range from the far end of the story must not overflow on the way.
        end_(static_cast<int32_t>(static_cast<int64_t>(start) + length - 1)),
        length_(length) {}

  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  int32_t Length() const { return length_; }

  bool Contains(const RichEditFixedRange& range) const {
    return range.start_ >= start_ && range.end_ <= end_;
  }
  bool Contains(int32_t position) const { return start_ <= position && position <= end_; }
  bool Intersect(const RichEditFixedRange& range) const;
  // Equal start and length.
  bool Equals(const RichEditFixedRange& other) const {
    return start_ == other.start_ && length_ == other.length_;
  }
  friend bool operator==(const RichEditFixedRange& a, const RichEditFixedRange& b) {
    return a.Equals(b);
  }
  // "<start>, <length>".
  std::u16string ToString() const;

 private:
  int32_t start_;
  int32_t end_;
  int32_t length_;
};

// The document API's border line style is the model's.
using RichEditTableBorderLineStyle = BorderLineStyle;

struct RichEditLayoutBorder {
  AlphaColor color = 0;
  RichEditTableBorderLineStyle style = RichEditTableBorderLineStyle::None;
  int32_t thickness = 0;  // layout units

  static RichEditLayoutBorder Create(AlphaColor color, RichEditTableBorderLineStyle style,
                                     int32_t thickness) {
    return {color, style, thickness};
  }
  friend bool operator==(const RichEditLayoutBorder&, const RichEditLayoutBorder&) = default;
};

struct RichEditBorders {
  RichEditLayoutBorder left;
  RichEditLayoutBorder right;
  RichEditLayoutBorder top;
  RichEditLayoutBorder bottom;

  static RichEditBorders Create(const RichEditLayoutBorder& left, const RichEditLayoutBorder& right,
                                const RichEditLayoutBorder& top,
                                const RichEditLayoutBorder& bottom) {
    return {left, right, top, bottom};
  }
  friend bool operator==(const RichEditBorders&, const RichEditBorders&) = default;
};

// An owning list of elements; reading outside it raises "List index out of bounds (%d)".
class RichEditLayoutElementCollection {
 public:
  RichEditLayoutElementCollection();
  ~RichEditLayoutElementCollection();
  RichEditLayoutElementCollection(const RichEditLayoutElementCollection&) = delete;
  RichEditLayoutElementCollection& operator=(const RichEditLayoutElementCollection&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  RichEditLayoutElementBase* GetElement(int32_t index) const;
  void AddElement(std::unique_ptr<RichEditLayoutElementBase> element);
  // Deletes the item at `index` and every item after it, from the last.
  void DeleteFrom(int32_t index);

 private:
  std::vector<std::unique_ptr<RichEditLayoutElementBase>> items_;
};

template <typename T>
class RichEditObjectLayoutElementCollection : public RichEditLayoutElementCollection {
 public:
  T* GetItem(int32_t index) const { return static_cast<T*>(GetElement(index)); }
  T* operator[](int32_t index) const { return GetItem(index); }
  T* First() const { return GetItem(0); }
  T* Last() const { return GetItem(Count() - 1); }
  T& Add(std::unique_ptr<T> element) {
    T& result = *element;
    AddElement(std::move(element));
    return result;
  }
};

class RichEditLayoutPage;
class RichEditLayoutPageArea;
class RichEditLayoutColumn;
class RichEditLayoutRow;
class RichEditLayoutTable;
class RichEditLayoutTableRow;
class RichEditLayoutTableCell;
class RichEditLayoutFloatingObject;
class RichEditLayoutComment;
class RichEditLayoutFrame;
class RichEditParagraphFrameBox;
class RichEditLineNumberBox;
class RichEditBox;
class RichEditUnderlineBox;
class RichEditStrikeoutBox;
class RichEditErrorBox;
class RichEditHighlightAreaBox;
class RichEditFieldHighlightAreaBox;
class RichEditRangePermissionHighlightAreaBox;
class RichEditCommentHighlightAreaBox;
class RichEditBookmarkBox;
class RichEditRangePermissionBox;
class RichEditCommentBox;
class RichEditHiddenTextUnderlineBox;

using RichEditLayoutPageCollection = RichEditObjectLayoutElementCollection<RichEditLayoutPage>;
using RichEditLayoutPageAreaCollection =
    RichEditObjectLayoutElementCollection<RichEditLayoutPageArea>;
using RichEditLayoutColumnCollection = RichEditObjectLayoutElementCollection<RichEditLayoutColumn>;
using RichEditLayoutRowCollection = RichEditObjectLayoutElementCollection<RichEditLayoutRow>;
using RichEditLayoutTableCollection = RichEditObjectLayoutElementCollection<RichEditLayoutTable>;
using RichEditLayoutTableRowCollection =
    RichEditObjectLayoutElementCollection<RichEditLayoutTableRow>;
using RichEditLayoutTableCellCollection =
    RichEditObjectLayoutElementCollection<RichEditLayoutTableCell>;
using RichEditLayoutFloatingObjectCollection =
    RichEditObjectLayoutElementCollection<RichEditLayoutFloatingObject>;
using RichEditLayoutCommentCollection =
    RichEditObjectLayoutElementCollection<RichEditLayoutComment>;
using RichEditLayoutFrameCollection = RichEditObjectLayoutElementCollection<RichEditLayoutFrame>;
using RichEditParagraphFrameBoxCollection =
    RichEditObjectLayoutElementCollection<RichEditParagraphFrameBox>;
using RichEditLineNumberBoxCollection =
    RichEditObjectLayoutElementCollection<RichEditLineNumberBox>;
using RichEditBoxCollection = RichEditObjectLayoutElementCollection<RichEditBox>;
using RichEditUnderlineBoxCollection = RichEditObjectLayoutElementCollection<RichEditUnderlineBox>;
using RichEditStrikeoutBoxCollection = RichEditObjectLayoutElementCollection<RichEditStrikeoutBox>;
using RichEditErrorBoxCollection = RichEditObjectLayoutElementCollection<RichEditErrorBox>;
using RichEditHighlightAreaCollection =
    RichEditObjectLayoutElementCollection<RichEditHighlightAreaBox>;
using RichEditFieldHighlightAreaCollection =
    RichEditObjectLayoutElementCollection<RichEditFieldHighlightAreaBox>;
using RichEditRangePermissionHighlightAreaCollection =
    RichEditObjectLayoutElementCollection<RichEditRangePermissionHighlightAreaBox>;
using RichEditCommentHighlightAreaCollection =
    RichEditObjectLayoutElementCollection<RichEditCommentHighlightAreaBox>;
using RichEditBookmarkBoxCollection = RichEditObjectLayoutElementCollection<RichEditBookmarkBox>;
using RichEditRangePermissionBoxCollection =
    RichEditObjectLayoutElementCollection<RichEditRangePermissionBox>;
using RichEditCommentBoxCollection = RichEditObjectLayoutElementCollection<RichEditCommentBox>;
using RichEditHiddenTextUnderlineBoxCollection =
    RichEditObjectLayoutElementCollection<RichEditHiddenTextUnderlineBox>;

// Elements that show the text of one story: page areas, headers, footers, comments, text boxes
// and frames.
class IPieceTableContainer {
 public:
  virtual ~IPieceTableContainer() = default;
  virtual CustomPieceTable* GetPieceTable() = 0;
};

// Elements that list the paragraph frames (paragraph borders and shading) drawn with their rows:
// columns, text boxes and frames.
class IRichEditParagraphFrameContainer {
 public:
  virtual ~IRichEditParagraphFrameContainer() = default;
  virtual RichEditParagraphFrameBoxCollection& GetParagraphFrames() = 0;
};

class IRichEditRangedLayoutElement;

// The interfaces an element may support, for GetParentByIntf.
enum class RichEditLayoutInterface : uint8_t {
  PieceTableContainer,
  ParagraphFrameContainer,
  RangedLayoutElement,
};

class IRichEditLayoutElement {
 public:
  virtual ~IRichEditLayoutElement() = default;
  virtual RichEditLayoutType Type() const = 0;
  // Read from the layout object the first time (and again while it is all zero).
  virtual Rect Bounds() = 0;
  virtual IRichEditLayoutElement* Parent() const = 0;
  virtual RichEditLayoutElementBase& GetObject() = 0;
  virtual void Accept(RichEditLayoutVisitor& visitor) = 0;
  // This element's size, placed at its top-left less the other element's top-left.
  virtual Rect GetRelativeBounds(IRichEditLayoutElement& element) = 0;
  // The nearest ancestor that supports the interface; nullptr at the root.
  virtual IRichEditLayoutElement* GetParentByIntf(RichEditLayoutInterface intf) const = 0;

  virtual IPieceTableContainer* AsPieceTableContainer() { return nullptr; }
  virtual IRichEditParagraphFrameContainer* AsParagraphFrameContainer() { return nullptr; }
  virtual IRichEditRangedLayoutElement* AsRangedLayoutElement() { return nullptr; }
  bool Supports(RichEditLayoutInterface intf);

  // The nearest ancestor whose class is exactly T (a derived class does not match).
  template <typename T>
  T* GetParentByType() const {
    for (IRichEditLayoutElement* element = Parent(); element; element = element->Parent()) {
      if (typeid(*element) == typeid(T)) return static_cast<T*>(element);
    }
    return nullptr;
  }
};

class RichEditFixedRange;

// The elements that show a range of positions. It offers the element's operations through
// AsLayoutElement rather than deriving from the element interface.
class IRichEditRangedLayoutElement {
 public:
  virtual ~IRichEditRangedLayoutElement() = default;
  virtual const RichEditFixedRange& Range() = 0;
  virtual IRichEditLayoutElement& AsLayoutElement() = 0;
};

class RichEditLayoutElementBase : public IRichEditLayoutElement {
 public:
  explicit RichEditLayoutElementBase(IRichEditLayoutElement* parent) : parent_(parent) {}
  ~RichEditLayoutElementBase() override = default;
  RichEditLayoutElementBase(const RichEditLayoutElementBase&) = delete;
  RichEditLayoutElementBase& operator=(const RichEditLayoutElementBase&) = delete;

  Rect Bounds() override;
  // Overwrites the cached bounds (the numbering separator does).
  void SetBounds(const Rect& bounds) { bounds_ = bounds; }
  IRichEditLayoutElement* Parent() const override { return parent_; }
  RichEditLayoutElementBase& GetObject() override { return *this; }
  Rect GetRelativeBounds(IRichEditLayoutElement& element) override;
  IRichEditLayoutElement* GetParentByIntf(RichEditLayoutInterface intf) const override;
  // The element's rectangle as the layout object has it now.
  virtual Rect GetLayoutBounds() = 0;

 private:
  IRichEditLayoutElement* parent_;  // not owned: the parent owns this element
  Rect bounds_;
};

class RichEditRangedLayoutElementBase : public RichEditLayoutElementBase,
                                        public IRichEditRangedLayoutElement {
 public:
  using RichEditLayoutElementBase::RichEditLayoutElementBase;
  ~RichEditRangedLayoutElementBase() override;

  // Made on first read and kept.
  const RichEditFixedRange& Range() override;
  IRichEditLayoutElement& AsLayoutElement() override { return *this; }
  IRichEditRangedLayoutElement* AsRangedLayoutElement() override { return this; }

 protected:
  virtual RichEditFixedRange CreateRange() = 0;

 private:
  std::unique_ptr<RichEditFixedRange> range_;
};

// The story of the element itself when it is a container, else of its nearest container ancestor;
// nullptr outside any.
CustomPieceTable* FindPieceTable(IRichEditLayoutElement& element);

// From the first range's start to the end of the last.
RichEditFixedRange SpanRanges(const RichEditFixedRange& first, const RichEditFixedRange& last);

// What a container without parts shows: nothing.
inline RichEditFixedRange EmptyRange() { return {0, 0}; }

// The span of the parts that show something: a container whose parts are all empty (a row
// without boxes) shows an empty range rather than failing its page's searches.
template <typename Collection>
RichEditFixedRange SpanOfParts(Collection& parts) {
  int32_t first = 0;
  while (first < parts.Count() && parts.GetItem(first)->Range().Length() <= 0) ++first;
  if (first == parts.Count()) return EmptyRange();
  int32_t last = parts.Count() - 1;
  while (parts.GetItem(last)->Range().Length() <= 0) --last;
  return SpanRanges(parts.GetItem(first)->Range(), parts.GetItem(last)->Range());
}

}  // namespace qw
