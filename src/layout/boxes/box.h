// Everything the layout produces is a box: a counted object with a rectangle in layout units that
// answers position queries in formatter positions (run, offset, box) and model positions.
//
// Hierarchy: BoxBase -> Box -> one of three position families:
//   NoPositionBox        covers no text (rows, columns, page areas, pages);
//   SinglePositionBox    one character (marks, inline pictures, floating-object anchors);
//   MultiPositionBox     an inclusive range of one run (text, spaces, breaks, numbering).
// A multi-position box never spans two runs. Every concrete kind states what it is through the
// predicates IsLineBreak / IsSpaceBox / IsNotWhiteSpaceBox / IsVisible, which line breaking and
// alignment read instead of the kind itself.
#pragma once

#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "layout/boxes/layout_visitors.h"
#include "model/core/document_model_position.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "model/formatting/inline_object_info.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {

struct CharacterFormattingInfo;
class MergedCharacterProperties;
class CustomPieceTable;
class OfficeImageReference;
class FontCache;
class FontInfo;
class TextColors;
enum class UnderlineType : uint8_t;
enum class StrikeoutType : uint8_t;
using AlphaColor = uint32_t;
class RunBase;
class SimplePieceTable;
class TextBox;
enum class BoxClassType : uint8_t;
struct BoxPositionBase;

// Detail levels a hit test reaches at a box (None -1, Page 0 .. Character 7).
inline constexpr int32_t kRowDetailsLevel = 5;
inline constexpr int32_t kBoxDetailsLevel = 6;
inline constexpr int32_t kCharacterDetailsLevel = 7;

// Hit-test accuracy bits per level.
inline constexpr int32_t kRowHitTestAccuracy = 8;
inline constexpr int32_t kBoxHitTestAccuracy = 16;
inline constexpr int32_t kCharacterHitTestAccuracy = 32;

Rect OffsetRect(const Rect& rect, int32_t dx, int32_t dy);

class BoxBase : public RefCounted {
 public:
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }

  virtual Rect ActualSizeBounds() const { return bounds_; }
  virtual int32_t GetDetailsLevel() const = 0;
  virtual int32_t HitTestAccuracy() const = 0;
  virtual FormatterPosition StartPos() const = 0;
  virtual FormatterPosition EndPos() const = 0;
  virtual void SetStartPos(const FormatterPosition& value) = 0;
  virtual void SetEndPos(const FormatterPosition& value) = 0;
  virtual FormatterPosition GetFirstFormatterPosition() const = 0;
  virtual DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const = 0;
  virtual FormatterPosition GetLastFormatterPosition() const = 0;
  virtual DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const = 0;
  virtual void MoveVertically(int32_t delta_y);
  // As MoveVertically, across: what a box holds of its own x moves with it.
  virtual void MoveHorizontally(int32_t delta_x);
  // The font of the box's run in the model's current font cache.
  virtual const FontInfo& GetFontInfo(CustomPieceTable& piece_table) const;
  virtual RunBase* GetRun(CustomPieceTable& piece_table) const = 0;
  virtual bool IsLineBreak() const = 0;
  virtual bool IsSpaceBox() const = 0;
  virtual bool IsNotWhiteSpaceBox() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsInlinePicture() const { return false; }
  virtual bool IsHyperlinkSupported() const { return true; }

 private:
  Rect bounds_;
};

// The model's current font cache: one per layout unit at the default screen resolution.
FontCache& CurrentFontCache(const CustomPieceTable& piece_table);

// The font info at a run's font cache index in its model's current font cache.
const FontInfo& GetRunFontInfo(RunBase& run);

class Box : public BoxBase {
 public:
  int32_t GetDetailsLevel() const override { return kBoxDetailsLevel; }
  int32_t HitTestAccuracy() const override { return kBoxHitTestAccuracy; }
  bool IsSpaceBox() const override { return false; }

  virtual bool HasSpaceBox() const { return false; }
  virtual int32_t MinWidth() const { return 0; }
  virtual void SetMinWidth(int32_t /*value*/) {}
  virtual bool IsColumnBreakBox() const { return false; }
  virtual bool IsPageBreakBox() const { return false; }
  virtual bool IsSectionMarkBox() const { return false; }
  virtual bool IsTabSpaceBox() const { return false; }
  virtual bool IsParagraphMarkBox() const { return false; }
  virtual bool IsLayoutDependentTextBox() const { return false; }
  virtual bool IsFloatingObjectAnchorBox() const { return false; }
  virtual bool IsParagraphFrameBox() const { return false; }
  // The box as a TextBox (or one derived from it), null for every other kind: the answer of a
  // dynamic_cast, at the cost of a virtual call, for the loops over every box of a row.
  virtual TextBox* AsTextBox() { return nullptr; }
  virtual const TextBox* AsTextBox() const { return nullptr; }
  // A new, empty box of the same kind (for prototype boxes); nullptr for kinds without one.
  virtual Ref<Box> CreateBox() const { return nullptr; }
  virtual void ExportTo(ISimpleDocumentLayoutExporter& exporter) = 0;
  virtual HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) = 0;
  virtual std::u16string GetText(SimplePieceTable& table) const = 0;
  virtual void OffsetRunIndices(int32_t delta) = 0;
  // Lets the box count its stored positions from `base` (null: none) from now on; its positions
  // stay where they are. A paragraph's cache moves many boxes at once this way (BoxPositionBase).
  virtual void SetPositionBase(const BoxPositionBase* /*base*/) {}
  virtual int32_t CalcDescent(CustomPieceTable& piece_table) const;
  virtual int32_t CalcAscentAndFree(CustomPieceTable& piece_table) const;
  virtual int32_t CalcBaseDescent(CustomPieceTable& piece_table) const;
  virtual int32_t CalcBaseAscentAndFree(CustomPieceTable& piece_table) const;
  // The model position of a formatter position inside the box's run.
  virtual DocumentModelPosition GetDocumentPosition(CustomPieceTable& piece_table,
                                                    const FormatterPosition& pos) const;
  // The run's decoration colours and styles; empty (0) and none for a run without formatting.
  virtual AlphaColor GetUnderlineColorCore(CustomPieceTable& piece_table) const;
  virtual AlphaColor GetStrikeoutColorCore(CustomPieceTable& piece_table) const;
  virtual UnderlineType GetFontUnderlineType(CustomPieceTable& piece_table) const;
  virtual StrikeoutType GetFontStrikeoutType(CustomPieceTable& piece_table) const;
  // The colour to draw the text with over `back_color` (or the run's own background).
  virtual AlphaColor GetActualForeColor(CustomPieceTable& piece_table,
                                        const TextColors& text_colors, AlphaColor back_color) const;
  AlphaColor GetActualUnderlineColor(CustomPieceTable& piece_table, const TextColors& text_colors,
                                     AlphaColor back_color) const;
  AlphaColor GetActualStrikeoutColor(CustomPieceTable& piece_table, const TextColors& text_colors,
                                     AlphaColor back_color) const;
  virtual bool UseAscentAndDescentFromFontInfo() const { return true; }

 private:
  const CharacterFormattingInfo* RunFormatting(CustomPieceTable& piece_table) const;
};

// The colour text of `fore_color` is drawn with on a run of `run_back_color` over `back_color`:
// an empty or transparent run background lets `back_color` through.
AlphaColor ActualForeColor(AlphaColor fore_color, AlphaColor run_back_color,
                           const TextColors& text_colors, AlphaColor back_color);

class NoPositionBox : public Box {
 public:
  FormatterPosition StartPos() const override { return {}; }
  FormatterPosition EndPos() const override { return {}; }
  void SetStartPos(const FormatterPosition& /*value*/) override {}
  void SetEndPos(const FormatterPosition& /*value*/) override {}
  void OffsetRunIndices(int32_t /*delta*/) override {}
};

// What the boxes of a chunk of a paragraph cache count their stored positions from
// (SimpleParagraphBoxCollection): a number added to every stored run index, and one added to the
// offsets in one stored run. The cache moves all of a chunk's boxes by changing these numbers.
struct BoxPositionBase {
  int32_t run_index = 0;
  int32_t shifted_run = 0;  // the stored run index whose offsets `offset` moves
  int32_t offset = 0;
};

// Where a box's stored positions count from: none (they are the positions), or the base of its
// chunk in its paragraph's cache. The cache lets its boxes go back to none before it lets go of
// them, so the base outlives every box that reads it.
class PositionBase {
 public:
  FormatterPosition Actual(FormatterPosition stored) const {
    if (!base_) return stored;
    if (stored.run_index == base_->shifted_run) stored.offset += base_->offset;
    stored.run_index += base_->run_index;
    return stored;
  }
  FormatterPosition ToStored(FormatterPosition actual) const {
    if (!base_) return actual;
    actual.run_index -= base_->run_index;
    if (actual.run_index == base_->shifted_run) actual.offset -= base_->offset;
    return actual;
  }
  void Set(const BoxPositionBase* base) { base_ = base; }

 private:
  const BoxPositionBase* base_ = nullptr;  // not owned
};

class SinglePositionBox : public Box {
 public:
  FormatterPosition StartPos() const override { return base_.Actual(pos_); }
  FormatterPosition EndPos() const override { return base_.Actual(pos_); }
  void SetStartPos(const FormatterPosition& value) override { pos_ = base_.ToStored(value); }
  void SetEndPos(const FormatterPosition& value) override { pos_ = base_.ToStored(value); }
  FormatterPosition GetFirstFormatterPosition() const override { return base_.Actual(pos_); }
  FormatterPosition GetLastFormatterPosition() const override { return base_.Actual(pos_); }
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  RunBase* GetRun(CustomPieceTable& piece_table) const override;
  std::u16string GetText(SimplePieceTable& table) const override;
  void OffsetRunIndices(int32_t delta) override;
  void SetPositionBase(const BoxPositionBase* base) override;

 private:
  FormatterPosition pos_;  // counted from base_
  PositionBase base_;
};

class MultiPositionBox : public Box {
 public:
  FormatterPosition StartPos() const override { return base_.Actual(start_pos_); }
  FormatterPosition EndPos() const override { return base_.Actual(end_pos_); }
  void SetStartPos(const FormatterPosition& value) override { start_pos_ = base_.ToStored(value); }
  void SetEndPos(const FormatterPosition& value) override { end_pos_ = base_.ToStored(value); }
  FormatterPosition GetFirstFormatterPosition() const override { return base_.Actual(start_pos_); }
  FormatterPosition GetLastFormatterPosition() const override { return base_.Actual(end_pos_); }
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  RunBase* GetRun(CustomPieceTable& piece_table) const override;
  std::u16string GetText(SimplePieceTable& table) const override;
  void OffsetRunIndices(int32_t delta) override;
  void SetPositionBase(const BoxPositionBase* base) override;

 private:
  // Counted from base_.
  FormatterPosition end_pos_;
  FormatterPosition start_pos_;
  PositionBase base_;
};

// The four answers line breaking and alignment read of a box kind.
struct BoxKindTraits {
  bool line_break = false;
  bool space = false;
  bool not_white_space = false;
  bool visible = false;
};

// Content that stands in the text and is drawn: text, pictures, numbers, the layout levels.
inline constexpr BoxKindTraits kContentBoxKind{.not_white_space = true, .visible = true};
// Spaces: they stretch or vanish at the row's end.
inline constexpr BoxKindTraits kSpaceBoxKind{.space = true};
// Line, paragraph and page breaks end a row and count as space before them.
inline constexpr BoxKindTraits kBreakBoxKind{
    .line_break = true, .space = true, .not_white_space = true};
// Column breaks and section marks end a row without counting as space.
inline constexpr BoxKindTraits kMarkBreakBoxKind{.line_break = true, .not_white_space = true};

// A box kind that answers the predicates from its traits.
template <typename Base, BoxKindTraits kTraits>
class BoxOfKind : public Base {
 public:
  using Base::Base;
  bool IsLineBreak() const override { return kTraits.line_break; }
  bool IsSpaceBox() const override { return kTraits.space; }
  bool IsNotWhiteSpaceBox() const override { return kTraits.not_white_space; }
  bool IsVisible() const override { return kTraits.visible; }
};

// Visible text of one run.
class TextBox : public BoxOfKind<MultiPositionBox, kContentBoxKind> {
 public:
  Ref<Box> CreateBox() const override;
  TextBox* AsTextBox() override { return this; }
  const TextBox* AsTextBox() const override { return this; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override { exporter.ExportTextBox(*this); }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateTextBoxHitTestManager(*this);
  }
  // Whether the box holds only neutrals (brackets, stops) that read right to left where they
  // stand: they are drawn reversed and mirrored, which their text alone does not tell the shaper.
  // The final pass sets it when it orders the row.
  bool DrawsRightToLeft() const { return draws_right_to_left_; }
  void SetDrawsRightToLeft(bool value) { draws_right_to_left_ = value; }

 private:
  bool draws_right_to_left_ = false;
};

// Text the final pass paints specially (the row keeps a list of them).
class SpecialTextBox : public TextBox {
 public:
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportSpecialTextBox(*this);
  }
};

// Text known only once the page is (a page number): the final pass sets it.
class LayoutDependentTextBox : public TextBox {
 public:
  const std::u16string& CalculatedText() const { return calculated_text_; }
  void SetCalculatedText(std::u16string value) { calculated_text_ = std::move(value); }
  // A font that shows the calculated text where the run's font lacks its characters: kept on the
  // box, so that the document's own formatting never changes while it is laid out.
  int32_t SubstituteFontIndex() const { return substitute_font_index_; }
  void SetSubstituteFontIndex(int32_t value) { substitute_font_index_ = value; }
  const FontInfo& GetFontInfo(CustomPieceTable& piece_table) const override;
  bool IsLayoutDependentTextBox() const override { return true; }
  Ref<Box> CreateBox() const override;
  std::u16string GetText(SimplePieceTable& /*table*/) const override { return calculated_text_; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportLayoutDependentTextBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreateTextBoxHitTestManager(*this);
  }

 private:
  std::u16string calculated_text_;
  int32_t substitute_font_index_ = -1;
};

// The hyphen the formatter adds where it splits a word.
class HyphenBox : public TextBox {
 public:
  Ref<Box> CreateBox() const override;
  std::u16string GetText(SimplePieceTable& /*table*/) const override { return u"-"; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportHyphenBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateHyphenBoxHitTestManager(*this);
  }
};

// One character of a detail row.
class CharacterBox : public BoxOfKind<MultiPositionBox, kContentBoxKind> {
 public:
  const Rect& TightBounds() const { return tight_bounds_; }
  void SetTightBounds(const Rect& value) { tight_bounds_ = value; }
  int32_t GetDetailsLevel() const override { return kCharacterDetailsLevel; }
  int32_t HitTestAccuracy() const override { return kCharacterHitTestAccuracy; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& /*exporter*/) override {}
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateCharacterBoxHitTestManager(*this);
  }
  void MoveVertically(int32_t delta_y) override;
  void MoveHorizontally(int32_t delta_x) override;
  // A copy with the same bounds, tight bounds and positions; nullptr for nullptr.
  static Ref<CharacterBox> Clone(const CharacterBox* box);

 private:
  Rect tight_bounds_;
};

// A box drawn as a formatting mark covering several characters.
class CharacterMarkBox : public MultiPositionBox {
 public:
  const Rect& TightBounds() const { return tight_bounds_; }
  void SetTightBounds(const Rect& value) { tight_bounds_ = value; }
  bool IsVisible() const override { return true; }
  virtual char16_t MarkCharacter() const = 0;

 protected:
  void OffsetTightBounds(int32_t delta_y);
  void OffsetTightBoundsHorizontally(int32_t delta_x);

 private:
  Rect tight_bounds_;
};

// Spaces; alignment stretches them from MinWidth.
template <typename Base>
class SpaceBoxOf : public BoxOfKind<Base, kSpaceBoxKind> {
 public:
  bool HasSpaceBox() const override { return true; }
  int32_t MinWidth() const override { return min_width_; }
  void SetMinWidth(int32_t value) override { min_width_ = value; }
  char16_t MarkCharacter() const override { return u'\u00B7'; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportSpaceBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateSpaceBoxHitTestManager(*this);
  }

 private:
  int32_t min_width_ = 0;
};

// Spaces of one run.
class SpaceBoxa : public SpaceBoxOf<CharacterMarkBox> {
 public:
  Ref<Box> CreateBox() const override;
  void MoveVertically(int32_t delta_y) override;
  void MoveHorizontally(int32_t delta_x) override;
};

// A formatting mark of one character.
class SingleCharacterMarkBox : public SinglePositionBox {
 public:
  virtual char16_t MarkCharacter() const = 0;
};

class SingleSpaceBox : public SpaceBoxOf<SingleCharacterMarkBox> {
 public:
  Ref<Box> CreateBox() const override;
  Box& GetBox() { return *this; }
};

class TabSpaceBox : public BoxOfKind<SingleCharacterMarkBox, BoxKindTraits{.visible = true}> {
 public:
  int32_t LeaderCount() const { return leader_count_; }
  void SetLeaderCount(int32_t value) { leader_count_ = value; }
  const TabInfo& GetTabInfo() const { return tab_info_; }
  void SetTabInfo(const TabInfo& value) { tab_info_ = value; }
  bool IsTabSpaceBox() const override { return true; }
  char16_t MarkCharacter() const override { return u'\u2192'; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportTabSpaceBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreateTabSpaceBoxHitTestManager(*this);
  }

 private:
  int32_t leader_count_ = -1;
  TabInfo tab_info_;
};

class LineBreakBox : public BoxOfKind<SingleCharacterMarkBox, kBreakBoxKind> {
 public:
  char16_t MarkCharacter() const override { return u'\u2190'; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportLineBreakBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateLineBreakBoxHitTestManager(*this);
  }
};

class ParagraphMarkBox : public BoxOfKind<SingleCharacterMarkBox, kBreakBoxKind> {
 public:
  bool IsParagraphMarkBox() const override { return true; }
  char16_t MarkCharacter() const override { return u'\u00B6'; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportParagraphMarkBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateParagraphMarkBoxHitTestManager(*this);
  }
};

class SeparatorBox : public BoxOfKind<SingleCharacterMarkBox, BoxKindTraits{}> {
 public:
  char16_t MarkCharacter() const override { return u'|'; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportSeparatorBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateSeparatorMarkBoxHitTestManager(*this);
  }
};

// A picture standing in the text; it measures as a rectangle standing on the base line.
class InlinePictureBox : public BoxOfKind<SinglePositionBox, kContentBoxKind> {
 public:
  bool IsInlinePicture() const override { return true; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportInlinePictureBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateInlinePictureBoxHitTestManager(*this);
  }
  int32_t CalcDescent(CustomPieceTable& /*piece_table*/) const override { return 0; }
  int32_t CalcAscentAndFree(CustomPieceTable& /*piece_table*/) const override {
    return Bounds().Height();
  }
  int32_t CalcBaseDescent(CustomPieceTable& /*piece_table*/) const override { return 0; }
  int32_t CalcBaseAscentAndFree(CustomPieceTable& /*piece_table*/) const override {
    return Bounds().Height();
  }

  // The picture's image when the box's run holds one, else null.
  OfficeImageReference* GetImage(CustomPieceTable& piece_table) const;
  // The image's pixels at the picture's resolution; empty for a run that is no inline picture.
  Size GetImageActualSizeInLayoutUnits(CustomPieceTable& piece_table) const;
  // The run's sizing and resizing shadow; StretchImage and Content for other runs.
  ImageSizeMode GetSizing(CustomPieceTable& piece_table) const;
  qw::ResizingShadowDisplayMode GetResizingShadowDisplayMode(CustomPieceTable& piece_table) const;

 protected:
  // Core answers the run's picture; GetImage first finds the box's run in the story.
  virtual OfficeImageReference* GetImageCore(RunBase& run) const;
};

// A new box of the class a run asks for.
Ref<Box> CreateBoxOfClass(BoxClassType type);

class PageBreakBox : public BoxOfKind<MultiPositionBox, kBreakBoxKind> {
 public:
  bool IsPageBreakBox() const override { return true; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportPageBreakBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreatePageBreakBoxHitTestManager(*this);
  }
};

class ColumnBreakBox : public BoxOfKind<MultiPositionBox, kMarkBreakBoxKind> {
 public:
  bool IsColumnBreakBox() const override { return true; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportColumnBreakBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreateColumnBreakBoxHitTestManager(*this);
  }
};

class SectionMarkBox : public BoxOfKind<MultiPositionBox, kMarkBreakBoxKind> {
 public:
  bool IsSectionMarkBox() const override { return true; }
  Ref<Box> CreateBox() const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportSectionMarkBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreateSectionMarkBoxHitTestManager(*this);
  }
};

// The number or bullet of a list paragraph. It has no place in the text: asking for its
// positions is an internal error.
class NumberingListBox : public BoxOfKind<MultiPositionBox, kContentBoxKind> {
 public:
  const Rect& InitialBounds() const { return initial_bounds_; }
  void SetInitialBounds(const Rect& value) { initial_bounds_ = value; }
  const std::u16string& NumberingListText() const { return numbering_list_text_; }
  void SetNumberingListText(std::u16string value) { numbering_list_text_ = std::move(value); }
  bool IsHyperlinkSupported() const override { return false; }
  Ref<Box> CreateBox() const override;
  std::u16string GetText(SimplePieceTable& /*table*/) const override {
    return numbering_list_text_;
  }
  FormatterPosition GetFirstFormatterPosition() const override;
  FormatterPosition GetLastFormatterPosition() const override;
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetDocumentPosition(CustomPieceTable& piece_table,
                                            const FormatterPosition& pos) const override;
  // The number is drawn in the numeration's formatting of the paragraph it numbers, not in the
  // formatting of the run it stands at.
  MergedCharacterProperties GetNumerationCharacterProperties(CustomPieceTable& piece_table) const;
  const FontInfo& GetFontInfo(CustomPieceTable& piece_table) const override;
  AlphaColor GetUnderlineColorCore(CustomPieceTable& piece_table) const override;
  AlphaColor GetStrikeoutColorCore(CustomPieceTable& piece_table) const override;
  UnderlineType GetFontUnderlineType(CustomPieceTable& piece_table) const override;
  StrikeoutType GetFontStrikeoutType(CustomPieceTable& piece_table) const override;
  AlphaColor GetActualForeColor(CustomPieceTable& piece_table, const TextColors& text_colors,
                                AlphaColor back_color) const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportNumberingListBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreateNumberingListBoxHitTestManager(*this);
  }

 private:
  Rect initial_bounds_;
  std::u16string numbering_list_text_;
};

// A numbering box followed by its separator (a tab box for a tab separator).
class NumberingListBoxWithSeparator : public NumberingListBox {
 public:
  Box* GetSeparatorBox() const { return separator_box_.Get(); }
  void SetSeparatorBox(Box* value);
  Ref<Box> CreateBox() const override;
  void OffsetRunIndices(int32_t delta) override;

 private:
  Ref<Box> separator_box_;
};

class Row;

// A line number in the margin; it belongs to a row and a line-number run, not to the text.
class LineNumberBox : public BoxOfKind<MultiPositionBox, kContentBoxKind> {
 public:
  LineNumberBox(RunBase* run, Row* row, std::u16string text);
  Row* GetRow() const { return row_; }
  const std::u16string& Text() const { return text_; }
  Ref<Box> CreateBox() const override;
  RunBase* GetRun(CustomPieceTable& /*piece_table*/) const override { return run_; }
  std::u16string GetText(SimplePieceTable& /*table*/) const override { return text_; }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportLineNumberBox(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& /*calculator*/) override {
    return nullptr;
  }

 private:
  RunBase* run_;  // not owned
  Row* row_;      // not owned
  std::u16string text_;
};

// The description of the next box the formatter creates: the characters it covers and the size
// the measurer gave them. `box` is the box made from it (not counted).
// How the paragraph iterator moved to the character a box info starts at.
enum class ParagraphIteratorResult : uint8_t { Success, RunFinished, Finished };

class BoxInfo {
 public:
  virtual ~BoxInfo() = default;
  ParagraphIteratorResult iterator_result = ParagraphIteratorResult::Success;
  FormatterPosition start_pos;
  FormatterPosition end_pos;
  Size size;
  Box* box = nullptr;
  virtual bool ForceUpdateCurrentRowHeight() const { return false; }
  virtual const FontInfo& GetFontInfo(CustomPieceTable& piece_table) const;
  RunBase* GetRun(CustomPieceTable& piece_table) const;
};

// The info of a numbering list box: measured in the numbering's own font.
class NumberingListBoxInfo : public BoxInfo {
 public:
  bool ForceUpdateCurrentRowHeight() const override { return true; }
  const FontInfo& GetFontInfo(CustomPieceTable& piece_table) const override;
};

}  // namespace qw
