#include "formats/docx/import/settings_destinations.h"

#include "formats/docx/import/importer.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/formatting/document_settings.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

DestinationPtr OnDefaultTabStop(Importer& importer, XmlReader& reader) {
  const int32_t value = importer.GetWpSTIntegerValue(reader, "val", 0);
  // A stop at 0 or before would put every tab at the same place: it is left out.
  if (value > 0) {
    importer.Model().DocumentSettings().SetDefaultTabWidth(
        importer.UnitConverter().TwipsToModelUnits(value));
  }
  return nullptr;
}

DestinationPtr OnEvenAndOddHeaders(Importer& importer, XmlReader& reader) {
  importer.Model().DocumentSettings().SetDifferentOddAndEvenPages(
      importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

}  // namespace

const ElementHandlerTable& SettingsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable table({
      {"defaultTabStop", OnDefaultTabStop},
      {"evenAndOddHeaders", OnEvenAndOddHeaders},
  });
  return table;
}

}  // namespace qw::docx
