// The body destination: its keyword table (document, protection, section, note and comment words
// beside the words every text destination knows) and the small destinations it opens.
#include <algorithm>
#include <memory>

#include "formats/import/import_records.h"
#include "formats/import/table_builder.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/info_destinations.h"
#include "formats/rtf/import/list_destinations.h"
#include "formats/rtf/import/story_destinations.h"
#include "formats/rtf/import/style_sheet_destinations.h"
#include "formats/rtf/import/table_reader.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/marks/document_protection.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {
namespace {

using Handler = TranslateKeywordEvent;

// Lengths in RTF are twips, 1440 to the inch. Handlers convert before they store, so the
// formatting infos hold model units only; a default or a minimum is therefore applied to the value
// while it is still in twips.
int32_t Twips(Importer& importer, int32_t value) {
  return importer.UnitConverter().TwipsToModelUnits(value);
}

// The reference is to the importer's own info, so a handler's change takes effect in place. It
// reaches the document's section later, through ApplySectionFormatting.
SectionFormattingInfo& Current(Importer& importer) {
  return importer.Position().SectionFormattingInfo();
}

// Document-level words write the section being read and the defaults \sectd starts from.
template <typename F>
void Both(Importer& importer, F&& f) {
  // The function runs twice, once for each target, so it has to set values outright: one that
  // added to a field or moved a counter would leave the two targets different.
  f(Current(importer));
  f(importer.DocumentProperties().DefaultSectionProperties());
}

// Note numbering starts at 1 or above: a start of 5 stays 5, while 0, a negative number and a
// missing one all become 1.
int32_t NoteStart(int32_t value, bool has_value) { return has_value && value > 0 ? value : 1; }

// ---------------------------------------------------------------------------------------------
// Document properties

template <int32_t kDefault, int32_t PageInfo::*kField>
void PageLength(Importer& i, int32_t v, bool h) {
  // The minimum is applied in twips, before conversion. The length is worked out once, outside the
  // lambda, so the current section and the defaults get the same value.
  const int32_t length = Twips(i, AtLeastMinPageLength(h ? v : kDefault));
  Both(i, [&](SectionFormattingInfo& s) { s.Page().*kField = length; });
}

// The field is a template argument, so one body serves the gutter and the four margins. No lower
// bound is applied here, unlike the page lengths: a zero or negative margin is converted as the
// file gives it.
template <int32_t kDefault, int32_t MarginsInfo::*kField>
void MarginLength(Importer& i, int32_t v, bool h) {
  const int32_t length = Twips(i, h ? v : kDefault);
  Both(i, [&](SectionFormattingInfo& s) { s.Margins().*kField = length; });
}

// Paper kinds a file names beyond the known ones are ignored: the kind picks a paper size.
constexpr int32_t kMaxPaperKind = 118;

// A bare word is ignored too, as there is no default kind to fall back on. The range check has to
// come before the cast, which would otherwise make an enum value from whatever number the file
// holds: 118 is stored, 119 leaves the earlier kind in place.
void PaperKindHandler(Importer& i, int32_t v, bool h) {
  if (!h || v < 0 || v > kMaxPaperKind) return;
  Both(i,
       [&](SectionFormattingInfo& s) { s.Page().paper_kind = static_cast<RichEditPaperKind>(v); });
}

// A start number also ends continued numbering. Since this writes the defaults as well as the
// current section, a later \sectd would copy the restart along with them, which is why that
// handler turns it off again.
void PageNumberStartHandler(Importer& i, int32_t v, bool h) {
  const int32_t start = h ? v : 1;
  Both(i, [&](SectionFormattingInfo& s) {
    s.PageNumbering().first_page_number = start;
    s.PageNumbering().SetContinueNumbering(false);
  });
}

// The note kind and the value are template arguments rather than captures, so each instance is a
// plain function that can stand in the keyword table. Every handler of a note setting follows this
// pattern, and only the ones that need a number read their parameters.
template <bool kEndNote, FootNotePosition kPosition>
void NotePositionHandler(Importer& i, int32_t, bool) {
  Both(i, [](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).position = kPosition;
  });
}
// One body serves \ftnstart and \aftnstart; the flag picks the footnote or the endnote settings of
// the same section info.
template <bool kEndNote>
void NoteStartHandler(Importer& i, int32_t v, bool h) {
  const int32_t start = NoteStart(v, h);
  Both(i, [&](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).starting_number = start;
  });
}
// The restart kinds are those of line numbering, shared with notes: the same enum serves
// \linerestart and \ftnrestart.
template <bool kEndNote, RichEditLineNumberingRestart kRestart>
void NoteRestartHandler(Importer& i, int32_t, bool) {
  Both(i, [](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).numbering_restart_type = kRestart;
  });
}
// Instances of this template fill the two arrays of format handlers, where their position decides
// which word they answer to.
template <bool kEndNote, NumberingFormat kFormat>
void NoteFormatHandler(Importer& i, int32_t, bool) {
  Both(i, [](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).numbering_format = kFormat;
  });
}

// Sets one protection property between BeginInit and EndInit. The change is a plain function
// pointer, so a lambda passed here cannot capture: a handler that needs its parameter, as
// \enforceprot does, has to write the pair out itself.
void ProtectionChange(Importer& i, void (*change)(DocumentProtectionProperties&)) {
  DocumentProtectionProperties& protection = i.Protection().ProtectionProperties();
  protection.BeginInit();
  change(protection);
  protection.EndInit();
}

// ---------------------------------------------------------------------------------------------
// Section properties: the section being read only

template <typename F>
void Section(Importer& i, F&& f) {
  // Leaves the defaults alone, which is the whole difference from Both. After \margl1000 and
  // \marglsxn500 the section has a left margin of 500 twips, and the next \sectd brings back 1000.
  // Using the wrong helper for a word would make a section's setting leak into later sections, or
  // a document's setting vanish at \sectd.
  f(Current(i));
}

// Page number formats have no document-level word here, so a format lasts until the next \sectd
// copies the defaults over it.
template <NumberingFormat kFormat>
void PageNumberFormatHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) { s.PageNumbering().numbering_format = kFormat; });
}
template <char16_t kSeparator>
void ChapterSeparatorHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) { s.PageNumbering().chapter_separator = kSeparator; });
}
template <VerticalAlignment kAlignment>
void VerticalAlignmentHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) {
    s.GeneralSectionInfo().vertical_text_alignment = kAlignment;
  });
}
template <RichEditLineNumberingRestart kRestart>
void LineRestartHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) { s.LineNumbering().numbering_restart_type = kRestart; });
}
// The template arguments are the field and then the default, the other way round from
// MarginLength. Mixing up the two orders does not compile, as a number and a member pointer do not
// convert to each other.
template <int32_t MarginsInfo::*kField, int32_t kDefault>
void SectionMarginHandler(Importer& i, int32_t v, bool h) {
  const int32_t length = Twips(i, h ? v : kDefault);
  Section(i, [&](SectionFormattingInfo& s) { s.Margins().*kField = length; });
}
template <int32_t PageInfo::*kField>
void SectionPageHandler(Importer& i, int32_t v, bool) {
  // No standard paper size stands in for a missing number, as it does for \paperw: the value is
  // used as it comes, and only the minimum page length bounds it from below.
  const int32_t length = Twips(i, AtLeastMinPageLength(v));
  Section(i, [&](SectionFormattingInfo& s) { s.Page().*kField = length; });
}
template <RichEditSectionStartType kType>
void SectionStartHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) { s.GeneralSectionInfo().start_type = kType; });
}
template <bool kEndNote, FootNotePosition kPosition>
void SectionNotePositionHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).position = kPosition;
  });
}
template <bool kEndNote>
void SectionNoteStartHandler(Importer& i, int32_t v, bool h) {
  // Goes through the same NoteStart as the document-level word, so both levels treat zero,
  // negative and missing numbers alike.
  const int32_t start = NoteStart(v, h);
  Section(i, [&](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).starting_number = start;
  });
}
template <bool kEndNote, RichEditLineNumberingRestart kRestart>
void SectionNoteRestartHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).numbering_restart_type = kRestart;
  });
}
template <bool kEndNote, NumberingFormat kFormat>
void SectionNoteFormatHandler(Importer& i, int32_t, bool) {
  Section(i, [](SectionFormattingInfo& s) {
    (kEndNote ? s.EndNote() : s.FootNote()).numbering_format = kFormat;
  });
}

// A section has at most 63 columns.
constexpr int32_t kMaxColumns = 63;

// A count outside the range is brought to its nearest end, not ignored: \cols0 gives 1 column,
// \cols100 gives 63, and a bare \cols gives 1.
void ColumnsHandler(Importer& i, int32_t v, bool h) {
  Section(i, [&](SectionFormattingInfo& s) {
    s.Columns().column_count = std::clamp(h ? v : 1, 1, kMaxColumns);
    // The last word read decides the layout: \cols and \colsx make the columns equal, while
    // \colno, \colsr and \colw make them unequal. A file that gives each column its own width
    // therefore names the count first.
    s.Columns().equal_width_columns = true;
  });
}

// Picks the column that the following \colw and \colsr words describe.
void ColumnNumberHandler(Importer& i, int32_t v, bool) {
  Section(i, [&](SectionFormattingInfo& s) {
    // RTF counts columns from 1 and the model from 0: \colno1 gives index 0, \colno63 and anything
    // above give 62, and \colno0 or a negative number gives -1.
    s.SetCurrentColumnIndex(std::clamp(v, 0, kMaxColumns) - 1);
    s.Columns().equal_width_columns = false;
  });
}

// Opens the story a header or footer group is read into. The destination type differs for headers
// and footers, so it comes as a template argument, while the flag picks the collection of the
// section.
template <typename Destination>
void OpenHeaderFooterDestination(Importer& i, RichEditHeaderFooterType type, bool header) {
  SimpleDocumentModel& model = i.SimpleModel();
  // Where the model takes no headers or footers the whole group is skipped. Returning without
  // setting a destination would let the text of the header run into the body.
  if (!model.DocumentCapabilities().HeadersFootersAllowed()) {
    i.SetDestination(i.NewSkipDestination());
    return;
  }
  // The section being read is the last one, since \sect appends the next. The name is qualified
  // because the function template Section above hides the class.
  qw::Section& section = AsSection(*model.Sections().Last());
  SectionHeaderFooterBase* story = nullptr;
  if (header) {
    // The story is added before it is asked for, since the section may not have one of this type
    // yet.
    section.Headers().Add(type);
    story = section.Headers().GetObject(type);
  } else {
    section.Footers().Add(type);
    story = section.Footers().GetObject(type);
  }
  // The destination writes to the piece table of the story, not to that of the body.
  // NestedGroupFinished relies on this difference to tell a finished story from an ordinary group.
  i.SetDestination(std::make_unique<Destination>(i, *AsPieceTable(story->PieceTable())));
}

template <RichEditHeaderFooterType kType>
void HeaderHandler(Importer& i, int32_t, bool) {
  OpenHeaderFooterDestination<SectionPageHeaderDestination>(i, kType, true);
}
template <RichEditHeaderFooterType kType>
void FooterHandler(Importer& i, int32_t, bool) {
  OpenHeaderFooterDestination<SectionPageFooterDestination>(i, kType, false);
}

// Has the signature of a keyword handler, so that it can be entered in the table directly and also
// be called by a handler that does something else first, as the one for \annotation does.
void SkipGroupHandler(Importer& i, int32_t, bool) { i.SetDestination(i.NewSkipDestination()); }

}  // namespace

// Most of these words go through Both, so they also shape the sections that start with \sectd. The
// exceptions are \facingp and \viewbksp, which are settings of the whole document and have no
// place in a section.
void DefaultDestination::AddDocumentPropertiesKeywords(KeywordTranslatorTable& t) {
  // The defaults are twips: 12240 by 15840 is a page of 8.5 by 11 inches, and the margins below
  // default to 1800 at the sides, 1.25 inches, and 1440 at top and bottom, 1 inch.
  t.Add("paperw", PageLength<12240, &PageInfo::width>);
  t.Add("paperh", PageLength<15840, &PageInfo::height>);
  t.Add("psz", PaperKindHandler);
  t.Add(
      "landscape", +[](Importer& i, int32_t, bool) {
        Both(i, [](SectionFormattingInfo& s) { s.Page().landscape = true; });
      });
  t.Add("gutter", MarginLength<0, &MarginsInfo::gutter>);
  t.Add("margl", MarginLength<1800, &MarginsInfo::left>);
  t.Add("margr", MarginLength<1800, &MarginsInfo::right>);
  t.Add("margt", MarginLength<1440, &MarginsInfo::top>);
  t.Add("margb", MarginLength<1440, &MarginsInfo::bottom>);
  t.Add(
      "rtlgutter", +[](Importer& i, int32_t, bool) {
        Both(i, [](SectionFormattingInfo& s) {
          s.Margins().gutter_alignment = SectionGutterAlignment::Right;
        });
      });
  t.Add("pgnstart", PageNumberStartHandler);
  t.Add(
      "facingp",
      +[](Importer& i, int32_t, bool) { i.DocumentSettings().SetDifferentOddAndEvenPages(true); });
  // Despite their names, \endnotes and \enddoc place footnotes: they move them to the end of the
  // section or the document. The words for real endnotes start with an extra "a", as in
  // \aendnotes.
  t.Add("endnotes", NotePositionHandler<false, FootNotePosition::EndOfSection>);
  t.Add("enddoc", NotePositionHandler<false, FootNotePosition::EndOfDocument>);
  t.Add("ftntj", NotePositionHandler<false, FootNotePosition::BelowText>);
  t.Add("ftnbj", NotePositionHandler<false, FootNotePosition::BottomOfPage>);
  t.Add("ftnstart", NoteStartHandler<false>);
  t.Add("ftnrstpg", NoteRestartHandler<false, RichEditLineNumberingRestart::NewPage>);
  t.Add("ftnrestart", NoteRestartHandler<false, RichEditLineNumberingRestart::NewSection>);
  t.Add("ftnrstcont", NoteRestartHandler<false, RichEditLineNumberingRestart::Continuous>);
  // The note number formats, the footnote and the endnote handler of each in the same order.
  static constexpr const char* kFormatWords[] = {"nar",  "nalc",     "nauc",  "nrlc",  "nruc",
                                                 "nchi", "nchosung", "ncnum", "ndbar", "nganada"};
  static constexpr Handler kFootNoteFormats[] = {
      NoteFormatHandler<false, NumberingFormat::Decimal>,
      NoteFormatHandler<false, NumberingFormat::LowerLetter>,
      NoteFormatHandler<false, NumberingFormat::UpperLetter>,
      NoteFormatHandler<false, NumberingFormat::LowerRoman>,
      NoteFormatHandler<false, NumberingFormat::UpperRoman>,
      NoteFormatHandler<false, NumberingFormat::Chicago>,
      NoteFormatHandler<false, NumberingFormat::Chosung>,
      NoteFormatHandler<false, NumberingFormat::DecimalEnclosedCircle>,
      NoteFormatHandler<false, NumberingFormat::DecimalFullWidth>,
      NoteFormatHandler<false, NumberingFormat::Ganada>};
  // Differs from the array above in the flag alone. A new format needs an entry at the same index
  // in all three arrays, because the loops run over the count of words and index the handlers with
  // it.
  static constexpr Handler kEndNoteFormats[] = {
      NoteFormatHandler<true, NumberingFormat::Decimal>,
      NoteFormatHandler<true, NumberingFormat::LowerLetter>,
      NoteFormatHandler<true, NumberingFormat::UpperLetter>,
      NoteFormatHandler<true, NumberingFormat::LowerRoman>,
      NoteFormatHandler<true, NumberingFormat::UpperRoman>,
      NoteFormatHandler<true, NumberingFormat::Chicago>,
      NoteFormatHandler<true, NumberingFormat::Chosung>,
      NoteFormatHandler<true, NumberingFormat::DecimalEnclosedCircle>,
      NoteFormatHandler<true, NumberingFormat::DecimalFullWidth>,
      NoteFormatHandler<true, NumberingFormat::Ganada>};
  // The word is the prefix with the suffix at the same index: for index 3, "ftn" and "nrlc" make
  // \ftnnrlc, which gets the LowerRoman handler.
  for (size_t k = 0; k < std::size(kFormatWords); ++k)
    t.Add(std::string("ftn") + kFormatWords[k], kFootNoteFormats[k]);
  t.Add("aendnotes", NotePositionHandler<true, FootNotePosition::EndOfSection>);
  t.Add("aenddoc", NotePositionHandler<true, FootNotePosition::EndOfDocument>);
  t.Add("aftntj", NotePositionHandler<true, FootNotePosition::BelowText>);
  t.Add("aftnbj", NotePositionHandler<true, FootNotePosition::BottomOfPage>);
  t.Add("aftnstart", NoteStartHandler<true>);
  // Endnotes can restart by section or run on, but there is no restart on each page as footnotes
  // have with \ftnrstpg.
  t.Add("aftnrestart", NoteRestartHandler<true, RichEditLineNumberingRestart::NewSection>);
  t.Add("aftnrstcont", NoteRestartHandler<true, RichEditLineNumberingRestart::Continuous>);
  for (size_t k = 0; k < std::size(kFormatWords); ++k)
    t.Add(std::string("aftn") + kFormatWords[k], kEndNoteFormats[k]);
  t.Add(
      "viewbksp", +[](Importer& i, int32_t v, bool h) {
        // Shows the background for \viewbksp1 only; the bare word turns it off, as 0 and every
        // other number do.
        i.DocumentSettings().SetDisplayBackgroundShape(h && v == 1);
      });
}

void DefaultDestination::AddDocumentProtectionKeywords(KeywordTranslatorTable& t) {
  // In RTF "\enforceprot0" means protection is not enforced: reading it as enforced would open
  // such files locked.
  t.Add(
      "enforceprot", +[](Importer& i, int32_t v, bool h) {
        // Just an explicit 0 lifts enforcement: the bare word and any other number enforce it.
        const bool enforce = !(h && v == 0);
        DocumentProtectionProperties& protection = i.Protection().ProtectionProperties();
        protection.BeginInit();
        protection.SetEnforceProtection(enforce);
        protection.EndInit();
      });
  // The word is known but has no effect: the protection type stays what other words made it.
  t.Add(
      "annotprot", +[](Importer&, int32_t, bool) {});
  t.Add(
      "readprot", +[](Importer& i, int32_t, bool) {
        ProtectionChange(i, [](DocumentProtectionProperties& p) {
          p.SetProtectionType(DocumentProtectionType::ReadOnly);
        });
      });
  t.Add(
      "protlevel", +[](Importer& i, int32_t v, bool h) {
        // Level 3 means read-only, the same as \readprot. Any other level, or none, leaves the
        // type alone rather than clearing it, so the order of \readprot and \protlevel does not
        // matter.
        if (!h || v != 3) return;
        ProtectionChange(i, [](DocumentProtectionProperties& p) {
          p.SetProtectionType(DocumentProtectionType::ReadOnly);
        });
      });
}

// These words change the section being read and not the defaults. They take effect in the order of
// the file, so a word that comes before \sectd in the same section is overwritten by it.
void DefaultDestination::AddSectionKeywords(KeywordTranslatorTable& t) {
  t.Add("pgndec", PageNumberFormatHandler<NumberingFormat::Decimal>);
  t.Add("pgnucrm", PageNumberFormatHandler<NumberingFormat::UpperRoman>);
  t.Add("pgnlcrm", PageNumberFormatHandler<NumberingFormat::LowerRoman>);
  t.Add("pgnucltr", PageNumberFormatHandler<NumberingFormat::UpperLetter>);
  t.Add("pgnlcltr", PageNumberFormatHandler<NumberingFormat::LowerLetter>);
  t.Add("pgnbidia", PageNumberFormatHandler<NumberingFormat::ArabicAbjad>);
  t.Add("pgnbidib", PageNumberFormatHandler<NumberingFormat::ArabicAlpha>);
  t.Add("pgnchosung", PageNumberFormatHandler<NumberingFormat::Chosung>);
  t.Add("pgncnum", PageNumberFormatHandler<NumberingFormat::DecimalEnclosedCircle>);
  t.Add("pgndecd", PageNumberFormatHandler<NumberingFormat::DecimalFullWidth>);
  t.Add("pgnganada", PageNumberFormatHandler<NumberingFormat::Ganada>);
  t.Add("pgnhindia", PageNumberFormatHandler<NumberingFormat::HindiVowels>);
  t.Add("pgnhindib", PageNumberFormatHandler<NumberingFormat::HindiConsonants>);
  t.Add("pgnhindic", PageNumberFormatHandler<NumberingFormat::HindiNumbers>);
  t.Add("pgnhindid", PageNumberFormatHandler<NumberingFormat::HindiDescriptive>);
  t.Add("pgnthaia", PageNumberFormatHandler<NumberingFormat::ThaiLetters>);
  t.Add("pgnthaib", PageNumberFormatHandler<NumberingFormat::ThaiNumbers>);
  t.Add("pgnthaic", PageNumberFormatHandler<NumberingFormat::ThaiDescriptive>);
  t.Add("pgnvieta", PageNumberFormatHandler<NumberingFormat::VietnameseDescriptive>);
  t.Add(
      "pgnhn", +[](Importer& i, int32_t v, bool h) {
        // A bare \pgnhn stores 0, and so does \pgnhn0; other numbers are stored as they are.
        Section(i, [&](SectionFormattingInfo& s) {
          s.PageNumbering().chapter_header_style = h ? v : 0;
        });
      });
  // 31 is the model's code of the hyphen separator, not "-".
  t.Add("pgnhnsh", ChapterSeparatorHandler<u'\u001F'>);
  t.Add("pgnhnsp", ChapterSeparatorHandler<u'.'>);
  t.Add("pgnhnsc", ChapterSeparatorHandler<u':'>);
  // These two are the dash characters themselves, the em dash for \pgnhnsm and the en dash for
  // \pgnhnsn, unlike the hyphen above, which is stored as a code.
  t.Add("pgnhnsm", ChapterSeparatorHandler<u'\u2014'>);
  t.Add("pgnhnsn", ChapterSeparatorHandler<u'\u2013'>);
  // The bare word means bottom, the same as \vertalb; top alignment has to be asked for with
  // \vertalt.
  t.Add("vertal", VerticalAlignmentHandler<VerticalAlignment::Bottom>);
  t.Add("vertalb", VerticalAlignmentHandler<VerticalAlignment::Bottom>);
  t.Add("vertalt", VerticalAlignmentHandler<VerticalAlignment::Top>);
  t.Add("vertalc", VerticalAlignmentHandler<VerticalAlignment::Center>);
  t.Add("vertalj", VerticalAlignmentHandler<VerticalAlignment::Both>);
  // The section's counterpart of \pgnstart: it ends continued numbering in the same way, but as
  // the defaults stay untouched, the next \sectd drops the start number again.
  t.Add(
      "pgnstarts", +[](Importer& i, int32_t v, bool h) {
        Section(i, [&](SectionFormattingInfo& s) {
          s.PageNumbering().first_page_number = h ? v : 1;
          s.PageNumbering().SetContinueNumbering(false);
        });
      });
  // This word and \pgnrestart carry no number; the page to start from comes from \pgnstarts or
  // \pgnstart.
  t.Add(
      "pgncont", +[](Importer& i, int32_t, bool) { Current(i).SetRestartPageNumbering(false); });
  t.Add(
      "pgnrestart", +[](Importer& i, int32_t, bool) { Current(i).SetRestartPageNumbering(true); });
  // Text directions beyond the six the model knows are ignored.
  t.Add(
      "stextflow", +[](Importer& i, int32_t v, bool h) {
        // A bare word means direction 0. A number out of range keeps the direction set before, and
        // the check guards the cast: 5 is taken, 6 is not.
        const int32_t direction = h ? v : 0;
        if (direction < 0 || direction > 5) return;
        Section(i, [&](SectionFormattingInfo& s) {
          s.GeneralSectionInfo().text_direction = static_cast<TextDirection>(direction);
        });
      });
  t.Add(
      "linemod", +[](Importer& i, int32_t v, bool h) {
        Section(i, [&](SectionFormattingInfo& s) { s.LineNumbering().step = h ? v : 0; });
      });
  t.Add(
      "linex", +[](Importer& i, int32_t v, bool h) {
        // A bare \linex means 360 twips, a quarter of an inch between the line numbers and the
        // text.
        const int32_t distance = Twips(i, h ? v : 360);
        Section(i, [&](SectionFormattingInfo& s) { s.LineNumbering().distance = distance; });
      });
  t.Add(
      "linestarts", +[](Importer& i, int32_t v, bool h) {
        Section(i, [&](SectionFormattingInfo& s) {
          s.LineNumbering().starting_line_number = h ? v : 1;
        });
      });
  t.Add("linerestart", LineRestartHandler<RichEditLineNumberingRestart::NewSection>);
  t.Add("lineppage", LineRestartHandler<RichEditLineNumberingRestart::NewPage>);
  t.Add("linecont", LineRestartHandler<RichEditLineNumberingRestart::Continuous>);
  t.Add("pgwsxn", SectionPageHandler<&PageInfo::width>);
  t.Add("pghsxn", SectionPageHandler<&PageInfo::height>);
  t.Add(
      "lndscpsxn", +[](Importer& i, int32_t, bool) {
        Section(i, [](SectionFormattingInfo& s) { s.Page().landscape = true; });
      });
  // A bare section margin is 0, where the bare document word gives 1800 or 1440. The two offsets
  // below differ from the other section margins: a bare \headery or \footery gives 720 twips, half
  // an inch.
  t.Add("marglsxn", SectionMarginHandler<&MarginsInfo::left, 0>);
  t.Add("margrsxn", SectionMarginHandler<&MarginsInfo::right, 0>);
  t.Add("margtsxn", SectionMarginHandler<&MarginsInfo::top, 0>);
  t.Add("margbsxn", SectionMarginHandler<&MarginsInfo::bottom, 0>);
  t.Add("guttersxn", SectionMarginHandler<&MarginsInfo::gutter, 0>);
  t.Add("headery", SectionMarginHandler<&MarginsInfo::header_offset, 720>);
  t.Add("footery", SectionMarginHandler<&MarginsInfo::footer_offset, 720>);
  // A paper source is a code and not a length, so it is stored without conversion, here and for
  // \binsxn.
  t.Add(
      "binfsxn", +[](Importer& i, int32_t v, bool) {
        Section(i, [&](SectionFormattingInfo& s) {
          s.GeneralSectionInfo().first_page_paper_source = v;
        });
      });
  t.Add(
      "binsxn", +[](Importer& i, int32_t v, bool) {
        Section(i, [&](SectionFormattingInfo& s) {
          s.GeneralSectionInfo().other_page_paper_source = v;
        });
      });
  t.Add(
      "sectunlocked", +[](Importer& i, int32_t, bool) {
        Section(i, [](SectionFormattingInfo& s) {
          s.GeneralSectionInfo().only_allow_editing_of_form_fields = true;
        });
      });
  t.Add("cols", ColumnsHandler);
  t.Add(
      "colsx", +[](Importer& i, int32_t v, bool h) {
        // A bare \colsx leaves 720 twips, half an inch, between columns.
        const int32_t space = Twips(i, h ? v : 720);
        Section(i, [&](SectionFormattingInfo& s) {
          s.Columns().space = space;
          s.Columns().equal_width_columns = true;
        });
      });
  t.Add("colno", ColumnNumberHandler);
  // The space goes to the column chosen by the last \colno, as does the width of \colw, so \colno
  // has to come first: \colno2 \colw3000 \colsr500 describes the column with index 1.
  t.Add(
      "colsr", +[](Importer& i, int32_t v, bool) {
        SectionFormattingInfo& s = Current(i);
        s.SetCurrentColumnSpace(Twips(i, v));
        s.Columns().equal_width_columns = false;
      });
  t.Add(
      "colw", +[](Importer& i, int32_t v, bool) {
        SectionFormattingInfo& s = Current(i);
        s.SetCurrentColumnWidth(Twips(i, v));
        s.Columns().equal_width_columns = false;
      });
  t.Add(
      "linebetcol", +[](Importer& i, int32_t, bool) {
        Section(i, [](SectionFormattingInfo& s) { s.Columns().draw_vertical_separator = true; });
      });
  t.Add("sbknone", SectionStartHandler<RichEditSectionStartType::Continuous>);
  t.Add("sbkcol", SectionStartHandler<RichEditSectionStartType::Column>);
  t.Add("sbkpage", SectionStartHandler<RichEditSectionStartType::NextPage>);
  t.Add("sbkeven", SectionStartHandler<RichEditSectionStartType::EvenPage>);
  t.Add("sbkodd", SectionStartHandler<RichEditSectionStartType::OddPage>);
  // \sectd brings back the section defaults, continued page numbering among them: a document
  // whose defaults restart would otherwise restart in every later section.
  t.Add(
      "sectd", +[](Importer& i, int32_t, bool) {
        // The defaults replace the whole info, so nothing set earlier for this section survives.
        // Numbering is switched to continue after the copy; done before it, the switch would be
        // overwritten.
        SectionFormattingInfo& s = Current(i);
        s.Assign(i.DocumentProperties().DefaultSectionProperties());
        s.SetRestartPageNumbering(false);
      });
  t.Add(
      "sect", +[](Importer& i, int32_t, bool) {
        // The order matters. The info in hand describes the section that ends here, so it is
        // applied while that section is still the last one; after InsertSection it would land on
        // the new section. The table reader starts afresh because rows are not carried over a
        // section break.
        i.ApplySectionFormatting(false);
        i.InsertSection();
        i.GetPieceTableInfo().TableReader().ResetState();
      });
  t.Add(
      "titlepg", +[](Importer& i, int32_t, bool) {
        Section(i, [](SectionFormattingInfo& s) {
          s.GeneralSectionInfo().different_first_page = true;
        });
      });
  // The plain word and \headerr share the odd story, which serves all pages unless \facingp asks
  // for different even ones. \headerl fills the even story and \headerf that of the first page,
  // which \titlepg turns on. The footers below follow the same scheme.
  t.Add("header", HeaderHandler<RichEditHeaderFooterType::Odd>);
  t.Add("headerl", HeaderHandler<RichEditHeaderFooterType::Even>);
  t.Add("headerr", HeaderHandler<RichEditHeaderFooterType::Odd>);
  t.Add("headerf", HeaderHandler<RichEditHeaderFooterType::First>);
  t.Add("footer", FooterHandler<RichEditHeaderFooterType::Odd>);
  t.Add("footerl", FooterHandler<RichEditHeaderFooterType::Even>);
  t.Add("footerr", FooterHandler<RichEditHeaderFooterType::Odd>);
  t.Add("footerf", FooterHandler<RichEditHeaderFooterType::First>);
  t.Add("sftntj", SectionNotePositionHandler<false, FootNotePosition::BelowText>);
  t.Add("sftnbj", SectionNotePositionHandler<false, FootNotePosition::BottomOfPage>);
  t.Add("sftnstart", SectionNoteStartHandler<false>);
  t.Add("sftnrstpg", SectionNoteRestartHandler<false, RichEditLineNumberingRestart::NewPage>);
  t.Add("sftnrestart", SectionNoteRestartHandler<false, RichEditLineNumberingRestart::NewSection>);
  t.Add("sftnrstcont", SectionNoteRestartHandler<false, RichEditLineNumberingRestart::Continuous>);
  // Word and handler stand side by side here, so an entry can be added or moved without keeping a
  // second array in step.
  static constexpr std::pair<const char*, Handler> kFootNoteFormats[] = {
      {"sftnnar", SectionNoteFormatHandler<false, NumberingFormat::Decimal>},
      {"sftnnalc", SectionNoteFormatHandler<false, NumberingFormat::LowerLetter>},
      {"sftnnauc", SectionNoteFormatHandler<false, NumberingFormat::UpperLetter>},
      {"sftnnrlc", SectionNoteFormatHandler<false, NumberingFormat::LowerRoman>},
      {"sftnnruc", SectionNoteFormatHandler<false, NumberingFormat::UpperRoman>},
      {"sftnnchi", SectionNoteFormatHandler<false, NumberingFormat::Chicago>},
      {"sftnnchosung", SectionNoteFormatHandler<false, NumberingFormat::Chosung>},
      {"sftnncnum", SectionNoteFormatHandler<false, NumberingFormat::DecimalEnclosedCircle>},
      {"sftnndbar", SectionNoteFormatHandler<false, NumberingFormat::DecimalFullWidth>},
      {"sftnnganada", SectionNoteFormatHandler<false, NumberingFormat::Ganada>}};
  for (const auto& [word, handler] : kFootNoteFormats) t.Add(word, handler);
  // Sections have no words here for the position of endnotes: it comes from the document-level
  // words, which write the current section and the defaults that \sectd copies.
  t.Add("saftnstart", SectionNoteStartHandler<true>);
  t.Add("saftnrestart", SectionNoteRestartHandler<true, RichEditLineNumberingRestart::NewSection>);
  t.Add("saftnrstcont", SectionNoteRestartHandler<true, RichEditLineNumberingRestart::Continuous>);
  static constexpr std::pair<const char*, Handler> kEndNoteFormats[] = {
      {"saftnnar", SectionNoteFormatHandler<true, NumberingFormat::Decimal>},
      {"saftnnalc", SectionNoteFormatHandler<true, NumberingFormat::LowerLetter>},
      {"saftnnauc", SectionNoteFormatHandler<true, NumberingFormat::UpperLetter>},
      {"saftnnrlc", SectionNoteFormatHandler<true, NumberingFormat::LowerRoman>},
      {"saftnnruc", SectionNoteFormatHandler<true, NumberingFormat::UpperRoman>},
      {"saftnnchi", SectionNoteFormatHandler<true, NumberingFormat::Chicago>},
      {"saftnnchosung", SectionNoteFormatHandler<true, NumberingFormat::Chosung>},
      {"saftnncnum", SectionNoteFormatHandler<true, NumberingFormat::DecimalEnclosedCircle>},
      {"saftnndbar", SectionNoteFormatHandler<true, NumberingFormat::DecimalFullWidth>},
      {"saftnnganada", SectionNoteFormatHandler<true, NumberingFormat::Ganada>}};
  for (const auto& [word, handler] : kEndNoteFormats) t.Add(word, handler);
}

void DefaultDestination::AddFootNoteAndEndNoteKeywords(KeywordTranslatorTable& t) {
  t.Add("footnote", OpenFootNoteHandler);
  // The mark before a note's group: without it a note would have no reference in the text.
  t.Add("chftn", NoteReferenceMarkHandler);
}

void DefaultDestination::AddCommentKeywords(KeywordTranslatorTable& t) {
  // Annotations are not imported: their groups leave no trace, and the window tells how many the
  // file held.
  for (const char* word : {"atrfstart", "atrfend", "atnid", "atnauthor"})
    t.Add(word, SkipGroupHandler);
  // Only this word counts a comment. Its author, its id and the marks of its range are groups of
  // their own, so counting those too would report one comment several times. The count is raised
  // before the skip destination takes over the group.
  t.Add("annotation", [](Importer& i, int32_t parameter, bool has_parameter) {
    ++i.GetDocumentModel().Flags().UnkeptContent().comments;
    SkipGroupHandler(i, parameter, has_parameter);
  });
}

// The table is built on the first call and shared by every later one. That works because handlers
// hold no state: each gets the importer it acts on as an argument. Initialization of a local
// static is guarded by the language, and the table is const afterwards.
const KeywordTranslatorTable& DefaultDestination::BodyKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add(
        "rtf", +[](Importer&, int32_t, bool) {});
    // Only the number is kept, as \deff stands in the header before the font table that says which
    // font it is. A bare word means font 0.
    t.Add(
        "deff", +[](Importer& i, int32_t v, bool h) {
          i.DocumentProperties().SetDefaultFontNumber(h ? v : 0);
        });
    t.Add(
        "info", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<InfoDestination>(i));
        });
    t.Add(
        "stylesheet", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<StyleSheetDestination>(i));
        });
    t.Add(
        "defchp", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<DefaultCharacterPropertiesDestination>(i));
        });
    t.Add(
        "defpap", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<DefaultParagraphPropertiesDestination>(i));
        });
    AddCommonCharacterKeywords(t);
    AddCommonParagraphKeywords(t);
    AddCommonSymbolsAndObjectsKeywords(t);
    // The break is a character of the text, form feed for a page and U+000E for a column. It is
    // handed on without decoding, because it is not a byte in the file's code page.
    t.Add(
        "page", +[](Importer& i, int32_t, bool) { i.ParseCharWithoutDecoding(u'\u000C'); });
    t.Add(
        "column", +[](Importer& i, int32_t, bool) { i.ParseCharWithoutDecoding(u'\u000E'); });
    AddCommonTabKeywords(t);
    t.Add(
        "deftab", +[](Importer& i, int32_t v, bool h) {
          // Zero and negative widths are replaced as well as a missing one: \deftab0 gives 720
          // twips, half an inch, just as the bare word does.
          const int32_t width = i.UnitConverter().TwipsToModelUnits(h && v > 0 ? v : 720);
          i.DocumentSettings().SetDefaultTabWidth(width);
        });
    AddDocumentProtectionKeywords(t);
    AddCommonNumberingListsKeywords(t);
    // The list table and the override table are read by separate destinations. Neither converts
    // anything on its own: NestedGroupFinished waits until both groups have closed.
    t.Add(
        "listtable", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<ListTableDestination>(i, nullptr));
        });
    t.Add(
        "listoverridetable", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<ListOverrideTableDestination>(i, nullptr));
        });
    t.Add(
        "background", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<PageBackgroundDestination>(i));
        });
    AppendTableKeywords(t);
    AddDocumentPropertiesKeywords(t);
    AddSectionKeywords(t);
    AddFootNoteAndEndNoteKeywords(t);
    AddCommentKeywords(t);
    return t;
  }();
  return kTable;
}

// The clone writes to the same piece table through the same importer, so text read by it continues
// the same story.
std::unique_ptr<DestinationBase> DefaultDestination::CreateClone() {
  return std::make_unique<DefaultDestination>(GetImporter(), *GetPieceTable());
}

// Runs in the outer destination after a group inside it has closed, and finishes what can only be
// done once that group is complete: list conversion, style links and the end of a story.
void DefaultDestination::NestedGroupFinished(DestinationBase& nested) {
  DestinationPieceTable::NestedGroupFinished(nested);
  rtf::DocumentProperties& properties = GetImporter().DocumentProperties();
  const Role role = nested.GroupRole();
  if (role == Role::ListTable) properties.SetListTableComplete(true);
  if (role == Role::ListOverrideTable) properties.SetListOverrideTableComplete(true);
  // The tables may close in either order. When the first closes, one flag is set and nothing
  // happens; when the second closes, both are set and the lists are converted.
  if (properties.ListTableComplete() && properties.ListOverrideTableComplete()) {
    // The flags are cleared because this code runs for every nested group: left set, they would
    // convert the lists again at the close of the next group.
    properties.SetListTableComplete(false);
    properties.SetListOverrideTableComplete(false);
    GetImporter().ConvertListTables();
  }
  // Links wait for the end of the style sheet, since a style may refer to one that stands later in
  // it. The sheet holds no story text, so there is nothing more to finish.
  if (role == Role::StyleSheet) {
    GetImporter().ApplyStyleSheetLinks();
    return;
  }
  // A header, footer or note is finished when its group closes.
  DestinationPieceTable* story = nested.AsStoryDestination();
  // A group within the body shares the body's piece table, and its close must not finalize a story
  // that is still being read. Destinations that are no story give null here and are passed over.
  if (story && story->GetPieceTable() != GetPieceTable()) story->FinalizePieceTableCreation();
}

// Settles the end of the body once its text is in: first the section, then the last paragraph,
// then the tables.
void DefaultDestination::FinishLastParagraph() {
  Importer& importer = GetImporter();
  // No \sect follows the last section, so its formatting is applied here. The argument is true for
  // this final call and false for the one at a section break.
  importer.ApplySectionFormatting(true);
  PieceTable& piece_table = *GetPieceTable();
  // Reading leaves a last paragraph that may be surplus. It is kept, and gets the pending
  // formatting, when the option asks for that or when ShouldDropLastParagraph says no; with the
  // option set, the paragraph is not even examined.
  if (importer.Options().SuppressLastParagraphDelete() || !ShouldDropLastParagraph(piece_table))
    importer.ApplyFormattingToLastParagraph();
  else
    piece_table.FixLastParagraphCore();
  // A model that allows no paragraphs has its last run removed as well. This comes after the
  // branch above, which still works on the last paragraph.
  if (!importer.SimpleModel().DocumentCapabilities().ParagraphsAllowed())
    piece_table.UnsafeRemoveLastSpaceSymbolRun();
  // Tables are repaired last, so that the repair sees the paragraphs as they will stay, after the
  // end of the text has been settled.
  TableBuilder(piece_table).RepairTables();
}

}  // namespace qw::rtf
