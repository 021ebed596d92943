// Undoable formatting of one level of a numbering list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/formatting/index_based_object.h"
#include "model/formatting/list_level_info.h"

namespace qw {

// The values: name, value type, parameter type, whether a change re-lays-out the document.
#define QW_LIST_LEVEL_VALUES(X)                                       \
  X(Start, int32_t, int32_t, true)                                    \
  X(Format, NumberingFormat, NumberingFormat, true)                   \
  X(Alignment, ListNumberAlignment, ListNumberAlignment, true)        \
  X(ConvertPreviousLevelNumberingToDecimal, bool, bool, true)         \
  X(Separator, char16_t, char16_t, true)                              \
  X(SuppressRestart, bool, bool, true)                                \
  X(SuppressBulletResize, bool, bool, true)                           \
  X(DisplayFormatString, std::u16string, const std::u16string&, true) \
  X(RelativeRestartLevel, int32_t, int32_t, true)                     \
  X(TemplateCode, int32_t, int32_t, false)                            \
  X(OriginalLeftIndent, int32_t, int32_t, false)                      \
  X(Legacy, bool, bool, true)                                         \
  X(LegacySpace, int32_t, int32_t, true)                              \
  X(LegacyIndent, int32_t, int32_t, true)

class ListLevelProperties : public RichEditIndexBasedObject<ListLevelInfo> {
 public:
  // On the model's main story.
  explicit ListLevelProperties(CustomDocumentModel& document_model);

#define QW_DECLARE(Name, Type, Param, Layout) \
  Type Name() const { return Info().Name(); } \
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
