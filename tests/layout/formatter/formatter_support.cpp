/*
 * Lays a story out in test columns and turns the resulting rows into plain data that tests can
 * compare. A StoryLayout ties measurer, column double, rows controller and paragraph formatter
 * together and formats each paragraph in two passes: the character pass comes first, because the
 * row pass works over the boxes it leaves. Rows land in columns that the column double creates and
 * keeps, and DumpRows and RowCount read them back from there.
 */
#include "formatter_support.h"

#include "base/utf.h"
#include "layout/fonts/font_cache.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/visible_text_filter.h"

namespace qw {

// Makes a new column on every call, whatever column is passed in, so asking twice gives two
// columns. columns_ holds a reference to each, which keeps the returned raw pointer valid while
// the controller lives.
Column* ColumnControllerDouble::GetNextColumn(Column*, bool) {
  auto column = MakeRef<Column>();
  column->SetBounds(bounds_);
  columns_.push_back(column);
  return column.Get();
}

Column* ColumnControllerDouble::GetPreviousColumn(Column* column) const {
  // Starts at 1 because the first column has none before it; that column, and one not in the list,
  // give nullptr.
  for (size_t i = 1; i < columns_.size(); ++i)
    if (columns_[i].Get() == column) return columns_[i - 1].Get();
  return nullptr;
}

std::unique_ptr<DocumentModel> MakeLayoutModel() {
  RegisterParagraphBoxCollections();
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  model->SetFontCache(&CurrentFontCache(*model->MainPieceTable()));
  return model;
}

void SetStoryText(DocumentModel& model, std::u16string_view text) {
  SetStoryText(*model.MainPieceTable(), text);
}

// Inserts from position 0 without clearing what the story already holds. For "ab\rc" it inserts
// "ab" at 0, a paragraph at 2 and "c" at 3, since the paragraph mark takes one position itself.
void SetStoryText(PieceTable& story, std::u16string_view text) {
  int32_t position = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u'\r', start);
    const std::u16string_view segment = text.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    story.InsertText(position, segment);
    position += static_cast<int32_t>(segment.size());
    if (end == std::u16string_view::npos) break;
    story.InsertParagraph(position);
    ++position;
    start = end + 1;
  }
}

std::u16string RowDump::Text() const {
  std::u16string text;
  for (const Item& item : boxes) text += item.text;
  return text;
}

std::string Describe(const RowDump& row) {
  std::string result;
  for (const RowDump::Item& item : row.boxes) {
    if (!result.empty()) result += "|";
    result +=
        std::to_string(item.x) + "+" + std::to_string(item.width) + ":" + Utf16ToUtf8(item.text);
  }
  return result;
}

StoryLayout::StoryLayout(DocumentModel& model, const Rect& column_bounds,
                         std::shared_ptr<IHyphenationService> hyphenation)
    : StoryLayout(model, *model.MainPieceTable(), column_bounds, std::move(hyphenation)) {}

StoryLayout::StoryLayout(DocumentModel& model, PieceTable& story, const Rect& column_bounds,
                         std::shared_ptr<IHyphenationService> hyphenation)
    : StoryLayout(model, story, column_bounds, std::move(hyphenation),
                  std::make_unique<BoxMeasurer>(&model)) {}

StoryLayout::StoryLayout(DocumentModel& model, const Rect& column_bounds,
                         std::unique_ptr<BoxMeasurer> measurer)
    : StoryLayout(model, *model.MainPieceTable(), column_bounds, nullptr, std::move(measurer)) {}

// Members are initialised in the order the header declares them: the column double takes the
// measurer, rows_ takes the columns and the formatter takes rows_, so reordering those
// declarations would hand out members not yet built.
StoryLayout::StoryLayout(DocumentModel& model, PieceTable& story, const Rect& column_bounds,
                         std::shared_ptr<IHyphenationService> hyphenation,
                         std::unique_ptr<BoxMeasurer> measurer)
    : story_(story),
      measurer_(std::move(measurer)),
      columns_(MakeRef<ColumnControllerDouble>(*measurer_, column_bounds)),
      rows_(RowsController::Create(story, *columns_)),
      formatter_(std::make_unique<ParagraphBoxFormatter>(story, *measurer_, rows_.get(),
                                                         std::move(hyphenation))),
      filter_(std::make_unique<VisibleTextFilter>(story)) {
  measurer_->SetPieceTable(&story);
  // Whichever story is laid out, its rows run in the model's first section. The page double gets
  // it before Reset, so CurrentSection already answers when the rows start.
  Section& section = *model.Sections().First();
  columns_->areas.pages.section = &section;
  rows_->Reset(section, false);
}

// Defined here because the header only forward-declares VisibleTextFilterBase, and unique_ptr
// needs the complete type to delete it.
StoryLayout::~StoryLayout() = default;

void StoryLayout::FormatCharacters(int32_t paragraph_index) {
  PieceTable& story = story_;
  ParagraphCharacterFormatter characters(story, *measurer_);
  characters.Format(std::make_unique<ParagraphCharacterIterator>(
      *story.Paragraphs()[paragraph_index], story, *filter_));
}

void StoryLayout::BeginParagraph(int32_t paragraph_index, bool from_start) {
  PieceTable& story = story_;
  formatter_->BeginParagraphFormatting(
      std::make_unique<ParagraphBoxIterator>(*story.Paragraphs()[paragraph_index], story, *filter_),
      from_start, false);
}

std::vector<FormattingProcess> StoryLayout::FormatParagraph(int32_t paragraph_index,
                                                            int32_t max_steps) {
  FormatCharacters(paragraph_index);
  BeginParagraph(paragraph_index);
  std::vector<FormattingProcess> results;
  for (int32_t step = 0; step < max_steps; ++step) {
    const FormattingProcessResult result = formatter_->FormatNextRow();
    results.push_back(result.formatting_process);
    if (result.formatting_process != FormattingProcess::Continue) break;
  }
  // Only a finished paragraph is ended; one stopped by max_steps or by another result stays begun.
  // The empty check covers a max_steps of zero or less.
  if (!results.empty() && results.back() == FormattingProcess::Finish)
    formatter_->EndParagraphFormatting();
  return results;
}

void StoryLayout::FormatAll(int32_t max_steps) {
  const int32_t count = story_.Paragraphs().Count();
  // The limit is shared by the whole story: with 10 steps and paragraphs taking 4 each, the third
  // gets 2 and later ones are not begun.
  for (int32_t i = 0; i < count && max_steps > 0; ++i)
    max_steps -= static_cast<int32_t>(FormatParagraph(i, max_steps).size());
}

// Skips FormatCharacters, so each paragraph needs boxes from an earlier character pass. No step
// limit applies here.
void StoryLayout::FormatRowsOverKeptBoxes() {
  for (int32_t i = 0; i < story_.Paragraphs().Count(); ++i) {
    BeginParagraph(i);
    FormattingProcess process = FormattingProcess::Continue;
    // Each call ends a row or the paragraph.
    while (process == FormattingProcess::Continue)
      process = formatter_->FormatNextRow().formatting_process;
    if (process == FormattingProcess::Finish) formatter_->EndParagraphFormatting();
  }
}

std::vector<RowDump> StoryLayout::DumpRows() const {
  std::vector<RowDump> dump;
  PieceTable& story = story_;
  for (const Ref<Column>& column : columns_->Columns()) {
    for (int32_t r = 0; r < column->Rows().Count(); ++r) {
      const Row& row = *column->Rows().GetItem(r);
      // A list number goes in ahead of the row's boxes, so it is the first item when there is one.
      RowDump item{row.Bounds().top, row.Height(), {}};
      if (const NumberingListBox* number = row.GetNumberingListBox())
        item.boxes.push_back(
            {number->Bounds().left, number->Bounds().Width(), number->NumberingListText()});
      for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
        Box& box = *row.Boxes().GetItem(b);
        std::u16string text = box.GetText(story);
        if (box.IsParagraphMarkBox()) text = u"¶";
        if (box.IsTabSpaceBox()) text = u"→";
        item.boxes.push_back({box.Bounds().left, box.Bounds().Width(), std::move(text)});
      }
      dump.push_back(std::move(item));
    }
  }
  return dump;
}

int32_t StoryLayout::RowCount() const {
  int32_t count = 0;
  for (const Ref<Column>& column : columns_->Columns()) count += column->Rows().Count();
  return count;
}

}  // namespace qw
