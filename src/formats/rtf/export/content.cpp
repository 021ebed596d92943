// The body of an RTF file: document settings, sections with their headers and footers,
// paragraphs, runs, fields, notes, bookmarks and range-permission marks.
#include <algorithm>
#include <array>
#include <utility>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/import/style_character_values.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/rich_edit_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_options.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_info_caches.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw::rtf {
namespace {

struct FormatKeyword {
  NumberingFormat format;
  std::string_view keyword;
};

// Searched by PageNumberFormatKeyword; a format without a row here is written as decimal.
constexpr FormatKeyword kPageNumberFormats[] = {
    {NumberingFormat::Decimal, "\\pgndec"},
    {NumberingFormat::UpperRoman, "\\pgnucrm"},
    {NumberingFormat::LowerRoman, "\\pgnlcrm"},
    {NumberingFormat::UpperLetter, "\\pgnucltr"},
    {NumberingFormat::LowerLetter, "\\pgnlcltr"},
    {NumberingFormat::ArabicAbjad, "\\pgnbidia"},
    {NumberingFormat::ArabicAlpha, "\\pgnbidib"},
    {NumberingFormat::Chosung, "\\pgnchosung"},
    {NumberingFormat::DecimalEnclosedCircle, "\\pgncnum"},
    {NumberingFormat::DecimalFullWidth, "\\pgndecd"},
    {NumberingFormat::Ganada, "\\pgnganada"},
    {NumberingFormat::HindiVowels, "\\pgnhindia"},
    {NumberingFormat::HindiConsonants, "\\pgnhindib"},
    {NumberingFormat::HindiNumbers, "\\pgnhindic"},
    {NumberingFormat::HindiDescriptive, "\\pgnhindid"},
    {NumberingFormat::ThaiLetters, "\\pgnthaia"},
    {NumberingFormat::ThaiNumbers, "\\pgnthaib"},
    {NumberingFormat::ThaiDescriptive, "\\pgnthaic"},
    {NumberingFormat::VietnameseDescriptive, "\\pgnvieta"},
};

// The note number formats; each writer adds its table's prefix.
constexpr std::pair<NumberingFormat, std::string_view> kNoteFormats[] = {
    {NumberingFormat::Decimal, "nar"},
    {NumberingFormat::UpperRoman, "nruc"},
    {NumberingFormat::LowerRoman, "nrlc"},
    {NumberingFormat::UpperLetter, "nauc"},
    {NumberingFormat::LowerLetter, "nalc"},
    {NumberingFormat::Chicago, "nchi"},
    {NumberingFormat::Chosung, "nchosung"},
    {NumberingFormat::DecimalEnclosedCircle, "ncnum"},
    {NumberingFormat::DecimalFullWidth, "ndbar"},
    {NumberingFormat::Ganada, "nganada"},
};

// The foot note restart words of the document and of a section.
using Restart = RichEditLineNumberingRestart;
// WriteKeywordOf searches these rows, so a restart kind without a row writes no word at all.
constexpr std::pair<Restart, std::string_view> kFootNoteRestarts[] = {
    {Restart::Continuous, "\\ftnrstcont"},
    {Restart::NewSection, "\\ftnrestart"},
    {Restart::NewPage, "\\ftnrstpg"}};
constexpr std::pair<Restart, std::string_view> kSectionFootNoteRestarts[] = {
    {Restart::Continuous, "\\sftnrstcont"},
    {Restart::NewSection, "\\sftnrestart"},
    {Restart::NewPage, "\\sftnrstpg"}};

// Joins prefix and suffix: "\ftn" with UpperRoman gives "\ftnnruc", "\saftn" gives "\saftnnruc".
// The fallback is a complete keyword, not a suffix, because foot notes and end notes fall back to
// different formats.
std::string NoteFormatKeyword(std::string_view prefix, NumberingFormat format,
                              std::string_view fallback) {
  for (const auto& [known, suffix] : kNoteFormats) {
    if (known == format) return std::string(prefix) + std::string(suffix);
  }
  return std::string(fallback);
}

std::string_view PageNumberFormatKeyword(NumberingFormat format) {
  for (const FormatKeyword& entry : kPageNumberFormats) {
    if (entry.format == format) return entry.keyword;
  }
  // A format that has no page keyword, such as Chicago, still gets a word, so the section does not
  // keep an unstated format.
  return "\\pgndec";
}

std::string_view ChapterSeparatorKeyword(char16_t separator) {
  static constexpr std::pair<char16_t, std::string_view> kKeywords[] = {
      {u'.', "\\pgnhnsp"}, {u':', "\\pgnhnsc"}, {u'\x2014', "\\pgnhnsm"}, {u'\x2013', "\\pgnhnsn"}};
  for (const auto& [known, keyword] : kKeywords) {
    if (known == separator) return keyword;
  }
  // The hyphen, and every separator without a row above, ends here.
  return "\\pgnhnsh";
}

// White with zero alpha. Like 0, it counts as "no colour set" when the default text colour and the
// page background are written.
constexpr AlphaColor kTransparentWhite = 0x00FFFFFF;

}  // namespace

// The base class gets the options before they are moved from, so the initialisers after that read
// options_, not the parameter. Members are set up in the order the class declares them: options_
// has to come before builder_, and builder_ before the two property exporters that take a
// reference to it.
ContentExporter::ContentExporter(qw::DocumentModel& document_model,
                                 std::shared_ptr<RtfDocumentExporterOptions> options,
                                 ExportHelper& helper)
    : DocumentModelExporter(&document_model, options),
      helper_(&helper),
      options_(std::move(options)),
      builder_(Builder::Create(options_->ActualEncoding())),
      character_properties_exporter_(document_model, *builder_, helper, *options_),
      paragraph_properties_exporter_(document_model, *builder_, helper) {}

ContentExporter::~ContentExporter() = default;

std::unique_ptr<Builder> ContentExporter::CreateRtfBuilder() const {
  // Uses the main builder's encoding, so text written here has the same fallback bytes and can be
  // joined to the main content.
  return Builder::Create(options_->ActualEncoding());
}

// Works in two phases. The first fills the helper with what belongs ahead of the body (default
// properties, styles, lists, permission users) and may use builder_ as scratch space. The second
// starts from an empty builder and leaves the document settings and the body in it.
void ContentExporter::Export() {
  ExportDefaultProperties();
  StyleExporter(DocumentModel(), *this).ExportStyleSheet();
  if (options_->ListExportFormat() == RtfNumberingListExportFormat::RtfFormat)
    ExportNumberingLists();
  CollectRangePermissionUsers();
  // ExportDefaultProperties leaves its text in the builder; without this call such leftovers would
  // come out again in front of the document settings.
  builder_->Clear();
  ExportDocumentSettings();
  // The settings stay outside the group, which holds the sections alone. Both tests read the same
  // option, so the braces pair up.
  if (options_->WrapContentInGroup()) builder_->OpenGroup();
  DocumentModelExporter::Export();
  if (options_->WrapContentInGroup()) builder_->CloseGroup();
}

void ContentExporter::Export(Stream& stream) {
  Export();
  // The builder's content is 7-bit, so this conversion loses nothing with an ASCII-compatible code
  // page; other characters are already escapes.
  stream.Write(builder_->RtfContent().GetBytes(options_->ActualEncoding()));
}

void ContentExporter::ExportDefaultProperties() {
  CustomDocumentModel& model = CustomModel();
  // Defaults that the helper already holds are kept, so a second export with the same helper does
  // not replace them. Otherwise the builder serves as scratch space: clear, write, copy out as a
  // string.
  if (!helper_->DefaultCharacterProperties()) {
    builder_->Clear();
    const CharacterFormattingBase& defaults = model.DefaultCharacterProperties().Info();
    const AlphaColor color = defaults.Info().fore_color;
    // The returned index is dropped: the call is made for its effect on the helper, before the
    // default colour itself is written. An unset colour, transparent white and opaque black skip
    // it.
    if (color != 0 && color != kTransparentWhite && color != 0xFF000000)
      helper_->GetColorIndex(0xFF000000);
    character_properties_exporter_.ExportCharacterProperties(
        defaults.Info(), defaults.Options(),
        {.color_only_when_not_automatic = true, .size_even_when_implied = true});
    helper_->SetDefaultCharacterProperties(builder_->RtfContent().ToString());
  }
  if (!helper_->DefaultParagraphProperties()) {
    builder_->Clear();
    paragraph_properties_exporter_.ExportParagraphPropertiesCore(
        model.DefaultParagraphProperties().Info().Info(), true);
    helper_->SetDefaultParagraphProperties(builder_->RtfContent().ToString());
  }
}

// Writes one unbroken run of lists, from the lowest index in use to the end of the collection, so
// unused lists after the start are written too. With 10 lists, list 6 the first that cannot be
// removed and a paragraph style owning list 4, the start is 4 and lists 4 to 9 are written. If
// nothing uses a list, the start stays at the count and zero lists are written.
void ContentExporter::ExportNumberingLists() {
  const NumberingListCollection& lists = Numbering().NumberingLists();
  // From the first list anything uses: a paragraph, a paragraph style or a list style.
  int32_t start = lists.Count();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    if (!lists[i]->CanRemove()) {
      start = i;
      break;
    }
  }
  const ParagraphStyleCollection& paragraph_styles = CustomModel().ParagraphStyles();
  for (int32_t i = 0; i < paragraph_styles.Count(); ++i) {
    const int32_t own = paragraph_styles.GetItem(i)->GetOwnNumberingListIndex();
    // A negative index means that the style has no list of its own; taking it into the minimum
    // would move the start below 0.
    if (own >= 0) start = std::min(start, own);
  }
  const NumberingListStyleCollection& list_styles = Numbering().NumberingListStyles();
  for (int32_t i = 0; i < list_styles.Count(); ++i) {
    const int32_t index = list_styles.GetItem(i)->NumberingListIndex();
    if (index >= 0) start = std::min(start, index);
  }
  NumberingListExporter(*this).Export(lists, start, lists.Count() - start);
}

void ContentExporter::CollectRangePermissionUsers() {
  // A reference into the helper, so the names collected here are what the rest of the export sees.
  // Clearing first keeps names from an earlier export out.
  std::vector<std::u16string>& users = helper_->UserCollection();
  users.clear();
  for (CustomPieceTable* custom : CustomModel().GetPieceTables(false)) {
    const RangePermissionCollection& permissions = AsPieceTable(custom)->Marks().RangePermissions();
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      const std::u16string& name = permissions.GetItem(i)->UserName();
      // Names stay in order of first appearance and are compared exactly, so two spellings that
      // differ in case make two users. A permission with an empty user name adds nothing.
      if (!name.empty() && std::find(users.begin(), users.end(), name) == users.end())
        users.push_back(name);
    }
  }
}

bool ContentExporter::HasDocumentPassword() const {
  const DocumentProtectionProperties& protection = Protection().ProtectionProperties();
  // A stored hash alone is not enough: with protection switched off no password is written. Either
  // kind of hash will do.
  return protection.EnforceProtection() &&
         (!protection.PasswordHash().empty() || !protection.Word2003PasswordHash().empty());
}

// Chooses between the two password forms in ExportPasswordInformation. A hash whose algorithm is 0
// does not count as modern, and the document then takes the legacy form.
bool ContentExporter::HasModernPasswordHash() const {
  const DocumentProtectionProperties& protection = Protection().ProtectionProperties();
  return !protection.PasswordHash().empty() &&
         static_cast<int32_t>(protection.HashAlgorithmType()) != 0;
}

// Writes the words that stand before the first section. Tab width and odd and even pages are
// compared with a freshly built DocumentInfo, which carries the model's defaults, and are left out
// when equal.
void ContentExporter::ExportDocumentSettings() {
  if (ShouldExportDocumentInformation()) ExportDocumentInformation();
  builder_->WriteCommand("\\nouicompat");
  builder_->WriteCommand("\\splytwnine");
  builder_->WriteCommand("\\htmautsp");
  const qw::DocumentSettings& settings = DocumentSettings();
  const DocumentInfo defaults;
  if (settings.DefaultTabWidth() != defaults.default_tab_width)
    builder_->WriteCommand("\\deftab",
                           UnitConverter().ModelUnitsToTwips(settings.DefaultTabWidth()));
  if (settings.HyphenateDocument()) builder_->WriteCommand("\\hyphauto", 1);
  if (settings.DifferentOddAndEvenPages() != defaults.different_odd_and_even_pages)
    builder_->WriteCommand("\\facingp");
  if (settings.DisplayBackgroundShape()) builder_->WriteCommand("\\viewbksp", 1);
  ExportPageBackground();
  ExportDocumentProtectionProperties();
  {
    // Only notes that are referred to count, so one left in the collection without a reference
    // brings no word. A foot note in use gives \fet2, end notes alone give \fet1, and neither
    // gives nothing.
    bool foot_notes = false;
    bool end_notes = false;
    for (int32_t i = 0; i < Stories().FootNotes().Count(); ++i)
      foot_notes = foot_notes || Stories().FootNotes().GetItem(i)->IsReferenced();
    for (int32_t i = 0; i < Stories().EndNotes().Count(); ++i)
      end_notes = end_notes || Stories().EndNotes().GetItem(i)->IsReferenced();
    if (foot_notes || end_notes) builder_->WriteCommand(foot_notes ? "\\fet2" : "\\fet1");
  }
  ExportFootNoteSettings();
}

void ContentExporter::ExportPageBackground() {
  const AlphaColor background = DocumentSettings().PageBackColor();
  // Opaque white is not caught here: 0xFFFFFFFF is written as a fill colour of 16777215.
  if (background == 0 || background == kTransparentWhite) return;
  // The result nests as {\*\background{\shp{\*\shpinst{\sp{\sn fillColor}{\sv N}}}}}. The \* lets
  // a reader that does not know the destination skip the whole group. Each OpenGroup here needs
  // its CloseGroup below, or the rest of the document would fall inside the background.
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\background");
  builder_->OpenGroup();
  builder_->WriteCommand("\\shp");
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\shpinst");
  builder_->WriteShapeColorProperty(u"fillColor", background);
  builder_->CloseGroup();
  builder_->CloseGroup();
  builder_->CloseGroup();
}

void ContentExporter::ExportDocumentProtectionProperties() {
  const DocumentProtectionProperties& protection = Protection().ProtectionProperties();
  if (!protection.EnforceProtection()) return;
  builder_->WriteCommand("\\enforceprot", 1);
  // Other protection types write \enforceprot1 alone. For read-only, level 3 repeats in number
  // form what \readprot says.
  if (protection.ProtectionType() == DocumentProtectionType::ReadOnly) {
    builder_->WriteCommand("\\annotprot");
    builder_->WriteCommand("\\readprot");
    builder_->WriteCommand("\\protlevel", 3);
  }
}

// The password is the one thing this group carries; without a password the group is still written,
// but empty.
void ContentExporter::ExportDocumentInformation() {
  builder_->OpenGroup();
  builder_->WriteCommand("\\info");
  ExportPasswordInformation();
  builder_->CloseGroup();
}

void ContentExporter::ExportPasswordInformation() {
  if (!HasDocumentPassword()) return;
  // The group is opened and closed here, while the method chosen writes the destination word and
  // its data. Those methods must therefore not be called outside a group.
  builder_->OpenGroup();
  if (HasModernPasswordHash()) {
    ExportModernPasswordHash();
  } else {
    ExportLegacyPasswordHash();
  }
  builder_->CloseGroup();
}

// Builds a binary block and writes it as hexadecimal: ten 32-bit numbers, then the hash, then the
// salt. Readers find the two byte strings through the lengths in the header, so the order of the
// put calls is part of the format.
void ContentExporter::ExportModernPasswordHash() {
  const DocumentProtectionProperties& protection = Protection().ProtectionProperties();
  builder_->WriteCommand("\\*\\passwordhash");
  const DocumentProtectionProperties::Bytes hash = protection.PasswordHash();
  const DocumentProtectionProperties::Bytes salt = protection.PasswordPrefix();
  std::vector<uint8_t> block;
  const auto put = [&block](uint32_t value) {
    // Lowest byte first, whatever the machine's own order: put(120) adds 78 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) block.push_back((value >> shift) & 0xFF);
  };
  put(1);
  // The size of the whole block, itself included: the ten numbers take 40 bytes. A 64-byte hash
  // with a 16-byte salt gives 120, written as 240 digits. Another put call would have to raise the
  // 40 by 4.
  put(static_cast<uint32_t>(hash.size() + salt.size() + 40));
  put(1);
  put(static_cast<uint32_t>(protection.HashAlgorithmType()) | 0x8000u);
  put(static_cast<uint32_t>(protection.HashIterationCount()));
  put(static_cast<uint32_t>(hash.size()));
  put(static_cast<uint32_t>(salt.size()));
  put(0);
  put(0);
  put(0);
  // Hash before salt, in the order in which their lengths were put.
  block.insert(block.end(), hash.begin(), hash.end());
  block.insert(block.end(), salt.begin(), salt.end());
  builder_->WriteByteArrayAsHex(block);
}

void ContentExporter::ExportLegacyPasswordHash() {
  builder_->WriteCommand("\\*\\password");
  const DocumentProtectionProperties::Bytes legacy =
      Protection().ProtectionProperties().Word2003PasswordHash();
  // Four bytes fill the eight digits exactly, and an empty hash is written as eight zeros. Every
  // other length throws instead of giving a value of the wrong width.
  if (!legacy.empty() && legacy.size() != 4)
    ThrowArgumentExceptionForIntegerValue(u"Hash", static_cast<int64_t>(legacy.size()));
  uint32_t value = 0;
  // The first byte is the lowest: 12 34 AB CD becomes 0xCDAB3412 and is written as "cdab3412".
  for (size_t i = 0; i < legacy.size(); ++i) value |= uint32_t{legacy[i]} << (8 * i);
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string digits(8, '0');
  // Fills from the last digit backwards, eight steps whatever the value, so small values keep
  // their leading zeros.
  for (int i = 7; i >= 0; --i, value >>= 4) digits[static_cast<size_t>(i)] = kHex[value & 0xF];
  builder_->WriteTextDirect(std::string_view(digits));
}

// The model keeps note settings per section, and RTF wants a set for the document too: the first
// section's are taken. Without sections there is nothing to take, and SectionAt must not be
// reached.
void ContentExporter::ExportFootNoteSettings() {
  CustomDocumentModel& model = CustomModel();
  if (model.Sections().Count() == 0) return;
  const Section& first = SectionAt(DocumentModel(), 0);
  const FootNoteInfoCache& notes = model.Cache().SectionCaches().FootNoteInfoCache();
  {
    const FootNoteInfo& info = first.FootNote().Info();
    const FootNoteInfo& defaults = notes.GetItem(FootNoteInfoCache::DefaultFootNoteItemIndex());
    // Compared as a whole: one differing field is enough to write the position, start number,
    // format and restart together. ExportSectionNotes compares field by field instead.
    if (!(info == defaults)) {
      builder_->WriteCommand(info.position == FootNotePosition::BelowText ? "\\ftntj" : "\\ftnbj");
      builder_->WriteCommand("\\ftnstart", info.starting_number);
      builder_->WriteCommand(NoteFormatKeyword("\\ftn", info.numbering_format, "\\ftnnar"));
      builder_->WriteKeywordOf(kFootNoteRestarts, info.numbering_restart_type);
    }
  }
  {
    const FootNoteInfo& info = first.EndNote().Info();
    // Foot notes and end notes have separate default entries in the same cache, so the index must
    // match the kind of note.
    const FootNoteInfo& defaults = notes.GetItem(FootNoteInfoCache::DefaultEndNoteItemIndex());
    if (!(info == defaults)) {
      builder_->WriteCommand(info.position == FootNotePosition::EndOfSection ? "\\aendnotes"
                                                                             : "\\aenddoc");
      builder_->WriteCommand("\\aftnstart", info.starting_number);
      builder_->WriteCommand(NoteFormatKeyword("\\aftn", info.numbering_format, "\\aftnnrlc"));
      // A two-way choice: every restart kind other than Continuous is written as \aftnrestart.
      builder_->WriteCommand(info.numbering_restart_type == RichEditLineNumberingRestart::Continuous
                                 ? "\\aftnrstcont"
                                 : "\\aftnrestart");
    }
  }
}

// --- Sections ----------------------------------------------------------------------------------

void ContentExporter::ExportSection(Section& section) {
  // \sectd puts the section back to RTF's defaults; without it, values of the section before would
  // carry over, since ExportSectionProperties leaves many unchanged ones out. When sections are
  // not allowed, the words are skipped but the section's content is still written.
  if (CustomModel().DocumentCapabilities().SectionsAllowed()) {
    builder_->WriteCommand("\\sectd");
    ExportSectionProperties(section);
  }
  DocumentModelExporter::ExportSection(section);
}

// Must follow \sectd. Apart from the margins, most values are written only when they differ from
// the default item of their cache. Lengths are held in model units and go through twips() on the
// way out; numbers such as paper sources and line steps are written as they are.
void ContentExporter::ExportSectionProperties(const Section& section) {
  SectionInfoCaches& caches = CustomModel().Cache().SectionCaches();
  const auto twips = [this](int32_t value) { return UnitConverter().ModelUnitsToTwips(value); };
  // The margins and the header and footer distances are always said: a reader without them
  // takes RTF's own defaults (1800 twips left and right, 1440 top and bottom, 720 for the header
  // and footer), not ours, and laid a new document out on other margins. The gutter is none in
  // both.
  const MarginsInfo& margins = section.Margins().Info();
  const MarginsInfo& margins_default = caches.MarginsInfoCache().DefaultItem();
  const std::array<std::pair<std::string_view, int32_t>, 6> margin_values = {{
      {"\\marglsxn", margins.left},
      {"\\margrsxn", margins.right},
      {"\\margtsxn", margins.top},
      {"\\margbsxn", margins.bottom},
      {"\\headery", margins.header_offset},
      {"\\footery", margins.footer_offset},
  }};
  for (const auto& [keyword, value] : margin_values) builder_->WriteCommand(keyword, twips(value));
  // Unlike the six values above, the gutter may be left out, because the model and RTF agree on
  // its default.
  if (margins.gutter != margins_default.gutter)
    builder_->WriteCommand("\\guttersxn", twips(margins.gutter));
  const PageInfo& page = section.Page().Info();
  const PageInfo& page_default = caches.PageInfoCache().DefaultItem();
  if (page.width != page_default.width) builder_->WriteCommand("\\pgwsxn", twips(page.width));
  if (page.height != page_default.height) builder_->WriteCommand("\\pghsxn", twips(page.height));
  if (page.landscape) builder_->WriteCommand("\\lndscpsxn");
  // Kind 0 is never written, even when the default is another kind.
  if (page.paper_kind != page_default.paper_kind && static_cast<int32_t>(page.paper_kind) != 0)
    builder_->WriteCommand("\\psz", static_cast<int32_t>(page.paper_kind));

  const GeneralSectionInfo& general = section.GeneralSettings().Info();
  const GeneralSectionInfo& general_default = caches.GeneralSectionInfoCache().DefaultItem();
  if (general.start_type != general_default.start_type) {
    // Indexed by the numeric value of the start type, so the order of the words must follow the
    // enumeration: value 2 gives \sbkeven.
    static constexpr std::string_view kStartTypes[] = {"\\sbkpage", "\\sbkodd", "\\sbkeven",
                                                       "\\sbknone", "\\sbkcol"};
    const auto type = static_cast<size_t>(general.start_type);
    // Guards the table. A negative value turns into a huge one in the cast to size_t and fails
    // this test as well.
    if (type < std::size(kStartTypes)) builder_->WriteCommand(kStartTypes[type]);
  }
  if (general.first_page_paper_source != general_default.first_page_paper_source)
    builder_->WriteCommand("\\binfsxn", general.first_page_paper_source);
  if (general.other_page_paper_source != general_default.other_page_paper_source)
    builder_->WriteCommand("\\binsxn", general.other_page_paper_source);
  if (general.only_allow_editing_of_form_fields) builder_->WriteCommand("\\sectunlocked");
  if (general.text_direction != general_default.text_direction)
    builder_->WriteCommand("\\stextflow", static_cast<int32_t>(general.text_direction));
  if (general.vertical_text_alignment != general_default.vertical_text_alignment) {
    using V = VerticalAlignment;
    static constexpr std::pair<V, std::string_view> kAlignments[] = {
        {V::Top, "\\vertalt"}, {V::Both, "\\vertalj"}, {V::Center, "\\vertalc"}};
    const V alignment = general.vertical_text_alignment;
    // Bottom, and any other value, is written with both words.
    if (alignment != V::Top && alignment != V::Both && alignment != V::Center) {
      builder_->WriteCommand("\\vertal");
      builder_->WriteCommand("\\vertalb");
    }
    // Adds nothing after the two words above, since the table has no row for the values that reach
    // them.
    builder_->WriteKeywordOf(kAlignments, alignment);
  }
  if (general.different_first_page != general_default.different_first_page)
    builder_->WriteCommand("\\titlepg");

  ExportSectionPageNumbering(section);
  const LineNumberingInfo& lines = section.LineNumbering().Info();
  const LineNumberingInfo& lines_default = caches.LineNumberingInfoCache().DefaultItem();
  if (lines.distance != lines_default.distance)
    builder_->WriteCommand("\\linex", twips(lines.distance));
  if (lines.step != lines_default.step) builder_->WriteCommand("\\linemod", lines.step);
  if (lines.numbering_restart_type != RichEditLineNumberingRestart::NewPage) {
    builder_->WriteCommand("\\linestarts", lines.starting_line_number);
    builder_->WriteCommand(lines.numbering_restart_type == RichEditLineNumberingRestart::Continuous
                               ? "\\linecont"
                               : "\\linerestart");
  }
  ExportSectionColumns(section);
  ExportSectionNotes(section);
}

void ContentExporter::ExportSectionPageNumbering(const Section& section) {
  const PageNumberingInfo& numbering = section.PageNumbering().Info();
  const PageNumberingInfo& numbering_default =
      CustomModel().Cache().SectionCaches().PageNumberingInfoCache().DefaultItem();
  if (numbering.chapter_separator != numbering_default.chapter_separator)
    builder_->WriteCommand(ChapterSeparatorKeyword(numbering.chapter_separator));
  if (numbering.chapter_header_style != numbering_default.chapter_header_style)
    builder_->WriteCommand("\\pgnhn", numbering.chapter_header_style);
  // A section that continues the numbering gets neither word. Otherwise both are needed:
  // \pgnstarts gives the number and \pgnrestart makes the section begin with it.
  if (!numbering.ContinueNumbering()) {
    builder_->WriteCommand("\\pgnstarts", numbering.first_page_number);
    builder_->WriteCommand("\\pgnrestart");
  }
  if (numbering.numbering_format != numbering_default.numbering_format)
    builder_->WriteCommand(PageNumberFormatKeyword(numbering.numbering_format));
}

void ContentExporter::ExportSectionColumns(const Section& section) {
  const ColumnsInfo& columns = section.Columns().Info();
  const ColumnsInfo& columns_default =
      CustomModel().Cache().SectionCaches().ColumnsInfoCache().DefaultItem();
  const auto twips = [this](int32_t value) { return UnitConverter().ModelUnitsToTwips(value); };
  // Equal columns share one count and one gap. Otherwise each column states its own width and the
  // space to its right.
  if (columns.equal_width_columns) {
    if (columns.column_count != columns_default.column_count)
      builder_->WriteCommand("\\cols", columns.column_count);
    // Between columns, RTF's own default is 720 twips, not ours.
    if (columns.space != columns_default.space || columns.column_count > 1)
      builder_->WriteCommand("\\colsx", twips(columns.space));
  } else {
    // Counted from the list of columns, not from column_count, so that \cols agrees with the
    // number of \colno entries below. An empty list writes neither.
    const auto count = static_cast<int32_t>(columns.columns.size());
    if (count > 0) builder_->WriteCommand("\\cols", count);
    int32_t number = 0;
    for (const ColumnInfo& column : columns.columns) {
      // Columns are numbered from 1. The width and space that follow belong to the column named
      // last, so \colno has to come first: two columns give
      // \colno1\colw…\colsr…\colno2\colw…\colsr….
      builder_->WriteCommand("\\colno", ++number);
      builder_->WriteCommand("\\colw", twips(column.width));
      builder_->WriteCommand("\\colsr", twips(column.space));
    }
  }
  if (columns.draw_vertical_separator) builder_->WriteCommand("\\linebetcol");
}

// Field by field, each word only when its value differs from the default, with the section forms
// of the words (an "s" after the backslash). The end notes' position is not written here:
// ExportFootNoteSettings states it once for the document.
void ContentExporter::ExportSectionNotes(const Section& section) {
  const FootNoteInfoCache& notes = CustomModel().Cache().SectionCaches().FootNoteInfoCache();
  {
    const FootNoteInfo& info = section.FootNote().Info();
    const FootNoteInfo& defaults = notes.GetItem(FootNoteInfoCache::DefaultFootNoteItemIndex());
    if (info.position != defaults.position)
      builder_->WriteCommand(info.position == FootNotePosition::BelowText ? "\\sftntj"
                                                                          : "\\sftnbj");
    if (info.starting_number != defaults.starting_number)
      builder_->WriteCommand("\\sftnstart", info.starting_number);
    if (info.numbering_format != defaults.numbering_format)
      builder_->WriteCommand(NoteFormatKeyword("\\sftn", info.numbering_format, "\\sftnnar"));
    if (info.numbering_restart_type != defaults.numbering_restart_type) {
      builder_->WriteKeywordOf(kSectionFootNoteRestarts, info.numbering_restart_type);
    }
  }
  {
    const FootNoteInfo& info = section.EndNote().Info();
    const FootNoteInfo& defaults = notes.GetItem(FootNoteInfoCache::DefaultEndNoteItemIndex());
    if (info.starting_number != defaults.starting_number)
      builder_->WriteCommand("\\saftnstart", info.starting_number);
    if (info.numbering_format != defaults.numbering_format)
      builder_->WriteCommand(NoteFormatKeyword("\\saftn", info.numbering_format, "\\saftnnrlc"));
    if (info.numbering_restart_type != defaults.numbering_restart_type)
      builder_->WriteCommand(info.numbering_restart_type == RichEditLineNumberingRestart::Continuous
                                 ? "\\saftnrstcont"
                                 : "\\saftnrestart");
  }
}

void ContentExporter::ExportHeaderFooter(SectionHeaderFooterBase& story, std::string_view keyword,
                                         bool linked_to_previous) {
  // A linked header or footer writes nothing, and the reader goes on using the previous section's.
  // An empty group here would replace it with a blank one.
  if (linked_to_previous || !CustomModel().DocumentCapabilities().HeadersFootersAllowed()) return;
  builder_->OpenGroup();
  builder_->WriteCommand(keyword);
  try {
    // The story's paragraphs go through the same paragraph and run methods as the body and land in
    // the same builder, inside the group just opened.
    PerformExportPieceTable(*AsPieceTable(story.PieceTable()),
                            [this] { ExportPieceTableContent(); });
  } catch (...) {
    // Closes the group before the exception goes on, so the braces in the builder stay paired for
    // whoever catches it.
    builder_->CloseGroup();
    throw;
  }
  builder_->CloseGroup();
}

void ContentExporter::ExportFirstPageHeader(SectionHeader& header, bool linked) {
  ExportHeaderFooter(header, "\\headerf", linked);
}
// RTF names pages by side: odd pages are right-hand pages and take the "r" word, even pages are
// left-hand and take the "l" word. The footers below follow the same pattern.
void ContentExporter::ExportOddPageHeader(SectionHeader& header, bool linked) {
  ExportHeaderFooter(header, "\\headerr", linked);
}
void ContentExporter::ExportEvenPageHeader(SectionHeader& header, bool linked) {
  ExportHeaderFooter(header, "\\headerl", linked);
}
void ContentExporter::ExportFirstPageFooter(SectionFooter& footer, bool linked) {
  ExportHeaderFooter(footer, "\\footerf", linked);
}
void ContentExporter::ExportOddPageFooter(SectionFooter& footer, bool linked) {
  ExportHeaderFooter(footer, "\\footerr", linked);
}
void ContentExporter::ExportEvenPageFooter(SectionFooter& footer, bool linked) {
  ExportHeaderFooter(footer, "\\footerl", linked);
}

// --- Paragraphs and runs -----------------------------------------------------------------------

bool ContentExporter::IsLastParagraphOfMainStory(const Paragraph& paragraph) const {
  // Paragraph indexes start again in each story, so without the IsMain test the last paragraph of
  // a header or note would match too.
  return PieceTable().IsMain() && paragraph.Index() == PieceTable().Paragraphs().Count() - 1;
}

bool ContentExporter::EndsWithItsGroup(const Paragraph& paragraph) const {
  const ContentTypeBase* kind = PieceTable().ContentType();
  // An empty last paragraph keeps its \par: when a note's group ends, our reader drops a last
  // paragraph left empty.
  return kind != nullptr && kind->IsNote() &&
         paragraph.Index() == PieceTable().Paragraphs().Count() - 1 &&
         paragraph.FirstRunIndex() < paragraph.LastRunIndex();
}

// Writes one paragraph outside RTF table rows: nesting level 0 and -1 for no table style. The
// returned index is the last paragraph dealt with, the same meaning as in ExportTable.
int32_t ContentExporter::ExportParagraph(const Paragraph& paragraph) {
  ExportParagraphCore(paragraph, 0, 0, -1);
  // Set after the runs, not before: a note inside this paragraph exports its own paragraphs
  // through the same field and leaves it at an index of the note's story. ExportTable would then
  // look up the wrong paragraph.
  current_paragraph_index_ = paragraph.Index() + 1;
  const ExportFinalParagraphMark final_mark = options_->ExportFinalParagraphMark();
  // A note's group ends its last paragraph: other readers take a \par before the end for one
  // more, empty paragraph, and gave every note a blank line.
  const bool drop_mark =
      EndsWithItsGroup(paragraph) ||
      (IsLastParagraphOfMainStory(paragraph) &&
       (final_mark == ExportFinalParagraphMark::Never ||
        (final_mark == ExportFinalParagraphMark::SelectedOnly && LastParagraphRunNotSelected())));
  // The mark is dropped for the last, non-empty paragraph of a note, and for the last one of the
  // main story when the options say Never, or SelectedOnly with the mark outside the selection.
  if (!drop_mark) {
    // A paragraph that ends in a section run closes its section with \sect. When sections are not
    // allowed it gets \par, so its text does not run into the next paragraph.
    const bool section_end =
        RunIs<SectionRun>(PieceTable().Runs().GetItem(paragraph.LastRunIndex()));
    builder_->WriteCommand(
        section_end && CustomModel().DocumentCapabilities().SectionsAllowed() ? "\\sect" : "\\par");
  }
  return paragraph.Index();
}

// Writes a paragraph without its closing \par, \sect or cell word, which is left to the caller.
// The order matters: number text, reset, paragraph properties, table conditions, runs, and last
// the formatting of the mark, which has to stand right before the closing word.
void ContentExporter::ExportParagraphCore(const Paragraph& paragraph, int32_t nesting_level,
                                          uint32_t conditional_types, int32_t table_style_index) {
  if (paragraph.IsInList()) {
    const std::u16string number = GetParagraphListText(paragraph);
    // The number as plain text, for readers that do not build list numbers themselves. The group
    // keeps its \pard and character formatting away from the paragraph proper.
    builder_->OpenGroup();
    builder_->WriteCommand("\\listtext");
    builder_->WriteCommand("\\pard");
    // The number takes its look from the paragraph's first run. In an empty paragraph that run is
    // the mark itself, so there is always one to read.
    const TextRunBase& first = *PieceTable().Runs().GetItem(paragraph.FirstRunIndex());
    const MergedCharacterProperties merged = first.GetMergedCharacterProperties();
    character_properties_exporter_.ExportCharacterProperties(
        merged.Info(), merged.Options(), {.size_only_when_set = true, .font_only_when_set = true});
    builder_->WriteText(number);
    builder_->CloseGroup();
  }
  // RTF carries paragraph and character formatting on from one paragraph to the next; these two
  // words stop that, so what follows starts from the defaults.
  builder_->WriteCommand("\\pard");
  builder_->WriteCommand("\\plain");
  paragraph_properties_exporter_.ExportParagraphProperties(paragraph, nesting_level);
  if (table_style_index >= 0) {
    // By the conditional types' order; the whole table has no keyword.
    static constexpr std::string_view kConditionKeywords[] = {
        "\\tscswcell",       "\\tscsecell",      "\\tscnwcell",       "\\tscnecell",
        "\\tscbandhorzeven", "\\tscbandhorzodd", "\\tscbandverteven", "\\tscbandvertodd",
        "\\tsclastcol",      "\\tscfirstcol",    "\\tsclastrow",      "\\tscfirstrow"};
    // Bit n stands for the n-th keyword above, counted from 0. 0xA00 has bits 9 and 11 set and
    // writes \tscfirstcol and \tscfirstrow, each followed by \yts with the style's number. Higher
    // bits are not looked at, and 0 writes nothing.
    for (size_t type = 0; type < std::size(kConditionKeywords); ++type) {
      if ((conditional_types & (1u << type)) == 0) continue;
      builder_->WriteCommand(kConditionKeywords[type]);
      builder_->WriteCommand("\\yts", table_style_index);
    }
  }
  ExportParagraphRuns(paragraph);
  // The mark's formatting follows the runs' groups: a reader gives it no character style.
  const TextRunBase& mark = *PieceTable().Runs().GetItem(paragraph.LastRunIndex());
  // A null character style, so the comparison values come from the paragraph alone, matching a
  // mark that is written without \cs.
  const MergedCharacterProperties styles = StyleCharacterValues(nullptr, paragraph, {});
  character_properties_exporter_.ExportParagraphMarkProperties(mark.MergedCharacterFormatting(),
                                                               &styles);
}

// Gives the property exporter the run's merged values along with those that its styles supply. The
// style must be the one the caller then passes to WriteCharacterStyle; otherwise the two would
// describe different things.
void ContentExporter::WriteRunCharacterProperties(const TextRunBase& run,
                                                  const CharacterStyle* style) {
  const MergedCharacterProperties merged = run.GetMergedCharacterProperties();
  const MergedCharacterProperties styles =
      StyleCharacterValues(style, AsParagraph(*run.Paragraph()), {});
  character_properties_exporter_.ExportCharacterProperties(merged.Info(), merged.Options(),
                                                           {.styles = &styles});
}

// Returns the style to name with \cs, or nullptr when the run has to manage without one. Text runs
// and note references ask here first and use the answer for both the properties and the \cs word.
const CharacterStyle* ContentExporter::WrittenCharacterStyle(const TextRunBase& run) const {
  const int32_t index = run.CharacterStyleIndex();
  const CharacterStyleCollection& styles = CustomModel().CharacterStyles();
  // Index 0, the default style, is never named. An index past the end and a helper without style
  // support are turned away before the collection is read.
  if (index <= 0 || index >= styles.Count() || !helper_->SupportStyle()) return nullptr;
  const CharacterStyle& style = *styles.GetItem(index);
  // A style missing from the exported style table has no number to refer to. This test is also
  // what lets WriteCharacterStyle use at() without an exception.
  if (!helper_->CharacterStylesCollectionIndex().contains(style.StyleName())) return nullptr;
  const auto& paragraph = AsParagraph(*run.Paragraph());
  const ParagraphStyle* paragraph_style =
      paragraph.ParagraphStyleIndex() > 0
          ? CustomModel().ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex())
          : nullptr;
  // The character half of the paragraph's own style is not named again on its runs. The objects
  // are compared, not the names.
  if (paragraph_style && paragraph_style->LinkedStyle() == &style) return nullptr;
  return &style;
}

void ContentExporter::WriteCharacterStyle(const CharacterStyle* style) {
  if (style)
    builder_->WriteCommand("\\cs",
                           helper_->CharacterStylesCollectionIndex().at(style->StyleName()));
}

// Every run is a group of its own, so its formatting ends with the closing brace and the next run
// starts from the paragraph's state.
void ContentExporter::ExportTextRun(const TextRun& run) {
  builder_->OpenGroup();
  const CharacterStyle* style = WrittenCharacterStyle(run);
  WriteRunCharacterProperties(run, style);
  WriteCharacterStyle(style);
  const bool kerning = options_->Compatibility().Kerning();
  if (kerning) builder_->WriteCommand("\\kerning", 1);
  const std::u16string text = run.GetPlainText(PieceTable().TextBuffer());
  const int32_t font = helper_->GetFontNameIndex(run.FontName());
  // The text is passed along with the font, so this must run after the text has been fetched. The
  // default font is left out.
  if (font != helper_->DefaultFontIndex()) helper_->RecordFontCharset(font, text);
  // In a symbol font the byte picks the glyph, so plain characters need their code as the fallback
  // byte too; WriteText would write them bare.
  if (helper_->IsSymbolFont(font)) {
    builder_->WriteSymbolFontText(text);
  } else {
    builder_->WriteText(text);
  }
  if (kerning) builder_->WriteCommand("\\kerning", 0);
  builder_->CloseGroup();
}

// A field spreads over three methods, called in the order of its runs. This one opens two groups
// and leaves both open; ExportFieldCodeEndRun swaps the inner one for the result, and
// ExportFieldResultEndRun closes both. The runs between them fill the groups, giving
// {\field{\*\fldinst …}{\fldrslt …}}. A field nested in the code or result simply adds its own
// groups inside.
void ContentExporter::ExportFieldCodeStartRun(const FieldCodeStartRun& run) {
  builder_->OpenGroup();
  builder_->WriteCommand("\\field");
  // May find no field; the groups are written all the same, because the two later methods close
  // them without asking.
  const Field* field = PieceTable().FindFieldByRunIndex(run.GetRunIndex());
  if (field && field->Locked()) builder_->WriteCommand("\\fldlock");
  // A field shown by its code keeps that look when pasted into a document that does not update
  // fields on paste.
  if (field && field->IsCodeView() && KeepFieldCodeViewState() &&
      !DocumentOptions().FieldOptions().UpdateFieldsOnPaste())
    builder_->WriteCommand("\\dxfldcodeview");
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\fldinst");
  DocumentModelExporter::ExportFieldCodeStartRun(run);
}

void ContentExporter::ExportFieldCodeEndRun(const FieldCodeEndRun& run) {
  // Ends the instruction group and opens the result group beside it, so the depth stays the same.
  builder_->CloseGroup();
  builder_->OpenGroup();
  builder_->WriteCommand("\\fldrslt");
  DocumentModelExporter::ExportFieldCodeEndRun(run);
}

void ContentExporter::ExportFieldResultEndRun(const FieldResultEndRun& run) {
  // First the result group, then the \field group from ExportFieldCodeStartRun.
  builder_->CloseGroup();
  builder_->CloseGroup();
  DocumentModelExporter::ExportFieldResultEndRun(run);
}

// Writes the reference mark and, from the main story, the note's text in a group right after it.
// \chftn stands for the automatic number, so no number is computed here.
void ContentExporter::ExportNoteReference(const FootNoteRunBase& run, bool end_note) {
  builder_->OpenGroup();
  const CharacterStyle* style = WrittenCharacterStyle(run);
  WriteRunCharacterProperties(run, style);
  WriteCharacterStyle(style);
  builder_->WriteCommand("\\chftn");
  // In other stories, the note's own among them, the mark is written alone. Otherwise a mark
  // inside a note would try to write a note within a note.
  if (PieceTable().IsMain() && run.Note() != nullptr) {
    builder_->OpenGroup();
    builder_->WriteCommand("\\footnote");
    // RTF has one destination for both kinds; this word turns the foot note into an end note.
    if (end_note) builder_->WriteCommand("\\ftnalt");
    try {
      PerformExportPieceTable(*AsPieceTable(run.Note()->PieceTable()),
                              [this] { ExportPieceTableContent(); });
    } catch (...) {
      // Two groups are open at this point, the note's and the run's, so two are closed before the
      // exception goes on.
      builder_->CloseGroup();
      builder_->CloseGroup();
      throw;
    }
    builder_->CloseGroup();
  }
  builder_->CloseGroup();
}

void ContentExporter::ExportFootNoteRun(const FootNoteRun& run) {
  ExportNoteReference(run, false);
  DocumentModelExporter::ExportFootNoteRun(run);
}

void ContentExporter::ExportEndNoteRun(const EndNoteRun& run) {
  ExportNoteReference(run, true);
  DocumentModelExporter::ExportEndNoteRun(run);
}

void ContentExporter::ExportBookmarkStart(const Bookmark& bookmark) {
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\bkmkstart");
  // WriteText escapes braces and backslashes in the name. ExportBookmarkEnd writes the name the
  // same way, which is how a reader pairs the two marks.
  builder_->WriteText(bookmark.Name());
  builder_->CloseGroup();
}

void ContentExporter::ExportBookmarkEnd(const Bookmark& bookmark) {
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\bkmkend");
  builder_->WriteText(bookmark.Name());
  builder_->CloseGroup();
}

// The mark's value: the user number and the permission's number in its story, each as four
// hexadecimal digits with the bytes swapped, then eight zeros.
namespace {
// User 1 with number 258 (0x0102) gives "0100", "0201" and "00000000", 16 digits in all. Only the
// low 16 bits of each number are written.
std::u16string PermissionValue(int32_t user, int32_t number) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::u16string text;
  for (const int32_t value : {user, number}) {
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>((value >> 8) & 0xFF);
    for (const uint8_t b : {low, high}) {
      text.push_back(static_cast<char16_t>(kHex[b >> 4]));
      text.push_back(static_cast<char16_t>(kHex[b & 0xF]));
    }
  }
  text.append(8, u'0');
  return text;
}
}  // namespace

void ContentExporter::ExportRangePermissionStart(const RangePermission& permission) {
  const int32_t user = helper_->GetUserIndex(permission);
  // User number 0 writes no mark and takes no number, so the end mark is left out as well.
  if (user == 0) return;
  // Numbers run 1, 2, 3 in the order of the start marks. They are remembered by the permission's
  // address, so the same object has to reach ExportRangePermissionEnd.
  const int32_t number = static_cast<int32_t>(permission_numbers_.size()) + 1;
  permission_numbers_[&permission] = number;
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\protstart");
  builder_->WriteTextDirect(PermissionValue(user, number));
  builder_->CloseGroup();
}

void ContentExporter::ExportRangePermissionEnd(const RangePermission& permission) {
  const auto found = permission_numbers_.find(&permission);
  // No entry means that no start mark was written. Otherwise the stored number is used again, so
  // both marks carry the same value.
  if (found == permission_numbers_.end()) return;
  builder_->OpenGroup();
  builder_->WriteCommand("\\*\\protend");
  builder_->WriteTextDirect(PermissionValue(helper_->GetUserIndex(permission), found->second));
  builder_->CloseGroup();
}

void ContentExporter::ExportInlinePictureRun(const InlinePictureRun& run) {
  rtf::ExportInlinePicture(*this, run);
}

void ContentExporter::ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) {
  rtf::ExportFloatingObject(*this, run);
}

void ContentExporter::ExportParagraphs(int32_t from, int32_t to) {
  // ExportTable has no paragraph argument and reads this field instead, so it must be right before
  // the first paragraph or table of the range.
  current_paragraph_index_ = from;
  DocumentModelExporter::ExportParagraphs(from, to);
}

// Writes a whole table and returns the index of the last paragraph it covered, so that the caller
// goes on behind it.
int32_t ContentExporter::ExportTable(const TableExportInfo& table_info) {
  qw::Table& table = table_info.Table();
  const int32_t index = current_paragraph_index_;
  if (index < table.StartParagraphIndex() || index > table.EndParagraphIndex()) {
    // The paragraph's cell leads to a top table that does not hold it: written as a paragraph of
    // its own, so that nothing is lost and no table is written twice.
    return ExportParagraph(*PieceTable().Paragraphs().GetItem(index));
  }
  // Without the table capability the base class handles the table and no RTF rows are written by
  // this class.
  const int32_t last = CustomModel().DocumentCapabilities().TablesAllowed()
                           ? ExportRtfTable(*this, table)
                           : DocumentModelExporter::ExportTable(table_info);
  // Like ExportParagraph, leaves the field at the next paragraph to write: when the last one is 9,
  // it becomes 10. This also overwrites what paragraphs inside the cells left there.
  current_paragraph_index_ = last + 1;
  return last;
}

}  // namespace qw::rtf
