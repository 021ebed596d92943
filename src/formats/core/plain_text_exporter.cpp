/*
 * Builds the plain text by walking the runs of a story in order and appending what each run reads
 * as. The walk over the main story also collects the notes it refers to, footnotes and endnotes in
 * a list each, with the reference text already written for them. The same walk then goes over each
 * collected note's story after the main text. The two lists are members, so an export clears them
 * first, and the main story has to be written before the notes because it alone fills them.
 */
#include "formats/core/plain_text_exporter.h"

#include "base/culture.h"
#include "base/format.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/foot_notes.h"
#include "model/export/document_model_exporter.h"
#include "model/formatting/section_properties.h"
#include "model/story/all_caps_text.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// Appends the stretches between vertical tabs with a break after each: "a\vb" goes out as "a", CR
// LF, "b". Leading and doubled tabs give empty stretches, so no break is lost.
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
  // The two characters must differ to count as one break: "a\r\n" becomes "a", while "a\n\n" loses
  // only its last LF.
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

namespace {

std::u16string NoteReference(const std::u16string& format, const std::u16string& number_text,
                             int32_t number, int32_t id) {
  // The format is the user's option: one that does not fit its arguments shows the number.
  try {
    return Format(format, number_text, number, id);
  } catch (const FormatError&) {
    return number_text;
  }
}

}  // namespace

// Handles one run per step. The order of the tests matters: marks and notes are picked out first,
// because the last branch takes whatever is left as text.
void PlainTextExporter::AppendStory(const PieceTable& story, ChunkedStringBuilder& out,
                                    const std::u16string* own_reference) {
  const bool export_hidden = plain_text_options_->ExportHiddenText();
  const bool list_texts = plain_text_options_->ExportBulletsAndNumbering();
  const ChunkedStringBuilder& buffer = story.TextBuffer();
  const bool main = &story == document_model_->MainPieceTable();
  PieceTableNumberingListCountersManager counters;
  counters.BeginCalculateCounters();
  // Above zero while a field's code is open. A result comes after its code end and so is written,
  // but the result of a field nested in another's code still has a depth of 1 and is skipped with
  // that code.
  int32_t field_code_depth = 0;
  // The paragraph whose first run is awaited. It moves only forward, so one pass over the runs
  // meets each paragraph once.
  int32_t next_paragraph = 0;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    // A paragraph of a list starts with its list text and the separator after it.
    if (next_paragraph < story.Paragraphs().Count() &&
        story.Paragraphs()[next_paragraph]->FirstRunIndex() == i) {
      const Paragraph& paragraph = *story.Paragraphs()[next_paragraph++];
      if (list_texts && paragraph.IsInList() && paragraph.ShouldExportNumbering()) {
        const std::vector<int32_t> numbers = counters.CalculateNextCounters(paragraph);
        out.Append(paragraph.GetNumberingListText(numbers));
        out.Append(paragraph.GetListLevelSeparator());
      }
    }
    const TextRunBase* run = story.Run(i);
    if (RunAs<ParagraphRun>(run)) {
      out.Append(kLineBreak);
    } else if (RunAs<FieldCodeStartRun>(run)) {
      ++field_code_depth;
      if (export_hidden) out.Append(plain_text_options_->FieldCodeStartMarker());
    } else if (RunAs<FieldCodeEndRun>(run)) {
      // An end without a start must not take the depth below zero: text is written only at exactly
      // zero.
      if (field_code_depth > 0) --field_code_depth;
      if (export_hidden) out.Append(plain_text_options_->FieldCodeEndMarker());
    } else if (RunAs<FieldResultEndRun>(run)) {
      if (export_hidden) out.Append(plain_text_options_->FieldResultEndMarker());
    } else if (const auto* note = RunAs<FootNoteRunBase>(run);
               note && (export_hidden || (field_code_depth == 0 && !IsHidden(*run)))) {
      // A reference in the main story collects its note, written after the text; in a note's
      // own story its reference mark reads as the reference does.
      if (main && note->NoteIndex() >= 0) {
        // Hidden references have failed the test above, so they neither use up a number nor bring
        // their note into the output.
        const bool end_note = RunAs<EndNoteRun>(run) != nullptr;
        std::vector<CollectedNote>& notes = end_note ? end_notes_ : foot_notes_;
        const Section& section = *document_model_->Sections().GetItem(std::max(
            0, document_model_->LookupSectionIndexByParagraphIndex(run->Paragraph()->Index())));
        const SectionFootNote& numbering = end_note ? section.EndNote() : section.FootNote();
        // The list holds the notes already met: with a starting number of 5, the third footnote
        // finds two in it and gets 7. The count runs on through the document, while the starting
        // number comes from the reference's own section.
        const int32_t number = numbering.StartingNumber() + static_cast<int32_t>(notes.size());
        const std::u16string reference = NoteReference(
            end_note ? plain_text_options_->ActualEndNoteNumberStringFormat()
                     : plain_text_options_->ActualFootNoteNumberStringFormat(),
            numbering.FormatCounterValue(number), number, static_cast<int32_t>(notes.size()));
        notes.push_back({&DocumentModel::PieceTableOf(*note->Note()), reference});
        out.Append(reference);
      } else if (own_reference) {
        out.Append(*own_reference);
      }
    } else if (export_hidden || (field_code_depth == 0 && !IsHidden(*run))) {
      AppendTextRun(out, TextAsShown(*run, buffer), keep_vertical_tabs_);
    }
  }
  counters.EndCalculateCounters();
}

std::unique_ptr<ChunkedStringBuilder> PlainTextExporter::ExportSaveMemory() {
  ChunkedStringBuilder out;
  foot_notes_.clear();
  end_notes_.clear();
  AppendStory(*document_model_->MainPieceTable(), out, nullptr);
  // The notes after the text, each kind after its separator line.
  const std::pair<const std::vector<CollectedNote>*, std::u16string> kinds[] = {
      {&foot_notes_, plain_text_options_->ActualFootNoteSeparator()},
      {&end_notes_, plain_text_options_->ActualEndNoteSeparator()}};
  for (const auto& [notes, separator] : kinds) {
    if (notes->empty()) continue;
    out.Append(separator);
    out.Append(kLineBreak);
    // A note's story is not the main one, so references inside it collect nothing and the list
    // does not change while it is being read.
    for (const CollectedNote& note : *notes) AppendStory(*note.story, out, &note.reference);
  }
  // One break is cut from the end of the whole output. With notes present it is the last note's,
  // and the main text keeps its own.
  return std::make_unique<ChunkedStringBuilder>(CutFinalLineBreak(out.ToString()));
}

}  // namespace qw
