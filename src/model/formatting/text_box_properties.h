// The formatting of a text box: inner margins, fitting and wrapping of its text, and where the
// text sits vertically; the undoable object that the text-box content owns.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/formatting/drawing_options.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/section_infos.h"

namespace qw {

class DocumentModelUnitConverter;

#define QW_TEXT_BOX_VALUES(V)                 \
  V(LeftMargin, int32_t)                      \
  V(RightMargin, int32_t)                     \
  V(TopMargin, int32_t)                       \
  V(BottomMargin, int32_t)                    \
  V(ResizeShapeToFitText, bool)               \
  V(WrapText, bool)                           \
  V(VerticalAlignment, qw::VerticalAlignment) \
  V(Upright, bool)

struct TextBoxInfo {
  int32_t left_margin = 0;
  int32_t right_margin = 0;
  int32_t top_margin = 0;
  int32_t bottom_margin = 0;
  bool resize_shape_to_fit_text = false;
  bool wrap_text = false;
  bool upright = false;
  qw::VerticalAlignment vertical_alignment = qw::VerticalAlignment::Top;

  // What a new text box starts from: wrapped text and margins of 30 and 15 documents.
  static TextBoxInfo CreateDefault(const DocumentModelUnitConverter& unit_converter);

  int32_t LeftMargin() const { return left_margin; }
  void SetLeftMargin(int32_t v) { left_margin = v; }
  int32_t RightMargin() const { return right_margin; }
  void SetRightMargin(int32_t v) { right_margin = v; }
  int32_t TopMargin() const { return top_margin; }
  void SetTopMargin(int32_t v) { top_margin = v; }
  int32_t BottomMargin() const { return bottom_margin; }
  void SetBottomMargin(int32_t v) { bottom_margin = v; }
  bool ResizeShapeToFitText() const { return resize_shape_to_fit_text; }
  void SetResizeShapeToFitText(bool v) { resize_shape_to_fit_text = v; }
  bool WrapText() const { return wrap_text; }
  void SetWrapText(bool v) { wrap_text = v; }
  qw::VerticalAlignment VerticalAlignment() const { return vertical_alignment; }
  void SetVerticalAlignment(qw::VerticalAlignment v) { vertical_alignment = v; }
  bool Upright() const { return upright; }
  void SetUpright(bool v) { upright = v; }

  void CopyFrom(const TextBoxInfo& source) { *this = source; }
  bool operator==(const TextBoxInfo&) const = default;
  size_t Hash() const {
    return HashFields(left_margin, right_margin, top_margin, bottom_margin,
                      resize_shape_to_fit_text, wrap_text, upright,
                      static_cast<int>(vertical_alignment));
  }
};

// Bit numbers of the text-box use flags.
enum class UseTextBoxOption : uint8_t {
  UseLeftMargin,
  UseRightMargin,
  UseTopMargin,
  UseBottomMargin,
  UseResizeShapeToFitText,
  UseWrapText,
  UseVerticalAlignment,
  UseUpright
};
using TextBoxOptions = DrawingOptions<UseTextBoxOption, uint8_t>;

class TextBoxFormatting : public FormattingRecord<TextBoxInfo, TextBoxOptions> {
 public:
  using FormattingRecord::FormattingRecord;

#define QW_DECLARE(Name, Type)                \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type value);
  QW_TEXT_BOX_VALUES(QW_DECLARE)
#undef QW_DECLARE

  bool IsChangeAllowed() const override;
};

class TextBoxInfoCache : public UniqueItemsCache<TextBoxInfo> {
 public:
  explicit TextBoxInfoCache(const DocumentModelUnitConverter& unit_converter) {
    AppendDefaultItem(TextBoxInfo::CreateDefault(unit_converter));
  }
};

// Item 0: the default values with no flag set, where every text box starts.
class TextBoxFormattingCache : public UniqueItemsCache<TextBoxFormatting> {
 public:
  TextBoxFormattingCache(CustomDocumentModel* document_model, CustomPieceTable* main_piece_table,
                         const DocumentModelUnitConverter& unit_converter);
};

class ITextBoxPropertiesContainer {
 public:
  virtual CustomPieceTable* GetPieceTable() const = 0;
  // The undo item of an index change of `object`.
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreateTextBoxChangedHistoryItem(
      const IndexBasedObjectHandle& object, const IndexChange& change) = 0;
  virtual void OnTextBoxChanged() = 0;

 protected:
  ~ITextBoxPropertiesContainer() = default;
};

class TextBoxProperties : public RichEditIndexBasedObject<TextBoxFormatting> {
 public:
  // Throws ArgumentException("DocumentModelPart") without an owner or its piece table.
  explicit TextBoxProperties(ITextBoxPropertiesContainer* owner);

#define QW_DECLARE(Name, Type)                       \
  Type Name() const { return Info().Info().Name(); } \
  void Set##Name(Type value);                        \
  bool Use##Name() const { return Info().Options().GetValue(UseTextBoxOption::Use##Name); }
  QW_TEXT_BOX_VALUES(QW_DECLARE)
#undef QW_DECLARE

  ITextBoxPropertiesContainer* Owner() const { return owner_; }
  void Reset();
  // The flags become exactly `options`; the values stay.
  void ResetUse(TextBoxOptions options);
  void ResetAllUse() { ResetUse(TextBoxOptions()); }
  // Same model: same index; across models: equal records.
  bool Equals(const TextBoxProperties& other) const;
  size_t Hash() const { return static_cast<size_t>(Index()); }

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void OnIndexChanged() override;

 private:
  ITextBoxPropertiesContainer* owner_;  // not owned
};

}  // namespace qw
