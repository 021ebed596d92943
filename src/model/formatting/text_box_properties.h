// The formatting of a text box: inner margins, fitting and wrapping of its text, and where the
// text sits vertically; the undoable object that the text-box content owns.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/core/drawing_options.h"
#include "model/formatting/formatting_properties.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/section_infos.h"

namespace qw {

class DocumentModelUnitConverter;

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

  void CopyFrom(const TextBoxInfo& source) { *this = source; }
  bool operator==(const TextBoxInfo&) const = default;
  size_t Hash() const {
    return HashFields(left_margin, right_margin, top_margin, bottom_margin,
                      resize_shape_to_fit_text, wrap_text, upright,
                      static_cast<int>(vertical_alignment));
  }
};

// Bit numbers of the text-box use flags.
enum class UsedTextBoxOption : uint8_t {
  UseLeftMargin,
  UseRightMargin,
  UseTopMargin,
  UseBottomMargin,
  UseResizeShapeToFitText,
  UseWrapText,
  UseVerticalAlignment,
  UseUpright
};
using TextBoxOptions = DrawingOptions<UsedTextBoxOption, uint8_t>;

class TextBoxFormatting : public FormattingRecord<TextBoxInfo, TextBoxOptions> {
 public:
  using FormattingRecord::FormattingRecord;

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

class TextBoxProperties;
struct TextBoxTraits {
  using Properties = TextBoxProperties;
  using Record = TextBoxFormatting;
  using Option = UsedTextBoxOption;
  using Mask = TextBoxOptions;
  static UniqueItemsCache<TextBoxFormatting>& GetCache(CustomDocumentModel& document_model);
  static DocumentModelChangeActions BatchUpdateChangeActions() {
    return DrawingObjectLayoutActions();
  }
};

class TextBoxProperties : public FormattingProperties<TextBoxTraits> {
 public:
  using FormattingProperties::FormattingProperties;

  int32_t LeftMargin() const { return Info().Info().left_margin; }
  void SetLeftMargin(int32_t value) {
    Set(&TextBoxInfo::left_margin, value, Option::UseLeftMargin);
  }
  bool UseLeftMargin() const { return GetUse(Option::UseLeftMargin); }
  int32_t RightMargin() const { return Info().Info().right_margin; }
  void SetRightMargin(int32_t value) {
    Set(&TextBoxInfo::right_margin, value, Option::UseRightMargin);
  }
  bool UseRightMargin() const { return GetUse(Option::UseRightMargin); }
  int32_t TopMargin() const { return Info().Info().top_margin; }
  void SetTopMargin(int32_t value) { Set(&TextBoxInfo::top_margin, value, Option::UseTopMargin); }
  bool UseTopMargin() const { return GetUse(Option::UseTopMargin); }
  int32_t BottomMargin() const { return Info().Info().bottom_margin; }
  void SetBottomMargin(int32_t value) {
    Set(&TextBoxInfo::bottom_margin, value, Option::UseBottomMargin);
  }
  bool UseBottomMargin() const { return GetUse(Option::UseBottomMargin); }
  bool ResizeShapeToFitText() const { return Info().Info().resize_shape_to_fit_text; }
  void SetResizeShapeToFitText(bool value) {
    Set(&TextBoxInfo::resize_shape_to_fit_text, value, Option::UseResizeShapeToFitText);
  }
  bool UseResizeShapeToFitText() const { return GetUse(Option::UseResizeShapeToFitText); }
  bool WrapText() const { return Info().Info().wrap_text; }
  void SetWrapText(bool value) { Set(&TextBoxInfo::wrap_text, value, Option::UseWrapText); }
  bool UseWrapText() const { return GetUse(Option::UseWrapText); }
  qw::VerticalAlignment VerticalAlignment() const { return Info().Info().vertical_alignment; }
  void SetVerticalAlignment(qw::VerticalAlignment value) {
    Set(&TextBoxInfo::vertical_alignment, value, Option::UseVerticalAlignment);
  }
  bool UseVerticalAlignment() const { return GetUse(Option::UseVerticalAlignment); }
  bool Upright() const { return Info().Info().upright; }
  void SetUpright(bool value) { Set(&TextBoxInfo::upright, value, Option::UseUpright); }
  bool UseUpright() const { return GetUse(Option::UseUpright); }

  // The flags become exactly `options` (those outside it are cleared, those in it set); the
  // values stay. A text box has no ResetUse: the other kinds clear only the given flags, and a
  // caller that meant that here would silently set flags.
  void ReplaceUse(TextBoxOptions options) {
    ReplaceRecord([options](TextBoxFormatting& record) { record.SetOptions(options); });
  }
  void ResetUse(Mask) = delete;

 private:
  template <typename V>
  void Set(V TextBoxInfo::*field, V value, Option option) {
    SetFlaggedValue(field, value, option, DrawingObjectLayoutActions());
  }
};

extern template class FormattingProperties<TextBoxTraits>;

}  // namespace qw
