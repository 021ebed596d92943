// Table and cell formatting as the document API shows it for table styles, their conditional
// styles and the document's defaults: every read and write goes straight to the model object
// (each write one undoable change), reached through a getter so that the owner can check on each
// call that the object still stands. Lengths are in the sub-document's unit, border widths in
// points.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/core/border_line_style.h"
#include "model/formatting/table_infos.h"

namespace qw {

// Forward declarations are enough here, since the model classes appear only as references in
// signatures and in the getters' types; a source file that works on the objects the getters return
// must include the model headers itself.
class BorderBase;
class NativeSubDocument;
class TableBorders;
class TableCellBorders;
class TableCellProperties;
class TableProperties;

// The model's Both has no counterpart here, so a cell aligned Both reads as Top, and writing that
// reading back leaves Top in the model.
enum class RichEditTableCellVerticalAlignment : uint8_t { Top, Center, Bottom };

// The model's Both reads Top; the API writes only Top, Center and Bottom.
RichEditTableCellVerticalAlignment ApiVerticalAlignment(VerticalAlignment value);
VerticalAlignment ModelVerticalAlignment(RichEditTableCellVerticalAlignment value);

// A thickness need not read back as it was written: one that converts to 2.5 model units is kept
// as 2, one that converts to 3.5 as 4, and a later read starts from that whole number.
class IRichEditTableBorder {
 public:
  virtual ~IRichEditTableBorder() = default;
  virtual AlphaColor LineColor() const = 0;
  virtual BorderLineStyle LineStyle() const = 0;
  // Points.
  virtual float LineThickness() const = 0;
  virtual void SetLineColor(AlphaColor value) = 0;
  virtual void SetLineStyle(BorderLineStyle value) = 0;
  // Stored in whole model units, halves to even.
  virtual void SetLineThickness(float value) = 0;
};

// Adds no member. The separate type keeps a pointer to a table border from converting to a pointer
// to a cell border, and it gives NativeStyleBorder a second Interface to be built on.
class IRichEditTableCellBorder : public IRichEditTableBorder {};

// The reads are not const, so an implementation can make a border object on the first read and
// keep it for the next ones. There are no setters: a border is changed through the object returned
// here.
class IRichEditTableBorders {
 public:
  virtual ~IRichEditTableBorders() = default;
  // Each read gives the same object.
  virtual std::shared_ptr<IRichEditTableBorder> Bottom() = 0;
  virtual std::shared_ptr<IRichEditTableBorder> InsideHorizontalBorder() = 0;
  virtual std::shared_ptr<IRichEditTableBorder> InsideVerticalBorder() = 0;
  virtual std::shared_ptr<IRichEditTableBorder> Left() = 0;
  virtual std::shared_ptr<IRichEditTableBorder> Right() = 0;
  virtual std::shared_ptr<IRichEditTableBorder> Top() = 0;
};

class IRichEditTableCellBorders {
 public:
  virtual ~IRichEditTableCellBorders() = default;
  virtual std::shared_ptr<IRichEditTableCellBorder> Bottom() = 0;
  virtual std::shared_ptr<IRichEditTableCellBorder> Left() = 0;
  virtual std::shared_ptr<IRichEditTableCellBorder> Right() = 0;
  virtual std::shared_ptr<IRichEditTableCellBorder> Top() = 0;
};

// The bits of the table formatting options; UseBorders is the six border bits together.
namespace table_mask {
// The bits are combined with | into the mask of Reset: left and top padding together are 0x1 | 0x4
// = 0x5. They follow the API's own numbering, so a mask has to pass through ApiMaskToModelMask
// before the model can use it.
inline constexpr uint32_t kUseLeftPadding = 0x1;
inline constexpr uint32_t kUseRightPadding = 0x2;
inline constexpr uint32_t kUseTopPadding = 0x4;
inline constexpr uint32_t kUseBottomPadding = 0x8;
inline constexpr uint32_t kUseCellSpacing = 0x10;
inline constexpr uint32_t kUseTableLayout = 0x40;
// Bits 13 to 18, that is 0x2000 up to 0x40000. One border bit alone already makes mask &
// kUseBorders nonzero, so code that needs all six must compare the result with kUseBorders.
inline constexpr uint32_t kUseBorders = 0x7E000;
inline constexpr uint32_t kUseBackgroundColor = 0x80000;
inline constexpr uint32_t kUseTableAlignment = 0x100000;
}  // namespace table_mask

namespace table_cell_mask {
// Cell masks number their bits differently from table masks under partly the same names:
// kUseLeftPadding is 0x10 here and 0x1 there, where 0x10 means kUseCellSpacing. Both are plain
// uint32_t, so the compiler does not notice a mask of the wrong kind.
inline constexpr uint32_t kUseNoWrap = 0x4;
inline constexpr uint32_t kUseLeftPadding = 0x10;
inline constexpr uint32_t kUseRightPadding = 0x20;
inline constexpr uint32_t kUseTopPadding = 0x40;
inline constexpr uint32_t kUseBottomPadding = 0x80;
inline constexpr uint32_t kUseVerticalAlignment = 0x200;
inline constexpr uint32_t kUseBackgroundColor = 0x100000;
}  // namespace table_cell_mask

// The model's options for an API table mask: the API never sets overlap, floating position or
// the double-border flag.
int32_t ApiMaskToModelMask(uint32_t mask);

// The setters take an optional so that one call can set a property or, with an empty value, give
// it up. Borders are the exception: they have no setter and are changed through the object
// TableBorders returns.
class IRichEditTablePropertiesBase {
 public:
  virtual ~IRichEditTablePropertiesBase() = default;
  virtual std::optional<float> BottomPadding() const = 0;
  virtual std::optional<float> LeftPadding() const = 0;
  virtual std::optional<float> RightPadding() const = 0;
  virtual std::optional<RichEditTableRowAlignment> TableAlignment() const = 0;
  virtual std::optional<AlphaColor> TableBackgroundColor() const = 0;
  // In this class and the ones derived from it, this method hides the model class of the same
  // name, so a member that needs the type has to write class TableBorders or qw::TableBorders.
  virtual std::shared_ptr<IRichEditTableBorders> TableBorders() = 0;
  virtual std::optional<float> TableCellSpacing() const = 0;
  virtual std::optional<RichEditTableLayoutType> TableLayout() const = 0;
  virtual std::optional<float> TopPadding() const = 0;
  // A padding's width becomes a model-unit width; an empty value resets the property.
  virtual void SetBottomPadding(std::optional<float> value) = 0;
  virtual void SetLeftPadding(std::optional<float> value) = 0;
  virtual void SetRightPadding(std::optional<float> value) = 0;
  virtual void SetTableAlignment(std::optional<RichEditTableRowAlignment> value) = 0;
  virtual void SetTableBackgroundColor(std::optional<AlphaColor> value) = 0;
  // The spacing keeps its width type.
  virtual void SetTableCellSpacing(std::optional<float> value) = 0;
  virtual void SetTableLayout(std::optional<RichEditTableLayoutType> value) = 0;
  virtual void SetTopPadding(std::optional<float> value) = 0;
  virtual void Reset() = 0;
  virtual void Reset(uint32_t mask) = 0;
};

// Follows the table's pattern of optionals, but the mask of its Reset uses the cell numbering of
// table_cell_mask.
class IRichEditTableCellPropertiesBase {
 public:
  virtual ~IRichEditTableCellPropertiesBase() = default;
  virtual std::optional<AlphaColor> CellBackgroundColor() const = 0;
  virtual std::optional<float> CellBottomPadding() const = 0;
  virtual std::optional<float> CellLeftPadding() const = 0;
  virtual std::optional<float> CellRightPadding() const = 0;
  virtual std::optional<float> CellTopPadding() const = 0;
  // The opposite sense of a table cell's WordWrap, which NativeTableCell computes by negating the
  // model's NoWrap.
  virtual std::optional<bool> NoWrap() const = 0;
  virtual std::shared_ptr<IRichEditTableCellBorders> TableCellBorders() = 0;
  // The model's Both reads Top.
  virtual std::optional<RichEditTableCellVerticalAlignment> VerticalAlignment() const = 0;
  virtual void SetCellBackgroundColor(std::optional<AlphaColor> value) = 0;
  virtual void SetCellBottomPadding(std::optional<float> value) = 0;
  virtual void SetCellLeftPadding(std::optional<float> value) = 0;
  virtual void SetCellRightPadding(std::optional<float> value) = 0;
  virtual void SetCellTopPadding(std::optional<float> value) = 0;
  virtual void SetNoWrap(std::optional<bool> value) = 0;
  virtual void SetVerticalAlignment(std::optional<RichEditTableCellVerticalAlignment> value) = 0;
  virtual void Reset() = 0;
  virtual void Reset(uint32_t mask) = 0;
};

// A border of a style (or of the defaults) over the model border the getter reaches.
template <typename Interface>
class NativeStyleBorder final : public Interface {
 public:
  NativeStyleBorder(const NativeSubDocument& document, std::function<BorderBase&()> border)
      : document_(document), border_(std::move(border)) {}
  AlphaColor LineColor() const override;
  BorderLineStyle LineStyle() const override;
  float LineThickness() const override;
  void SetLineColor(AlphaColor value) override;
  void SetLineStyle(BorderLineStyle value) override;
  void SetLineThickness(float value) override;

 private:
  const NativeSubDocument& document_;  // kept alive by the getter's owner
  // Whatever the callable captured lives as long as this border. A captured shared_ptr therefore
  // keeps its object alive, a captured reference does not.
  std::function<BorderBase&()> border_;
};

// The member bodies are not in this header; one source file has to instantiate these two. A third
// Interface would need its own line here and a matching explicit instantiation there, or linking
// fails.
extern template class NativeStyleBorder<IRichEditTableBorder>;
extern template class NativeStyleBorder<IRichEditTableCellBorder>;

class NativeStyleTableBorders final : public IRichEditTableBorders {
 public:
  NativeStyleTableBorders(const NativeSubDocument& document, std::function<TableBorders&()> borders)
      : document_(document), borders_(std::move(borders)) {}
  std::shared_ptr<IRichEditTableBorder> Bottom() override;
  std::shared_ptr<IRichEditTableBorder> InsideHorizontalBorder() override;
  std::shared_ptr<IRichEditTableBorder> InsideVerticalBorder() override;
  std::shared_ptr<IRichEditTableBorder> Left() override;
  std::shared_ptr<IRichEditTableBorder> Right() override;
  std::shared_ptr<IRichEditTableBorder> Top() override;

 private:
  // The slot is one of the six members below, and pick selects the matching side. As pick is a
  // plain function pointer, a lambda given for it cannot capture anything, so it can be copied
  // into a border's getter without holding a reference to this object.
  std::shared_ptr<IRichEditTableBorder> Cached(std::shared_ptr<IRichEditTableBorder>& slot,
                                               BorderBase& (*pick)(TableBorders&));

  const NativeSubDocument& document_;
  std::function<TableBorders&()> borders_;
  std::shared_ptr<IRichEditTableBorder> bottom_, inside_horizontal_, inside_vertical_, left_,
      right_, top_;
};

class NativeStyleTableCellBorders final : public IRichEditTableCellBorders {
 public:
  NativeStyleTableCellBorders(const NativeSubDocument& document,
                              std::function<TableCellBorders&()> borders)
      : document_(document), borders_(std::move(borders)) {}
  std::shared_ptr<IRichEditTableCellBorder> Bottom() override;
  std::shared_ptr<IRichEditTableCellBorder> Left() override;
  std::shared_ptr<IRichEditTableCellBorder> Right() override;
  std::shared_ptr<IRichEditTableCellBorder> Top() override;

 private:
  std::shared_ptr<IRichEditTableCellBorder> Cached(std::shared_ptr<IRichEditTableCellBorder>& slot,
                                                   BorderBase& (*pick)(TableCellBorders&));

  const NativeSubDocument& document_;
  std::function<TableCellBorders&()> borders_;
  std::shared_ptr<IRichEditTableCellBorder> bottom_, left_, right_, top_;
};

// The table properties of a style, a conditional style or the defaults.
class NativeStyleTableProperties : public IRichEditTablePropertiesBase {
 public:
  NativeStyleTableProperties(const NativeSubDocument& document,
                             std::function<TableProperties&()> properties)
      : document_(document), properties_(std::move(properties)) {}
  std::optional<float> BottomPadding() const override;
  std::optional<float> LeftPadding() const override;
  std::optional<float> RightPadding() const override;
  std::optional<RichEditTableRowAlignment> TableAlignment() const override;
  std::optional<AlphaColor> TableBackgroundColor() const override;
  std::shared_ptr<IRichEditTableBorders> TableBorders() override;
  std::optional<float> TableCellSpacing() const override;
  std::optional<RichEditTableLayoutType> TableLayout() const override;
  std::optional<float> TopPadding() const override;
  void SetBottomPadding(std::optional<float> value) override;
  void SetLeftPadding(std::optional<float> value) override;
  void SetRightPadding(std::optional<float> value) override;
  void SetTableAlignment(std::optional<RichEditTableRowAlignment> value) override;
  void SetTableBackgroundColor(std::optional<AlphaColor> value) override;
  void SetTableCellSpacing(std::optional<float> value) override;
  void SetTableLayout(std::optional<RichEditTableLayoutType> value) override;
  void SetTopPadding(std::optional<float> value) override;
  void Reset() override;
  // NativeDefaultTableProperties inherits the setters and overrides only the two resets, so its
  // refusal of an empty write depends on the setters passing the empty value on to a virtual
  // Reset.
  void Reset(uint32_t mask) override;

 protected:
  // Returns the model object without const although the method is const: constness covers this
  // wrapper only. Call it again for each operation and do not store the reference, because the
  // getter's check runs only when it is called.
  TableProperties& GetModelTableProperties() const { return properties_(); }

 private:
  const NativeSubDocument& document_;
  std::function<TableProperties&()> properties_;
  std::shared_ptr<IRichEditTableBorders> borders_;  // made on first read
};

// The document's default table properties: resets (and empty writes) raise "Can not reset
// default style settings.".
class NativeDefaultTableProperties final : public NativeStyleTableProperties {
 public:
  using NativeStyleTableProperties::NativeStyleTableProperties;
  // Both overloads are overridden together; declaring just one would hide the other from a caller
  // who holds this type.
  void Reset() override;
  void Reset(uint32_t mask) override;
};

class NativeStyleTableCellProperties final : public IRichEditTableCellPropertiesBase {
 public:
  NativeStyleTableCellProperties(const NativeSubDocument& document,
                                 std::function<TableCellProperties&()> properties)
      : document_(document), properties_(std::move(properties)) {}
  std::optional<AlphaColor> CellBackgroundColor() const override;
  std::optional<float> CellBottomPadding() const override;
  std::optional<float> CellLeftPadding() const override;
  std::optional<float> CellRightPadding() const override;
  std::optional<float> CellTopPadding() const override;
  std::optional<bool> NoWrap() const override;
  std::shared_ptr<IRichEditTableCellBorders> TableCellBorders() override;
  std::optional<RichEditTableCellVerticalAlignment> VerticalAlignment() const override;
  void SetCellBackgroundColor(std::optional<AlphaColor> value) override;
  void SetCellBottomPadding(std::optional<float> value) override;
  void SetCellLeftPadding(std::optional<float> value) override;
  void SetCellRightPadding(std::optional<float> value) override;
  void SetCellTopPadding(std::optional<float> value) override;
  void SetNoWrap(std::optional<bool> value) override;
  void SetVerticalAlignment(std::optional<RichEditTableCellVerticalAlignment> value) override;
  void Reset() override;
  void Reset(uint32_t mask) override;

 private:
  // Private, unlike the table's counterpart, since this class is final and nothing can derive from
  // it.
  TableCellProperties& GetModelTableCellProperties() const { return properties_(); }

  const NativeSubDocument& document_;
  std::function<TableCellProperties&()> properties_;
  std::shared_ptr<IRichEditTableCellBorders> borders_;  // made on first read
};

}  // namespace qw
