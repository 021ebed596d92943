/*
 * Reads the settings and web settings parts by matching child element names to handler functions.
 * A settings handler writes the attributes of its element straight into the document settings, the
 * protection properties or the variables, and returns null unless the element has children to
 * read. Web settings take a longer way: the handlers below a div only store raw numbers on its
 * DivDestination, and the web settings are written when the div closes. The handler tables are
 * static and hold plain functions, so a handler that needs its div finds it with PeekDestination.
 */
#include "formats/docx/import/settings_destinations.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/base64.h"
#include "base/utf.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/section_destinations.h"
#include "model/core/unit_converters.h"
#include "model/core/web_settings.h"
#include "model/document/field_document_variables.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/marks/document_protection.h"
#include "platform/crypto/hash_algorithm.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

DestinationPtr OnDefaultTabStop(Importer& importer, XmlReader& reader) {
  // A missing attribute reads as 0 and so leaves the default tab width alone. A small positive
  // stop that converts to 0 model units is raised to 1, so the width set here is at least 1.
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", 0);
  // A stop at 0 or before would put every tab at the same place: it is left out.
  if (value > 0) {
    importer.DocumentSettings().SetDefaultTabWidth(
        std::max(1, importer.UnitConverter().TwipsToModelUnits(value)));
  }
  return nullptr;
}

DestinationPtr OnEvenAndOddHeaders(Importer& importer, XmlReader& reader) {
  importer.DocumentSettings().SetDifferentOddAndEvenPages(
      importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

// Like every on/off element, a bare one switches hyphenation on.
DestinationPtr OnAutoHyphenation(Importer& importer, XmlReader& reader) {
  importer.DocumentSettings().SetHyphenateDocument(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnDisplayBackgroundShape(Importer& importer, XmlReader& reader) {
  importer.DocumentSettings().SetDisplayBackgroundShape(
      importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

[[nodiscard]] std::optional<std::array<uint8_t, 4>> ParseLegacyHash(std::string text) {
  // Trims blanks and tabs, then reads up to eight hex digits as one number; eight are all that fit
  // in 32 bits. Short input counts as having leading zeros and the high byte comes first: "1A2B"
  // becomes 00 00 1A 2B. Blank text, a ninth digit or a character that is no hex digit gives no
  // hash instead of an error.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return std::array<uint8_t, 4>{static_cast<uint8_t>(value >> 24),
                                static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                                static_cast<uint8_t>(value)};
}

DestinationPtr OnDocumentProtection(Importer& importer, XmlReader& reader) {
  // The hashes, the salt and the edit mode change the properties only when present and usable.
  // Enforcement, algorithm and iteration count are written on each call, from false, 0 and 1 when
  // their attributes are missing.
  DocumentProtectionProperties& protection = importer.Protection().ProtectionProperties();
  // Tells an absent attribute, which gives no value, from one that is present but not base64,
  // which is reported as an invalid file. The legacy hash is treated more mildly: text that does
  // not parse is dropped.
  auto base64 = [&](std::string_view name) -> std::optional<std::vector<uint8_t>> {
    const std::optional<std::string> text = importer.ReadAttribute(reader, name);
    if (!text) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = DecodeBase64(std::string_view(*text));
    if (!bytes) importer.ThrowInvalidFile();
    return bytes;
  };
  if (std::optional<std::vector<uint8_t>> hash = base64("hash")) {
    protection.SetPasswordHash(std::move(*hash));
  }
  if (std::optional<std::vector<uint8_t>> salt = base64("salt")) {
    protection.SetPasswordPrefix(std::move(*salt));
  }
  if (const std::optional<std::string> legacy = importer.ReadAttribute(reader, "unprotectPassword");
      legacy && *legacy != "00000000") {
    if (const std::optional<std::array<uint8_t, 4>> bytes = ParseLegacyHash(*legacy)) {
      protection.SetWord2003PasswordHash({bytes->begin(), bytes->end()});
    }
  }
  const std::string edit = importer.ReadAttribute(reader, "edit").value_or("");
  // Any other value leaves the protection type as it was, while enforcement is still read below.
  if (edit == "readOnly" || edit == "read-only") {
    protection.SetProtectionType(DocumentProtectionType::ReadOnly);
  }
  protection.SetEnforceProtection(importer.GetOnOffValue(reader, "enforcement", false));
  // SHA512 is taken as the highest enumerator, so an algorithm numbered after it would come out as
  // None until the bound in this check moves too.
  const int32_t algorithm = importer.GetWpSTIntegerValue(reader, "cryptAlgorithmSid", 0);
  // An algorithm number the model does not know is no algorithm.
  protection.SetHashAlgorithmType(
      algorithm >= 0 && algorithm <= static_cast<int32_t>(HashAlgorithmType::SHA512)
          ? static_cast<HashAlgorithmType>(algorithm)
          : HashAlgorithmType::None);
  // Stored as given: the model's check refuses a count above its limit as a wrong password
  // rather than hashing for minutes.
  protection.SetHashIterationCount(importer.GetWpSTIntegerValue(reader, "cryptSpinCount", 1));
  return nullptr;
}

DestinationPtr OnDocumentVariable(Importer& importer, XmlReader& reader) {
  const std::optional<std::string> name = importer.ReadAttribute(reader, "name");
  const std::optional<std::string> value = importer.ReadAttribute(reader, "val");
  // An entry lacking either attribute is skipped. The value becomes UTF-16 before its escapes are
  // decoded, because DecodeVariableValue works on UTF-16 units; the name is stored without
  // decoding.
  if (!name || !value) return nullptr;
  importer.Variables().Add(Utf8ToUtf16(*name), qw::Value(DecodeVariableValue(Utf8ToUtf16(*value))));
  return nullptr;
}

// A named array, because a string literal cannot be a template argument.
constexpr char kDocumentVariableElement[] = "docVar";
using DocumentVariablesDestination =
    ListElementDestination<kDocumentVariableElement, OnDocumentVariable>;

// Web settings: a div, and the body div's margins once it ends.
class DivDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementClose(XmlReader&) override {
    // The margins wait for the close because bodyDiv may come before or after them. A margin the
    // body div does not give is written as 0, and a later body div overwrites an earlier one.
    if (!body_div_) return;
    Importer& importer = GetImporter();
    WebSettings& settings = importer.WebSettings();
    const IDocumentModelUnitConverter& units = importer.UnitConverter();
    settings.SetLeftMargin(units.TwipsToModelUnits(margins_[0]));
    settings.SetTopMargin(units.TwipsToModelUnits(margins_[1]));
    settings.SetRightMargin(units.TwipsToModelUnits(margins_[2]));
    settings.SetBottomMargin(units.TwipsToModelUnits(margins_[3]));
  }
  // -1 for the body-div flag, 0 to 3 for the left, top, right and bottom margins.
  void Set(int slot, int32_t value) {
    if (slot < 0) {
      body_div_ = value != 0;
    } else {
      margins_[static_cast<size_t>(slot)] = value;
    }
  }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  bool body_div_ = false;
  std::array<int32_t, 4> margins_{};
};

template <int kSlot>
DestinationPtr OnDivProperty(Importer& importer, XmlReader& reader) {
  // The div has to be on top of the importer's stack while its child's start tag is handled; with
  // anything else there the value is dropped.
  auto* div = dynamic_cast<DivDestination*>(importer.PeekDestination());
  if (div == nullptr) return nullptr;
  std::optional<std::string> text = importer.ReadAttribute(reader, "val");
  if (!text) text = reader.GetAttribute("val");
  if (!text) return nullptr;
  // A value that is no number is ignored.
  if (const std::optional<int32_t> value = Importer::ParseWpSTInteger(*text);
      value && text->find_first_not_of("+-0123456789 ") == std::string::npos) {
    div->Set(kSlot, *value);
  }
  return nullptr;
}

const ElementHandlerTable& DivDestination::GetElementHandlerTable() const {
  // The slot is a template argument, so each entry is a plain function and needs no captured
  // state.
  static const ElementHandlerTable kTable({
      {"bodyDiv", OnDivProperty<-1>},
      {"marLeft", OnDivProperty<0>},
      {"marTop", OnDivProperty<1>},
      {"marRight", OnDivProperty<2>},
      {"marBottom", OnDivProperty<3>},
  });
  return kTable;
}

constexpr char kDivElement[] = "div";
using DivsDestination = ListElementDestination<kDivElement, Make<DivDestination>>;

}  // namespace

std::u16string DecodeVariableValue(std::u16string_view text) {
  std::u16string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is exactly seven units long, and the bound lets it end on the last one. In
    // "_x0041_" the digits at 2 to 5 give 0x41, "A". If a digit is bad, only the underscore is
    // copied and the scan goes on at the x.
    if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
      uint32_t code = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        const int digit = HexDigit(text[k]);
        hex = hex && digit >= 0;
        code = code * 16 + static_cast<uint32_t>(std::max(digit, 0));
      }
      if (hex) {
        decoded.push_back(static_cast<char16_t>(code));
        // Together with the loop's own step this passes the closing underscore, so it cannot open
        // another escape: "_x005F_x0041_" gives "_x0041_", not "_A".
        i += 6;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

const ElementHandlerTable& DocumentSettingsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"autoHyphenation", OnAutoHyphenation},
      {"defaultTabStop", OnDefaultTabStop},
      {"evenAndOddHeaders", OnEvenAndOddHeaders},
      {"documentProtection", OnDocumentProtection},
      {"docVars", Make<DocumentVariablesDestination>},
      {"displayBackgroundShape", OnDisplayBackgroundShape},
      {"footnotePr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         // Footnotes and endnotes share one destination; the flag is false here and true for
         // endnotePr.
         return std::make_shared<NotePropertiesDestination>(importer, false, nullptr);
       }},
      {"endnotePr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         return std::make_shared<NotePropertiesDestination>(importer, true, nullptr);
       }},
  });
  return kTable;
}

const ElementHandlerTable& DocumentWebSettingsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({{"divs", Make<DivsDestination>}});
  return kTable;
}

}  // namespace qw::docx
