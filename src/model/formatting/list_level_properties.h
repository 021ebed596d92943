// Undoable formatting of one level of a numbering list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/formatting/index_based_object.h"
#include "model/formatting/list_level_info.h"

namespace qw {

class ListLevelProperties : public RichEditIndexBasedObject<ListLevelInfo> {
 public:
  // On the model's main story.
  explicit ListLevelProperties(CustomDocumentModel& document_model);

  // Each setter records one undoable change; the start and the restart level refuse negative
  // values, the template code and the original indent change no layout.
  int32_t Start() const { return Info().start; }
  void SetStart(int32_t value) { SetFieldValue(&I::start, value, Relayout(), &I::SetStart); }
  NumberingFormat Format() const { return Info().format; }
  void SetFormat(NumberingFormat value) { SetFieldValue(&I::format, value, Relayout()); }
  ListNumberAlignment Alignment() const { return Info().alignment; }
  void SetAlignment(ListNumberAlignment value) { SetFieldValue(&I::alignment, value, Relayout()); }
  bool ConvertPreviousLevelNumberingToDecimal() const {
    return Info().convert_previous_level_numbering_to_decimal;
  }
  void SetConvertPreviousLevelNumberingToDecimal(bool value) {
    SetFieldValue(&I::convert_previous_level_numbering_to_decimal, value, Relayout());
  }
  char16_t Separator() const { return Info().separator; }
  void SetSeparator(char16_t value) { SetFieldValue(&I::separator, value, Relayout()); }
  bool SuppressRestart() const { return Info().suppress_restart; }
  void SetSuppressRestart(bool value) { SetFieldValue(&I::suppress_restart, value, Relayout()); }
  bool SuppressBulletResize() const { return Info().suppress_bullet_resize; }
  void SetSuppressBulletResize(bool value) {
    SetFieldValue(&I::suppress_bullet_resize, value, Relayout());
  }
  std::u16string DisplayFormatString() const { return Info().display_format_string; }
  void SetDisplayFormatString(const std::u16string& value) {
    SetFieldValue(&I::display_format_string, value, Relayout());
  }
  int32_t RelativeRestartLevel() const { return Info().relative_restart_level; }
  void SetRelativeRestartLevel(int32_t value) {
    SetFieldValue(&I::relative_restart_level, value, Relayout(), &I::SetRelativeRestartLevel);
  }
  int32_t TemplateCode() const { return Info().template_code; }
  void SetTemplateCode(int32_t value) { SetFieldValue(&I::template_code, value, {}); }
  int32_t OriginalLeftIndent() const { return Info().original_left_indent; }
  void SetOriginalLeftIndent(int32_t value) { SetFieldValue(&I::original_left_indent, value, {}); }
  bool Legacy() const { return Info().legacy; }
  void SetLegacy(bool value) { SetFieldValue(&I::legacy, value, Relayout()); }
  int32_t LegacySpace() const { return Info().legacy_space; }
  void SetLegacySpace(int32_t value) { SetFieldValue(&I::legacy_space, value, Relayout()); }
  int32_t LegacyIndent() const { return Info().legacy_indent; }
  void SetLegacyIndent(int32_t value) { SetFieldValue(&I::legacy_indent, value, Relayout()); }

  // A new object on the same model holding the same index.
  std::unique_ptr<ListLevelProperties> Clone() const;

  // The properties of an abstract list's level: a change to them touches every run of the
  // document, before any handler of OnObtainAffectedRange is asked. A clone does not take it.
  void SetAffectsWholeDocument() { affects_whole_document_ = true; }

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  // Starts, formats and restart rules change list numbers, also when undone.
  void OnIndexChanged() override;
  void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override;

 private:
  using I = ListLevelInfo;
  DocumentModelChangeActions Relayout() const { return GetBatchUpdateChangeActions(); }

  bool affects_whole_document_ = false;
};

}  // namespace qw
