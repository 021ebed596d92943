// Reading HTML through the real importer, as the reader's tests do.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/import/html_importer.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"

namespace qw::html {

struct HtmlRead {
  std::unique_ptr<DocumentModel> model;
  std::u16string text;  // paragraphs joined by "|", field codes left out
};

// The main story's text: paragraphs joined by the separator, field codes left out.
inline std::u16string StoryText(const DocumentModel& model, char16_t separator = u'|') {
  std::u16string text;
  const PieceTable& piece_table = *model.MainPieceTable();
  // One flag for each run. A field hides its code range, both ends included, and the last run of
  // its result range, so what the field shows stays in the text.
  std::vector<bool> hidden(static_cast<size_t>(piece_table.Runs().Count()), false);
  for (int32_t f = 0; f < piece_table.Fields().Count(); ++f) {
    const Field& field = *piece_table.Fields().GetItem(f);
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r)
      hidden[static_cast<size_t>(r)] = true;
    hidden[static_cast<size_t>(field.Result().End())] = true;
  }
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    if (hidden[static_cast<size_t>(i)]) continue;
    const TextRunBase* run = piece_table.Run(i);
    if (dynamic_cast<const ParagraphRun*>(run))
      text += separator;
    else
      text += run->GetRawText(piece_table.TextBuffer());
  }
  // The last paragraph's run has added a separator too, so "<p>x<p>y" is "x|y|" until this line.
  // At least one visible run is needed, as pop_back on an empty string is undefined.
  text.pop_back();
  return text;
}

inline HtmlRead ReadHtml(std::string_view bytes,
                         std::shared_ptr<HtmlDocumentImporterOptions> options = {}) {
  HtmlRead result;
  result.model = DocumentModel::Create();
  // A null pointer means default options, so most callers pass just the markup.
  if (!options) options = std::make_shared<HtmlDocumentImporterOptions>();
  HtmlImporter importer(*result.model, options);
  MemoryStream stream(bytes);
  importer.Import(&stream);
  result.text = StoryText(*result.model);
  return result;
}

// The direct formatting of the first run with exactly this text.
inline const CharacterFormattingInfo& RunFormatting(const HtmlRead& read,
                                                    std::u16string_view text) {
  const PieceTable& piece_table = *read.model->MainPieceTable();
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    const TextRunBase* run = piece_table.Run(i);
    // The whole run must match, so text split over two runs is not found. The reference returned
    // points into the model and lasts as long as the read does.
    if (run->GetRawText(piece_table.TextBuffer()) == text)
      return run->CharacterProperties().Info().Info();
  }
  ADD_FAILURE() << "no run " << Utf16ToUtf8(text);
  // Static, so the reference is still valid after the return and the test goes on to its other
  // checks.
  static const CharacterFormattingInfo kNone;
  return kNone;
}

}  // namespace qw::html
