// The capabilities the commands and readers consult, and the action vocabulary every settings
// object reports with.
#include "model/core/document_capabilities_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

namespace qw {
namespace {

using Action = RichEditOptionsAction;
using Cap = DocumentCapability;

class EventLog {
 public:
  explicit EventLog(RichEditNotificationOptions& options) {
    options.Changed().Add(
        [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
          events.push_back(args.Actions());
        });
  }
  std::vector<RichEditOptionsActions> events;
};

struct NamedAction {
  Action action;
  std::string_view name;
};

// Stored settings keep actions by ordinal: the list is the contract.
constexpr NamedAction kActions[] = {
    {Action::AllCaps, "AllCaps"},
    {Action::AllowAlternateStyleNames, "AllowAlternateStyleNames"},
    {Action::AllowCopy, "AllowCopy"},
    {Action::AllowCreateNew, "AllowCreateNew"},
    {Action::AllowCut, "AllowCut"},
    {Action::AllowDrag, "AllowDrag"},
    {Action::AllowDrop, "AllowDrop"},
    {Action::AllowHtml, "AllowHtml"},
    {Action::AllowNameResolution, "AllowNameResolution"},
    {Action::AllowNonLinkedListDefinitions, "AllowNonLinkedListDefinitions"},
    {Action::AllowOfficeScrolling, "AllowOfficeScrolling"},
    {Action::AllowOpen, "AllowOpen"},
    {Action::AllowPaste, "AllowPaste"},
    {Action::AllowPlainText, "AllowPlainText"},
    {Action::AllowPrinting, "AllowPrinting"},
    {Action::AllowRtf, "AllowRtf"},
    {Action::AllowSave, "AllowSave"},
    {Action::AllowSaveAs, "AllowSaveAs"},
    {Action::AllowShowPopupMenu, "AllowShowPopupMenu"},
    {Action::AllowTablesToExtendIntoMargins, "AllowTablesToExtendIntoMargins"},
    {Action::AllowTouch, "AllowTouch"},
    {Action::AllowZooming, "AllowZooming"},
    {Action::AlternateImageFolder, "AlternateImageFolder"},
    {Action::AsyncImageLoading, "AsyncImageLoading"},
    {Action::AuthenticationEMail, "AuthenticationEMail"},
    {Action::AuthenticationGroup, "AuthenticationGroup"},
    {Action::AuthenticationPassword, "AuthenticationPassword"},
    {Action::AuthenticationUserName, "AuthenticationUserName"},
    {Action::AutoDetectDocumentCulture, "AutoDetectDocumentCulture"},
    {Action::AutoDetectEncoding, "AutoDetectEncoding"},
    {Action::BackColor, "BackColor"},
    {Action::BackColorExportMode, "BackColorExportMode"},
    {Action::BookmarkColor, "BookmarkColor"},
    {Action::Bookmarks, "Bookmarks"},
    {Action::BookmarkVisibility, "BookmarkVisibility"},
    {Action::Bulleted, "Bulleted"},
    {Action::CharacterFormatting, "CharacterFormatting"},
    {Action::CharacterStyle, "CharacterStyle"},
    {Action::CssPropertiesExportType, "CssPropertiesExportType"},
    {Action::CurrentFileName, "CurrentFileName"},
    {Action::CurrentFormat, "CurrentFormat"},
    {Action::DataSource, "DataSource"},
    {Action::Date, "Date"},
    {Action::DefaultCharacterPropertiesExportToCss, "DefaultCharacterPropertiesExportToCss"},
    {Action::DefaultFileName, "DefaultFileName"},
    {Action::DefaultFormat, "DefaultFormat"},
    {Action::DefaultTableCellMargin, "DefaultTableCellMargin"},
    {Action::DefaultTableCellSpacing, "DefaultTableCellSpacing"},
    {Action::DetectUrls, "DetectUrls"},
    {Action::DuplicateObjectAsMetafile, "DuplicateObjectAsMetafile"},
    {Action::EmbedImages, "EmbedImages"},
    {Action::EnablePageBackgroundOnPrint, "EnablePageBackgroundOnPrint"},
    {Action::Encoding, "Encoding"},
    {Action::EndNoteNamePrefix, "EndNoteNamePrefix"},
    {Action::EndNoteNumberStringFormat, "EndNoteNumberStringFormat"},
    {Action::EndNotes, "EndNotes"},
    {Action::EndNoteSeparator, "EndNoteSeparator"},
    {Action::ExportBulletsAndNumbering, "ExportBulletsAndNumbering"},
    {Action::ExportFinalParagraphMark, "ExportFinalParagraphMark"},
    {Action::ExportHiddenText, "ExportHiddenText"},
    {Action::ExportImageSize, "ExportImageSize"},
    {Action::ExportRootTag, "ExportRootTag"},
    {Action::ExportToClipboard, "ExportToClipboard"},
    {Action::ExternalResourceTimeout, "ExternalResourceTimeout"},
    {Action::FallbackFormat, "FallbackFormat"},
    {Action::FieldCodeEndMarker, "FieldCodeEndMarker"},
    {Action::FieldCodeStartMarker, "FieldCodeStartMarker"},
    {Action::FieldResultEndMarker, "FieldResultEndMarker"},
    {Action::Fields, "Fields"},
    {Action::FloatingObjects, "FloatingObjects"},
    {Action::FontBold, "FontBold"},
    {Action::FontItalic, "FontItalic"},
    {Action::FontName, "FontName"},
    {Action::FontSize, "FontSize"},
    {Action::FontSource, "FontSource"},
    {Action::FontStrikeout, "FontStrikeout"},
    {Action::FontUnderline, "FontUnderline"},
    {Action::FontUnit, "FontUnit"},
    {Action::FootNoteNamePrefix, "FootNoteNamePrefix"},
    {Action::FootNoteNumberStringFormat, "FootNoteNumberStringFormat"},
    {Action::FootNotes, "FootNotes"},
    {Action::FootNoteSeparator, "FootNoteSeparator"},
    {Action::ForeColor, "ForeColor"},
    {Action::ForeColorSource, "ForeColorSource"},
    {Action::GridLines, "GridLines"},
    {Action::HeadersFooters, "HeadersFooters"},
    {Action::Hidden, "Hidden"},
    {Action::HiddenText, "HiddenText"},
    {Action::HighlightColor, "HighlightColor"},
    {Action::HighlightMode, "HighlightMode"},
    {Action::HtmlNumberingListExportFormat, "HtmlNumberingListExportFormat"},
    {Action::Hyperlinks, "Hyperlinks"},
    {Action::IgnoreDeletedText, "IgnoreDeletedText"},
    {Action::IgnoreFloatProperty, "IgnoreFloatProperty"},
    {Action::IgnoreInsertedText, "IgnoreInsertedText"},
    {Action::IgnoreMetaCharset, "IgnoreMetaCharset"},
    {Action::IgnoreNoProof, "IgnoreNoProof"},
    {Action::IgnoreParagraphOutlineLevel, "IgnoreParagraphOutlineLevel"},
    {Action::IgnoreParseErrors, "IgnoreParseErrors"},
    {Action::InlinePictures, "InlinePictures"},
    {Action::InsertOptions, "InsertOptions"},
    {Action::KeepBookmarksForRemovedRanges, "KeepBookmarksForRemovedRanges"},
    {Action::KeepExternalImageSize, "KeepExternalImageSize"},
    {Action::KeepLastParagraph, "KeepLastParagraph"},
    {Action::KeepPermissionsForRemovedRanges, "KeepPermissionsForRemovedRanges"},
    {Action::LimitBookmarkNameTo40Chars, "LimitBookmarkNameTo40Chars"},
    {Action::LimitFontNameTo31Chars, "LimitFontNameTo31Chars"},
    {Action::LimitStyleNameTo253Chars, "LimitStyleNameTo253Chars"},
    {Action::ListExportFormat, "ListExportFormat"},
    {Action::MaintainDocumentSectionSettings, "MaintainDocumentSectionSettings"},
    {Action::MatchHorizontalTableIndentsToTextEdge, "MatchHorizontalTableIndentsToTextEdge"},
    {Action::MaxZoomFactor, "MaxZoomFactor"},
    {Action::MergeParagraphsContent, "MergeParagraphsContent"},
    {Action::MergeUseFirstParagraphStyle, "MergeUseFirstParagraphStyle"},
    {Action::MinZoomFactor, "MinZoomFactor"},
    {Action::ModifierKeys, "ModifierKeys"},
    {Action::MultiLevel, "MultiLevel"},
    {Action::OverrideImageResolution, "OverrideImageResolution"},
    {Action::OvertypeAllowed, "OvertypeAllowed"},
    {Action::PageBreakInsertMode, "PageBreakInsertMode"},
    {Action::ParagraphFormatting, "ParagraphFormatting"},
    {Action::ParagraphFrames, "ParagraphFrames"},
    {Action::ParagraphMark, "ParagraphMark"},
    {Action::Paragraphs, "Paragraphs"},
    {Action::ParagraphStyle, "ParagraphStyle"},
    {Action::ParagraphTabs, "ParagraphTabs"},
    {Action::PasteLineBreakSubstitution, "PasteLineBreakSubstitution"},
    {Action::PasteSingleCellAsText, "PasteSingleCellAsText"},
    {Action::RangePermissionsBracketsColor, "RangePermissionsBracketsColor"},
    {Action::RangePermissionsColor, "RangePermissionsColor"},
    {Action::RangePermissionsHighlightBracketsColor, "RangePermissionsHighlightBracketsColor"},
    {Action::RangePermissionsHighlightColor, "RangePermissionsHighlightColor"},
    {Action::RangePermissionsVisibility, "RangePermissionsVisibility"},
    {Action::RegExResultMaxGuaranteedLength, "RegExResultMaxGuaranteedLength"},
    {Action::ReplaceSpaceWithNonBreakingSpaceInsidePre,
     "ReplaceSpaceWithNonBreakingSpaceInsidePre"},
    {Action::Script, "Script"},
    {Action::Sections, "Sections"},
    {Action::Separator, "Separator"},
    {Action::ShowHiddenText, "ShowHiddenText"},
    {Action::ShowLeftIndent, "ShowLeftIndent"},
    {Action::ShowRightIndent, "ShowRightIndent"},
    {Action::ShowTabs, "ShowTabs"},
    {Action::ShowToolTip, "ShowToolTip"},
    {Action::Simple, "Simple"},
    {Action::Space, "Space"},
    {Action::StrikeoutColor, "StrikeoutColor"},
    {Action::StrikeoutWordsOnly, "StrikeoutWordsOnly"},
    {Action::TabCharacter, "TabCharacter"},
    {Action::TableCellStyle, "TableCellStyle"},
    {Action::Tables, "Tables"},
    {Action::TableStyle, "TableStyle"},
    {Action::TabMarker, "TabMarker"},
    {Action::TabSymbol, "TabSymbol"},
    {Action::ThrowExceptionOnInvalidFormatSwitch, "ThrowExceptionOnInvalidFormatSwitch"},
    {Action::Time, "Time"},
    {Action::UnderlineColor, "UnderlineColor"},
    {Action::UnderlineTocHyperlinks, "UnderlineTocHyperlinks"},
    {Action::UnderlineWordsOnly, "UnderlineWordsOnly"},
    {Action::Undo, "Undo"},
    {Action::UpdateDocVariablesBeforeCopy, "UpdateDocVariablesBeforeCopy"},
    {Action::UpdateDocVariablesBeforePrint, "UpdateDocVariablesBeforePrint"},
    {Action::UpdateFieldsOnPaste, "UpdateFieldsOnPaste"},
    {Action::UriExportType, "UriExportType"},
    {Action::UseCurrentCultureForDateTimeFormatting, "UseCurrentCultureForDateTimeFormatting"},
    {Action::UseFontSubstitution, "UseFontSubstitution"},
    {Action::UseHtml5, "UseHtml5"},
    {Action::ViewMergedData, "ViewMergedData"},
    {Action::Visibility, "Visibility"},
    {Action::WrapContentInGroup, "WrapContentInGroup"},
};

TEST(RichEditOptionsAction, TheVocabularyKeepsItsOrderAndOrdinals) {
  ASSERT_EQ(std::size(kActions), 169u);
  for (size_t i = 0; i < std::size(kActions); ++i) {
    SCOPED_TRACE(kActions[i].name);
    EXPECT_EQ(static_cast<size_t>(kActions[i].action), i);
  }
  const auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  for (size_t i = 1; i < std::size(kActions); ++i)
    EXPECT_LT(lower(kActions[i - 1].name), lower(kActions[i].name)) << kActions[i].name;
}

TEST(CustomDocumentCapabilitiesOptions, OnlyParagraphsAndUndoAreAnsweredByTheBase) {
  CustomDocumentCapabilitiesOptions options;
  const std::vector<std::pair<const char*, bool (CustomDocumentCapabilitiesOptions::*)() const>>
      queries = {
          {"Bookmarks", &CustomDocumentCapabilitiesOptions::BookmarksAllowed},
          {"CharacterFormatting", &CustomDocumentCapabilitiesOptions::CharacterFormattingAllowed},
          {"CharacterStyle", &CustomDocumentCapabilitiesOptions::CharacterStyleAllowed},
          {"EndNotes", &CustomDocumentCapabilitiesOptions::EndNotesAllowed},
          {"Fields", &CustomDocumentCapabilitiesOptions::FieldsAllowed},
          {"FloatingObjects", &CustomDocumentCapabilitiesOptions::FloatingObjectsAllowed},
          {"FootNotes", &CustomDocumentCapabilitiesOptions::FootNotesAllowed},
          {"HeadersFooters", &CustomDocumentCapabilitiesOptions::HeadersFootersAllowed},
          {"Hyperlinks", &CustomDocumentCapabilitiesOptions::HyperlinksAllowed},
          {"InlinePictures", &CustomDocumentCapabilitiesOptions::InlinePicturesAllowed},
          {"ParagraphFormatting", &CustomDocumentCapabilitiesOptions::ParagraphFormattingAllowed},
          {"ParagraphFrames", &CustomDocumentCapabilitiesOptions::ParagraphFramesAllowed},
          {"ParagraphStyle", &CustomDocumentCapabilitiesOptions::ParagraphStyleAllowed},
          {"ParagraphTabs", &CustomDocumentCapabilitiesOptions::ParagraphTabsAllowed},
          {"Sections", &CustomDocumentCapabilitiesOptions::SectionsAllowed},
          {"TableCellStyle", &CustomDocumentCapabilitiesOptions::TableCellStyleAllowed},
          {"Tables", &CustomDocumentCapabilitiesOptions::TablesAllowed},
          {"TableStyle", &CustomDocumentCapabilitiesOptions::TableStyleAllowed},
          {"TabSymbol", &CustomDocumentCapabilitiesOptions::TabSymbolAllowed},
      };
  for (const auto& [name, query] : queries) EXPECT_FALSE((options.*query)()) << name;
  EXPECT_TRUE(options.ParagraphsAllowed());
  EXPECT_TRUE(options.UndoAllowed());
  options.SetUndo(Cap::Hidden);
  EXPECT_FALSE(options.UndoAllowed());
}

TEST(DocumentCapabilitiesOptions, DefaultAndEnabledAllowDisabledAndHiddenDeny) {
  struct Case {
    Cap value;
    bool allowed;
  };
  for (const Case& c : {Case{Cap::Default, true}, Case{Cap::Enabled, true},
                        Case{Cap::Disabled, false}, Case{Cap::Hidden, false}}) {
    SCOPED_TRACE(static_cast<int>(c.value));
    DocumentCapabilitiesOptions options;
    options.SetTables(c.value);
    EXPECT_EQ(options.TablesAllowed(), c.allowed);
    options.Set(DocumentCapabilityOption::Bulleted, c.value);
    EXPECT_EQ(options.BulletedAllowed(), c.allowed);
    options.CharacterFormattingDetailed().SetScript(c.value);
    EXPECT_EQ(options.CharacterFormattingDetailed().ScriptAllowed(), c.allowed);
  }
}

// Every capability by name reads and writes its own value and reports its own action, once.
TEST(DocumentCapabilitiesOptions, EachCapabilityReportsItsOwnAction) {
  struct Case {
    DocumentCapabilityOption option;
    Action action;
  };
  using O = DocumentCapabilityOption;
  const Case cases[] = {
      {O::Undo, Action::Undo},
      {O::CharacterFormatting, Action::CharacterFormatting},
      {O::CharacterStyle, Action::CharacterStyle},
      {O::ParagraphFormatting, Action::ParagraphFormatting},
      {O::ParagraphStyle, Action::ParagraphStyle},
      {O::InlinePictures, Action::InlinePictures},
      {O::Paragraphs, Action::Paragraphs},
      {O::Fields, Action::Fields},
      {O::Hyperlinks, Action::Hyperlinks},
      {O::Bulleted, Action::Bulleted},
      {O::Simple, Action::Simple},
      {O::MultiLevel, Action::MultiLevel},
      {O::FloatingObjects, Action::FloatingObjects},
      {O::Sections, Action::Sections},
      {O::HeadersFooters, Action::HeadersFooters},
      {O::Tables, Action::Tables},
      {O::Bookmarks, Action::Bookmarks},
      {O::TabSymbol, Action::TabSymbol},
      {O::EndNotes, Action::EndNotes},
      {O::FootNotes, Action::FootNotes},
      {O::ParagraphFrames, Action::ParagraphFrames},
      {O::ParagraphTabs, Action::ParagraphTabs},
      {O::TableCellStyle, Action::TableCellStyle},
      {O::TableStyle, Action::TableStyle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.option));
    DocumentCapabilitiesOptions options;
    EventLog log(options);
    options.Set(c.option, Cap::Disabled);
    options.Set(c.option, Cap::Disabled);
    EXPECT_EQ(options.Get(c.option), Cap::Disabled);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0], RichEditOptionsActions{c.action});
    for (const Case& other : cases)
      if (other.option != c.option) {
        EXPECT_EQ(options.Get(other.option), Cap::Default);
      }
  }
}

TEST(DocumentCapabilitiesOptions, NestedChangesAreReportedByBothObjects) {
  DocumentCapabilitiesOptions options;
  EventLog outer(options);
  EventLog numbering(options.Numbering());
  options.Numbering().SetBulleted(Cap::Disabled);
  ASSERT_EQ(numbering.events.size(), 1u);
  EXPECT_EQ(numbering.events[0], RichEditOptionsActions{Action::Bulleted});
  ASSERT_EQ(outer.events.size(), 1u);
  EXPECT_EQ(outer.events[0], RichEditOptionsActions{Action::Bulleted});

  outer.events.clear();
  CharacterFormattingDetailedOptions& detailed = options.CharacterFormattingDetailed();
  detailed.SetFontUnderline(Cap::Hidden);
  ASSERT_EQ(outer.events.size(), 1u);
  EXPECT_EQ(outer.events[0], RichEditOptionsActions{Action::FontUnderline});
  EXPECT_FALSE(detailed.FontUnderlineAllowed());
  EXPECT_TRUE(detailed.UnderlineColorAllowed());
  EXPECT_TRUE(detailed.UnderlineWordsOnlyAllowed());
  detailed.SetBackColor(Cap::Disabled);
  EXPECT_FALSE(detailed.BackColorAllowed());
  EXPECT_TRUE(detailed.ForeColorAllowed());
}

TEST(DocumentCapabilitiesOptions, ResetAndAssignReachTheNestedOptionsAsOneEvent) {
  DocumentCapabilitiesOptions source;
  source.SetTables(Cap::Hidden);
  source.SetUndo(Cap::Disabled);
  source.SetHyperlinks(Cap::Enabled);
  source.Numbering().SetMultiLevel(Cap::Disabled);
  source.CharacterFormattingDetailed().SetFontBold(Cap::Disabled);

  DocumentCapabilitiesOptions options;
  EventLog log(options);
  options.Assign(source);
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], (RichEditOptionsActions{Action::Tables, Action::Undo, Action::Hyperlinks,
                                                   Action::MultiLevel, Action::FontBold}));
  EXPECT_EQ(options.Numbering().MultiLevel(), Cap::Disabled);
  EXPECT_EQ(options.CharacterFormattingDetailed().FontBold(), Cap::Disabled);

  log.events.clear();
  options.Reset();
  // The numbering kinds go back without a report of their own.
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], (RichEditOptionsActions{Action::Tables, Action::Undo, Action::Hyperlinks,
                                                   Action::FontBold}));
  for (DocumentCapabilityOption o :
       {DocumentCapabilityOption::Tables, DocumentCapabilityOption::MultiLevel,
        DocumentCapabilityOption::Undo})
    EXPECT_EQ(options.Get(o), Cap::Default);
  EXPECT_EQ(options.CharacterFormattingDetailed().FontBold(), Cap::Default);
  log.events.clear();
  options.Reset();
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace qw
