// The page setup and the seven paragraph styles every new document of the main window gets,
// chosen by the user's country: Letter with 1-inch margins and inches in the United States,
// Canada and the Philippines, A4 with 2.5 cm margins and centimetres elsewhere. The window
// applies them at a start without a document and after New; opened documents keep their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/core/api_enums.h"

namespace qw {

class Culture;

// The document of the editing control as the defaults change it.
class INewDocumentTarget {
 public:
  virtual ~INewDocumentTarget() = default;
  virtual int32_t SectionCount() const = 0;
  virtual void SetMeasurementUnit(RichEditDocumentUnit unit) = 0;
  // Of the first section; margins in the control's measurement unit.
  virtual void SetPaperKind(RichEditPaperKind kind) = 0;
  virtual void SetMargins(double left, double right, double top, double bottom) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual bool ParagraphStyleExists(std::u16string_view name) const = 0;
  virtual void AddParagraphStyle(std::u16string_view name) = 0;
  // The default character properties' font name; nullopt when it has no content.
  virtual std::optional<std::u16string> DefaultFontName() const = 0;
  // Marks the style primary and sets its character properties; a null font name resets it.
  virtual void SetParagraphStyle(std::u16string_view name,
                                 const std::optional<std::u16string>& font, float size,
                                 bool bold) = 0;
  virtual void SetModified(bool value) = 0;
  // Empties the undo history: the defaults are how a new document starts, not an edit of it.
  virtual void ClearUndo() = 0;
};

struct NewDocumentStyle {
  std::u16string_view name;
  float size;
  bool bold;
};

// The ISO country of a culture's tag ("cs-CZ" gives "CZ"); empty when the tag names none.
std::string IsoCountry(const Culture& culture);
// True for "US", "CA" and "PH" in any letter case.
bool UsesInchUnits(std::string_view iso_country);

// Applies the defaults; a document without sections is left alone. The update bracket closes
// also when a step raises.
void NastavitVychoziRozlozeniNovehoDokumentu(INewDocumentTarget& document,
                                             std::string_view iso_country);

}  // namespace qw
