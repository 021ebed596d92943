// The HTML writer's walk over the document: it builds the tree of elements below the control
// that holds the body's content — paragraphs, spans of equally formatted text, hyperlinks,
// bookmarks, note references with the notes after the text, floating objects and text boxes.
// Headers and footers are not written. Numbered paragraphs are li elements in ol and ul lists
// that open, nest and close as the levels of consecutive paragraphs change (or, on request,
// paragraphs that start with their number text); tables are table, tr and td elements with
// vertically merged cells as one td with a rowspan; pictures, inline and floating, are img
// elements, in the span of the text before them when they are formatted alike.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/html/export/html_export_helper.h"
#include "formats/html/export/html_image_helper.h"
#include "model/export/document_model_exporter.h"
#include "model/story/field_hyperlink_info.h"

namespace qw {
class DocumentNumbering;
class DocumentSettings;
class Field;
class NumberingList;
class OfficeImage;
class FloatingObjectProperties;
}  // namespace qw

namespace qw::html {

class ContentExporter : public DocumentModelExporter {
 public:
  ContentExporter(qw::DocumentModel& document_model,
                  std::shared_ptr<HtmlDocumentExporterOptions> options,
                  StyleWebControl& script_container);
  ~ContentExporter() override;

  // The document's content as children of `parent`; the stack is as before afterwards, also
  // when the walk fails.
  void Export(WebControlBase& parent);
  int32_t GetListControlNestingLevel() const { return list_control_nesting_level_; }
  // Gives the address a picture is written under (embedded, or a file beside the page); an
  // empty address writes no picture.
  using ImageUriMaker = html::ImageUriMaker;
  void SetImageUriMaker(ImageUriMaker value) { image_uri_maker_ = std::move(value); }
  // The walk builds elements only: there is nothing to write to a stream.
  void Export(Stream&) override {}
  using DocumentModelExporter::Export;

  void ExportBookmarkStart(const Bookmark& bookmark) override;
  void ExportBookmarkEnd(const Bookmark& bookmark) override;

 protected:
  // The parts of the model the content is written from (html_exporter.cpp, beside the whole
  // model).
  const qw::DocumentSettings& DocumentSettings() const;
  DocumentNumbering& Numbering() const;
  // The bookmarks of every story, hidden ones too, in the order following a link looks at them.
  std::vector<const Bookmark*> AllBookmarks() const;

  void ExportDocument() override;
  void ExportFirstPageHeader(SectionHeader&, bool) override {}
  void ExportOddPageHeader(SectionHeader&, bool) override {}
  void ExportEvenPageHeader(SectionHeader&, bool) override {}
  void ExportFirstPageFooter(SectionFooter&, bool) override {}
  void ExportOddPageFooter(SectionFooter&, bool) override {}
  void ExportEvenPageFooter(SectionFooter&, bool) override {}
  void ExportFieldCodeStartRun(const FieldCodeStartRun& run) override;
  void ExportFieldCodeEndRun(const FieldCodeEndRun& run) override;
  void ExportFieldResultEndRun(const FieldResultEndRun& run) override;
  void ExportFootNoteRun(const FootNoteRun& run) override;
  void ExportEndNoteRun(const EndNoteRun& run) override;
  void ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) override;
  void ExportInlinePictureRun(const InlinePictureRun& run) override;
  int32_t ExportParagraph(const Paragraph& paragraph) override;
  int32_t ExportTable(const TableExportInfo& table_info) override;
  void ExportTableRow(const TableRow& row, const TableExportInfo& table_info) override;
  void ExportTableCell(const TableCell& cell, const TableExportInfo& table_info) override;
  void ExportTextRun(const TextRun& run) override;
  bool SkipEmptyParagraphAfterNestedTable() const override { return true; }
  std::u16string ClassName() const override { return u"HtmlContentExporter"; }

 private:
  WebControlBase& Top() const { return *control_stack_.back(); }
  void PushControl(WebControlBase& control) { control_stack_.push_back(&control); }
  WebControlBase* PopControl();
  // Adds the child to the parent's children and answers it.
  template <typename Control>
  static Control& AddChildControl(WebControlBase& parent, std::unique_ptr<Control> child) {
    Control& added = *child;
    parent.Controls().Add(std::move(child));
    return added;
  }
  // Adds the control to the top element and answers it.
  template <typename Control>
  Control& AddToTop(std::unique_ptr<Control> control) {
    return AddChildControl(Top(), std::move(control));
  }
  HtmlExportHelper& GetExportHelper() const { return *helper_; }
  // The control and CSS factory of the walk, over the document, the class registry and the
  // options.
  std::unique_ptr<HtmlExportHelper> CreateExportHelper(StyleWebControl& script_container) const;
  void PopTo(size_t size);
  void ExportTextCore(const ExporterTextProperties& properties, std::u16string_view text);
  // The formatting a piece of text in the run's formatting is written with.
  static ExporterTextProperties CreateTextProperties(const CharacterFormattingInfo& formatting) {
    return ExporterTextProperties::FromFormatting(formatting);
  }
  // The run's text as the page writes it: a symbol font's codes as the characters they show,
  // escaped, and tabs as the options ask.
  std::u16string PreprocessText(const TextRunBase& run, std::u16string_view text);
  // The text, already escaped, in the run's formatting.
  void ExportRunText(const TextRunBase& run, std::u16string_view text);
  void ExportParagraphContent(const Paragraph& paragraph);
  // "<o:p>&nbsp;</o:p>" in the mark's formatting: what keeps an empty paragraph in the page.
  void ExportEmptyParagraphText(const Paragraph& paragraph);
  void ExportListParagraph(const Paragraph& paragraph);
  // Opens the heading element of a list paragraph with an outline level inside its item.
  void PushListHeading(const Paragraph& paragraph);
  // The number text of an item whose number list-style-type cannot show, in a marked span.
  void ExportListLabel(const Paragraph& paragraph, const std::vector<int32_t>& counters);
  // The lists above the paragraph's level opened or closed so that its item joins the right one.
  void PrepareNumberingListControls(const Paragraph& paragraph, const NumberingList& list,
                                    const std::vector<int32_t>& counters);
  // Opens the lists of the levels from FROM up to, not including, the paragraph's.
  void OpenOuterNumberingListControls(const Paragraph& paragraph, const NumberingList& list,
                                      const std::vector<int32_t>& counters, int32_t from);
  void OpenNumberingListControl(const Paragraph& paragraph, const NumberingList& list,
                                int32_t counter);
  void CloseNumberingListControl();
  // The list state of a list element opened or closed: its nesting, the indent it was opened
  // at, and the offset its items' margins are measured from.
  void IncrementListNestingLevel();
  void DecrementListNestingLevel();
  // Closes the innermost list and those around it deeper than the level.
  void CloseNumberingListControls(int32_t level);
  void CloseAllNumberingListControls();
  NumberingListWebControl* TopList() const;
  // A list paragraph whose number text is blank: a paragraph of the item before, not an item.
  bool IsBlankListText(const Paragraph& paragraph) const;
  // Whether a paragraph that is no numbered item belongs to an item of the open lists: one whose
  // number shows nothing, or one indented at least as far as an open item's text. Closes the
  // lists deeper than that item and pushes the item; false (and nothing changed) otherwise.
  bool PushContinuedItem(const Paragraph& paragraph, bool in_list);
  // The paragraph as an ordinary paragraph element in the top element.
  void ExportParagraphElement(const Paragraph& paragraph, int32_t nesting_level);
  // A numbered paragraph written as an ordinary one that starts with its number text.
  void ExportPlainTextListParagraph(const Paragraph& paragraph, int32_t nesting_level);
  // The element, with the number text first when `with_number`, and its content.
  void ExportParagraphElement(const Paragraph& paragraph, int32_t nesting_level, bool with_number);
  void ExportNumberingListText(const Paragraph& paragraph);
  // The piece table's info of the run's hyperlink field, else the one its code gives; null when
  // the run's field is no hyperlink.
  const HyperlinkInfo* FindHyperlinkInfo(const TextRunBase& run);
  const HyperlinkInfo* FindHyperlinkInfo(Field& field);
  // The formatting a hyperlink's anchor gets from its code end.
  ExporterTextProperties HyperlinkTextProperties(const TextRunBase& code_end);
  void StartHyperlink(const HyperlinkInfo& info,
                      const std::optional<ExporterTextProperties>& properties);
  void EndHyperlink();
  // A hyperlink that goes on past its paragraph opens again in the next, in the span and with the
  // formatting it began with; an empty paragraph it passes over stays out of it (the mark written
  // for an empty paragraph would come back as a paragraph inside the link).
  void ContinueHyperlink(const Paragraph& paragraph);
  // The open hyperlink ends in the paragraph before anything of it is written: an anchor opened
  // there would stay empty.
  bool HyperlinkEndsBeforeContent(const Paragraph& paragraph);
  // The current hyperlink's anchor opens again, in the span it began in.
  void ReopenHyperlink();
  // From the run on, the open hyperlink writes something before its end, the next link or note
  // reference, or its paragraph's end.
  bool HyperlinkContentFollows(int32_t run_index);
  // A link inside a link ends the outer one's anchor (an a element cannot hold another): the
  // outer link goes on after the inner one's end as a second anchor to the same place.
  void ResumeHyperlink(Field& hyperlink, const TextRunBase& inner_end);
  // The nearest hyperlink field around the field, else null.
  Field* EnclosingHyperlinkField(const Field& field);
  // From the run to its paragraph's mark there are field marks only: nothing is written.
  bool OnlyFieldMarksToParagraphEnd(int32_t run_index);
  std::unique_ptr<HtmlAnchor> CreateHyperlinkAnchor(const HyperlinkInfo& info) const;
  // The name of the bookmark a link to the anchor leads to: the first whose name equals the
  // anchor without regard to case, as following the link finds it; the anchor itself when none
  // does.
  std::u16string LinkedBookmarkName(const std::u16string& anchor) const;
  // The innermost hyperlink field the run lies in, code or result (also inside another field
  // there), else null.
  const Field* HyperlinkFieldAt(int32_t run_index);
  void OpenBookmark(const Bookmark& bookmark);
  void CloseBookmark(const Bookmark& bookmark);
  // The bookmark whose element is open ends here, before an anchor opens: a elements never
  // nest, so a bookmark over a link's start (or around the link) ends where the link starts.
  void EndOpenBookmarks();
  // Bookmarks starting inside the hyperlink start after it.
  void OpenBookmarksDeferredPast(const Field& hyperlink);
  // Before an element that cannot stand in an a element: the bookmark open here ends, and the
  // open link's anchor closes.
  void CloseOpenAnchors();
  // After it: the open link goes on in a second anchor when something of it follows the run.
  void ReopenHyperlinkAfter(int32_t run_index);
  void ExportNoteReference(const FootNoteExportInfo& info, const TextRunBase& run,
                           std::u16string_view number_format, std::u16string_view prefix,
                           bool in_main_story);
  void ExportNotes(const FootNoteExportInfoList& notes);
  // The img of a picture: its address and size attributes as the options ask.
  std::unique_ptr<WebImageControl> CreateImageControlInternal(const OfficeImageReference& image,
                                                              Size actual_size);
  // The img in a span of its own; an empty span when the picture gets no address.
  std::unique_ptr<HtmlGenericControl> CreateImageControl(const OfficeImageReference& image,
                                                         Size actual_size);
  std::unique_ptr<HtmlGenericControl> CreatePictureFloatingObjectImageControl(
      const FloatingObjectAnchorRun& run);
  void ApplyFloatingObjectStyle(HtmlGenericControl& element, const FloatingObjectAnchorRun& run);
  // "left" or "right" for an object aligned so, unless the text wraps tightly; empty otherwise.
  static std::u16string_view GetCssFloat(const FloatingObjectProperties& properties);
  void ExportFloatingObjectContent(const FloatingObjectAnchorRun& run);
  void ExportPictureFloatingObjectContent(const FloatingObjectAnchorRun& run);
  // A text box's story is block content, which a p element cannot hold (parsers end the p at
  // the box): the boxes anchored in a paragraph are written after it, in its parent.
  void ExportTextBoxesAfterParagraph();
  void ExportTextBox(const FloatingObjectAnchorRun& run);

  std::shared_ptr<HtmlDocumentExporterOptions> options_;
  std::unique_ptr<HtmlExportHelper> helper_;
  OfficeHtmlImageHelper image_helper_;
  std::vector<WebControlBase*> control_stack_;  // not owned: every element is in the tree
  std::map<const Bookmark*, WebControlBase*> exported_bookmarks_;
  // A bookmark over exactly a link within one paragraph names the link's own anchor, as pages
  // that hold such a bookmark write it (<a name="fnref1" href="#fn1">); written after the link,
  // it would come back covering nothing.
  void NameAnchorByBookmarkOfWholeLink(const Field& hyperlink);
  // An a element cannot hold another, so a bookmark that starts inside a hyperlink waits for
  // the end of its field; `ended` when its end came first (it is then written empty).
  struct DeferredBookmark {
    const Bookmark* bookmark;
    const Field* hyperlink;
    bool ended;
  };
  std::vector<DeferredBookmark> deferred_bookmarks_;
  // The text boxes anchored in the paragraph being written, in their order there.
  std::vector<const FloatingObjectAnchorRun*> text_boxes_after_paragraph_;
  WebControlBase* last_created_text_control_ = nullptr;
  // The heading element inside the list item being written; null outside one.
  WebControlBase* list_heading_ = nullptr;
  std::optional<ExporterTextProperties> last_exported_text_properties_;
  std::optional<ExporterTextProperties> last_exported_hyperlink_text_properties_;
  // The formatting of the open hyperlink's code start: the span its anchor stands in.
  std::optional<ExporterTextProperties> hyperlink_code_start_properties_;
  bool is_hyperlink_content_exporting_ = false;
  std::optional<HyperlinkInfo> current_hyperlink_info_;
  // Bookmark names by their case-folded form, the first of each; made at the first local link.
  mutable std::optional<std::unordered_map<std::u16string, std::u16string>> bookmark_names_;
  std::map<std::pair<const qw::PieceTable*, int32_t>, std::optional<HyperlinkInfo>>
      parsed_hyperlinks_;
  // The open list elements, each with the left indent of the paragraph that was current when it
  // opened; an item's margin is measured from the innermost list.
  int32_t list_control_nesting_level_ = 0;
  std::vector<int32_t> list_left_indents_;
  // For each open list, the left indent of its last item's paragraph; INT32_MAX before its
  // first item.
  std::vector<int32_t> item_left_indents_;
  int32_t current_list_left_indent_ = 0;
  int32_t parent_list_left_indent_ = 0;
  FootNoteExportInfoList foot_notes_;
  FootNoteExportInfoList end_notes_;
  ImageUriMaker image_uri_maker_;
};

// "%0:s" of the format as the number text, "%1:d" as the number, "%2:d" as the id, "%%" as "%".
std::u16string FormatNoteNumber(std::u16string_view format, std::u16string_view number_text,
                                int32_t number, int32_t id);

}  // namespace qw::html
