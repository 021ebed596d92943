#include "rtf_test_support.h"

#include "base/code_page.h"
#include "base/exception.h"
#include "base/stream.h"
#include "formats/rtf/import/importer.h"
#include "model/story/text_runs.h"

namespace qw::rtf {

std::vector<std::u16string> StoryParagraphs(const PieceTable& piece_table) {
  std::vector<std::u16string> paragraphs(1);
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    const TextRunBase* run = piece_table.Run(i);
    if (dynamic_cast<const ParagraphRun*>(run))
      paragraphs.emplace_back();
    else
      paragraphs.back() += run->GetRawText(piece_table.TextBuffer());
  }
  paragraphs.pop_back();
  return paragraphs;
}

RtfRead ReadRtf(std::string_view bytes, std::shared_ptr<RtfDocumentImporterOptions> options,
                const std::function<void(DocumentModel&)>& prepare) {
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
