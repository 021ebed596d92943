#include "formats/core/plain_text_exporter.h"

#include "base/culture.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/story/all_caps_text.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

void AppendTextRun(ChunkedStringBuilder& out, std::u16string_view text, bool keep_vertical_tabs) {
  if (keep_vertical_tabs) {
    out.Append(text);
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\v') continue;
    out.Append(text.substr(start, i - start));
    out.Append(kLineBreak);
    start = i + 1;
  }
  out.Append(text.substr(start));
}

// Cuts one final line break: CR LF or LF CR, else a single CR or LF.
std::u16string CutFinalLineBreak(std::u16string text) {
  const size_t n = text.size();
  auto is_break = [](char16_t c) { return c == u'\r' || c == u'\n'; };
  if (n >= 2 && is_break(text[n - 1]) && is_break(text[n - 2]) && text[n - 1] != text[n - 2])
    text.resize(n - 2);
  else if (n >= 1 && is_break(text[n - 1]))
    text.resize(n - 1);
  return text;
}

bool IsHidden(const TextRunBase& run) { return run.MergedCharacterFormatting().hidden; }

// All-caps text is shown in capitals; plain text has no other way to show it.
std::u16string TextAsShown(const TextRunBase& run, const ChunkedStringBuilder& buffer) {
  std::u16string text = run.GetPlainText(buffer);
  if (!run.MergedCharacterFormatting().all_caps) return text;
  return ToAllCapsText(text, *CurrentCulture());
}

}  // namespace

PlainTextExporter::PlainTextExporter(qw::DocumentModel& document_model,
                                     std::shared_ptr<PlainTextDocumentExporterOptions> options)
    : CustomDocumentModelExporter(&document_model, options),
      document_model_(&document_model),
      plain_text_options_(options.get()) {}

std::unique_ptr<ChunkedStringBuilder> PlainTextExporter::ExportSaveMemory() {
  const bool export_hidden = plain_text_options_->ExportHiddenText();
  const PieceTable& main = *document_model_->MainPieceTable();
  const ChunkedStringBuilder& buffer = main.TextBuffer();
  ChunkedStringBuilder out;
  int32_t field_code_depth = 0;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const TextRunBase* run = main.Run(i);
    if (RunAs<ParagraphRun>(run)) {
      out.Append(kLineBreak);
    } else if (RunAs<FieldCodeStartRun>(run)) {
      ++field_code_depth;
      if (export_hidden) out.Append(plain_text_options_->FieldCodeStartMarker());
    } else if (RunAs<FieldCodeEndRun>(run)) {
      if (field_code_depth > 0) --field_code_depth;
      if (export_hidden) out.Append(plain_text_options_->FieldCodeEndMarker());
    } else if (RunAs<FieldResultEndRun>(run)) {
      if (export_hidden) out.Append(plain_text_options_->FieldResultEndMarker());
    } else if (export_hidden || (field_code_depth == 0 && !IsHidden(*run))) {
      AppendTextRun(out, TextAsShown(*run, buffer), keep_vertical_tabs_);
    }
  }
  return std::make_unique<ChunkedStringBuilder>(CutFinalLineBreak(out.ToString()));
}

}  // namespace qw
