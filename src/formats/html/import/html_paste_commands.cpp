/*
 * Reads the clipboard's HTML and imports it in two stages that must run in order.
 * GetClipboardContent gives the page text, with the fragment marked by comments, and notes the
 * page's address in source_uri_; ImportContent then passes that address to the importer. The
 * importer reports where the two marks stood, and the span between those positions is copied into
 * the model given. Without either mark, as with empty text, nothing is copied.
 */
#include "formats/html/import/html_paste_commands.h"

#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/import/html_clipboard_data.h"
#include "formats/html/import/html_importer.h"
#include "model/copy/copy_section_operation.h"
#include "model/copy/document_model_copy_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/fields/uri_stream_service.h"
#include "model/marks/piece_table_marks.h"

namespace qw::html {
namespace {

constexpr std::u16string_view kHtmlFormat = u"HTML Format";
constexpr std::u16string_view kStartMark = u"StartFragment";
constexpr std::u16string_view kEndMark = u"EndFragment";

// The marks' bookmarks served the paste only: they must not reach the document.
void DeleteFragmentBookmarks(qw::PieceTable& piece_table) {
  // Deletion shifts the later bookmarks down, so the walk goes from the last index to the first;
  // going upwards would step over the neighbour of each one deleted.
  BookmarkCollection& bookmarks = piece_table.Marks().Bookmarks();
  for (int32_t i = bookmarks.Count() - 1; i >= 0; --i)
    if (bookmarks.GetItem(i)->Name().starts_with(u"_dx_frag_"))
      piece_table.Marks().DeleteBookmarkCore(i);
}

}  // namespace

std::unique_ptr<ClipboardStringContent> PieceTablePasteHtmlTextCommand::GetClipboardContent() {
  return std::make_unique<ClipboardStringContent>(std::u16string());
}

void PieceTablePasteHtmlTextCommand::SetSourceUri(std::u16string_view value) {
  source_uri_ = UriStreamService::IsHttpAddress(value) ? std::u16string(value) : std::u16string();
}

void PieceTablePasteHtmlTextCommand::ImportContent(qw::DocumentModel& model,
                                                   const ClipboardStringContent& content,
                                                   std::u16string_view) {
  auto options = std::make_shared<HtmlDocumentImporterOptions>();
  options->SetSourceUri(source_uri_);
  // The text is turned into UTF-8 below, so the code page is fixed here; a charset named in the
  // page describes bytes that are no longer there.
  options->SetEncoding(kCodePageUtf8);
  options->SetLineBreakSubstitute(TargetPieceTable()
                                      ->DocumentModel()
                                      ->Options()
                                      .BehaviorOptions()
                                      .PasteLineBreakSubstitution());
  // The whole page is read, so that the fragment keeps the styles and the tags around it.
  std::unique_ptr<qw::DocumentModel> page = model.CreateNew();
  page->Flags().SetIntermediateModel(true);
  int32_t start = -1;
  int32_t end = -1;
  {
    HtmlImporter importer(*page, options);
    // The marks are registered before the import runs, since their positions are gathered while
    // the page is read.
    importer.RegisterCommentMarksToCollectPositions(
        {std::u16string(kStartMark), std::u16string(kEndMark)});
    const std::string bytes = Utf16ToUtf8(content.StringContent());
    MemoryStream stream(bytes);
    importer.Import(&stream);
    start = importer.GetMarkPosition(kStartMark);
    end = importer.GetMarkPosition(kEndMark);
  }
  qw::PieceTable& source = *page->MainPieceTable();
  // Runs before the copy, so that none of these bookmarks is carried along.
  DeleteFragmentBookmarks(source);
  // One mark alone: the fragment runs from the page's start or to its end.
  if (start < 0 && end < 0) return;
  if (start < 0) start = 0;
  if (end < 0) end = source.DocumentEndLogPosition();
  // Marks in reverse order or with nothing between them paste nothing. With start 10 and end 25
  // the copy takes 15 positions from 10 on.
  if (end <= start) return;
  DocumentModelCopyManager manager(source, *model.MainPieceTable(),
                                   ParagraphNumerationCopyOptions::CopyAlways,
                                   FormattingCopyOptions::UseDestinationStyles);
  std::unique_ptr<CopySectionOperation> operation = CreateCopySectionOperation(*page, manager);
  operation->Execute(start, end - start, false);
}

bool PieceTablePasteHtmlClipboardDataCommand::IsDataAvailable() const {
  return PasteSource().ContainsData(kHtmlFormat, false);
}

std::unique_ptr<ClipboardStringContent>
PieceTablePasteHtmlClipboardDataCommand::GetClipboardContent() {
  // Both ways out without HTML give an object with empty text, not null, so ImportContent can
  // still take it by reference.
  if (!IsDataAvailable()) return PieceTablePasteHtmlTextCommand::GetClipboardContent();
  const std::vector<uint8_t> bytes = PasteSource().GetData(kHtmlFormat, false);
  const HtmlClipboardData data(bytes);
  SetSourceUri(data.SourceUri());
  if (data.HtmlContent().empty()) return PieceTablePasteHtmlTextCommand::GetClipboardContent();
  return std::make_unique<ClipboardStringContent>(data.HtmlWithFragmentMarks());
}

}  // namespace qw::html
