#include "layout/floating/text_box_content_formatter.h"

#include <utility>

#include "layout/boxes/document_layout.h"

namespace qw {

namespace {

// Set once at start-up, before any layout runs; read by the formatting threads after.
TextBoxContentFormatterFactory& Factory() {
  static TextBoxContentFormatterFactory factory;
  return factory;
}

}  // namespace

void SetTextBoxContentFormatterFactory(TextBoxContentFormatterFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<ITextBoxContentFormatter> CreateTextBoxContentFormatter(PieceTable& piece_table,
                                                                        Page* page_number_source,
                                                                        BoxMeasurer& measurer) {
  const TextBoxContentFormatterFactory& factory = Factory();
  if (!factory) return nullptr;
  return factory(piece_table, page_number_source, measurer);
}

}  // namespace qw
