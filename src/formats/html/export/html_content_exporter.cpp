/*
 * Turns a document model into a tree of HTML controls by overriding the steps of a base exporter
 * that walks paragraphs, runs, tables, fields, bookmarks and notes. A stack holds the controls
 * that are open: a new element goes under the top one, and whoever pushes a control brings the
 * stack back to its former size, also when an exception passes through. Beside the stack runs
 * state that must keep in step with it: the last text span and its formatting, the indents of the
 * open lists, the current link, and the bookmarks that are open or put off. Paragraphs close what
 * was opened inside them, while lists and links may go on into the next paragraph and are taken up
 * there from that state. Footnotes and end notes are gathered while the main text is written and
 * exported after it, and text boxes follow the paragraph that anchors them.
 */
#include "formats/html/export/html_content_exporter.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/utf.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_model_position.h"
#include "model/core/measurement_units.h"
#include "model/core/unit_converters.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/conditional_fields.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/piece_table_field_tokens.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/marks/bookmark.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/table.h"
#include "platform/fonts/symbol_font_characters.h"

namespace qw::html {
namespace {

// A control that is no HtmlGenericControl gives false, whatever tag it would write.
bool IsGenericWithTag(const WebControlBase& control, HtmlTextWriterTag tag) {
  const auto* generic = dynamic_cast<const HtmlGenericControl*>(&control);
  return generic != nullptr && generic->TagKey() == tag;
}

// Compares addresses and does not read through child. Callers use it to see whether the last text
// span can still be extended: once another control follows it in the parent, text added to it
// would land ahead of that control.
bool IsLastChild(WebControlBase& parent, const WebControlBase* child) {
  return child != nullptr && parent.HasControls() &&
         &parent.Controls().GetItem(parent.Controls().Count() - 1) == child;
}

// Twips as points in single precision, in the general format: 144 twips are
// "7.19999980926514pt".
std::u16string FloatPoints(int32_t twips) {
  return FormatCssNumber(static_cast<double>(static_cast<float>(twips) / 20.0f)) + u"pt";
}

}  // namespace

// Expands a note's number format. With number 3, "[%1:d]" becomes "[3]" and "100%%" becomes
// "100%". The character after the colon is skipped without being looked at, so it has no effect on
// the result.
std::u16string FormatNoteNumber(std::u16string_view format, std::u16string_view number_text,
                                int32_t number, int32_t id) {
  std::u16string result;
  for (size_t i = 0; i < format.size(); ++i) {
    // A percent sign at the very end has nothing to introduce and is kept as text.
    if (format[i] != u'%' || i + 1 >= format.size()) {
      result.push_back(format[i]);
      continue;
    }
    if (format[i + 1] == u'%') {
      result.push_back(u'%');
      ++i;
      continue;
    }
    // "%N:x": argument N (0 the number text, 1 the number, 2 the id).
    const size_t colon = format.find(u':', i + 1);
    // The colon has to stand right behind a single digit: "%12:d" has it one place too far, and
    // "%3:d" names no argument, so both stay as they are written. A missing colon gives npos,
    // which fails the first test.
    if (colon == i + 2 && colon + 1 < format.size() && format[i + 1] >= u'0' &&
        format[i + 1] <= u'2') {
      const char16_t argument = format[i + 1];
      if (argument == u'0')
        result += number_text;
      else
        result += AsciiToUtf16(std::to_string(argument == u'1' ? number : id));
      // Leaves i on the character after the colon; the loop's own increment then steps past it.
      i = colon + 1;
      continue;
    }
    // Just the percent sign of an unknown sequence is copied here. The characters behind it go
    // through the loop again as ordinary text.
    result.push_back(format[i]);
  }
  return result;
}

// The base class is initialised first and receives options before the pointer is moved into
// options_. Both helpers dereference options_, so it has to be declared ahead of them in the
// class: the declaration order decides, not the order of this list.
ContentExporter::ContentExporter(qw::DocumentModel& document_model,
                                 std::shared_ptr<HtmlDocumentExporterOptions> options,
                                 StyleWebControl& script_container)
    : DocumentModelExporter(&document_model, options),
      options_(std::move(options)),
      helper_(CreateExportHelper(script_container)),
      image_helper_(CustomDocumentModelExporter::DocumentModel(), *options_) {}

ContentExporter::~ContentExporter() = default;

std::unique_ptr<HtmlExportHelper> ContentExporter::CreateExportHelper(
    StyleWebControl& script_container) const {
  return std::make_unique<HtmlExportHelper>(CustomDocumentModelExporter::DocumentModel(),
                                            script_container, *options_);
}

// Takes the top control off the stack without destroying it, since the stack holds plain pointers
// and the control tree owns the elements. The stack must not be empty.
WebControlBase* ContentExporter::PopControl() {
  WebControlBase* top = control_stack_.back();
  control_stack_.pop_back();
  return top;
}

// Does nothing when the stack is already at or below size, so clean-up code can call it without
// knowing how far the export got. It does not touch the list indents or the bookmark map; code
// that may leave lists open has to close them through CloseNumberingListControl.
void ContentExporter::PopTo(size_t size) {
  while (control_stack_.size() > size) PopControl();
}

// Writes the document below parent, which the caller keeps. The size is taken before parent is
// pushed, so the stack ends as it was found, on success and on an exception alike.
void ContentExporter::Export(WebControlBase& parent) {
  const size_t size = control_stack_.size();
  PushControl(parent);
  // Lists still open belong to the stack being dropped.
  auto reset = [this, size] {
    // PopTo drops list controls without running DecrementListNestingLevel, so the nesting level
    // and the saved indents have to be cleared by hand.
    PopTo(size);
    list_control_nesting_level_ = 0;
    list_left_indents_.clear();
    item_left_indents_.clear();
    current_list_left_indent_ = parent_list_left_indent_ = 0;
  };
  try {
    DocumentModelExporter::Export();
  } catch (...) {
    reset();
    throw;
  }
  reset();
}

// The order matters: foot_notes_ and end_notes_ are filled by the note references met in the main
// text, so the notes can be written after that text has been walked.
void ContentExporter::ExportDocument() {
  DocumentModelExporter::ExportDocument();
  ExportNotes(foot_notes_);
  ExportNotes(end_notes_);
}

// Writes text that is already HTML: callers escape it first, and markup in it goes out as it is.
// There are three outcomes: superscript and subscript get a span with a sup or sub inside, text
// formatted like the span just before it is appended to that span, and other text starts a new
// span.
void ContentExporter::ExportTextCore(const ExporterTextProperties& properties,
                                     std::u16string_view text) {
  // No text makes no element: an empty sup or span would be dropped by the next write.
  if (text.empty()) return;
  WebControlBase& parent = Top();
  // The item's CSS, or a heading's defaults, would otherwise stand for what the text leaves out.
  const bool force = IsGenericWithTag(parent, HtmlTextWriterTag::Li) || &parent == list_heading_;
  if (properties.script != CharacterFormattingScript::Normal) {
    auto script = std::make_unique<HtmlGenericControl>(
        properties.script == CharacterFormattingScript::Superscript ? HtmlTextWriterTag::Sup
                                                                    : HtmlTextWriterTag::Sub);
    helper_->AppendText(*script, text);
    auto span = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Span);
    helper_->SetTextProperties(*span, properties, force);
    span->Controls().Add(std::move(script));
    parent.Controls().Add(std::move(span));
    // The span now ends in a sup or sub element. Forgetting it makes the text that follows start a
    // span of its own instead of joining this one.
    last_created_text_control_ = nullptr;
    last_exported_text_properties_.reset();
    return;
  }
  // Two neighbouring runs with equal formatting share one span. If a picture or another element
  // was added in between, the span is no longer the last child and the text starts a new one.
  if (IsLastChild(parent, last_created_text_control_) && last_exported_text_properties_ &&
      properties.Equals(*last_exported_text_properties_)) {
    helper_->AppendText(*last_created_text_control_, text);
    return;
  }
  HtmlGenericControl& span = AddToTop(helper_->CreateTextControl(text));
  // StartHyperlink has put the link's formatting on the anchor, so a span directly inside it with
  // the same formatting carries no CSS of its own.
  const bool styled_by_anchor = dynamic_cast<HtmlAnchor*>(&parent) != nullptr &&
                                last_exported_hyperlink_text_properties_ &&
                                properties.Equals(*last_exported_hyperlink_text_properties_);
  if (!styled_by_anchor) helper_->SetTextProperties(span, properties, force);
  last_created_text_control_ = &span;
  last_exported_text_properties_ = properties;
}

// Expects text that is already escaped and takes just the formatting from the run.
// ExportNoteReference uses it to write a note's number in the formatting of the reference run.
void ContentExporter::ExportRunText(const TextRunBase& run, std::u16string_view text) {
  ExportTextCore(CreateTextProperties(run.MergedCharacterFormatting()), text);
}

// The run refers to text in the buffer of its piece table, so the piece table being exported has
// to be the one the run belongs to.
void ContentExporter::ExportTextRun(const TextRun& run) {
  const std::u16string text = PreprocessText(run, run.GetPlainText(PieceTable().TextBuffer()));
  if (!text.empty()) ExportRunText(run, text);
}

// Prepares a run's text for ExportTextCore. The symbol codes are translated before the escaping,
// which adds markup that must not be taken for characters of a symbol font. For the default tab
// marker, the document's tab width and the run's font size together decide how many spaces stand
// for a tab.
std::u16string ContentExporter::PreprocessText(const TextRunBase& run, std::u16string_view text) {
  // A symbol font's codes are the characters it shows only in that font: a browser shows the
  // codes themselves (U+F0B7, or a control character for a low one), so they are written as
  // the characters they stand for.
  const std::u16string plain =
      SymbolFontText(SymbolFontEncodingOf(run.MergedCharacterFormatting().font_name), text);
  // A tab written as a tab shows as a blank: the default marker writes Word's span instead.
  return options_->TabMarker() != u"\t"
             ? helper_->GetStyleHelper().PreprocessHtmlContentText(plain, options_->TabMarker())
             : PreprocessHtmlContentTextWithTabSpans(
                   plain, SpacesPerTab(UnitConverter().ModelUnitsToTwips(
                                           DocumentSettings().DefaultTabWidth()),
                                       run.DoubleFontSize()));
}

// Chooses among three forms: a list item for a number that shows, a paragraph inside an open item
// when a list is open and the paragraph continues it, and a plain paragraph otherwise. Between two
// paragraphs of a list the list control itself is on top of the stack, its items having been
// popped, which is what TopList relies on here.
int32_t ContentExporter::ExportParagraph(const Paragraph& paragraph) {
  const bool html_lists =
      options_->HtmlNumberingListExportFormat() == HtmlNumberingListExportFormat::HtmlFormat;
  const bool numbered = paragraph.IsInList() && paragraph.ShouldExportNumbering();
  if (numbered && html_lists && !IsBlankListText(paragraph)) {
    ExportListParagraph(paragraph);
  } else if (html_lists && TopList() != nullptr) {
    // A paragraph inside a list is a paragraph of one of its items, or the lists end before it:
    // an ol or ul holds nothing but items.
    const size_t size = control_stack_.size();
    // On success one control, the item, has been pushed, and the PopControl below balances it. On
    // failure some of the deeper lists may already be closed; the other branch closes the rest.
    if (PushContinuedItem(paragraph, paragraph.IsInList())) {
      try {
        ExportParagraphElement(paragraph, list_control_nesting_level_);
      } catch (...) {
        PopTo(size);
        throw;
      }
      PopControl();
    } else {
      CloseAllNumberingListControls();
      ExportParagraphElement(paragraph, 0);
    }
  } else {
    if (!paragraph.IsInList()) CloseAllNumberingListControls();
    // A numbered paragraph counts as nested at least one level deep, even when no list control is
    // open. One without a number that reaches this line gets level 0.
    ExportParagraphElement(paragraph, numbered ? std::max(1, list_control_nesting_level_) : 0);
  }
  // No paragraph follows in this piece table that could close the lists, so without this they
  // would stay open into whatever is written next, such as a note.
  if (paragraph.Index() == PieceTable().Paragraphs().Count() - 1) CloseAllNumberingListControls();
  return paragraph.Index();
}

// Tells whether a paragraph's number would show nothing, in which case it gets no list item of its
// own. An index outside the document's lists or the list's levels gives false.
bool ContentExporter::IsBlankListText(const Paragraph& paragraph) const {
  // Read from the level's display format: the number text itself would advance the counters.
  const int32_t index = paragraph.GetNumberingListIndex();
  const int32_t level = paragraph.GetListLevelIndex();
  if (index < 0 || index >= Numbering().NumberingLists().Count() || level < 0) return false;
  const NumberingList& list = *Numbering().NumberingLists()[index];
  if (level >= list.Levels().Count()) return false;
  const std::u16string text = list.Levels()[level].ListLevelProperties().DisplayFormatString();
  // An empty format counts as blank too, as all_of is true for an empty range.
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; });
}

// Writes the number as text when the options ask for plain-text lists. With HTML lists, a
// paragraph whose number is blank also comes through here and is written without one.
void ContentExporter::ExportParagraphElement(const Paragraph& paragraph, int32_t nesting_level) {
  if (paragraph.IsInList() && paragraph.ShouldExportNumbering() &&
      options_->HtmlNumberingListExportFormat() == HtmlNumberingListExportFormat::PlainTextFormat) {
    ExportPlainTextListParagraph(paragraph, nesting_level);
    return;
  }
  ExportParagraphElement(paragraph, nesting_level, false);
}

// Sets the indent for the time the paragraph is written. The overload it calls puts it back to 0,
// also on an exception.
void ContentExporter::ExportPlainTextListParagraph(const Paragraph& paragraph,
                                                   int32_t nesting_level) {
  current_list_left_indent_ = paragraph.MergedParagraphFormatting().left_indent;
  ExportParagraphElement(paragraph, nesting_level, true);
}

// Opens the paragraph's element, takes up a link left over from the paragraph before, writes the
// content and closes whatever is open above the starting size. PopTo may close a link's anchor
// here, but the link's state stays, and ContinueHyperlink reads it in the next paragraph.
void ContentExporter::ExportParagraphElement(const Paragraph& paragraph, int32_t nesting_level,
                                             bool with_number) {
  const size_t size = control_stack_.size();
  HtmlGenericControl& element = AddToTop(helper_->CreateParagraphControl(
      paragraph, options_->IgnoreParagraphOutlineLevel(), nesting_level, parent_list_left_indent_));
  PushControl(element);
  try {
    ContinueHyperlink(paragraph);
    if (with_number) ExportNumberingListText(paragraph);
    ExportParagraphContent(paragraph);
  } catch (...) {
    current_list_left_indent_ = 0;
    PopTo(size);
    throw;
  }
  current_list_left_indent_ = 0;
  // The paragraph closes what opened inside it; a hyperlink that goes on opens again in the
  // next.
  PopTo(size);
  // Comes after the element is closed, so that a text box's div stands beside the paragraph: a p
  // element cannot hold a div.
  ExportTextBoxesAfterParagraph();
}

// Looks for the open list item that the paragraph belongs to and pushes it. When it returns true,
// the caller has one control to pop. It expects a list control on top of the stack and closes the
// lists deeper than the item it picks.
bool ContentExporter::PushContinuedItem(const Paragraph& paragraph, bool in_list) {
  const int32_t indent = paragraph.MergedParagraphFormatting().left_indent;
  // The deepest open item the paragraph continues: any for a paragraph of a list whose number
  // shows nothing, else one whose text starts no further right than the paragraph's.
  int32_t depth = static_cast<int32_t>(item_left_indents_.size()) - 1;
  // A paragraph with a blank number belongs to the list whatever its indent, so it takes the
  // deepest item that has text.
  const bool blank_item = in_list && paragraph.ShouldExportNumbering();
  while (depth >= 0) {
    const int32_t item_indent = item_left_indents_[static_cast<size_t>(depth)];
    // INT32_MAX marks a list that has no numbered item yet. Take open items at 720 and 1440 and an
    // unnumbered paragraph at 1000: 1440 is too far right, 720 fits, so the inner list is closed
    // and the paragraph goes into the outer item. An unnumbered paragraph with no indent matches
    // no item.
    if (item_indent != INT32_MAX && (blank_item || (indent > 0 && item_indent <= indent))) break;
    --depth;
  }
  if (depth < 0) return false;
  while (static_cast<int32_t>(item_left_indents_.size()) > depth + 1) CloseNumberingListControl();
  NumberingListWebControl* top = TopList();
  if (top == nullptr || !top->HasControls()) return false;
  WebControlBase& last = top->Controls().GetItem(top->Controls().Count() - 1);
  // Just a list item can take the paragraph. Another kind of child makes the caller end the lists
  // instead.
  if (dynamic_cast<ListItemWebControl*>(&last) == nullptr) return false;
  PushControl(last);
  return true;
}

// Writes a numbered paragraph as an item. The counters are worked out once and then shared by the
// list set-up, the item and the label, so the three agree on the number. The list control is on
// top again when the method returns, ready for the next item.
void ContentExporter::ExportListParagraph(const Paragraph& paragraph) {
  const std::vector<int32_t> counters =
      GetPieceTableNumberingListCounters().CalculateNextCounters(paragraph);
  const NumberingList& list = *Numbering().NumberingLists()[paragraph.GetNumberingListIndex()];
  PrepareNumberingListControls(paragraph, list, counters);
  const int32_t counter = HtmlExportHelper::GetMostNestedCounter(counters);
  // Set after PrepareNumberingListControls: a list opened there saves the old value, the indent of
  // the item it nests in. Setting it earlier would save this paragraph's own indent instead.
  current_list_left_indent_ = paragraph.MergedParagraphFormatting().left_indent;
  const size_t size = control_stack_.size();
  ListItemWebControl& item = AddToTop(helper_->CreateListLevelControl(
      paragraph, list, list_control_nesting_level_, parent_list_left_indent_, counter));
  // An item of another list that joins the list element (both lists share their levels) says
  // its number: its level may show another format, which a reader keeps as a list of its own
  // that would count anew.
  // So does an item whose number is not the one the list element counts to (the items of a
  // skipped level, the lists opened for it, hold none).
  if (NumberingListWebControl* top = TopList();
      top != nullptr && top->TagKey() == HtmlTextWriterTag::Ol) {
    // LastItemListIndex is negative until the list element has its first item, and a first item
    // does not count as coming from another list.
    const bool other_list = top->LastItemListIndex() >= 0 &&
                            top->LastItemListIndex() != paragraph.GetNumberingListIndex();
    // After items 1 and 2 the element counts to 3. An item numbered 5 therefore gets value 5, and
    // since the next number then becomes 6, an item 6 after it needs no value. A value that the
    // item already has is kept.
    if ((other_list || counter != top->NextNumber()) && item.GetAttribute(u"value").empty())
      item.SetAttribute(u"value", AsciiToUtf16(std::to_string(counter)));
    top->SetLastItemListIndex(paragraph.GetNumberingListIndex());
    top->SetNextNumber(counter + 1);
  }
  // Replaces the INT32_MAX marker, or the indent of the item before, so that PushContinuedItem
  // compares later paragraphs with this item.
  if (!item_left_indents_.empty()) item_left_indents_.back() = current_list_left_indent_;
  PushControl(item);
  try {
    // The heading opens before the label is written, so that number and text both stand inside it.
    PushListHeading(paragraph);
    const AbstractListLevel& level = list.Levels()[paragraph.GetListLevelIndex()];
    // When the list style cannot show the number as the document formats it, the number is written
    // as text at the start of the item.
    if (!ListStyleShowsNumber(level, paragraph.GetListLevelIndex()))
      ExportListLabel(paragraph, counters);
    // Comes after the label, so that a link going on from the paragraph before does not take in
    // the number.
    ContinueHyperlink(paragraph);
    ExportParagraphContent(paragraph);
    // An item may hold blocks: its text boxes end it.
    PopTo(size + 1);
    // Cleared here and in the handler, so the pointer lasts no longer than the heading is open.
    // ExportTextCore compares it with the control on top.
    list_heading_ = nullptr;
    ExportTextBoxesAfterParagraph();
  } catch (...) {
    list_heading_ = nullptr;
    PopTo(size);
    throw;
  }
  PopTo(size);
}

// Writes the number and its separator as text, in the formatting of the number and not of the
// paragraph's first run. Number text that comes out empty leaves no element behind.
void ContentExporter::ExportListLabel(const Paragraph& paragraph,
                                      const std::vector<int32_t>& counters) {
  const std::u16string text =
      paragraph.GetNumberingListText(counters) + paragraph.GetListLevelSeparator();
  const std::u16string escaped = helper_->GetStyleHelper().PreprocessHtmlContentText(text, u"\t");
  if (escaped.empty()) return;
  // ExportTextCore leaves its new span in last_created_text_control_, and the lines below use that
  // to mark it as a label. For a superscript or subscript number the pointer is null and no mark
  // is set.
  ExportTextCore(CreateTextProperties(paragraph.GetNumerationCharacterProperties().Info()),
                 escaped);
  // The label's span is the label alone: the text after it goes into a span of its own.
  if (auto* span = dynamic_cast<HtmlGenericControl*>(last_created_text_control_))
    span->Style().Add(kListLabelProperty, u"1");
  // Both are cleared, so that paragraph text formatted like the number does not get appended to
  // the label's span.
  last_created_text_control_ = nullptr;
  last_exported_text_properties_.reset();
}

// Pushes a heading element inside the item when the paragraph has an outline level that counts,
// and nothing otherwise. The caller's PopTo fits both cases, so it need not know which one
// happened.
void ContentExporter::PushListHeading(const Paragraph& paragraph) {
  const ParagraphFormattingInfo& pf = paragraph.MergedParagraphFormatting();
  const HtmlTextWriterTag tag =
      GetParagraphTag(pf.outline_level, options_->IgnoreParagraphOutlineLevel());
  if (tag == HtmlTextWriterTag::P) return;
  // A numbered heading stays a heading inside its item. The item keeps the paragraph's CSS;
  // the heading's own margins are the paragraph's spacing, which collapse with the item's in a
  // browser and stand for the heading's default spacing in a reader.
  auto heading = std::make_unique<HtmlGenericControl>(tag);
  const auto points = [this](int32_t model_units) {
    return helper_->GetParagraphStyleHelper().PointsValue(model_units);
  };
  // With contextual spacing both margins are written as 0 rather than left out, as a browser would
  // otherwise apply its own heading margins.
  heading->Style().Add(u"margin-top", points(pf.contextual_spacing ? 0 : pf.spacing_before));
  heading->Style().Add(u"margin-bottom", points(pf.contextual_spacing ? 0 : pf.spacing_after));
  // The size and weight of a heading's own: the item's, which its number and its mark have.
  const MergedCharacterProperties number = paragraph.GetNumerationCharacterProperties();
  // The model keeps the font size doubled: 25 stands for 12.5 points, so the division has to be
  // done in floating point.
  heading->Style().Add(
      u"font-size", GetHtmlSizeInPoints(static_cast<float>(number.Info().double_font_size) / 2.0f));
  heading->Style().Add(u"font-weight", number.Info().font_bold ? u"bold" : u"normal");
  HtmlGenericControl& added = AddToTop(std::move(heading));
  PushControl(added);
  // Lets ExportTextCore recognise the heading and write the text's formatting in full.
  list_heading_ = &added;
}

// Finds the place for the table first: inside an item when a list is open and an item can take it,
// else outside the lists, which are then closed. The table element is popped afterwards, and the
// item too if one was pushed.
int32_t ContentExporter::ExportTable(const TableExportInfo& table_info) {
  const Table& table = table_info.Table();
  // A table that does not start with a list item ends the lists deeper than its first
  // paragraph; one that does stays inside the open list.
  const Paragraph& first = *PieceTable().Paragraphs()[table.StartParagraphIndex()];
  const bool starts_with_item =
      first.IsInList() && first.ShouldExportNumbering() &&
      options_->HtmlNumberingListExportFormat() == HtmlNumberingListExportFormat::HtmlFormat;
  // A list holds items only: a table in an open list goes into an item, as a paragraph does.
  const size_t outer = control_stack_.size();
  bool in_item = false;
  if (TopList() != nullptr) {
    // With lists of levels 0, 1 and 2 open and a first paragraph of level 1, the list of level 2
    // is closed and the table goes into the last item of level 1.
    if (starts_with_item) CloseNumberingListControls(std::max(0, first.GetListLevelIndex()));
    // A first paragraph with a number matches the deepest item that has text. For one without, its
    // indent decides, just as for a paragraph outside a table.
    in_item = TopList() != nullptr && PushContinuedItem(first, first.IsInList());
    // A list is still open, but the search by indent found no item for the table. The last item of
    // the innermost list is taken, whatever its indent.
    if (!in_item && starts_with_item && TopList() != nullptr && TopList()->HasControls()) {
      WebControlBase& last = TopList()->Controls().GetItem(TopList()->Controls().Count() - 1);
      if (dynamic_cast<ListItemWebControl*>(&last) != nullptr) {
        PushControl(last);
        in_item = true;
      }
    }
    if (!in_item) CloseAllNumberingListControls();
  }
  // Taken after the item was pushed, so popping to it closes the table and leaves the item open.
  // The size in outer lies below the item.
  const size_t size = control_stack_.size();
  PushControl(AddToTop(helper_->CreateTableControl(table)));
  int32_t last = 0;
  try {
    last = DocumentModelExporter::ExportTable(table_info);
  } catch (...) {
    PopTo(in_item ? outer : size);
    throw;
  }
  PopTo(size);
  // Balances the item pushed above. The list control is then on top again for the next paragraph.
  if (in_item) PopControl();
  return last;
}

// Expects the table element on top of the stack; the row is open just while its content is
// written.
void ContentExporter::ExportTableRow(const TableRow& row, const TableExportInfo& table_info) {
  const size_t size = control_stack_.size();
  PushControl(AddToTop(helper_->CreateTableRowControl(row)));
  try {
    DocumentModelExporter::ExportTableRow(row, table_info);
  } catch (...) {
    PopTo(size);
    throw;
  }
  PopTo(size);
}

// Writes a td for a cell that is not merged or that begins a vertical merge. The paragraphs inside
// see the td on top of the stack, so TopList is null for them and a list around the table is not
// continued within the cell.
void ContentExporter::ExportTableCell(const TableCell& cell, const TableExportInfo& table_info) {
  // A cell that continues a vertical merge is part of the td above it.
  if (cell.VerticalMerging() == MergingState::Continue) return;
  // The result has to hold at least one cell, since back() is read below. For a cell merged over
  // three rows it gives a row span of 3, and the bottom border comes from the third cell, where
  // the td ends.
  const std::vector<TableCell*> merged = cell.GetVerticalSpanCells();
  const int32_t row_span = static_cast<int32_t>(merged.size());
  const size_t size = control_stack_.size();
  HtmlGenericControl& td = AddToTop(
      helper_->CreateTableCellControl(cell, row_span, merged.back()->GetActualBottomCellBorder()));
  PushControl(td);
  // Lists still open at the cell's end close with it.
  auto close_cell = [this, size] {
    // Position size holds the td itself, so the loop stops just above it. Lists go through
    // CloseNumberingListControl rather than PopControl, which brings the nesting level and indents
    // back to what they were outside the cell.
    while (control_stack_.size() > size + 1) {
      if (TopList() != nullptr)
        CloseNumberingListControl();
      else
        PopControl();
    }
    PopTo(size);
  };
  try {
    DocumentModelExporter::ExportTableCell(cell, table_info);
  } catch (...) {
    close_cell();
    throw;
  }
  close_cell();
}

// Gives the list control on top of the stack, or null. A list further down, for instance one
// around a table cell, is not reported, which keeps the code that closes lists from reaching
// through the cell.
NumberingListWebControl* ContentExporter::TopList() const {
  return control_stack_.empty() ? nullptr : dynamic_cast<NumberingListWebControl*>(&Top());
}

// Opens a list for the levels from `from` up to, but not including, the paragraph's own. For a
// paragraph of level 2 with no list open, from is 0 and the lists of levels 0 and 1 are opened
// here; the caller then opens the one of level 2.
void ContentExporter::OpenOuterNumberingListControls(const Paragraph& paragraph,
                                                     const NumberingList& list,
                                                     const std::vector<int32_t>& counters,
                                                     int32_t from) {
  const int32_t level = paragraph.GetListLevelIndex();
  for (int32_t i = from; i < level; ++i) {
    // The outer list starts at the counter of its own level. If the counters do not reach that
    // far, the most nested one stands in.
    const int32_t counter = static_cast<size_t>(i) < counters.size()
                                ? counters[static_cast<size_t>(i)]
                                : HtmlExportHelper::GetMostNestedCounter(counters);
    OpenNumberingListControl(paragraph, list, counter);
    // The list of an outer level is that level's: an item back at it joins the list.
    TopList()->SetCurrentLevelIndex(i);
  }
}

// Brings the open lists in line with the paragraph, so that a list of its level is on top when the
// method returns. With levels 0, 1 and 2 open and a paragraph of level 1, level 2 is closed, and
// level 1 is kept if it is the same abstract list or closed and opened anew if not.
void ContentExporter::PrepareNumberingListControls(const Paragraph& paragraph,
                                                   const NumberingList& list,
                                                   const std::vector<int32_t>& counters) {
  const int32_t level = paragraph.GetListLevelIndex();
  const int32_t counter = HtmlExportHelper::GetMostNestedCounter(counters);
  // Lists deeper than the paragraph end; one at its level goes on when it is the paragraph's
  // list and ends otherwise. A deeper paragraph's list opens inside the last item of the list
  // around it, whichever list that is.
  while (TopList() != nullptr && TopList()->CurrentLevelIndex() > level)
    CloseNumberingListControl();
  if (NumberingListWebControl* top = TopList();
      top != nullptr && top->CurrentLevelIndex() == level) {
    // The abstract list is compared, not the numbering list: two numbering lists based on one
    // abstract list go on in the same element. ExportListParagraph writes a value where the number
    // would otherwise be off.
    if (top->AbstractListIndex() == list.AbstractNumberingListIndex()) return;
    CloseNumberingListControl();
  }
  // The levels between the paragraph's and the open list's get a list each, as the outer
  // levels of a list that starts deep do: a reader counts the level by the depth.
  NumberingListWebControl* top = TopList();
  OpenOuterNumberingListControls(paragraph, list, counters,
                                 top == nullptr ? 0 : top->CurrentLevelIndex() + 1);
  OpenNumberingListControl(paragraph, list, counter);
}

// Pushes one control for a list that stands alone and two, the item around it and the list, for a
// nested one. CloseNumberingListControl takes both off again, so the two methods have to change
// together.
void ContentExporter::OpenNumberingListControl(const Paragraph& paragraph,
                                               const NumberingList& list, int32_t counter) {
  // A deeper list goes inside the last item of the list it nests in; a list that nests before
  // any item of its own level (a list that starts deep) goes into an item that shows no
  // marker, since an ol or ul holds nothing but items.
  if (NumberingListWebControl* top = TopList(); top != nullptr) {
    WebControlBase* last =
        top->HasControls() ? &top->Controls().GetItem(top->Controls().Count() - 1) : nullptr;
    if (dynamic_cast<ListItemWebControl*>(last) == nullptr) {
      auto holder = std::make_unique<ListItemWebControl>();
      holder->Style().Add(u"list-style-type", u"none");
      last = &AddToTop(std::move(holder));
    }
    // The item was popped when its paragraph ended. It is opened again so that the nested list
    // becomes its child.
    PushControl(*last);
  }
  NumberingListWebControl& control =
      AddToTop(helper_->CreateNumberingListControl(paragraph, list, counter));
  PushControl(control);
  IncrementListNestingLevel();
}

// Keeps the nesting level and the two indent vectors in step with the list controls on the stack,
// one entry for a list. The indent saved is that of the text before the list; the base for the
// items inside is that indent plus a fixed step.
void ContentExporter::IncrementListNestingLevel() {
  ++list_control_nesting_level_;
  list_left_indents_.push_back(current_list_left_indent_);
  // No item has been written in the new list yet. The marker keeps PushContinuedItem from matching
  // it.
  item_left_indents_.push_back(INT32_MAX);
  parent_list_left_indent_ = current_list_left_indent_ + UnitConverter().DocumentsToModelUnits(150);
}

// Undoes IncrementListNestingLevel and needs at least one open list, as it reads the last saved
// indent.
void ContentExporter::DecrementListNestingLevel() {
  --list_control_nesting_level_;
  current_list_left_indent_ = list_left_indents_.back();
  list_left_indents_.pop_back();
  item_left_indents_.pop_back();
  // Worked out from the entry now last, which gives the same value as when the surrounding list
  // was opened. Without a surrounding list it goes back to 0.
  parent_list_left_indent_ =
      list_left_indents_.empty()
          ? 0
          : list_left_indents_.back() + UnitConverter().DocumentsToModelUnits(150);
}

// The list control has to be on top. Once it is off, an item on top is the one that
// OpenNumberingListControl pushed around the nested list, so it goes as well and the outer list is
// on top again. A list directly in a td has no such item, and the td stays.
void ContentExporter::CloseNumberingListControl() {
  PopControl();
  DecrementListNestingLevel();
  if (!control_stack_.empty() && dynamic_cast<ListItemWebControl*>(&Top()) != nullptr) PopControl();
}

// Closes the innermost list in any case, then goes on while the list on top is deeper than level.
// With levels 0, 1 and 2 open, a level of 1 closes just the last, and so does a level of 2.
void ContentExporter::CloseNumberingListControls(int32_t level) {
  if (TopList() == nullptr) return;
  do {
    CloseNumberingListControl();
  } while (TopList() != nullptr && TopList()->CurrentLevelIndex() > level);
}

// With levels 0 to 2 open, the first call closes 2 and 1 and stops at the list of level 0, which
// the second line closes. A single list of level 0 is gone after the first call. Lists outside a
// table cell are not reached, as TopList is null at the td.
void ContentExporter::CloseAllNumberingListControls() {
  if (TopList() != nullptr) CloseNumberingListControls(0);
  if (TopList() != nullptr) CloseNumberingListControl();
}

// Writes the number as ordinary text at the start of a paragraph. Unlike the label made by
// ExportListLabel, its span is not marked or shut off, so paragraph text with the same formatting
// joins it.
void ContentExporter::ExportNumberingListText(const Paragraph& paragraph) {
  const std::u16string text = GetParagraphListText(paragraph) + paragraph.GetListLevelSeparator();
  const std::u16string escaped = helper_->GetStyleHelper().PreprocessHtmlContentText(text, u"\t");
  if (escaped.empty()) return;
  ExporterTextProperties properties =
      CreateTextProperties(paragraph.GetNumerationCharacterProperties().Info());
  ExportTextCore(properties, escaped);
}

// Writes the runs of the paragraph into the element on top, and makes sure that something is in it
// at the end.
void ContentExporter::ExportParagraphContent(const Paragraph& paragraph) {
  // Equal indexes mean that the paragraph consists of its mark alone.
  if (paragraph.FirstRunIndex() != paragraph.LastRunIndex()) {
    // Taken before the runs are written: a link that goes on into the next paragraph leaves its
    // anchor on top, and the test below has to look at the paragraph's element.
    WebControlBase& element = Top();
    DocumentModelExporter::ExportParagraph(paragraph);
    // Runs that write nothing (the end of a link, hidden text) leave an element no reader keeps:
    // the paragraph is written as an empty one.
    if (!element.HasControls()) ExportEmptyParagraphText(paragraph);
    return;
  }
  // The base class's ExportParagraph is not called for such a paragraph, so boundaries at the
  // mark, such as those of bookmarks, have to be handled here.
  ExportIntervalBoundaries(paragraph.FirstRunIndex(), 0);
  ExportEmptyParagraphText(paragraph);
  ExportIntervalBoundaries(paragraph.LastRunIndex(), 0);
}

void ContentExporter::ExportEmptyParagraphText(const Paragraph& paragraph) {
  // A paragraph of its mark alone keeps its height through an empty office paragraph.
  const TextRunBase& mark = *PieceTable().Runs().GetItem(paragraph.LastRunIndex());
  ExporterTextProperties properties = CreateTextProperties(mark.MergedCharacterFormatting());
  // The mark's font is kept, since it gives the empty line its height. Underline and strikeout
  // would draw a line under or through the blank, and a script position would put it into a sup or
  // sub.
  properties.underline = false;
  properties.strikeout = false;
  properties.script = CharacterFormattingScript::Normal;
  ExportTextCore(properties, u"<o:p>&nbsp;</o:p>");
}

// Gives null for a run outside a field and for one whose field is not a link.
const HyperlinkInfo* ContentExporter::FindHyperlinkInfo(const TextRunBase& run) {
  Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex());
  return field != nullptr ? FindHyperlinkInfo(*field) : nullptr;
}

// Gives the link a field stands for, or null. The pointer leads into the model or into
// parsed_hyperlinks_, so callers that keep the information copy it.
const HyperlinkInfo* ContentExporter::FindHyperlinkInfo(Field& field) {
  if (PieceTable().IsHyperlinkField(field)) return &PieceTable().GetHyperlinkInfo(field);
  // A document whose fields were never updated keeps no info: the code says where it points.
  const auto key = std::make_pair(&PieceTable(), field.Index());
  auto [found, inserted] = parsed_hyperlinks_.try_emplace(key);
  // True the first time a field is asked for. A field that turns out not to be a link keeps its
  // empty entry, so it is not parsed again either.
  if (inserted) {
    const std::unique_ptr<CalculatedFieldBase> parsed =
        FieldCalculatorService::ParseField(PieceTable(), field);
    if (const auto* hyperlink = dynamic_cast<const HyperlinkField*>(parsed.get()))
      found->second = hyperlink->CreateHyperlinkInfo();
  }
  return found->second ? &*found->second : nullptr;
}

// A link's code begins. The anchor around it and open bookmarks are closed now, because HTML does
// not let a elements nest; the link's own anchor opens later, at the end of the code.
void ContentExporter::ExportFieldCodeStartRun(const FieldCodeStartRun& run) {
  DocumentModelExporter::ExportFieldCodeStartRun(run);
  if (FindHyperlinkInfo(run) == nullptr) return;
  EndHyperlink();
  EndOpenBookmarks();
  // An empty text in the code start's formatting: the span the anchor goes into.
  hyperlink_code_start_properties_ = CreateTextProperties(run.MergedCharacterFormatting());
  ExportTextCore(*hyperlink_code_start_properties_, u"");
}

// The visible part of a link starts behind its code, so the anchor opens here. The formatting of
// the code's end mark becomes the formatting of the anchor.
void ContentExporter::ExportFieldCodeEndRun(const FieldCodeEndRun& run) {
  DocumentModelExporter::ExportFieldCodeEndRun(run);
  const HyperlinkInfo* info = FindHyperlinkInfo(run);
  if (info == nullptr) return;
  const ExporterTextProperties properties = HyperlinkTextProperties(run);
  if (OnlyFieldMarksToParagraphEnd(run.GetRunIndex() + 1)) {
    // Nothing of the link is written in this paragraph: its anchor opens in the next one, as
    // an empty anchor here would be dropped on reading.
    last_exported_hyperlink_text_properties_ = properties;
    is_hyperlink_content_exporting_ = true;
    current_hyperlink_info_ = *info;
    return;
  }
  // Must come before the naming below, which expects the new anchor on top of the stack.
  StartHyperlink(*info, properties);
  if (const Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex()))
    NameAnchorByBookmarkOfWholeLink(*field);
}

// Takes the formatting from the mark that ends the link's code. If the options ask for it, a link
// directly inside a table of contents field is underlined as well; a field further out does not
// count.
ExporterTextProperties ContentExporter::HyperlinkTextProperties(const TextRunBase& code_end) {
  ExporterTextProperties properties = CreateTextProperties(code_end.MergedCharacterFormatting());
  if (!properties.underline && options_->UnderlineTocHyperlinks()) {
    const Field* field = PieceTable().FindFieldByRunIndex(code_end.GetRunIndex());
    const Field* parent = field != nullptr ? field->Parent() : nullptr;
    properties.underline = parent != nullptr && IsTocField(PieceTable(), *parent);
  }
  return properties;
}

// When a bookmark covers the whole link, its name goes onto the link's own anchor and saves a
// second element. Other bookmarks stay deferred and are written behind the link.
void ContentExporter::NameAnchorByBookmarkOfWholeLink(const Field& hyperlink) {
  // A link with a paragraph or section mark inside is split over several anchors, so none of them
  // stands for the whole link.
  for (int32_t i = hyperlink.Code().Start(); i <= hyperlink.Result().End(); ++i) {
    const RunKind kind = PieceTable().Runs().GetItem(i)->Kind();
    if (kind == RunKind::Paragraph || kind == RunKind::Section) return;
  }
  const int32_t start =
      DocumentModelPosition::FromRunStart(&PieceTable(), hyperlink.Code().Start()).LogPosition();
  const int32_t result_end =
      DocumentModelPosition::FromRunStart(&PieceTable(), hyperlink.Result().End()).LogPosition();
  const int32_t end =
      DocumentModelPosition::FromRunEnd(&PieceTable(), hyperlink.Result().End()).LogPosition();
  // The bookmark has to start where the field code starts and to end at either side of the
  // result's end mark. If the code starts at 10 and that mark runs from 40 to 41, bookmarks 10 to
  // 40 and 10 to 41 fit, while 10 to 39 does not.
  const auto whole = std::find_if(
      deferred_bookmarks_.begin(), deferred_bookmarks_.end(), [&](const DeferredBookmark& d) {
        const int32_t bookmark_end = d.bookmark->Interval().End().LogPosition();
        return d.hyperlink == &hyperlink && d.bookmark->Interval().Start().LogPosition() == start &&
               bookmark_end >= result_end && bookmark_end <= end;
      });
  if (whole == deferred_bookmarks_.end()) return;
  // The anchor StartHyperlink has just opened.
  static_cast<HtmlAnchor&>(Top()).SetAttribute(options_->UseHtml5() ? u"id" : u"name",
                                               whole->bookmark->Name());
  // Taken off the list, so that it is not written a second time when the link ends. Its own end
  // then finds no entry and does nothing.
  deferred_bookmarks_.erase(whole);
}

// True when nothing but field marks stands between run_index and the end of the paragraph, and
// also when the runs come to an end. A text run or a picture gives false.
bool ContentExporter::OnlyFieldMarksToParagraphEnd(int32_t run_index) {
  const int32_t count = PieceTable().Runs().Count();
  for (int32_t i = run_index; i < count; ++i) {
    switch (PieceTable().Runs().GetItem(i)->Kind()) {
      case RunKind::Paragraph:
      case RunKind::Section:
        return true;
      case RunKind::FieldResultEnd:
      case RunKind::FieldCodeStart:
      case RunKind::FieldCodeEnd:
        break;
      default:
        return false;
    }
  }
  return true;
}

// Ends a link in a fixed order: its anchor is closed, then the bookmarks put off because of it are
// written, then a link around it goes on. Bookmarks written earlier would stand inside the anchor.
void ContentExporter::ExportFieldResultEndRun(const FieldResultEndRun& run) {
  DocumentModelExporter::ExportFieldResultEndRun(run);
  if (FindHyperlinkInfo(run) == nullptr) return;
  EndHyperlink();
  const Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex());
  if (field == nullptr) return;
  OpenBookmarksDeferredPast(*field);
  if (Field* outer = EnclosingHyperlinkField(*field)) ResumeHyperlink(*outer, run);
}

// Starts at the parent, so field itself is not considered, and returns the nearest link around it.
// Fields that are not links are passed over.
Field* ContentExporter::EnclosingHyperlinkField(const Field& field) {
  for (Field* parent = field.Parent(); parent != nullptr; parent = parent->Parent())
    if (FindHyperlinkInfo(*parent) != nullptr) return parent;
  return nullptr;
}

// The inner link has overwritten the link state, so it is rebuilt from the outer field's own code
// marks. The caller has made sure that the field is a link, which is why its information is
// dereferenced without a test.
void ContentExporter::ResumeHyperlink(Field& hyperlink, const TextRunBase& inner_end) {
  const TextRunCollection& runs = PieceTable().Runs();
  hyperlink_code_start_properties_ =
      CreateTextProperties(runs.GetItem(hyperlink.Code().Start())->MergedCharacterFormatting());
  last_exported_hyperlink_text_properties_ =
      HyperlinkTextProperties(*runs.GetItem(hyperlink.Code().End()));
  is_hyperlink_content_exporting_ = true;
  current_hyperlink_info_ = *FindHyperlinkInfo(hyperlink);
  // Without content the anchor would stay empty. The state is set all the same, so a later
  // paragraph of the outer link can still open it.
  if (HyperlinkContentFollows(inner_end.GetRunIndex() + 1)) ReopenHyperlink();
}

// Opens a further anchor for the current link, after a paragraph break, a note reference or an
// inner link. current_hyperlink_info_ has to be set. Open bookmarks are closed first, as the
// anchor cannot stand inside their a elements.
void ContentExporter::ReopenHyperlink() {
  EndOpenBookmarks();
  if (hyperlink_code_start_properties_) ExportTextCore(*hyperlink_code_start_properties_, u"");
  StartHyperlink(*current_hyperlink_info_, last_exported_hyperlink_text_properties_);
}

// Tells whether the current link still has something to show before it is interrupted or the
// paragraph ends, and so whether a new anchor would have content.
bool ContentExporter::HyperlinkContentFollows(int32_t run_index) {
  const int32_t count = PieceTable().Runs().Count();
  for (int32_t i = run_index; i < count; ++i) {
    const TextRunBase& run = *PieceTable().Runs().GetItem(i);
    switch (run.Kind()) {
      case RunKind::FieldCodeStart: {
        // Another link begins, or a field whose code is not written.
        if (FindHyperlinkInfo(run) != nullptr) return false;
        const Field* field = PieceTable().FindFieldByRunIndex(i);
        // Jumps to the end mark of the code; the loop then goes on with the field's result, which
        // does show.
        if (field != nullptr) i = field->Code().End();
        break;
      }
      case RunKind::FieldCodeEnd:
        break;
      case RunKind::FieldResultEnd:
        if (FindHyperlinkInfo(run) != nullptr) return false;
        break;
      case RunKind::Paragraph:
      case RunKind::Section:
      // A note reference has an anchor of its own. The link is not opened ahead of it, and
      // ExportNoteReference asks again for the runs behind it.
      case RunKind::FootNote:
      case RunKind::EndNote:
        return false;
      default:
        return true;
    }
  }
  return false;
}

// An address takes precedence, with the anchor as its fragment: "a.htm" and "x" give "a.htm#x". An
// anchor alone points into this document. With neither, the element is created without an href.
std::unique_ptr<HtmlAnchor> ContentExporter::CreateHyperlinkAnchor(
    const HyperlinkInfo& info) const {
  auto anchor = std::make_unique<HtmlAnchor>();
  if (!info.navigate_uri.empty()) {
    anchor->SetHRef(PathToFileUri(info.anchor.empty() ? info.navigate_uri
                                                      : info.navigate_uri + u"#" + info.anchor));
  } else if (!info.anchor.empty()) {
    // A page's fragments match ids with case; the model's links find their bookmark without.
    anchor->SetHRef(u"#" + LinkedBookmarkName(info.anchor));
  }
  if (!info.target.empty()) anchor->SetTarget(info.target);
  if (!info.tool_tip.empty()) anchor->SetTitle(info.tool_tip);
  return anchor;
}

// Gives a bookmark's name as it is spelled in the document: a link to "INTRO" finds the bookmark
// "Intro" and yields "Intro". If no bookmark matches, the anchor is returned unchanged.
std::u16string ContentExporter::LinkedBookmarkName(const std::u16string& anchor) const {
  // Built at the first call and kept from then on. When two names differ just in case, the one met
  // first wins, as try_emplace leaves an existing entry alone.
  if (!bookmark_names_) {
    bookmark_names_.emplace();
    for (const Bookmark* bookmark : AllBookmarks())
      bookmark_names_->try_emplace(CaseFolded(bookmark->Name()), bookmark->Name());
  }
  const auto found = bookmark_names_->find(CaseFolded(anchor));
  return found == bookmark_names_->end() ? anchor : found->second;
}

// Creates the link's anchor, pushes it and records the link as current. Without properties the
// anchor gets no formatting, and the formatting remembered for links stays as it was.
void ContentExporter::StartHyperlink(const HyperlinkInfo& info,
                                     const std::optional<ExporterTextProperties>& properties) {
  // Copied first: `info` may be the copy this call replaces.
  HyperlinkInfo kept = info;
  std::unique_ptr<HtmlAnchor> anchor = CreateHyperlinkAnchor(kept);
  if (properties) {
    helper_->SetTextProperties(*anchor, *properties, false);
    last_exported_hyperlink_text_properties_ = properties;
  }
  // The anchor goes into the text span just before it if that is the last child, else directly
  // into the element on top. The span is not pushed, so closing the anchor returns to the element
  // around both.
  WebControlBase& target =
      IsLastChild(Top(), last_created_text_control_) ? *last_created_text_control_ : Top();
  HtmlAnchor& added = *anchor;
  target.Controls().Add(std::move(anchor));
  PushControl(added);
  is_hyperlink_content_exporting_ = true;
  current_hyperlink_info_ = std::move(kept);
}

// Takes up a link that was still running when the paragraph before ended. A paragraph of its mark
// alone gets no anchor, which would be empty, but the link stays current for the paragraph after
// it.
void ContentExporter::ContinueHyperlink(const Paragraph& paragraph) {
  if (!is_hyperlink_content_exporting_ || !current_hyperlink_info_ || paragraph.Length() <= 1 ||
      HyperlinkEndsBeforeContent(paragraph))
    return;
  ReopenHyperlink();
}

// True when the link's end mark comes before anything but field marks, so that reopening it here
// would make an empty anchor. The loop stops short of the paragraph mark.
bool ContentExporter::HyperlinkEndsBeforeContent(const Paragraph& paragraph) {
  for (int32_t i = paragraph.FirstRunIndex(); i < paragraph.LastRunIndex(); ++i) {
    const TextRunBase& run = *PieceTable().Runs().GetItem(i);
    switch (run.Kind()) {
      case RunKind::FieldResultEnd:
        if (FindHyperlinkInfo(run) != nullptr) return true;
        break;
      case RunKind::FieldCodeStart:
      case RunKind::FieldCodeEnd:
        break;
      default:
        return false;
    }
  }
  return false;
}

void ContentExporter::EndHyperlink() {
  // Only the anchor itself is closed: a paragraph's clean-up may have closed it already.
  if (!control_stack_.empty() && is_hyperlink_content_exporting_ &&
      dynamic_cast<HtmlAnchor*>(&Top()) != nullptr)
    PopControl();
  // The state is cleared even if no anchor was on top; otherwise the next paragraph would take the
  // finished link up again.
  is_hyperlink_content_exporting_ = false;
  current_hyperlink_info_.reset();
}

// Gives the link that the run lies in: its own field if that is a link, else the nearest link
// around it. The result is null outside a link and for an index out of range.
const Field* ContentExporter::HyperlinkFieldAt(int32_t run_index) {
  if (run_index < 0 || run_index >= PieceTable().Runs().Count()) return nullptr;
  Field* field = PieceTable().FindFieldByRunIndex(run_index);
  if (field == nullptr || FindHyperlinkInfo(*field) != nullptr) return field;
  return EnclosingHyperlinkField(*field);
}

// Inside a link the bookmark's a element would nest in the anchor, so the bookmark is noted with
// the link and written when the link ends.
void ContentExporter::ExportBookmarkStart(const Bookmark& bookmark) {
  if (control_stack_.empty()) return;
  if (const Field* hyperlink = HyperlinkFieldAt(bookmark.Interval().Start().RunIndex())) {
    deferred_bookmarks_.push_back({&bookmark, hyperlink, false});
    return;
  }
  OpenBookmark(bookmark);
}

// Pushes an a element with the bookmark's name, so the content that follows goes into it until the
// bookmark is closed.
void ContentExporter::OpenBookmark(const Bookmark& bookmark) {
  if (control_stack_.empty()) return;
  // A bookmark still open ends where the next one starts: their elements never nest.
  for (auto it = exported_bookmarks_.begin(); it != exported_bookmarks_.end(); ++it) {
    // One element at most can match, the one on top. The loop has to end right after the erase,
    // which makes its iterator invalid.
    if (it->second != &Top()) continue;
    PopControl();
    exported_bookmarks_.erase(it);
    break;
  }
  auto element = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::A);
  element->SetAttribute(options_->UseHtml5() ? u"id" : u"name", bookmark.Name());
  HtmlGenericControl& added = AddToTop(std::move(element));
  PushControl(added);
  exported_bookmarks_[&bookmark] = &added;
}

// A bookmark that is still put off has no element to close. Its end is just noted, and
// OpenBookmarksDeferredPast then closes it straight after opening it.
void ContentExporter::ExportBookmarkEnd(const Bookmark& bookmark) {
  for (DeferredBookmark& deferred : deferred_bookmarks_) {
    if (deferred.bookmark != &bookmark) continue;
    deferred.ended = true;
    return;
  }
  CloseBookmark(bookmark);
}

// Without an entry, a later bookmark or a link has already closed the element, and nothing is left
// to do.
void ContentExporter::CloseBookmark(const Bookmark& bookmark) {
  const auto found = exported_bookmarks_.find(&bookmark);
  if (found == exported_bookmarks_.end()) return;
  WebControlBase* element = found->second;
  exported_bookmarks_.erase(found);
  // The end of a paragraph takes the element off the stack but leaves the map entry. In that case
  // the entry alone is removed, and the control now on top stays.
  if (!control_stack_.empty() && &Top() == element) PopControl();
}

// Closes bookmarks from the top of the stack down and stops at the first control that is not one.
// A bookmark lying below such a control stays open.
void ContentExporter::EndOpenBookmarks() {
  while (!control_stack_.empty()) {
    const auto open = std::find_if(exported_bookmarks_.begin(), exported_bookmarks_.end(),
                                   [this](const auto& item) { return item.second == &Top(); });
    if (open == exported_bookmarks_.end()) return;
    PopControl();
    exported_bookmarks_.erase(open);
  }
}

// Writes the bookmarks that waited for this link to end. One that ended inside the link becomes an
// empty element behind it; one that reaches further stays open until its own end or the next
// bookmark. They leave the deferred list first, so that a later ExportBookmarkEnd goes to the open
// element.
void ContentExporter::OpenBookmarksDeferredPast(const Field& hyperlink) {
  std::vector<DeferredBookmark> due;
  std::erase_if(deferred_bookmarks_, [&](const DeferredBookmark& deferred) {
    if (deferred.hyperlink != &hyperlink) return false;
    due.push_back(deferred);
    return true;
  });
  for (const DeferredBookmark& deferred : due) {
    OpenBookmark(*deferred.bookmark);
    if (deferred.ended) CloseBookmark(*deferred.bookmark);
  }
}

// Writes both ends of a note's pair of links. With prefix "fn" and id 2, the reference in the main
// text is named "fn_GoBack2" and points to "#fn2", while the one in the note is named "fn2" and
// points to "#fn_GoBack2".
void ContentExporter::ExportNoteReference(const FootNoteExportInfo& info, const TextRunBase& run,
                                          std::u16string_view number_format,
                                          std::u16string_view prefix, bool in_main_story) {
  const std::u16string id = AsciiToUtf16(std::to_string(info.id));
  const std::u16string go_back = std::u16string(prefix) + u"_GoBack" + id;
  const std::u16string note = std::u16string(prefix) + id;
  // The reference's anchor cannot stand in another.
  CloseOpenAnchors();
  auto anchor = std::make_unique<HtmlAnchor>();
  anchor->SetHRef(u"#" + (in_main_story ? note : go_back));
  anchor->SetName(in_main_story ? go_back : note);
  HtmlAnchor& added = AddToTop(std::move(anchor));
  const size_t size = control_stack_.size();
  PushControl(added);
  try {
    // The number text comes from the document's numbering: escaped like run text.
    ExportRunText(
        run, helper_->GetStyleHelper().PreprocessHtmlContentText(
                 FormatNoteNumber(number_format, info.number_text, info.number, info.id), u"\t"));
  } catch (...) {
    PopTo(size);
    throw;
  }
  PopTo(size);
  // The note's anchor is closed by now, so a link it interrupted can open a new anchor for the
  // runs behind it.
  ReopenHyperlinkAfter(run.GetRunIndex());
}

// Closes the anchors without ending the link: unlike EndHyperlink it keeps the link's state, which
// ReopenHyperlinkAfter needs.
void ContentExporter::CloseOpenAnchors() {
  EndOpenBookmarks();
  if (is_hyperlink_content_exporting_ && !control_stack_.empty() &&
      dynamic_cast<HtmlAnchor*>(&Top()) != nullptr)
    PopControl();
}

void ContentExporter::ReopenHyperlinkAfter(int32_t run_index) {
  if (is_hyperlink_content_exporting_ && current_hyperlink_info_ &&
      HyperlinkContentFollows(run_index + 1))
    ReopenHyperlink();
}

// Makes the image element alone. The result can have an empty ImageUrl; callers check for that and
// leave such an image out.
std::unique_ptr<WebImageControl> ContentExporter::CreateImageControlInternal(
    const OfficeImageReference& image, Size actual_size) {
  auto control = std::make_unique<WebImageControl>();
  image_helper_.ApplyImageProperties(
      *control, image, actual_size, image_uri_maker_,
      {.correct_width = true,
       .always_write_image_size = options_->ExportImageSize() == ExportImageSize::Always,
       .keep_image_size = options_->KeepExternalImageSize()});
  control->SetGenerateEmptyAlternateText(true);
  return control;
}

// Puts the image into a span. The span is returned even when the image has no URL, so a caller
// that reads the child has to check HasControls first.
std::unique_ptr<HtmlGenericControl> ContentExporter::CreateImageControl(
    const OfficeImageReference& image, Size actual_size) {
  auto span = std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Span);
  std::unique_ptr<WebImageControl> control = CreateImageControlInternal(image, actual_size);
  if (!control->ImageUrl().empty()) span->Controls().Add(std::move(control));
  return span;
}

// The run must hold a picture, as PictureContent is dereferenced without a test.
std::unique_ptr<HtmlGenericControl> ContentExporter::CreatePictureFloatingObjectImageControl(
    const FloatingObjectAnchorRun& run) {
  return CreateImageControl(run.PictureContent()->Image(),
                            run.FloatingObjectProperties().ActualSize());
}

// Treats a picture much like a piece of text. It joins the span before it if the formatting is
// equal, gets a formatted span if it needs one, and else a bare span.
void ContentExporter::ExportInlinePictureRun(const InlinePictureRun& run) {
  const CharacterFormattingInfo& formatting = run.MergedCharacterFormatting();
  const ExporterTextProperties properties = CreateTextProperties(formatting);
  // Formatted like the text before it: the picture joins that text's span.
  if (IsLastChild(Top(), last_created_text_control_) && last_exported_text_properties_ &&
      properties.Equals(*last_exported_text_properties_)) {
    std::unique_ptr<WebImageControl> image =
        CreateImageControlInternal(run.Image(), run.ActualSize());
    if (!image->ImageUrl().empty()) last_created_text_control_->Controls().Add(std::move(image));
    return;
  }
  const bool styled_by_anchor = dynamic_cast<HtmlAnchor*>(&Top()) != nullptr &&
                                last_exported_hyperlink_text_properties_ &&
                                properties.Equals(*last_exported_hyperlink_text_properties_);
  if (!helper_->HasDefaultCharacterFormatting(formatting) && !styled_by_anchor) {
    HtmlGenericControl& span = AddToTop(helper_->CreateTextControl(u""));
    std::unique_ptr<WebImageControl> image =
        CreateImageControlInternal(run.Image(), run.ActualSize());
    if (!image->ImageUrl().empty()) span.Controls().Add(std::move(image));
    helper_->SetTextProperties(span, properties, false);
    // Recorded like a text span, so that text behind the picture with the same formatting is
    // appended to it.
    last_created_text_control_ = &span;
    last_exported_text_properties_ = properties;
    return;
  }
  // A span of its own, which no text after it joins.
  AddToTop(CreateImageControl(run.Image(), run.ActualSize()));
}

// Handles both ends of a footnote. In the main text the note is registered and its reference
// written; in the note's own story the same kind of run becomes the link back. In a story that
// belongs to no registered note nothing is written.
void ContentExporter::ExportFootNoteRun(const FootNoteRun& run) {
  // A document that does not allow notes shows no reference, so none is written.
  if (!CustomDocumentModelExporter::DocumentModel().DocumentCapabilities().FootNotesAllowed())
    return;
  if (PieceTable().IsMain()) {
    DocumentModelExporter::ExportFootNoteRun(run);
    FootNoteExportInfo info = CreateFootNoteExportInfo(run);
    // The id is the position in foot_notes_, read before the note is added, so the first one gets
    // 0. Both ends of the link take it from this entry.
    info.id = static_cast<int32_t>(foot_notes_.size());
    foot_notes_.push_back(info);
    ExportNoteReference(info, run, options_->ActualFootNoteNumberStringFormat(),
                        options_->ActualFootNoteNamePrefix(), true);
  } else if (const FootNoteExportInfo* info = FindNoteExportInfo(foot_notes_, &PieceTable())) {
    const FootNoteExportInfo copy = *info;
    ExportNoteReference(copy, run, options_->ActualFootNoteNumberStringFormat(),
                        options_->ActualFootNoteNamePrefix(), false);
  }
}

// Works like ExportFootNoteRun, with a list, number format and name prefix of its own. The ids
// start at 0 here as well, so it is the prefix that tells the two kinds of anchors apart.
void ContentExporter::ExportEndNoteRun(const EndNoteRun& run) {
  if (!CustomDocumentModelExporter::DocumentModel().DocumentCapabilities().EndNotesAllowed())
    return;
  if (PieceTable().IsMain()) {
    DocumentModelExporter::ExportEndNoteRun(run);
    FootNoteExportInfo info = CreateEndNoteExportInfo(run);
    info.id = static_cast<int32_t>(end_notes_.size());
    end_notes_.push_back(info);
    ExportNoteReference(info, run, options_->ActualEndNoteNumberStringFormat(),
                        options_->ActualEndNoteNamePrefix(), true);
  } else if (const FootNoteExportInfo* info = FindNoteExportInfo(end_notes_, &PieceTable())) {
    const FootNoteExportInfo copy = *info;
    ExportNoteReference(copy, run, options_->ActualEndNoteNumberStringFormat(),
                        options_->ActualEndNoteNamePrefix(), false);
  }
}

// Exports the stories one after the other with the story as current piece table, which is how the
// reference inside a note finds its entry. An entry without a story is skipped.
void ContentExporter::ExportNotes(const FootNoteExportInfoList& notes) {
  // By index: exporting a note may not add notes, but the list is not ours to iterate safely.
  for (size_t i = 0; i < notes.size(); ++i) {
    qw::PieceTable* story = notes[i].note;
    if (story == nullptr) continue;
    PerformExportPieceTable(*story, [this] { ExportPieceTableContent(); });
  }
}

// A text box is put off until its paragraph is closed, since its div cannot stand inside a p. The
// run is kept by pointer until then. A picture is written at once, and a run with neither writes
// nothing.
void ContentExporter::ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) {
  if (run.Content().TextBox() != nullptr) {
    text_boxes_after_paragraph_.push_back(&run);
    return;
  }
  if (run.PictureContent() == nullptr) return;
  // A picture stays in its line, in a span that carries the frame; the img floats as well, as
  // readers take a picture's float from the img.
  std::unique_ptr<HtmlGenericControl> frame = CreatePictureFloatingObjectImageControl(run);
  ApplyFloatingObjectStyle(*frame, run);
  frame->Style().Add(u"display", u"inline-block");
  // Reads back the side that ApplyFloatingObjectStyle has just set. It is empty when the object
  // does not float, and the span is empty when the picture has no URL.
  const std::u16string side = frame->Style().GetItem(u"float");
  if (!side.empty() && frame->HasControls()) {
    if (auto* image = dynamic_cast<WebImageControl*>(&frame->Controls().GetItem(0)))
      image->Style().Add(u"float", side);
  }
  AddToTop(std::move(frame));
  // Text after the object starts a span of its own.
  last_created_text_control_ = nullptr;
}

// Writes the boxes in the order of their anchors, under the control that is on top now: beside a
// plain paragraph, or inside the item of a list paragraph.
void ContentExporter::ExportTextBoxesAfterParagraph() {
  // A box's own paragraphs write their boxes after themselves.
  const std::vector<const FloatingObjectAnchorRun*> boxes =
      std::exchange(text_boxes_after_paragraph_, {});
  for (const FloatingObjectAnchorRun* run : boxes) ExportTextBox(*run);
}

// Writes the box as a div around its story. The last text span is forgotten before and after, so
// text inside the box and text behind it are not appended to spans on the other side.
void ContentExporter::ExportTextBox(const FloatingObjectAnchorRun& run) {
  HtmlGenericControl& div = AddToTop(std::make_unique<HtmlGenericControl>(HtmlTextWriterTag::Div));
  const size_t size = control_stack_.size();
  PushControl(div);
  last_created_text_control_ = nullptr;
  try {
    ApplyFloatingObjectStyle(div, run);
    ExportFloatingObjectContent(run);
  } catch (...) {
    PopTo(size);
    throw;
  }
  PopTo(size);
  last_created_text_control_ = nullptr;
}

// Writes the outline, fill, margins and float shared by pictures and text boxes, and for a text
// box also the padding and size. Lengths are turned into twips first and written as points.
void ContentExporter::ApplyFloatingObjectStyle(HtmlGenericControl& element,
                                               const FloatingObjectAnchorRun& run) {
  const auto twips = [this](int32_t value) { return UnitConverter().ModelUnitsToTwips(value); };
  CssStyleCollection& style = element.Style();
  const Shape& shape = run.Shape();
  const int32_t outline = twips(shape.OutlineWidth());
  if (outline > 0 && shape.OutlineColor() != 0 && shape.OutlineColor() != 0x00FFFFFF) {
    style.Add(HtmlTextWriterStyle::BorderWidth, FloatPoints(outline));
    style.Add(HtmlTextWriterStyle::BorderStyle, u"solid");
    style.Add(HtmlTextWriterStyle::BorderColor, ColorToCss(shape.OutlineColor()));
  }
  if (shape.FillColor() != 0 && shape.FillColor() != 0x00FFFFFF)
    style.Add(HtmlTextWriterStyle::BackgroundColor, ColorToCss(shape.FillColor()));
  const FloatingObjectProperties& properties = run.FloatingObjectProperties();
  const int32_t left = twips(properties.LeftDistance());
  const int32_t right = twips(properties.RightDistance());
  const int32_t top = twips(properties.TopDistance());
  const int32_t bottom = twips(properties.BottomDistance());
  // One positive distance is enough for the four values to be written together, in the CSS order
  // of top, right, bottom and left.
  if (left > 0 || right > 0 || top > 0 || bottom > 0) {
    style.Add(HtmlTextWriterStyle::Margin, FloatPoints(top) + u" " + FloatPoints(right) + u" " +
                                               FloatPoints(bottom) + u" " + FloatPoints(left));
  }
  // A picture's img carries its size, in whole pixels as a reader takes it back; the frame
  // around it fits it.
  if (run.Content().TextBox() != nullptr) {
    int32_t width = twips(properties.ActualSize().cx);
    int32_t height = twips(properties.ActualSize().cy);
    // The cast relies on the test above: content that reports a text box is text box content.
    const TextBoxProperties& box =
        static_cast<const TextBoxFloatingObjectContent&>(run.Content()).TextBoxProperties();
    const int32_t box_left = twips(box.LeftMargin());
    const int32_t box_right = twips(box.RightMargin());
    const int32_t box_top = twips(box.TopMargin());
    const int32_t box_bottom = twips(box.BottomMargin());
    if (box_left > 0 || box_right > 0 || box_top > 0 || box_bottom > 0) {
      style.Add(HtmlTextWriterStyle::Padding, FloatPoints(box_top) + u" " + FloatPoints(box_right) +
                                                  u" " + FloatPoints(box_bottom) + u" " +
                                                  FloatPoints(box_left));
    }
    // Margins and outline wider than the box leave no room, not a negative size.
    width = std::max(0, width - box_left - box_right - 2 * outline);
    height = std::max(0, height - box_top - box_bottom - 2 * outline);
    style.Add(HtmlTextWriterStyle::Width, FloatPoints(width));
    style.Add(HtmlTextWriterStyle::Height, FloatPoints(height));
  }
  if (const std::u16string_view side = GetCssFloat(properties); !side.empty())
    style.Add(u"float", side);
}

// Tight wrapping and alignments other than left and right give an empty view, and the caller then
// writes no float. The views refer to string literals, so they stay valid after the return.
std::u16string_view ContentExporter::GetCssFloat(const FloatingObjectProperties& properties) {
  if (properties.TextWrapType() == DrawingObjectTextWrapType::Tight) return {};
  if (properties.HorizontalPositionAlignment() == RichEditShapeHorizontalAlignment::Left)
    return u"left";
  if (properties.HorizontalPositionAlignment() == RichEditShapeHorizontalAlignment::Right)
    return u"right";
  return {};
}

void ContentExporter::ExportPictureFloatingObjectContent(const FloatingObjectAnchorRun& run) {
  AddToTop(CreatePictureFloatingObjectImageControl(run));
}

void ContentExporter::ExportFloatingObjectContent(const FloatingObjectAnchorRun& run) {
  if (run.PictureContent() != nullptr) {
    ExportPictureFloatingObjectContent(run);
  } else if (TextBoxContentType* text_box = run.Content().TextBox()) {
    // The box's story starts outside any link; the one around the anchor is taken up again
    // after it.
    auto outer =
        std::make_tuple(std::exchange(is_hyperlink_content_exporting_, false),
                        std::exchange(current_hyperlink_info_, std::nullopt),
                        std::exchange(last_exported_hyperlink_text_properties_, std::nullopt),
                        std::exchange(hyperlink_code_start_properties_, std::nullopt));
    // Runs on one of the two ways out, which is why it may move the saved values back. If they
    // were left in place during the export, the first paragraph in the box would take up the link
    // around the anchor as its own.
    const auto restore = [this, &outer] {
      std::tie(is_hyperlink_content_exporting_, current_hyperlink_info_,
               last_exported_hyperlink_text_properties_, hyperlink_code_start_properties_) =
          std::move(outer);
    };
    try {
      PerformExportPieceTable(text_box->PieceTable(), [this] { ExportPieceTableContent(); });
    } catch (...) {
      restore();
      throw;
    }
    restore();
  }
}

}  // namespace qw::html
