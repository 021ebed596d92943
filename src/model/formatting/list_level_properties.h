// Undoable formatting of one level of a numbering list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/formatting/index_based_object.h"
#include "model/formatting/list_level_info.h"

namespace qw {

// The values: name, value type, parameter type, whether a change re-lays-out the document.
#define QW_LIST_LEVEL_VALUES(X)                                                              \
  X(Start, int32_t, int32_t, true, start)                                                    \
  X(Format, NumberingFormat, NumberingFormat, true, format)                                  \
  X(Alignment, ListNumberAlignment, ListNumberAlignment, true, alignment)                    \
  X(ConvertPreviousLevelNumberingToDecimal, bool, bool, true,                                \
    convert_previous_level_numbering_to_decimal)                                             \
  X(Separator, char16_t, char16_t, true, separator)                                          \
  X(SuppressRestart, bool, bool, true, suppress_restart)                                     \
  X(SuppressBulletResize, bool, bool, true, suppress_bullet_resize)                          \
  X(DisplayFormatString, std::u16string, const std::u16string&, true, display_format_string) \
  X(RelativeRestartLevel, int32_t, int32_t, true, relative_restart_level)                    \
  X(TemplateCode, int32_t, int32_t, false, template_code)                                    \
  X(OriginalLeftIndent, int32_t, int32_t, false, original_left_indent)                       \
  X(Legacy, bool, bool, true, legacy)                                                        \
  X(LegacySpace, int32_t, int32_t, true, legacy_space)                                       \
  X(LegacyIndent, int32_t, int32_t, true, legacy_indent)

class ListLevelProperties : public RichEditIndexBasedObject<ListLevelInfo> {
 public:
  // On the model's main story.
  explicit ListLevelProperties(CustomDocumentModel& document_model);

#define QW_DECLARE(Name, Type, Param, Layout, field) \
  Type Name() const { return Info().field; }         \
  void Set##Name(Param value);
  QW_LIST_LEVEL_VALUES(QW_DECLARE)
#undef QW_DECLARE

  // A new object on the same model holding the same index.
  std::unique_ptr<ListLevelProperties> Clone() const;

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  // Starts, formats and restart rules change list numbers, also when undone.
  void OnIndexChanged() override;
};

}  // namespace qw
