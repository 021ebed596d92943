/*
 * Runs an RTF snippet through the importer and gathers what a test wants to compare. ReadRtf makes
 * a new model, lets the caller prepare it, imports, and turns a raised Exception into the message
 * in the result. The counters and the text are collected after a failure too, from whatever the
 * model holds by then.
 */
#include "rtf_test_support.h"

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/rtf/import/importer.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"

namespace qw::rtf {

std::vector<std::u16string> StoryParagraphs(const PieceTable& piece_table) {
  // What a reader sees of a field is its result: its code and marks are left out.
  std::vector<bool> hidden(static_cast<size_t>(piece_table.Runs().Count()), false);
  const FieldCollection& fields = piece_table.Fields();
  for (int32_t f = 0; f < fields.Count(); ++f) {
    const Field& field = *fields.GetItem(f);
    // Fields are given in run indices with the end included, so the run closing the code is hidden
    // as well.
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r)
      hidden[static_cast<size_t>(r)] = true;
    hidden[static_cast<size_t>(field.Result().End())] = true;
  }
  std::vector<std::u16string> paragraphs(1);
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    const TextRunBase* run = piece_table.Run(i);
    if (hidden[static_cast<size_t>(i)]) continue;
    if (dynamic_cast<const ParagraphRun*>(run))
      paragraphs.emplace_back();
    else
      paragraphs.back() += run->GetRawText(piece_table.TextBuffer());
  }
  // A paragraph run opens the next paragraph, so the last one leaves an empty entry behind: two
  // closed paragraphs give three entries, of which two are kept.
  paragraphs.pop_back();
  return paragraphs;
}

RtfRead ReadRtf(std::string_view bytes, std::shared_ptr<RtfDocumentImporterOptions> options,
                const std::function<void(DocumentModel&)>& prepare) {
  // Fixes the code page so that results do not vary with the machine.
  SetSystemAnsiCodePageOverride(1252);
  RtfRead result;
  result.model = DocumentModel::Create();
  if (prepare) prepare(*result.model);
  if (!options) options = std::make_shared<RtfDocumentImporterOptions>();
  Importer importer(*result.model, options);
  MemoryStream stream(bytes);
  try {
    importer.Import(&stream);
  } catch (const Exception& e) {
    result.error = e.Message();
  }
  result.paragraph_properties_built = importer.ParagraphPropertiesBuilt();
  result.paragraph_merges = importer.ParagraphMerges();
  result.run_merges = importer.RunMerges();
  result.paragraphs = StoryParagraphs(*result.model->MainPieceTable());
  for (size_t i = 0; i < result.paragraphs.size(); ++i) {
    if (i > 0) result.text += u'|';
    result.text += result.paragraphs[i];
  }
  return result;
}

}  // namespace qw::rtf
