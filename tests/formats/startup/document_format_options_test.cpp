// The importer and exporter options of every format and the containers that hand them out.
#include "formats/startup/document_format_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"

namespace qw {
namespace {

using Action = RichEditOptionsAction;
using Format = RichEditDocumentFormat;

// Records what an options object reports while a test changes it. The handler holds the log's
// address, so a log must stay where it was made for as long as its options can still change.
class EventLog {
 public:
  explicit EventLog(RichEditNotificationOptions& options) {
    options.Changed().Add(
        [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
          // One entry is kept per event: the size counts the notifications, and an entry holds all
          // the actions that were reported together.
          events.push_back(args.Actions());
        });
  }
  std::vector<RichEditOptionsActions> events;
};

// One option: a value other than its default, whether it reads the default, what its setter
// reports, and whether Reset and Assign bring it back and carry it over.
template <typename Options>
struct Row {
  const char* name;
  // Must set the same value on every call, because CheckRows calls it twice and expects the second
  // call to change nothing.
  std::function<void(Options&)> set_other;
  std::function<bool(const Options&)> is_default;
  // Empty for a setter that changes the value without raising an event.
  std::optional<Action> action;
  // False for an option that keeps its changed value through Reset.
  bool reset = true;
  // False for an option that Assign leaves at the default in the copy.
  bool copied = true;
};

// Each row gets fresh options, so rows cannot influence one another and their order does not
// matter.
template <typename Options>
void CheckRows(const std::vector<Row<Options>>& rows) {
  for (const Row<Options>& row : rows) {
    SCOPED_TRACE(row.name);
    Options options;
    EXPECT_TRUE(row.is_default(options));
    EventLog log(options);
    row.set_other(options);
    // Setting the same value again must stay silent. That is why exactly one event is expected
    // below after two calls.
    row.set_other(options);
    EXPECT_FALSE(row.is_default(options));
    if (row.action) {
      // Stops before events[0] is read from an empty log. It also leaves CheckRows, so the rows
      // after a failing one are not checked.
      ASSERT_EQ(log.events.size(), 1u);
      EXPECT_EQ(log.events[0], RichEditOptionsActions{*row.action});
    } else {
      EXPECT_TRUE(log.events.empty());
    }
    Options copy;
    copy.Assign(&options);
    // The flag is turned round: with copied true the copy must not read the default, and with
    // copied false it must still read it.
    EXPECT_EQ(row.is_default(copy), !row.copied);
    // Comes after the copy was taken; resetting first would leave Assign nothing but defaults to
    // carry over.
    options.Reset();
    EXPECT_EQ(row.is_default(options), row.reset);
  }
}

// Builds a row from a getter and a setter. The value in other has to differ from the default, or
// CheckRows fails where it expects the option to have changed.
template <typename O, typename Get, typename Set, typename V>
Row<O> R(const char* name, Get get, Set set, V other, std::optional<Action> action,
         bool reset = true, bool copied = true) {
  // The default is read from a fresh object and kept by value, so it outlives this local. The
  // tables therefore show that Reset returns to the starting value, but not which value that is;
  // the tests that name numbers, such as 5000 for the HTML timeout, do that.
  const O defaults;
  const auto value = (defaults.*get)();
  return {name,
          [set, other](O& o) { (o.*set)(other); },
          [get, value](const O& o) { return (o.*get)() == value; },
          action,
          reset,
          copied};
}

TEST(ImporterOptions, EachFormatsTableOfOptions) {
  using H = HtmlDocumentImporterOptions;
  // DefaultAsyncImageLoading is the exception among these rows: its setter raises no event and
  // Reset leaves the new value in place, while Assign still carries it over.
  CheckRows<H>({
      R<H>("AsyncImageLoading", &H::AsyncImageLoading, &H::SetAsyncImageLoading, false,
           Action::AsyncImageLoading),
      R<H>("ExternalResourceTimeout", &H::ExternalResourceTimeout, &H::SetExternalResourceTimeout,
           7u, Action::ExternalResourceTimeout),
      R<H>("AutoDetectEncoding", &H::AutoDetectEncoding, &H::SetAutoDetectEncoding, false,
           Action::AutoDetectEncoding),
      R<H>("Encoding", &H::Encoding, &H::SetEncoding, 1251, Action::Encoding),
      R<H>("IgnoreFloatProperty", &H::IgnoreFloatProperty, &H::SetIgnoreFloatProperty, true,
           Action::IgnoreFloatProperty),
      R<H>("IgnoreMetaCharset", &H::IgnoreMetaCharset, &H::SetIgnoreMetaCharset, true,
           Action::IgnoreMetaCharset),
      R<H>("ReplaceSpaceWithNonBreakingSpaceInsidePre",
           &H::ReplaceSpaceWithNonBreakingSpaceInsidePre,
           &H::SetReplaceSpaceWithNonBreakingSpaceInsidePre, true,
           Action::ReplaceSpaceWithNonBreakingSpaceInsidePre),
      R<H>("DefaultAsyncImageLoading", &H::DefaultAsyncImageLoading,
           &H::SetDefaultAsyncImageLoading, true, std::nullopt, false),
      R<H>("DefaultTableCellSpacing", &H::DefaultTableCellSpacing, &H::SetDefaultTableCellSpacing,
           30, Action::DefaultTableCellSpacing),
      R<H>("DefaultTableCellMargin", &H::DefaultTableCellMargin, &H::SetDefaultTableCellMargin, 30,
           Action::DefaultTableCellMargin),
  });
  using D = DocDocumentImporterOptions;
  // All three rows set false, which works as a changed value only because these switches start as
  // true.
  CheckRows<D>({
      R<D>("IgnoreDeletedText", &D::IgnoreDeletedText, &D::SetIgnoreDeletedText, false,
           Action::IgnoreDeletedText),
      R<D>("KeepBookmarksForRemovedRanges", &D::KeepBookmarksForRemovedRanges,
           &D::SetKeepBookmarksForRemovedRanges, false, Action::KeepBookmarksForRemovedRanges),
      R<D>("KeepPermissionsForRemovedRanges", &D::KeepPermissionsForRemovedRanges,
           &D::SetKeepPermissionsForRemovedRanges, false, Action::KeepPermissionsForRemovedRanges),
  });
  using X = OpenXmlDocumentImporterOptions;
  // The two tracked-change switches start as true, IgnoreParseErrors as false, so each row sets
  // the opposite.
  CheckRows<X>({
      R<X>("IgnoreParseErrors", &X::IgnoreParseErrors, &X::SetIgnoreParseErrors, true,
           Action::IgnoreParseErrors),
      R<X>("IgnoreDeletedText", &X::IgnoreDeletedText, &X::SetIgnoreDeletedText, false,
           Action::IgnoreDeletedText),
      R<X>("IgnoreInsertedText", &X::IgnoreInsertedText, &X::SetIgnoreInsertedText, false,
           Action::IgnoreInsertedText),
  });
  using T = RtfDocumentImporterOptions;
  // Here IgnoreDeletedText starts as false, unlike in the DOC and Open XML options. The other
  // three options change without an event, yet Reset and Assign handle them like the rest.
  CheckRows<T>({
      R<T>("IgnoreDeletedText", &T::IgnoreDeletedText, &T::SetIgnoreDeletedText, true,
           Action::IgnoreDeletedText),
      R<T>("SuppressLastParagraphDelete", &T::SuppressLastParagraphDelete,
           &T::SetSuppressLastParagraphDelete, true, std::nullopt),
      R<T>("PasteFromIE", &T::PasteFromIE, &T::SetPasteFromIE, true, std::nullopt),
      R<T>("LineBreakSubstitute", &T::LineBreakSubstitute, &T::SetLineBreakSubstitute,
           LineBreakSubstitute::Space, std::nullopt),
  });
  using P = PlainTextDocumentImporterOptions;
  // The encoding has to be a code page the code-page layer knows. The setter ignores an unknown
  // number, and the row would then still read its default.
  CheckRows<P>({
      R<P>("AutoDetectEncoding", &P::AutoDetectEncoding, &P::SetAutoDetectEncoding, false,
           Action::AutoDetectEncoding),
      R<P>("Encoding", &P::Encoding, &P::SetEncoding, 1250, Action::Encoding),
  });
}

TEST(ExporterOptions, EachFormatsTableOfOptions) {
  using H = HtmlDocumentExporterOptions;
  // The two note name prefixes report their change, but neither Reset nor Assign touches them,
  // hence the two false flags. ScaleEmbeddedImages is the reverse: it is reset and copied but
  // raises no event.
  CheckRows<H>({
      R<H>("HtmlNumberingListExportFormat", &H::HtmlNumberingListExportFormat,
           &H::SetHtmlNumberingListExportFormat, HtmlNumberingListExportFormat::PlainTextFormat,
           Action::HtmlNumberingListExportFormat),
      R<H>("CssPropertiesExportType", &H::CssPropertiesExportType, &H::SetCssPropertiesExportType,
           CssPropertiesExportType::Inline, Action::CssPropertiesExportType),
      R<H>("ExportRootTag", &H::ExportRootTag, &H::SetExportRootTag, ExportRootTag::Body,
           Action::ExportRootTag),
      R<H>("Encoding", &H::Encoding, &H::SetEncoding, 1252, Action::Encoding),
      R<H>("UriExportType", &H::UriExportType, &H::SetUriExportType, UriExportType::Absolute,
           Action::UriExportType),
      R<H>("EmbedImages", &H::EmbedImages, &H::SetEmbedImages, true, Action::EmbedImages),
      R<H>("TabMarker", &H::TabMarker, &H::SetTabMarker, u"    ", Action::TabMarker),
      R<H>("FontUnit", &H::FontUnit, &H::SetFontUnit, HtmlFontUnit::Pixel, Action::FontUnit),
      R<H>("UnderlineTocHyperlinks", &H::UnderlineTocHyperlinks, &H::SetUnderlineTocHyperlinks,
           false, Action::UnderlineTocHyperlinks),
      R<H>("OverrideImageResolution", &H::OverrideImageResolution, &H::SetOverrideImageResolution,
           300, Action::OverrideImageResolution),
      R<H>("FootNoteNumberStringFormat", &H::FootNoteNumberStringFormat,
           &H::SetFootNoteNumberStringFormat, u"(%0:s)", Action::FootNoteNumberStringFormat),
      R<H>("EndNoteNumberStringFormat", &H::EndNoteNumberStringFormat,
           &H::SetEndNoteNumberStringFormat, u"(%0:s)", Action::EndNoteNumberStringFormat),
      R<H>("FootNoteNamePrefix", &H::FootNoteNamePrefix, &H::SetFootNoteNamePrefix, u"f",
           Action::FootNoteNamePrefix, false, false),
      R<H>("EndNoteNamePrefix", &H::EndNoteNamePrefix, &H::SetEndNoteNamePrefix, u"e",
           Action::EndNoteNamePrefix, false, false),
      R<H>("DisposeConvertedImagesImmediately", &H::DisposeConvertedImagesImmediately,
           &H::SetDisposeConvertedImagesImmediately, false, Action::FontUnit),
      R<H>("DefaultCharacterPropertiesExportToCss", &H::DefaultCharacterPropertiesExportToCss,
           &H::SetDefaultCharacterPropertiesExportToCss, false,
           Action::DefaultCharacterPropertiesExportToCss),
      R<H>("ExportImageSize", &H::ExportImageSize, &H::SetExportImageSize, ExportImageSize::Always,
           Action::ExportImageSize),
      R<H>("KeepExternalImageSize", &H::KeepExternalImageSize, &H::SetKeepExternalImageSize, true,
           Action::KeepExternalImageSize),
      R<H>("UseHtml5", &H::UseHtml5, &H::SetUseHtml5, true, Action::UseHtml5),
      R<H>("IgnoreParagraphOutlineLevel", &H::IgnoreParagraphOutlineLevel,
           &H::SetIgnoreParagraphOutlineLevel, true, Action::IgnoreParagraphOutlineLevel),
      R<H>("ScaleEmbeddedImages", &H::ScaleEmbeddedImages, &H::SetScaleEmbeddedImages, true,
           std::nullopt),
  });
  using P = PlainTextDocumentExporterOptions;
  // EndNoteSeparator and WriteEncodingPreamble change silently; Reset and Assign still cover both.
  CheckRows<P>({
      R<P>("Encoding", &P::Encoding, &P::SetEncoding, 1250, Action::Encoding),
      R<P>("ExportBulletsAndNumbering", &P::ExportBulletsAndNumbering,
           &P::SetExportBulletsAndNumbering, false, Action::ExportBulletsAndNumbering),
      R<P>("ExportFinalParagraphMark", &P::ExportFinalParagraphMark,
           &P::SetExportFinalParagraphMark, ExportFinalParagraphMark::Always,
           Action::ExportFinalParagraphMark),
      R<P>("ExportHiddenText", &P::ExportHiddenText, &P::SetExportHiddenText, true,
           Action::ExportHiddenText),
      R<P>("FieldCodeStartMarker", &P::FieldCodeStartMarker, &P::SetFieldCodeStartMarker, u"{",
           Action::FieldCodeStartMarker),
      R<P>("FootNoteSeparator", &P::FootNoteSeparator, &P::SetFootNoteSeparator, u"*",
           Action::FootNoteSeparator),
      R<P>("EndNoteSeparator", &P::EndNoteSeparator, &P::SetEndNoteSeparator, u"*", std::nullopt),
      R<P>("WriteEncodingPreamble", &P::WriteEncodingPreamble, &P::SetWriteEncodingPreamble, false,
           std::nullopt),
  });
  using D = DocDocumentExporterCompatibilityOptions;
  // The option sits in a nested object, so it does not fit a table row. The log listens to that
  // nested object, and Reset is called on the outer one to show that it reaches inward.
  DocDocumentExporterOptions doc;
  EXPECT_FALSE(doc.Compatibility().AllowNonLinkedListDefinitions());
  EventLog log(doc.Compatibility());
  doc.Compatibility().SetAllowNonLinkedListDefinitions(true);
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], RichEditOptionsActions{Action::AllowNonLinkedListDefinitions});
  doc.Reset();
  EXPECT_FALSE(static_cast<const D&>(doc.Compatibility()).AllowNonLinkedListDefinitions());
}

TEST(DocumentFormatOptions, OnlyFormatsWithTheirOwnReaderOrWriterAreHandedOut) {
  RichEditDocumentImportOptions import;
  RichEditDocumentExportOptions exporting;
  EXPECT_EQ(import.GetOptions(Format::Undefined), nullptr);
  EXPECT_EQ(exporting.GetOptions(Format::Undefined), nullptr);
  // Addresses are compared, not contents: GetOptions must hand out the container's own object, so
  // that a change made through it is seen through Rtf() as well.
  EXPECT_EQ(import.GetOptions(Format::Rtf), &import.Rtf());
  EXPECT_EQ(import.GetOptions(Format::Doc), &import.Doc());
  EXPECT_EQ(import.GetOptions(Format::Html), &import.Html());
  EXPECT_EQ(exporting.GetOptions(Format::OpenXml), &exporting.OpenXml());
  EXPECT_EQ(exporting.GetOptions(Format::PlainText), &exporting.PlainText());
  // The pointer comes back as a more general type, and the cast proves which kind of options it
  // is. The assertion guards the dereference that follows.
  auto* doc = dynamic_cast<DocDocumentExporterOptions*>(exporting.GetOptions(Format::Doc));
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->Compatibility().AllowNonLinkedListDefinitions());

  // Wrapped in functions so that each call throws inside the try block below and not while the
  // list is built.
  const std::vector<std::function<Format()>> refusing = {
      [&] { return import.Mht().Format(); },
      [&] { return import.OpenDocument().Format(); },
      [&] { return import.WordML().Format(); },
      [&] { return exporting.Mht().Format(); },
      [&] { return exporting.OpenDocument().Format(); },
      [&] { return exporting.WordML().Format(); },
  };
  for (const auto& format : refusing) {
    // The failure line is reached only when no exception comes. An exception of another type is
    // not caught here and fails the test as well.
    try {
      format();
      ADD_FAILURE() << "a format";
    } catch (const NotImplemented& e) {
      EXPECT_EQ(e.Message(), u"Not implemented");
    }
  }
  // Walks the formats by number from 0 to Doc, so a format numbered after Doc would need a new
  // bound. A null result passes too; only the MHT object itself must not come out.
  for (int f = 0; f <= static_cast<int>(Format::Doc); ++f) {
    EXPECT_NE(import.GetOptions(Format(f)), &import.Mht());
    EXPECT_NE(exporting.GetOptions(Format(f)), &exporting.Mht());
  }
  // Code page 65001 is UTF-8. The encoding can be read even though Format() of the same object
  // throws.
  EXPECT_EQ(import.WordML().ActualEncoding(), 65001);
}

// Follows the encoding through a known code page, zero and unknown numbers, counting the events
// along the way.
TEST(ImporterOptions, EncodingsGoThroughTheCodePageLayer) {
  PlainTextDocumentImporterOptions plain;
  EventLog log(plain);
  plain.SetEncoding(1250);
  EXPECT_EQ(plain.Encoding(), 1250);
  // Zero is accepted and stands for the default encoding. Going from 0 to 1250 and back to 0 makes
  // two real changes, hence two events.
  plain.SetEncoding(0);
  EXPECT_EQ(plain.Encoding(), 0);
  EXPECT_TRUE(plain.IsDefaultEncoding());
  EXPECT_EQ(log.events.size(), 2u);
  // A number the code-page layer does not know leaves the encoding as it was, silently.
  for (int32_t unknown : {12345, -1, 70000}) {
    // At this point plain holds 0 and each new HTML object its own default of 65001, so the two
    // show the same refusal from different starting values.
    plain.SetEncoding(unknown);
    HtmlDocumentExporterOptions html;
    html.SetEncoding(unknown);
    EXPECT_EQ(html.Encoding(), 65001);
  }
  EXPECT_EQ(plain.Encoding(), 0);
  EXPECT_EQ(log.events.size(), 2u);

  RtfDocumentImporterOptions rtf;
  EventLog rtf_log(rtf);
  // Read beforehand, so the test need not know which code page the RTF options start with.
  const int32_t before = rtf.ActualEncoding();
  // For RTF import this call changes nothing and raises no event. The RTF export options differ:
  // there the value set the same way is kept and passed on by Assign.
  rtf.SetActualEncoding(1251);
  EXPECT_EQ(rtf.ActualEncoding(), before);
  EXPECT_TRUE(rtf_log.events.empty());
}

// The source gets five changes. Encoding, line break substitute and the date switch are common
// settings and arrive; AutoDetectEncoding and the source URI do not.
TEST(ImporterOptions, AssignFromAnotherFormatTakesTheCommonSettingsOnly) {
  HtmlDocumentImporterOptions html;
  html.SetEncoding(1251);
  html.SetLineBreakSubstitute(LineBreakSubstitute::Paragraph);
  html.UpdateField().SetDate(false);
  html.SetAutoDetectEncoding(false);
  html.SetSourceUri(u"file:///a.html");
  PlainTextDocumentImporterOptions plain;
  EventLog log(plain);
  plain.Assign(&html);
  EXPECT_EQ(plain.Encoding(), 1251);
  EXPECT_EQ(plain.LineBreakSubstitute(), LineBreakSubstitute::Paragraph);
  EXPECT_FALSE(plain.UpdateField().Date());
  // Only the date switch was turned off in the source, so the time switch must still be on.
  EXPECT_TRUE(plain.UpdateField().Time());
  // Both kinds of options have a setting of this name, yet Assign does not carry it from one
  // format to another.
  EXPECT_TRUE(plain.AutoDetectEncoding());
  EXPECT_EQ(plain.SourceUri(), u"");
  // A whole Assign gives one event with its actions merged, not one event per setting. The line
  // break substitute changed as well but is not among the actions, in line with its silent setter
  // in the RTF table.
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], (RichEditOptionsActions{Action::Encoding, Action::Date}));
  // For import options a null source means back to the defaults, so the values taken from the HTML
  // options are gone again. The export options treat null differently and stay as they are.
  plain.Assign(nullptr);
  EXPECT_EQ(plain.Encoding(), 0);
  EXPECT_TRUE(plain.UpdateField().Date());
  EXPECT_EQ(plain.LineBreakSubstitute(), LineBreakSubstitute::None);
}

// Copies carry the tracked-change switches of their own kind, so that a copy loads as the
// original would.
TEST(ImporterOptions, CopiesKeepTheTrackedChangeSwitches) {
  RtfDocumentImporterOptions rtf;
  rtf.SetIgnoreDeletedText(true);
  RtfDocumentImporterOptions rtf_copy;
  rtf_copy.CopyFrom(rtf);
  EXPECT_TRUE(rtf_copy.IgnoreDeletedText());
  // The copy holds true by now, so this second round shows that CopyFrom also overwrites with a
  // default value and does not merely add changed ones.
  rtf.SetIgnoreDeletedText(false);
  rtf_copy.CopyFrom(rtf);
  EXPECT_FALSE(rtf_copy.IgnoreDeletedText());

  OpenXmlDocumentImporterOptions open_xml;
  // False is the changed value here, as both switches start as true; a copy that missed them would
  // read true below.
  open_xml.SetIgnoreDeletedText(false);
  open_xml.SetIgnoreInsertedText(false);
  OpenXmlDocumentImporterOptions open_xml_copy;
  open_xml_copy.CopyFrom(open_xml);
  EXPECT_FALSE(open_xml_copy.IgnoreDeletedText());
  EXPECT_FALSE(open_xml_copy.IgnoreInsertedText());

  DocDocumentImporterOptions doc;
  // These switches start as true as well, so false in the copy can only have come from the source.
  doc.SetIgnoreDeletedText(false);
  doc.SetKeepBookmarksForRemovedRanges(false);
  DocDocumentImporterOptions doc_copy;
  doc_copy.CopyFrom(doc);
  EXPECT_FALSE(doc_copy.IgnoreDeletedText());
  EXPECT_FALSE(doc_copy.KeepBookmarksForRemovedRanges());
}

TEST(DocumentFormatOptions, ResetRestoresTheHtmlDefaults) {
  RichEditDocumentImportOptions import;
  // The reference is kept across Reset and read afterwards, so Reset has to restore the object in
  // place. Replacing it would leave this reference dangling.
  HtmlDocumentImporterOptions& html = import.Html();
  html.SetEncoding(1252);
  html.SetExternalResourceTimeout(1);
  html.SetAsyncImageLoading(false);
  html.SetDefaultTableCellSpacing(0);
  html.SetDefaultTableCellMargin(0);
  import.SetFallbackFormat(Format::Rtf);
  import.Reset();
  // The defaults are written out as numbers here, which the table tests cannot do because they
  // read them from a fresh object.
  EXPECT_EQ(html.Encoding(), 65001);
  EXPECT_EQ(html.ExternalResourceTimeout(), 5000u);
  EXPECT_TRUE(html.AsyncImageLoading());
  EXPECT_EQ(html.DefaultTableCellSpacing(), 15);
  EXPECT_EQ(html.DefaultTableCellMargin(), 15);
  EXPECT_EQ(import.FallbackFormat(), Format::PlainText);
  // Attached only now, when everything is back at its default: another Reset changes nothing and
  // must therefore raise no event.
  EventLog log(html);
  import.Reset();
  EXPECT_TRUE(log.events.empty());
}

// The system code page decides the RTF default unless it is a Unicode encoding, in which case 1252
// takes its place.
TEST(ImporterOptions, TheDefaultRtfCodePageAvoidsUnicodeEncodings) {
  struct Case {
    int32_t system;
    int32_t rtf;
  };
  // 65001 is UTF-8, 65000 is UTF-7, and 1200 and 1201 are the two byte orders of UTF-16; all four
  // give 1252. The single-byte pages 1250 and 1251 come back unchanged.
  for (const Case& c : {Case{65001, 1252}, Case{1250, 1250}, Case{1200, 1252}, Case{65000, 1252},
                        Case{1201, 1252}, Case{1251, 1251}}) {
    SetSystemAnsiCodePageOverride(c.system);
    EXPECT_EQ(DefaultRtfCodePage(), c.rtf) << c.system;
  }
  // The override lasts beyond the loop, so it is put back to 0 for the tests that follow. The loop
  // uses EXPECT, which lets a failed case still reach this line.
  SetSystemAnsiCodePageOverride(0);
}

// The source and the target are of different formats, so only what all export options share can
// cross over.
TEST(ExporterOptions, AssignTakesTheEncodingAcrossFormatsAndNothingFromNone) {
  RtfDocumentExporterOptions rtf;
  rtf.SetActualEncoding(1251);
  rtf.SetWrapContentInGroup(true);
  rtf.SetTargetUri(u"out.rtf");
  HtmlDocumentExporterOptions html;
  html.SetEmbedImages(true);
  // Attached after SetEmbedImages, so the log holds only what Assign itself reports.
  EventLog log(html);
  html.Assign(&rtf);
  // The encoding is the one setting seen to arrive. EmbedImages keeps the value set on the target,
  // and the target URI stays empty although the source has one.
  EXPECT_EQ(html.Encoding(), 1251);
  EXPECT_TRUE(html.EmbedImages());
  EXPECT_EQ(html.TargetUri(), u"");
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], RichEditOptionsActions{Action::Encoding});
  // A null source leaves export options untouched and raises no event, where import options would
  // fall back to their defaults.
  html.Assign(nullptr);
  EXPECT_EQ(html.Encoding(), 1251);
  EXPECT_TRUE(html.EmbedImages());
  EXPECT_EQ(log.events.size(), 1u);
}

TEST(ExporterOptions, DerivedTextsStandInForEmptySettings) {
  PlainTextDocumentExporterOptions plain;
  // With no separator set, a line of 60 hyphens stands in for it. A separator of one's own, such
  // as the asterisk below, replaces the whole line.
  EXPECT_EQ(plain.ActualFootNoteSeparator(), std::u16string(60, u'-'));
  EXPECT_EQ(plain.ActualEndNoteSeparator(), std::u16string(60, u'-'));
  plain.SetFootNoteSeparator(u"*");
  EXPECT_EQ(plain.ActualFootNoteSeparator(), u"*");
  // The default format puts the note number in brackets: with the number in place of %0:s, note 3
  // reads [3].
  EXPECT_EQ(plain.ActualFootNoteNumberStringFormat(), u"[%0:s]");
  HtmlDocumentExporterOptions html;
  EXPECT_EQ(html.ActualEndNoteNamePrefix(), u"_endn");
  EXPECT_EQ(html.ActualFootNoteNamePrefix(), u"_ftn");
  EXPECT_EQ(html.ActualEndNoteNumberStringFormat(), u"[%0:s]");
  // A prefix that is set replaces the derived one entirely: the result is "n", not "n" joined to
  // "_endn".
  html.SetEndNoteNamePrefix(u"n");
  EXPECT_EQ(html.ActualEndNoteNamePrefix(), u"n");
}

// Changes options in each format's object, some of them in nested compatibility objects, and
// expects one CopyFrom on the container to bring them across.
TEST(DocumentFormatOptions, ContainerCopiesEveryRegisteredFormat) {
  RichEditDocumentExportOptions source;
  source.Rtf().Compatibility().SetDuplicateObjectAsMetafile(true);
  source.Rtf().Compatibility().SetKerning(true);
  source.Rtf().Compatibility().SetBackColorExportMode(RtfRunBackColorExportMode::Both);
  source.PlainText().SetExportHiddenText(true);
  source.Html().SetUseHtml5(true);
  source.OpenXml().SetLimitFontNameTo31Chars(false);
  source.Doc().Compatibility().SetAllowNonLinkedListDefinitions(true);
  // The same option is set on the HTML and the MHT objects, so the only difference in the result
  // is whether the container copies that format.
  source.Mht().SetUseHtml5(true);
  RichEditDocumentExportOptions target;
  // The target is a fresh container, so a changed value found in it below has come through this
  // call.
  target.CopyFrom(source);
  EXPECT_TRUE(target.Rtf().Compatibility().DuplicateObjectAsMetafile());
  EXPECT_TRUE(target.Rtf().Compatibility().Kerning());
  EXPECT_EQ(target.Rtf().Compatibility().BackColorExportMode(), RtfRunBackColorExportMode::Both);
  EXPECT_TRUE(target.PlainText().ExportHiddenText());
  EXPECT_TRUE(target.Html().UseHtml5());
  EXPECT_FALSE(target.OpenXml().LimitFontNameTo31Chars());
  EXPECT_TRUE(target.Doc().Compatibility().AllowNonLinkedListDefinitions());
  EXPECT_FALSE(target.Mht().UseHtml5());  // not registered: not copied
}

}  // namespace
}  // namespace qw
