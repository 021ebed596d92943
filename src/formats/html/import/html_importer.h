// The HTML reader: the whole stream is tokenized into elements (style blocks become style-sheet
// text and script bodies are dropped on the way), then the elements are walked once: every tag
// becomes a tag object that changes the input position's formatting, ends paragraphs or adds
// links and bookmarks, and an open-tag stack decides which tag a closing tag ends and which
// formatting comes back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/core/document_model_importer.h"
#include "formats/html/css/css_application.h"
#include "formats/html/import/html_element.h"
#include "formats/html/import/html_importer_options.h"
#include "formats/html/import/html_input_position.h"
#include "formats/html/import/html_parser.h"

namespace qw {
class DocumentModel;
class DocumentNumbering;
class DocumentSettings;
class SimpleDocumentModel;
class WebSettings;
class TableRow;
class Field;
class OfficeImage;
class UriOfficeImage;
class ImportBookmarkInfo;
class ImportFieldInfo;
class HyperlinkInfo;
class PieceTable;
}  // namespace qw

namespace qw::html {

class HtmlTablesImportHelper;
class TagBase;

// The HTML font sizes 1 to 7 (7.5 to 36 points) and the importer's current one.
class HtmlFontSize {
 public:
  static int32_t GetDoubleFontSize(int32_t html_size);
  int32_t Size() const { return size_; }
  // Each steps the current size by one within 1 to 7 and gives the new size's double points.
  int32_t GetLargerDoubleFontSize();
  int32_t GetSmallerDoubleFontSize();

 private:
  int32_t size_ = 3;
};

struct OpenHtmlTag {
  TagBase* tag;  // owned by the importer
  std::unique_ptr<HtmlInputPosition> old_position;
};

class HtmlImporter : public DocumentModelImporter {
 public:
  // Deeper nesting is read as if the extra tags were not there.
  static constexpr size_t kMaxOpenTags = 1000;

  HtmlImporter(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options);
  ~HtmlImporter() override;

  [[noreturn]] void ThrowInvalidFile() override;

  qw::DocumentModel& Model() const { return *model_; }
  // The model at the tier of its formatting records and pictures, and the parts of it the tags
  // fill in.
  SimpleDocumentModel& SimpleModel() const;
  qw::DocumentSettings& DocumentSettings() const;
  DocumentNumbering& Numbering() const;
  qw::WebSettings& WebSettings() const;
  qw::PieceTable& PieceTable() const;
  const HtmlDocumentImporterOptions& HtmlOptions() const { return *html_options_; }
  HtmlInputPosition& Position() const { return *position_; }
  HtmlTablesImportHelper& TablesImportHelper() const { return *tables_import_helper_; }
  // The picture of an absolute address (a tag's GetAbsoluteUri), read once per import however
  // often the page names it; null when the address gives no picture.
  std::shared_ptr<OfficeImage> GetUriImage(const std::u16string& uri);
  // The picture of decoded bytes; null for none or for bytes that are no picture.
  static std::shared_ptr<OfficeImage> CreatePicture(
      const std::optional<std::vector<uint8_t>>& bytes);
  // A picture of an absolute address that is fetched in the background and placed when it
  // arrives (a placeholder of the target size, in pixels, shows until then); one fetch per
  // address. Null when it is to be read at once instead: background loading is off, the
  // document has no worker or interface thread (IThreadPoolService, IUiDispatcher services)
  // or address service, or the page may not read the address (ResolvePageAddress).
  std::unique_ptr<UriOfficeImage> CreateUriBasedRichEditImage(const std::u16string& uri,
                                                              int32_t pixel_target_width,
                                                              int32_t pixel_target_height);
  // The bytes of an absolute address the page names (a linked style sheet), under the same rule
  // as its pictures: "data:", a file inside the page's own folder, or the web through the
  // document's URI stream service, which fetches only with the user's consent. Nothing for
  // every other address.
  std::optional<std::vector<uint8_t>> ReadPageResource(std::u16string_view uri) const;
  // What a page's absolute address is read from under that rule: the "data:" address, the web
  // address, or the local path of a file whose real path lies inside the page's folder;
  // nothing for any other.
  std::optional<std::u16string> ResolvePageAddress(std::u16string_view uri) const;
  const Tag* CurrentTag() const;
  std::vector<OpenHtmlTag>& TagsStack() { return tags_stack_; }
  HtmlFontSize& FontSize() { return html_font_size_; }
  // The rules of the document's style blocks, least specific first (document order among equals).
  const CssElementList& StyleTagCollection() const { return style_tag_collection_; }
  // A style block; text that holds no rule adds none.
  void AddStyleSheet(std::u16string_view css_text);
  // Merges the rules that match the tag among the open tags, then its style attribute's
  // properties (when it has any), into the input position; gives the paragraph values they set.
  uint32_t ApplyCssProperties(const TagBase& tag, const CssProperties* style_attribute);
  std::map<std::u16string, std::u16string>& HtmlNamespaces() { return html_namespaces_; }

  bool IsEmptyParagraph() const { return is_empty_paragraph_; }
  void SetIsEmptyParagraph(bool value);
  bool IsEmptyLine() const { return is_empty_line_; }
  void SetIsEmptyLine(bool value) { is_empty_line_ = value; }
  bool IsEmptyListItem() const { return is_empty_list_item_; }
  void SetIsEmptyListItem(bool value) { is_empty_list_item_ = value; }
  // The numbering lists some paragraph of this import already uses.
  std::vector<int32_t>& UsedNumberingLists() { return used_numbering_lists_; }
  int32_t RootDoubleFontSize() const { return root_double_font_size_; }
  void SetRootDoubleFontSize(int32_t value) { root_double_font_size_ = value; }
  int32_t& LastOpenParagraphTagIndex() { return last_open_paragraph_tag_index_; }
  int32_t& LastOpenAnchorTagIndex() { return last_open_anchor_tag_index_; }
  // The source address with its escapes decoded.
  const std::u16string& BaseUri() const { return base_uri_; }
  void SetBaseUri(std::u16string_view value);
  // The address the page's relative addresses resolve against: the source address, a path made
  // the file address of its full path. A base tag moves it, to a web address only.
  const std::u16string& AbsoluteBaseUri() const { return absolute_base_uri_; }
  void SetAbsoluteBaseUri(std::u16string_view value) { absolute_base_uri_ = value; }
  // An absolute address unchanged, nothing for nothing, a path as the file address of its full
  // path (the unchanged text when it cannot be made one).
  static std::u16string GetAbsoluteBaseUri(std::u16string_view base_uri);
  int32_t CodePage() const { return encoding_; }
  void SetCodePage(int32_t code_page) { encoding_ = code_page; }
  bool HasHyperlinkInProgress() const { return process_hyperlink_ != nullptr; }
  ImportFieldInfo* ProcessHyperlink() const { return process_hyperlink_.get(); }
  size_t OpenBookmarkCount() const { return process_bookmarks_.size(); }

  // Decoding of text and attribute values: converted from the current encoding (unless a
  // byte-order mark decided it), then references replaced; the current tag may decode itself.
  std::u16string DecodeStringContent(std::u16string_view text);
  // True when DecodeStringContent would give the text back unchanged: plain ASCII without
  // references, which the innermost tag does not read its own way.
  bool ReadsAsWritten(std::u16string_view text);
  std::u16string ApplyEncoding(std::u16string_view text) const;

  void OpenProcess(TagBase& tag);
  void CloseProcess(TagBase& tag);
  bool OpenTagIsFoundAndRemoved(TagBase& tag);
  // Ends the open tag at `index` of the stack as `tag` would: the position comes back to what it
  // was before that tag, and the tags opened after it apply their styles again.
  void CloseUnClosedTag(TagBase& tag, int32_t index);

  void AppendText(std::u16string_view text);
  void AppendPlainText(std::u16string_view text);
  // Tabs that stand for room the page kept: white space after them is kept, as after the
  // non-breaking spaces a browser shows there.
  void AppendTabs(int32_t count);
  void AppendParagraph();
  // Each table cell the page makes counts against the document's cell budget; a row of more
  // than kMaxRowCells cells ends the read with a sentence that says so.
  static constexpr int32_t kMaxRowCells = 4096;
  void CountCell(const TableRow& row);
  // The same limit counted on the tags as they are read.
  void CountRowCellsEarly(const Tag& tag);
  [[noreturn]] static void ThrowTooManyRowCells();
  void SetAppendObjectProperty();
  void RemoveTrailingLineBreak();

  // A start while a hyperlink is unfinished ends that one first.
  void ProcessHyperlinkStart(const HyperlinkInfo& info);
  // Ends the unfinished hyperlink. One that shows nothing is removed (a page read again would
  // drop its empty anchor): true when it was.
  bool ProcessHyperlinkEnd();
  void ProcessBookmarkStart(std::u16string_view name);
  void ProcessBookmarkEnd();
  // An empty bookmark at the input position; nothing when the name is empty or taken.
  void CreateEmptyBookmark(std::u16string_view name);

  // The clipboard paste's marks: comments with these texts leave empty bookmarks
  // "_dx_frag_<mark>" whose places GetMarkPosition gives (-1 when unmet).
  void RegisterCommentMarksToCollectPositions(const std::vector<std::u16string>& marks);
  int32_t GetMarkPosition(std::u16string_view mark) const;

 protected:
  void ImportCore(Stream& stream) override;

 private:
  // What the cascade sees of the reader while one tag is styled.
  class CssStyleContext final : public ICssStyleContext {
   public:
    explicit CssStyleContext(HtmlImporter& importer) : importer_(&importer) {}
    void SetStyledTag(const TagBase* tag) { styled_tag_ = tag; }
    std::optional<int32_t> GetTagNameId(std::u16string_view upper_name) const override;
    const CssElementList& StyleTagCollection() const override;
    int32_t TagsStackCount() const override;
    const ICssStyledTag& TagsStackItem(int32_t index) const override;
    int32_t InnermostOldDoubleFontSize() const override;
    const std::vector<CssElementAttribute>& CurrentElementAttributes() const override;
    CssPositionProperties Position() override;
    int32_t RootDoubleFontSize() const override;
    int32_t PageWidth() const override;
    const DocumentModelUnitConverter& UnitConverter() const override;
    const CssRuleIndex* RuleIndex() override;

   private:
    HtmlImporter* importer_;
    const TagBase* styled_tag_ = nullptr;
  };

  void SortStyleRules();
  // Removes the hyperlink that just ended when it shows nothing; true when it did.
  bool RemoveEmptyHyperlink();
  std::optional<std::vector<uint8_t>> ReadResolvedAddress(std::u16string_view address) const;

  struct FontSizeState {
    int32_t double_font_size;
    bool used;
  };
  FontSizeState SaveFontSizeState() const;
  void RestoreFontSizeState(const FontSizeState& state);
  void SetDocumentDefaults();
  void ReadHtmlElements(HtmlElementList& elements, HtmlCharReader& reader);
  void ProcessHtmlElements(const HtmlElementList& elements);
  void ProcessElement();
  void ProcessTag();
  void DispatchTag(TagBase& tag);
  void ProcessContentElement();
  std::u16string GetContentText();
  bool InnermostTagIsIgnored() const;
  void RecomputeRawContent();
  void ApplyStylesOfInnerTags(int32_t index);
  void CloseOpenTagsAtEnd();
  void FinalizeOpenTables();
  void RemoveTrailingEmptyParagraphs();
  void InsertParagraphKeepingNumbering();
  void ProcessCommentMark(const Comment& comment);

  qw::DocumentModel* model_;
  std::shared_ptr<HtmlDocumentImporterOptions> html_options_;
  std::vector<OpenHtmlTag> tags_stack_;
  bool has_preformatted_tag_in_stack_ = false;
  std::unique_ptr<HtmlInputPosition> position_;
  std::unique_ptr<HtmlTablesImportHelper> tables_import_helper_;
  std::map<std::u16string, std::shared_ptr<OfficeImage>> uri_images_;
  // The first background picture of each address; the others share its fetch.
  std::map<std::u16string, std::unique_ptr<UriOfficeImage>> unique_uri_based_images_;
  HtmlElementPtr element_;
  TagBase* tag_ = nullptr;
  HtmlFontSize html_font_size_;
  bool is_empty_paragraph_ = true;
  bool is_empty_line_ = false;
  bool is_empty_list_item_ = false;
  int32_t early_table_depth_ = 0;
  int32_t early_row_cells_ = 0;
  std::vector<int32_t> used_numbering_lists_;
  bool can_insert_space_ = true;
  bool use_raw_content_ = false;
  bool is_additional_line_break_before_ = false;
  std::u16string base_uri_;
  std::u16string absolute_base_uri_;
  // The folder of the page's own file; empty for a page from the web or the clipboard.
  std::string page_folder_;
  int32_t encoding_;
  bool suppress_encoding_ = false;
  std::unique_ptr<ImportFieldInfo> process_hyperlink_;
  std::vector<std::unique_ptr<ImportBookmarkInfo>> process_bookmarks_;
  HtmlParser parser_;
  std::map<std::u16string, int32_t, std::less<>> mark_table_;
  std::vector<std::unique_ptr<TagBase>> tag_collection_;
  std::map<std::u16string, std::u16string> html_namespaces_;
  int32_t last_open_paragraph_tag_index_ = -1;
  int32_t last_open_anchor_tag_index_ = -1;
  int32_t root_double_font_size_ = 24;
  CssElementList style_tag_collection_;
  CssRuleIndex rule_index_;
  CssStyleContext css_context_{*this};
  std::unique_ptr<HyperlinkInfo> pending_hyperlink_info_;
  // The last hyperlink ended, for the anchor that removes it when it shows nothing.
  Field* last_hyperlink_field_ = nullptr;
  int32_t last_hyperlink_code_start_ = -1;
  int32_t last_hyperlink_code_end_ = -1;
  int32_t last_hyperlink_result_end_ = -1;
};

}  // namespace qw::html
