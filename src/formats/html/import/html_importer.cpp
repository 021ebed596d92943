/*
 * Turns an HTML page into the main text of a document model in two passes. The first parses the
 * bytes into a flat element list and moves style blocks into a rule list; the second walks the
 * repaired list and lets each element drive a tag object. Open tags sit on a stack, each with the
 * input position saved at its opening, so closing one restores the earlier formatting and
 * reapplies the tags left above it. Text is decoded, trimmed and filtered before it is inserted at
 * the shared position. Rules are sorted before the first tag is styled, and the final clean-up
 * depends on its order.
 */
#include "formats/html/import/html_importer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/ui_dispatcher.h"
#include "base/uri.h"
#include "base/utf.h"
#include "formats/html/css/css_property_table.h"
#include "formats/html/import/character_references.h"
#include "formats/html/import/html_corrector.h"
#include "formats/html/import/html_tables_import_helper.h"
#include "formats/html/import/html_tags.h"
#include "formats/import/field_import_helper.h"
#include "formats/import/import_records.h"
#include "model/controllers/background_task_controller.h"
#include "model/core/service_manager.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/fields/uri_office_image.h"
#include "model/fields/uri_stream_service.h"
#include "model/images/office_image.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

namespace qw::html {

namespace {

// Point sizes for HTML font sizes 1 to 7, so size n is at index n - 1. Size 3, 12 points, matches
// the default that SetDocumentDefaults sets.
constexpr double kHtmlPointSizes[7] = {7.5, 10, 12, 13.5, 18, 24, 36};

}  // namespace

// Converts an HTML size to half-points. Clamping comes first, so every input gives a valid index:
// 0 counts as 1 and gives 15, 9 counts as 7 and gives 72. The added 0.5 rounds to nearest before
// the cast cuts the fraction; size 4 is 13.5 * 2 + 0.5 = 27.5, which becomes 27.
int32_t HtmlFontSize::GetDoubleFontSize(int32_t html_size) {
  const int32_t index = std::clamp(html_size, 1, 7) - 1;
  return static_cast<int32_t>(kHtmlPointSizes[index] * 2 + 0.5);
}

// Changes the stored size as well as returning the new one, so repeated calls keep growing until
// size 7, where the result stays at 72 half-points.
int32_t HtmlFontSize::GetLargerDoubleFontSize() {
  if (size_ < 7) ++size_;
  return GetDoubleFontSize(size_);
}

// The counterpart of GetLargerDoubleFontSize: it steps the stored size down and stays at size 1,
// 15 half-points.
int32_t HtmlFontSize::GetSmallerDoubleFontSize() {
  if (size_ > 1) --size_;
  return GetDoubleFontSize(size_);
}

HtmlImporter::HtmlImporter(qw::DocumentModel& document_model,
                           std::shared_ptr<IImporterOptions> options)
    : DocumentModelImporter(document_model, options),
      model_(&document_model),
      html_options_(FormatOptionsOf<HtmlDocumentImporterOptions>(options)) {
  SetBaseUri(html_options_->SourceUri());
  absolute_base_uri_ = GetAbsoluteBaseUri(html_options_->SourceUri());
  // The page folder is filled in only if the page's own address yields a local path. Otherwise it
  // stays empty, and ResolvePageAddress then refuses every local file the page refers to.
  if (const std::optional<Uri> page = Uri::TryCreateAbsoluteUri(absolute_base_uri_)) {
    if (const std::optional<std::string> path = page->LocalPath())
      page_folder_ = std::filesystem::path(*path).parent_path().string();
  }
  encoding_ = html_options_->ActualEncoding();
}

HtmlImporter::~HtmlImporter() = default;

SimpleDocumentModel& HtmlImporter::SimpleModel() const { return *model_; }
qw::DocumentSettings& HtmlImporter::DocumentSettings() const { return model_->DocumentSettings(); }
DocumentNumbering& HtmlImporter::Numbering() const { return model_->Numbering(); }
qw::WebSettings& HtmlImporter::WebSettings() const { return model_->WebSettings(); }

void HtmlImporter::ThrowInvalidFile() { ThrowInvalidOperationException(u"Invalid HTML file"); }

qw::PieceTable& HtmlImporter::PieceTable() const { return *model_->MainPieceTable(); }

// Null while the current element is text or a comment, and null when no element is being
// processed.
const Tag* HtmlImporter::CurrentTag() const { return dynamic_cast<const Tag*>(element_.get()); }

// Content that fills the paragraph also fills the list item it stands in, so clearing the first
// flag clears the second. Setting the paragraph flag leaves the list item flag as it was.
void HtmlImporter::SetIsEmptyParagraph(bool value) {
  is_empty_paragraph_ = value;
  if (!value) is_empty_list_item_ = false;
}

// An address that is already absolute comes back unchanged and an empty one stays empty. Anything
// else is taken as a file path, completed against the current directory and turned into a file
// address; if that fails, the text is returned as given, so callers cannot rely on an absolute
// result.
std::u16string HtmlImporter::GetAbsoluteBaseUri(std::u16string_view base_uri) {
  if (Uri::TryCreateAbsoluteUri(base_uri)) return std::u16string(base_uri);
  if (base_uri.empty()) return {};
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::absolute(std::filesystem::path(Utf16ToUtf8(base_uri)), error);
  const std::optional<Uri> file = error ? std::nullopt : Uri::FromLocalPath(full.string());
  return file ? file->ToString() : std::u16string(base_uri);
}

void HtmlImporter::SetBaseUri(std::u16string_view value) {
  base_uri_ = Uri::UnescapeDataString(value);
}

// ---------------------------------------------------------------------------------------------
// The import

void HtmlImporter::SetDocumentDefaults() {
  CharacterProperties& defaults = model_->DefaultCharacterProperties();
  // Sizes are held in half-points, so 24 means 12 points. These defaults have to be in place
  // before the first tag is processed, because a page that sets nothing itself shows them.
  defaults.SetDoubleFontSize(24);
  defaults.SetFontName(u"Times New Roman");
  ParagraphProperties& paragraph = model_->DefaultParagraphProperties();
  paragraph.SetLineSpacing(0);
  paragraph.SetLineSpacingType(ParagraphLineSpacing::Single);
  paragraph.SetSpacingBefore(0);
  paragraph.SetSpacingAfter(0);
}

// Runs the whole import inside one SetContent call. All elements are read before the first is
// processed, so a style block late in the page still applies to the tags before it.
void HtmlImporter::ImportCore(Stream& stream) {
  std::vector<uint8_t> bytes = stream.ReadToEnd();
  SetContent(*model_, DocumentModelChangeType::LoadNewDocument, [&] {
    SetDocumentDefaults();
    position_ = std::make_unique<HtmlInputPosition>(PieceTable());
    tables_import_helper_ = std::make_unique<HtmlTablesImportHelper>(&PieceTable(), *this);
    // Runs on an exception too. The stack goes first because its entries hold saved input
    // positions of their own, and nothing of the finished import may keep referring to the piece
    // table's positions.
    Finally drop_position([this] {
      tags_stack_.clear();
      tables_import_helper_.reset();
      position_.reset();
    });
    // Without a byte-order mark every byte is one character until the encoding is known.
    std::u16string text;
    const int32_t bom = CodePageFromPreamble(bytes);
    if (bom != 0) {
      // The mark settles the encoding: later steps neither detect another one nor decode the text
      // a second time.
      suppress_encoding_ = true;
      const size_t skip = PreambleLength(bom, bytes);
      text = DecodeCodePage(bom, std::span<const uint8_t>(bytes).subspan(skip)).text;
    } else {
      // Each byte becomes a code unit of the same value, 0 to 255, which lets ApplyEncoding
      // rebuild the exact bytes of a piece of text later.
      text.assign(bytes.begin(), bytes.end());
    }
    bytes = {};  // the page's bytes are not needed again
    HtmlElementList elements;
    HtmlCharReader reader(text);
    ReadHtmlElements(elements, reader);
    SortStyleRules();
    // The import works in front of an additional last paragraph, which
    // RemoveTrailingEmptyParagraphs takes out again if it is still empty.
    PieceTable().InsertParagraph(PieceTable().DocumentEndLogPosition());
    ProcessHtmlElements(elements);
    // These steps depend on their order. Tables must be finished before the last step asks whether
    // a paragraph lies in a cell. The trailing line break goes before bookmarks and links are
    // closed, so that their ends are taken from the corrected position. Empty paragraphs are
    // removed last, when no step needs to insert any more.
    FinalizeOpenTables();
    RemoveTrailingLineBreak();
    CloseOpenTagsAtEnd();
    RemoveTrailingEmptyParagraphs();
  });
}

// Collects the elements for the second pass and handles what must not reach it: style blocks are
// gathered as text and parsed into rules, script bodies are skipped. Cell counts are checked on
// the way, so an oversized row stops the import here with an exception.
void HtmlImporter::ReadHtmlElements(HtmlElementList& elements, HtmlCharReader& reader) {
  bool style_open = false;
  std::u16string style_text;
  for (HtmlElementPtr element = parser_.ParseNext(reader); element;
       element = parser_.ParseNext(reader)) {
    const auto* tag = dynamic_cast<const Tag*>(element.get());
    // Inside a style block nothing but the closing style tag is treated as markup; whatever the
    // parser took for tags or text is put back together as CSS.
    if (style_open) {
      if (tag && tag->ElementType() == HtmlElementType::CloseTag &&
          tag->NameId() == HtmlTagNameId::Style) {
        style_open = false;
        // The block is decoded once, as a whole.
        element_ = element;
        // With no tag set, DecodeStringContent uses the general decoding and not some tag's own.
        tag_ = nullptr;
        const std::u16string css = DecodeStringContent(style_text);
        AddStyleSheet(css);
        style_text.clear();
      } else if (const auto* comment = dynamic_cast<const Comment*>(element.get())) {
        // Style sheets are often wrapped in comment marks to hide them from old browsers. The
        // comment's inner text is the CSS, so it is added without the marks.
        style_text += comment->CommentText();
      } else {
        style_text += element->RawText();
      }
      continue;
    }
    if (tag && tag->NameId() == HtmlTagNameId::Style) {
      // A self-closed style tag is an empty block, not one that swallows the document.
      if (tag->ElementType() == HtmlElementType::OpenTag) style_open = true;
      continue;
    }
    if (tag && tag->ElementType() == HtmlElementType::OpenTag &&
        tag->NameId() == HtmlTagNameId::Script) {
      // Neither the opening script tag nor the body is put into the list. The close tag is kept
      // when the script has one; at the end of the page there may be none.
      HtmlParser::ScriptBody body = parser_.ParseNextScript(reader);
      if (body.close_tag) elements.push_back(std::move(body.close_tag));
      continue;
    }
    if (tag) CountRowCellsEarly(*tag);
    elements.push_back(std::move(element));
  }
  // A style block that is never closed runs to the end of the page, and its rules still count.
  if (style_open && !style_text.empty()) {
    const std::u16string css = DecodeStringContent(style_text);
    AddStyleSheet(css);
  }
  // Detection overrides the encoding only if the options ask for it, the encoding was left at its
  // default and no byte-order mark was found. Body text is still undecoded in the list at this
  // point, so the detected encoding applies to it.
  if (html_options_->AutoDetectEncoding() && html_options_->IsDefaultEncoding() &&
      !suppress_encoding_) {
    const int32_t detected = parser_.DetectEncoding();
    if (detected != 0) encoding_ = detected;
  }
}

void HtmlImporter::ProcessHtmlElements(const HtmlElementList& parsed) {
  bool has_html = false;
  // The table tags rely on the repaired structure: every cell in a row, ends in order.
  const HtmlElementList elements = HtmlCorrector().GetCorrectedHtmlElements(parsed, has_html);
  // A page without an html tag gets one before its first element, so the work tied to that tag is
  // done for fragments as well.
  if (!has_html) {
    auto html = std::make_shared<Tag>(HtmlElementType::OpenTag);
    html->SetNameId(HtmlTagNameId::Html);
    element_ = html;
    ProcessElement();
  }
  for (const HtmlElementPtr& element : elements) {
    element_ = element;
    ProcessElement();
  }
  element_.reset();
}

void HtmlImporter::ProcessElement() {
  switch (element_->ElementType()) {
    case HtmlElementType::Content:
      ProcessContentElement();
      return;
    case HtmlElementType::Comment:
      ProcessCommentMark(static_cast<const Comment&>(*element_));
      return;
    default:
      ProcessTag();
  }
}

void HtmlImporter::ProcessCommentMark(const Comment& comment) {
  // Only the fragment marks of a paste take part; other comments are dropped unseen.
  const std::u16string& text = comment.CommentText();
  if (text != u"StartFragment" && text != u"EndFragment") return;
  const auto it = mark_table_.find(text);
  if (it != mark_table_.end()) {
    // The mark's bookmark has length zero. At the start of an empty paragraph other than the first
    // it is put one position back, at the end of the paragraph before: at position 57 it is
    // created at 56.
    int32_t position = position_->LogPosition();
    if (is_empty_paragraph_ && position_->ParagraphIndex() > 0) --position;
    std::u16string name = u"_dx_frag_" + text;
    PieceTable().Marks().CreateBookmarkCore(position, 0, name, true);
    it->second = position;
  }
  is_empty_line_ = false;
}

// A mark is looked for only if it was registered here before the import. Its value stays -1 until
// ProcessCommentMark meets it, so GetMarkPosition returns -1 both for a mark that was not
// registered and for one the page lacks.
void HtmlImporter::RegisterCommentMarksToCollectPositions(
    const std::vector<std::u16string>& marks) {
  for (const std::u16string& mark : marks) mark_table_[mark] = -1;
}

int32_t HtmlImporter::GetMarkPosition(std::u16string_view mark) const {
  const auto it = mark_table_.find(mark);
  return it == mark_table_.end() ? -1 : it->second;
}

// Creates a tag object for open, close and empty tags alike. Unknown names are skipped and leave
// the previous tag current, so the text after them goes to that tag.
void HtmlImporter::ProcessTag() {
  const auto& element = static_cast<const Tag&>(*element_);
  const HtmlTagNameId id = element.NameId();
  if (id == HtmlTagNameId::Unknown) return;
  if (id == HtmlTagNameId::Namespace && !NamespaceContains(*this, element.RawText())) return;
  std::unique_ptr<TagBase> tag = CreateTag(*this, id);
  if (!tag) return;
  tag_ = tag.get();
  // The collection owns the tag objects, while the stack and the current tag hold plain pointers.
  // A tag therefore has to stay here even after its element has been processed.
  tag_collection_.push_back(std::move(tag));
  DispatchTag(*tag_);
}

bool HtmlImporter::InnermostTagIsIgnored() const {
  return !tags_stack_.empty() && tags_stack_.back().tag->ShouldBeIgnored();
}

// Old open tags are dropped before the element type is looked at, so the stack is already adjusted
// when the tag opens, closes or runs as an empty one.
void HtmlImporter::DispatchTag(TagBase& tag) {
  tag.DeleteOldOpenTag();
  switch (element_->ElementType()) {
    case HtmlElementType::OpenTag:
      OpenProcess(tag);
      return;
    case HtmlElementType::CloseTag:
      CloseProcess(tag);
      return;
    case HtmlElementType::EmptyTag:
      if (!InnermostTagIsIgnored()) tag.EmptyTagProcess();
      return;
    default:
      return;
  }
}

// Opens a tag in three steps: end what it implicitly closes, save the position, then let the tag
// act. Inside an ignored tag nothing happens, not even a push, so the ignored tag stays innermost
// until its own close tag arrives.
void HtmlImporter::OpenProcess(TagBase& tag) {
  if (InnermostTagIsIgnored()) return;
  if (tag.IsParagraphTag() && last_open_paragraph_tag_index_ >= 0) {
    // An open paragraph ends where the next one begins.
    for (int32_t i = static_cast<int32_t>(tags_stack_.size()) - 1; i >= 0; --i) {
      // Any paragraph-like tag can start this search, but only an open tag with the Paragraph name
      // is ended by it; other paragraph-like tags stay open.
      if (tags_stack_[static_cast<size_t>(i)].tag->IsParagraphTag() &&
          tags_stack_[static_cast<size_t>(i)].tag->Name() == HtmlTagNameId::Paragraph) {
        CloseUnClosedTag(tag, i);
        break;
      }
    }
  } else if (tag.IsAnchorTag() && last_open_anchor_tag_index_ >= 0) {
    for (int32_t i = static_cast<int32_t>(tags_stack_.size()) - 1; i >= 0; --i) {
      if (tags_stack_[static_cast<size_t>(i)].tag->IsAnchorTag()) {
        tags_stack_[static_cast<size_t>(i)].tag->BeforeDeleteTagFromStack(i);
        position_->CopyFrom(*tags_stack_[static_cast<size_t>(i)].old_position);
        tags_stack_.erase(tags_stack_.begin() + i);
        // The remembered indexes point into the stack, so they move down by one when an entry
        // below them is erased.
        if (i < last_open_paragraph_tag_index_) --last_open_paragraph_tag_index_;
        if (i < last_open_anchor_tag_index_) --last_open_anchor_tag_index_;
        ApplyStylesOfInnerTags(i);
        break;
      }
    }
  }
  // A tag past the depth cap still acts through OpenTagProcess but is not on the stack, so its
  // close tag finds no entry of its own. The position is saved before the tag changes it; that
  // copy is what closing the tag restores.
  if (tag.CanAppendToTagStack() && tags_stack_.size() < kMaxOpenTags) {
    auto old_position = std::make_unique<HtmlInputPosition>(PieceTable());
    old_position->CopyFrom(*position_);
    tags_stack_.push_back({&tag, std::move(old_position)});
    if (tag.IsPreformattedTag()) has_preformatted_tag_in_stack_ = use_raw_content_ = true;
  }
  tag.OpenTagProcess();
}

// A close tag without a matching open tag still gets its functional part, which CloseUnClosedTag
// would otherwise have run.
void HtmlImporter::CloseProcess(TagBase& tag) {
  if (!OpenTagIsFoundAndRemoved(tag)) tag.FunctionalTagProcess();
}

// Searches from the innermost tag outwards and stops at the scope the tag allows, so a stray close
// tag cannot reach open tags below that index. With two open tags of the same name the inner one
// is closed.
bool HtmlImporter::OpenTagIsFoundAndRemoved(TagBase& tag) {
  const int32_t scope = tag.GetStartIndexAllowedSearchScope();
  for (int32_t i = static_cast<int32_t>(tags_stack_.size()) - 1; i >= scope; --i) {
    if (tags_stack_[static_cast<size_t>(i)].tag->Name() == tag.Name()) {
      CloseUnClosedTag(tag, i);
      return true;
    }
  }
  return false;
}

// Removes one entry from anywhere in the stack. For html, body, b, i and a closing b, index 2 is
// erased, the formatting from before b comes back, i moves to index 2 and is applied again, so the
// text that follows is italic but no longer bold.
void HtmlImporter::CloseUnClosedTag(TagBase& tag, int32_t index) {
  tag.BeforeDeleteTagFromStack(index);
  OpenHtmlTag& entry = tags_stack_[static_cast<size_t>(index)];
  position_->CopyFrom(*entry.old_position);
  // Read before the erase, which invalidates the reference to the entry.
  const bool was_preformatted = entry.tag->IsPreformattedTag();
  if (index < last_open_paragraph_tag_index_) --last_open_paragraph_tag_index_;
  if (index < last_open_anchor_tag_index_) --last_open_anchor_tag_index_;
  tags_stack_.erase(tags_stack_.begin() + index);
  if (has_preformatted_tag_in_stack_ && was_preformatted) RecomputeRawContent();
  tag.FunctionalTagProcess();
  ApplyStylesOfInnerTags(index);
}

// Preformatted tags can nest, so closing one does not end raw text while another is still open.
void HtmlImporter::RecomputeRawContent() {
  has_preformatted_tag_in_stack_ = false;
  for (auto it = tags_stack_.rbegin(); it != tags_stack_.rend(); ++it) {
    if (it->tag->IsPreformattedTag()) {
      has_preformatted_tag_in_stack_ = true;
      break;
    }
  }
  use_raw_content_ = has_preformatted_tag_in_stack_;
}

// Goes from the outer tag to the inner one, since each builds on the formatting the previous one
// left. The saved position is renewed as well; otherwise closing an inner tag later would bring
// back the formatting of the tag just removed.
void HtmlImporter::ApplyStylesOfInnerTags(int32_t index) {
  for (size_t i = static_cast<size_t>(index); i < tags_stack_.size(); ++i) {
    OpenHtmlTag& entry = tags_stack_[i];
    if (!entry.tag->ApplyStylesToInnerHtml()) continue;
    entry.old_position->CopyFrom(*position_);
    entry.tag->ApplyProperties();
  }
}

// Gives anchors still open at the end of the page the chance to finish, innermost first. The index
// -1 stands for no stack entry, as nothing is erased here.
void HtmlImporter::CloseOpenTagsAtEnd() {
  for (auto it = tags_stack_.rbegin(); it != tags_stack_.rend(); ++it)
    if (it->tag->IsAnchorTag()) it->tag->BeforeDeleteTagFromStack(-1);
  // Bookmarks still open end with the document.
  while (!process_bookmarks_.empty()) ProcessBookmarkEnd();
  if (process_hyperlink_) ProcessHyperlinkEnd();
}

// Expects an address that ResolvePageAddress has returned; it does no checking of its own. Without
// a service manager the picture is read with no stream service.
std::optional<std::vector<uint8_t>> HtmlImporter::ReadResolvedAddress(
    std::u16string_view address) const {
  ServiceManager* services = model_->Services();
  const std::shared_ptr<IUriStreamService> streams =
      services ? services->GetService<IUriStreamService>() : nullptr;
  return ReadPictureAddress(address, streams.get());
}

// Decides which addresses a page may read and gives them one form, which also serves as cache key.
// Data and web addresses pass; a local file passes only for a page that has a folder itself, and
// must lie below that folder. Relative addresses give no result, so callers have to make them
// absolute first.
std::optional<std::u16string> HtmlImporter::ResolvePageAddress(std::u16string_view uri) const {
  if (uri.size() >= 5 && EqualsIgnoringAsciiCase(uri.substr(0, 5), u"data:"))
    return u"data:" + std::u16string(uri.substr(5));
  const std::optional<Uri> address = Uri::TryCreateAbsoluteUri(uri);
  if (!address) return std::nullopt;
  if (address->IsWeb()) return address->ToString();
  const std::optional<std::string> path = address->LocalPath();
  if (!path || page_folder_.empty()) return std::nullopt;
  namespace fs = std::filesystem;
  // Compares whole path components, not characters: for the folder /p/site, /p/site/a.png is
  // inside while /p/site2/a.png is not. The folder itself does not count as inside.
  const auto inside = [](const fs::path& folder, const fs::path& target) {
    const auto [end, unused] =
        std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    return !folder.empty() && end == folder.end() && target != folder;
  };
  const fs::path folder(page_folder_);
  const fs::path target(*path);
  if (!inside(folder, target)) return std::nullopt;
  // A link inside the folder that leads out of it is outside too.
  std::error_code error;
  const fs::path real_folder = fs::canonical(folder, error);
  const fs::path real_target = error ? fs::path() : fs::canonical(target, error);
  if (!error && !inside(real_folder, real_target)) return std::nullopt;
  return Utf8ToUtf16(target.string());
}

std::optional<std::vector<uint8_t>> HtmlImporter::ReadPageResource(std::u16string_view uri) const {
  const std::optional<std::u16string> address = ResolvePageAddress(uri);
  if (!address) return std::nullopt;
  return ReadResolvedAddress(*address);
}

// Missing, empty and undecodable bytes all give a null image, so one bad picture does not stop the
// import.
std::shared_ptr<OfficeImage> HtmlImporter::CreatePicture(
    const std::optional<std::vector<uint8_t>>& bytes) {
  std::shared_ptr<OfficeImage> image;
  if (!bytes || bytes->empty()) return image;
  try {
    image = OfficeImage::CreateImage(*bytes);
  } catch (const Exception&) {
    // Not a picture: the tag shows nothing.
  }
  return image;
}

// Returns an image that is loaded later, or null when that is not possible: the option is off, the
// address carries its own data, a service is missing, or the address is refused or cannot be
// loaded asynchronously.
std::unique_ptr<UriOfficeImage> HtmlImporter::CreateUriBasedRichEditImage(
    const std::u16string& uri, int32_t pixel_target_width, int32_t pixel_target_height) {
  if (!html_options_->AsyncImageLoading() || IsDataAddress(uri)) return nullptr;
  ServiceManager* services = model_->Services();
  if (!services) return nullptr;
  UriImageServices image_services{services->GetService<IUriStreamService>(),
                                  services->GetService<IThreadPoolService>(),
                                  services->GetService<IUiDispatcher>()};
  if (!image_services.streams || !image_services.thread_pool || !image_services.dispatcher)
    return nullptr;
  // Fetched later or at once, a picture is read under the page's rule.
  const std::optional<std::u16string> address = ResolvePageAddress(uri);
  if (!address || !image_services.streams->IsAsyncLoadingSupported(*address)) return nullptr;
  // Pictures with the same resolved address share one entry, while each caller gets an image of
  // its own with its own target size.
  auto it = unique_uri_based_images_.find(*address);
  if (it == unique_uri_based_images_.end()) {
    // The option is unsigned; a value above INT32_MAX would turn negative in the cast, so it is
    // capped.
    const int32_t timeout = static_cast<int32_t>(
        std::min<uint32_t>(html_options_->ExternalResourceTimeout(), INT32_MAX));
    it = unique_uri_based_images_
             .emplace(*address, std::make_unique<UriOfficeImage>(
                                    &model_->ImageCache(), image_services,
                                    std::vector<std::u16string>{*address}, pixel_target_width,
                                    pixel_target_height, true, timeout))
             .first;
  }
  return std::make_unique<UriOfficeImage>(*it->second, pixel_target_width, pixel_target_height);
}

// Reads the picture at once. The result is kept under its resolved address even if it is null, so
// a picture that cannot be read is tried once and not again for every tag that names it.
std::shared_ptr<OfficeImage> HtmlImporter::GetUriImage(const std::u16string& uri) {
  const auto create = CreatePicture;
  // A "data:" address carries its picture: it is decoded straight from the tag's text, and no
  // copy of a long address is kept; equal pictures share one image through the document's
  // image cache.
  if (IsDataAddress(uri)) return create(ReadPictureAddress(uri, nullptr));
  const std::optional<std::u16string> address = ResolvePageAddress(uri);
  if (!address) return nullptr;
  if (const auto it = uri_images_.find(*address); it != uri_images_.end()) return it->second;
  std::shared_ptr<OfficeImage> image = create(ReadResolvedAddress(*address));
  uri_images_.emplace(*address, image);
  return image;
}

void HtmlImporter::FinalizeOpenTables() {
  // The repaired list closes every table it opens; a table whose tags the stack's depth cap
  // dropped still ends here, so that no table stays half built.
  while (tables_import_helper_->IsInTable()) tables_import_helper_->FinalizeTableCreation();
}

// Takes out at most two empty paragraphs, one per pass. A length of 1 is the paragraph mark alone.
// When a pass meets a paragraph that has to stay, the closing mark receives the current formatting
// and the work ends. The test for a single paragraph comes first, so index count - 2 is not used
// when it would be -1.
void HtmlImporter::RemoveTrailingEmptyParagraphs() {
  qw::PieceTable& piece_table = PieceTable();
  const TableCellsManager& cells = TableCellsManagerOf(piece_table);
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t count = piece_table.Paragraphs().Count();
    Paragraph& last = *piece_table.Paragraphs()[count - 1];
    // The paragraph after a table stays: the table's last cell cannot end the story.
    if (count == 1 || last.Length() > 1 || cells.IsInCell(count - 2)) {
      auto* mark = static_cast<TextRunBase*>(piece_table.Runs()[last.LastRunIndex()]);
      mark->CharacterProperties().CopyFrom(position_->CharacterFormatting());
      return;
    }
    // The last paragraph goes and the one before it stays. Deleting the mark before the last
    // does that for a paragraph with text, which the last one joins; an empty one would go
    // whole, leaving the last with the defaults instead of the formatting read for it (a page
    // ending in an empty paragraph, as saved pages do).
    Paragraph& previous = *piece_table.Paragraphs()[count - 2];
    if (previous.Length() == 1) {
      last.InheritStyleAndFormattingFrom(previous);
      if (previous.IsInList())
        piece_table.Numbering().AddNumberingListToParagraph(last, previous.GetNumberingListIndex(),
                                                            previous.GetListLevelIndex());
    }
    piece_table.DeleteContent(previous.EndLogPosition(), 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Style sheets

void HtmlImporter::AddStyleSheet(std::u16string_view css_text) {
  if (css_text.empty()) return;
  std::optional<CssElementList> elements = CssParser(*model_).Parse(css_text);
  if (!elements) return;
  for (std::unique_ptr<CssElement>& element : *elements)
    style_tag_collection_.push_back(std::move(element));
}

void HtmlImporter::SortStyleRules() {
  // The list holds the blocks in document order, so a stable sort by specificity alone keeps
  // a later rule after an earlier one of the same weight (the indexes restart in every block).
  std::stable_sort(style_tag_collection_.begin(), style_tag_collection_.end(),
                   [](const std::unique_ptr<CssElement>& a, const std::unique_ptr<CssElement>& b) {
                     return a->Selector().Specificity() < b->Selector().Specificity();
                   });
  // The index was built for the old order of the rules, so it must be built again after sorting.
  rule_index_.Invalidate();
}

// Returns the bit mask of the properties that were set, 0 if there is nothing to apply. The styled
// tag is set only for the duration of the call and is cleared on an exception too, so that no
// later query sees the attributes of an old tag.
uint32_t HtmlImporter::ApplyCssProperties(const TagBase& tag,
                                          const CssProperties* style_attribute) {
  if (style_tag_collection_.empty() && !style_attribute) return 0;
  css_context_.SetStyledTag(&tag);
  Finally forget([this] { css_context_.SetStyledTag(nullptr); });
  return TagBaseHelper(css_context_, tag).ApplyMatchingStyles(style_attribute).Value();
}

// Unknown and Namespace are shared by tags of different names; ProcessTag needs the raw text to
// tell the latter apart. A selector therefore gets no id for them.
std::optional<int32_t> HtmlImporter::CssStyleContext::GetTagNameId(
    std::u16string_view upper_name) const {
  const HtmlTagNameId id = html::GetTagNameId(upper_name);
  if (id == HtmlTagNameId::Unknown || id == HtmlTagNameId::Namespace) return std::nullopt;
  return static_cast<int32_t>(id);
}

const CssElementList& HtmlImporter::CssStyleContext::StyleTagCollection() const {
  return importer_->style_tag_collection_;
}

int32_t HtmlImporter::CssStyleContext::TagsStackCount() const {
  return static_cast<int32_t>(importer_->tags_stack_.size());
}

const ICssStyledTag& HtmlImporter::CssStyleContext::TagsStackItem(int32_t index) const {
  return *importer_->tags_stack_[static_cast<size_t>(index)].tag;
}

// Gives the font size from before the innermost tag was opened, the base for sizes relative to the
// parent. The stack must not be empty.
int32_t HtmlImporter::CssStyleContext::InnermostOldDoubleFontSize() const {
  return importer_->tags_stack_.back().old_position->CharacterFormatting().DoubleFontSize();
}

const std::vector<CssElementAttribute>& HtmlImporter::CssStyleContext::CurrentElementAttributes()
    const {
  // The styled tag's own attributes: a tag styled again after an inner tag closed keeps the
  // rules its attributes selected.
  static const std::vector<CssElementAttribute> kNone;
  return styled_tag_ ? styled_tag_->CssAttributes() : kNone;
}

// Hands out pointers into the live input position, so what the style code writes there is the
// formatting of the text that follows. They are valid only as long as that position exists.
CssPositionProperties HtmlImporter::CssStyleContext::Position() {
  HtmlInputPosition& position = importer_->Position();
  return {&position.CharacterFormatting(), &position.ParagraphFormatting(),
          &position.ListLevelProperties(), &position.TableProperties(),
          &position.RowProperties(),       &position.ImageProperties(),
          &position.CellProperties()};
}

int32_t HtmlImporter::CssStyleContext::RootDoubleFontSize() const {
  return importer_->RootDoubleFontSize();
}

int32_t HtmlImporter::CssStyleContext::PageWidth() const {
  return importer_->Model().Sections().Last()->Page().Width();
}

const DocumentModelUnitConverter& HtmlImporter::CssStyleContext::UnitConverter() const {
  return importer_->UnitConverter();
}

// Brings the index up to date on each request, so that rules and index match when a tag is styled.
const CssRuleIndex* HtmlImporter::CssStyleContext::RuleIndex() {
  importer_->rule_index_.Update(importer_->style_tag_collection_, *this);
  return &importer_->rule_index_;
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {

// Text that no code page and no character reference changes.
bool IsPlainAscii(std::u16string_view text) {
  return text.find(u'&') == std::u16string_view::npos &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

}  // namespace

// Turns widened text back into bytes and decodes those. The UTF-8 bytes C3 A9 arrive as U+00C3
// U+00A9 and leave as U+00E9. If the page's encoding cannot decode the piece completely, an
// encoding is detected for this piece alone; if that fails too, the text is returned as it came.
std::u16string HtmlImporter::ApplyEncoding(std::u16string_view text) const {
  // After a byte-order mark the text was decoded as a whole already.
  if (suppress_encoding_) return std::u16string(text);
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::u16string(text);
  std::vector<uint8_t> bytes(text.size());
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<uint8_t>(text[i] & 0xFF);
  DecodedText decoded = DecodeCodePage(encoding_, bytes);
  if (decoded.supported && decoded.complete && !decoded.text.empty()) return decoded.text;
  const int32_t detected = DetectHtmlTextEncoding(bytes);
  if (detected != 0) {
    decoded = DecodeCodePage(detected, bytes);
    if (decoded.supported && !decoded.text.empty()) return decoded.text;
  }
  return std::u16string(text);
}

// The current tag may decode the text in its own way. Otherwise the encoding comes before the
// character references: a reference such as &#8364; gives U+20AC, which ApplyEncoding would cut to
// AC if it ran second.
std::u16string HtmlImporter::DecodeStringContent(std::u16string_view text) {
  if (text.empty()) return {};
  std::u16string result;
  if (tag_ && tag_->DecodeStringContent(text, result)) return result;
  if (IsPlainAscii(text)) return std::u16string(text);
  return ReplaceSpecialSymbols(ApplyEncoding(text));
}

// True if DecodeStringContent would return the text unchanged. A tag with a decoding of its own
// always gives false, even when its result happens to be equal.
bool HtmlImporter::ReadsAsWritten(std::u16string_view text) {
  std::u16string own_reading;
  if (tag_ && tag_->DecodeStringContent(text, own_reading)) return false;
  return IsPlainAscii(text);
}

std::u16string HtmlImporter::GetContentText() {
  if (InnermostTagIsIgnored()) return {};
  const auto& content = static_cast<const Content&>(*element_);
  // Preformatted text keeps its leading white space, which shows there.
  if (use_raw_content_) return DecodeStringContent(content.RawText());
  std::u16string_view text = content.ContentText();
  // White space that starts a paragraph, a line or a list item shows nothing.
  if (!text.empty() && IsHtmlWhiteSpace(text[0]) &&
      (is_empty_paragraph_ || is_empty_line_ || is_empty_list_item_ || !can_insert_space_))
    text.remove_prefix(1);
  return DecodeStringContent(text);
}

// Passes text to the tag created last, which may be a close tag and need not be the innermost open
// one.
void HtmlImporter::ProcessContentElement() {
  // Text before the first tag has no tag to take it.
  if (!tag_) return;
  std::u16string text = GetContentText();
  // Control characters show nothing in a browser; in the document some of them would mark
  // fields, pictures or cells.
  std::erase_if(text,
                [](char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
  if (text.empty()) return;
  tag_->AppendContent(text, use_raw_content_);
  // Carries white-space collapsing across elements: after "a " the leading space of a following "
  // b" is dropped, and the result is "a b".
  can_insert_space_ = text.back() != u' ';
}

// Keeps the size together with the flag that says whether it was set explicitly. Insertion can
// change the size at the position, and the next text must start from the same state.
HtmlImporter::FontSizeState HtmlImporter::SaveFontSizeState() const {
  const CharacterFormattingBase& formatting = position_->CharacterFormatting();
  return {formatting.DoubleFontSize(),
          formatting.Options().GetValue(UsedCharacterFormattingOption::UseDoubleFontSize)};
}

void HtmlImporter::RestoreFontSizeState(const FontSizeState& state) {
  CharacterFormattingBase& formatting = position_->CharacterFormatting();
  if (formatting.DoubleFontSize() != state.double_font_size)
    formatting.SetDoubleFontSize(state.double_font_size);
  // The flag is cleared last, so that setting the size above cannot leave it marked as explicitly
  // set.
  if (!state.used)
    formatting.ResetUse(
        CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseDoubleFontSize));
}

void HtmlImporter::AppendText(std::u16string_view text) {
  if (text.empty()) return;
  const FontSizeState state = SaveFontSizeState();
  Finally restore([&] { RestoreFontSizeState(state); });
  PieceTable().InsertTextCore(*position_, text, false);
  SetAppendObjectProperty();
}

void HtmlImporter::AppendTabs(int32_t count) {
  if (count <= 0) return;
  AppendText(std::u16string(static_cast<size_t>(count), u'\t'));
  // A space after a tab is shown, so the next text keeps its leading one.
  can_insert_space_ = true;
}

void HtmlImporter::AppendPlainText(std::u16string_view text) {
  if (text.empty()) return;
  std::u16string value(text);
  if (html_options_->ReplaceSpaceWithNonBreakingSpaceInsidePre())
    std::replace(value.begin(), value.end(), u' ', u'\u00A0');
  const FontSizeState state = SaveFontSizeState();
  Finally restore([&] { RestoreFontSizeState(state); });
  // Line breaks of preformatted text become paragraphs, tabs stay.
  size_t start = 0;
  // Runs one step past the end to flush the last piece. For "a\r\nb" it inserts "a" at index 1,
  // skips the "\n" so that the pair makes one paragraph, and inserts "b" at index 4, the end.
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] != u'\n' && value[i] != u'\r') continue;
    if (i > start)
      PieceTable().InsertTextCore(*position_, std::u16string_view(value).substr(start, i - start),
                                  false);
    if (i < value.size()) {
      if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ++i;
      InsertParagraphKeepingNumbering();
    }
    start = i + 1;
  }
  SetAppendObjectProperty();
}

void HtmlImporter::AppendParagraph() {
  const FontSizeState state = SaveFontSizeState();
  Finally restore([&] { RestoreFontSizeState(state); });
  InsertParagraphKeepingNumbering();
}

void HtmlImporter::CountRowCellsEarly(const Tag& tag) {
  // The cells of one row, counted as the page is read: a row past the limit is refused before
  // the whole page is held as elements. Nested tables restart the count, so it never counts
  // more than a row holds.
  const HtmlTagNameId id = tag.NameId();
  const HtmlElementType type = tag.ElementType();
  // The end of a nested table resets the count too, so later cells of the outer row are counted
  // from zero. CountCell makes the exact check on the built row.
  if (id == HtmlTagNameId::Table) {
    if (type == HtmlElementType::OpenTag) ++early_table_depth_;
    if (type == HtmlElementType::CloseTag && early_table_depth_ > 0) --early_table_depth_;
    early_row_cells_ = 0;
  } else if (id == HtmlTagNameId::TR && type == HtmlElementType::OpenTag) {
    early_row_cells_ = 0;
  } else if ((id == HtmlTagNameId::TD || id == HtmlTagNameId::TH) &&
             type != HtmlElementType::CloseTag && early_table_depth_ > 0 &&
             ++early_row_cells_ > kMaxRowCells) {
    ThrowTooManyRowCells();
  }
}

void HtmlImporter::ThrowTooManyRowCells() {
  throw RichEditException(u"A table row of the page holds more than " +
                          Utf8ToUtf16(std::to_string(kMaxRowCells)) +
                          u" cells, more than a document can open.");
}

// Checks the row as it stands in the document, which catches rows that the early count missed.
void HtmlImporter::CountCell(const TableRow& row) {
  CountTableCell();
  if (row.CellCount() > kMaxRowCells) ThrowTooManyRowCells();
}

// Splits the paragraph at the position. For a split in paragraph 4 with a list of its own, the
// position ends up in paragraph 5; that one is taken off the list, and paragraph 4 gets the list
// and level again.
void HtmlImporter::InsertParagraphKeepingNumbering() {
  CountParagraph();
  qw::PieceTable& piece_table = PieceTable();
  const Paragraph& current = *piece_table.Paragraphs()[position_->ParagraphIndex()];
  // List and level are copied before the insertion, which changes the paragraphs.
  const int32_t list = current.GetOwnNumberingListIndex();
  const int32_t level = current.GetOwnListLevelIndex();
  piece_table.InsertParagraphCore(*position_);
  if (list < 0) return;
  // The mark ends the numbered item: the number stays with the text before it, and the paragraph
  // that follows waits for an item of its own.
  const int32_t index = position_->ParagraphIndex();
  piece_table.Numbering().RemoveParagraphFromList(index);
  piece_table.Numbering().AddNumberingListToParagraph(*piece_table.Paragraphs()[index - 1], list,
                                                      level);
}

// Called after content has been added. The old state of the line is kept before it is cleared; in
// reverse order the first flag would always be false.
void HtmlImporter::SetAppendObjectProperty() {
  SetIsEmptyParagraph(false);
  is_additional_line_break_before_ = is_empty_line_;
  is_empty_line_ = false;
}

void HtmlImporter::RemoveTrailingLineBreak() {
  if (!is_empty_line_ || is_empty_paragraph_ || !model_->DocumentCapabilities().ParagraphsAllowed())
    return;
  int32_t count = 1;
  // Two breaks in a row are both deleted, and spacing of 240 twips, 12 points, after the paragraph
  // takes the place of the blank line. At position 50 the characters 48 and 49 go and the position
  // becomes 48.
  if (is_additional_line_break_before_) {
    Paragraph& paragraph = *PieceTable().Paragraphs()[position_->ParagraphIndex()];
    paragraph.ParagraphProperties().SetSpacingAfter(UnitConverter().TwipsToModelUnits(240));
    is_additional_line_break_before_ = false;
    count = 2;
  }
  const int32_t at = position_->LogPosition() - count;
  if (at >= 0) {
    PieceTable().DeleteContent(at, count);
    position_->SetLogPosition(at);
  }
  is_empty_line_ = false;
}

// ---------------------------------------------------------------------------------------------
// Links and bookmarks

void HtmlImporter::ProcessHyperlinkStart(const HyperlinkInfo& info) {
  if (!model_->DocumentCapabilities().HyperlinksAllowed()) return;
  // An unfinished link ends where the next begins, so that no field lacks its end.
  if (process_hyperlink_) ProcessHyperlinkEnd();
  auto field = std::make_unique<ImportFieldInfo>(&PieceTable());
  ImportFieldHelper helper(&PieceTable());
  // Begin, instruction and separator must follow in this order at the moving position. The text
  // after them becomes the link's visible result, until ProcessHyperlinkEnd closes the field.
  helper.ProcessFieldBegin(*field, *position_);
  // The mark takes the formatting around the anchor, not that of the run it went beside (at a
  // paragraph's start, the paragraph mark's): a saved page puts the anchor into a span of the
  // mark's formatting, which has to come back as the same span. A raised or lowered mark keeps
  // its neighbour's: saved pages write such an anchor outside its sup or sub element.
  const HtmlInputPosition* around = !tags_stack_.empty() && tags_stack_.back().tag->IsAnchorTag()
                                        ? tags_stack_.back().old_position.get()
                                        : nullptr;
  if (around != nullptr &&
      around->CharacterFormatting().Info().script == CharacterFormattingScript::Normal)
    PieceTable().Run(field->CodeStartIndex())->ApplyFormatting(*around, false);
  helper.InsertHyperlinkInstruction(info, *position_);
  helper.ProcessFieldSeparator(*field, *position_);
  process_hyperlink_ = std::move(field);
  // Cloned because the caller keeps its own object, while this one is needed until the link ends.
  pending_hyperlink_info_ = info.Clone();
}

// Returns true if the link had no content and was removed again. The run indexes are copied first,
// as RemoveEmptyHyperlink needs them after the field info is gone.
bool HtmlImporter::ProcessHyperlinkEnd() {
  if (!process_hyperlink_) return false;
  Field* field = ImportFieldHelper(&PieceTable()).ProcessFieldEnd(*process_hyperlink_, *position_);
  if (field && pending_hyperlink_info_)
    PieceTable().HyperlinkInfos().Add(field->Index(), std::move(pending_hyperlink_info_));
  last_hyperlink_field_ = field;
  last_hyperlink_code_start_ = process_hyperlink_->CodeStartIndex();
  last_hyperlink_code_end_ = process_hyperlink_->CodeEndIndex();
  last_hyperlink_result_end_ = process_hyperlink_->ResultEndIndex();
  process_hyperlink_.reset();
  return RemoveEmptyHyperlink();
}

bool HtmlImporter::RemoveEmptyHyperlink() {
  // Nothing lies between separator and end if their runs are neighbours: with the code in runs 10
  // to 12 and the end in run 13, the link has no result, and runs 10 to 13 are deleted.
  if (!last_hyperlink_field_ || last_hyperlink_code_end_ + 1 != last_hyperlink_result_end_)
    return false;
  qw::PieceTable& piece_table = PieceTable();
  const int32_t start = piece_table.GetRunLogPosition(last_hyperlink_code_start_);
  int32_t length = 0;
  for (int32_t r = last_hyperlink_code_start_; r <= last_hyperlink_result_end_; ++r)
    length += piece_table.Run(r)->Length();
  piece_table.RemoveField(*last_hyperlink_field_);
  last_hyperlink_field_ = nullptr;
  piece_table.DeleteContent(start, length);
  // The old position lay behind the deleted text, so it goes back to where the link began.
  position_->SetLogPosition(start);
  return true;
}

void HtmlImporter::ProcessBookmarkStart(std::u16string_view name) {
  auto info = std::make_unique<ImportBookmarkInfo>();
  info->SetName(std::u16string(name));
  info->SetStart(position_->LogPosition());
  process_bookmarks_.push_back(std::move(info));
}

// Closes the bookmark started last, so nested bookmarks end from the inside out. It leaves the
// list even if it is not created, which keeps later starts and ends paired.
void HtmlImporter::ProcessBookmarkEnd() {
  if (process_bookmarks_.empty()) return;
  std::unique_ptr<ImportBookmarkInfo> info = std::move(process_bookmarks_.back());
  process_bookmarks_.pop_back();
  info->SetEnd(position_->LogPosition());
  if (!model_->DocumentCapabilities().BookmarksAllowed() || !info->Validate(PieceTable())) return;
  PieceTable().Marks().CreateBookmarkCore(info->Start(), info->End() - info->Start(), info->Name(),
                                          false);
}

// Start and end fall on the same position, so the bookmark covers no text. An empty name is
// ignored.
void HtmlImporter::CreateEmptyBookmark(std::u16string_view name) {
  if (name.empty()) return;
  ProcessBookmarkStart(name);
  ProcessBookmarkEnd();
}

}  // namespace qw::html
