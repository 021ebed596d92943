// Reading RTF snippets in tests: the paragraphs of the main story and what the reader raised.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/core/importer_options.h"
#include "model/document/document_model.h"

namespace qw::rtf {

class Importer;

struct RtfRead {
  std::unique_ptr<DocumentModel> model;
  // Empty when the read succeeded.
  std::u16string error;
  std::vector<std::u16string> paragraphs;
  // The paragraphs joined by "|".
  std::u16string text;
  int32_t paragraph_properties_built = 0;
  int32_t paragraph_merges = 0;
  int32_t run_merges = 0;
};

// `prepare` sets up the new model (its capabilities) before the read.
RtfRead ReadRtf(std::string_view bytes, std::shared_ptr<RtfDocumentImporterOptions> options = {},
                const std::function<void(DocumentModel&)>& prepare = {});
// The paragraphs of any story, without their marks.
std::vector<std::u16string> StoryParagraphs(const PieceTable& piece_table);

}  // namespace qw::rtf
