// The lo-*.doc files of the corpus against their lo-*.rtf twins (LibreOffice saved both from one
// source): read by our two readers, their stories, paragraphs (style, list and properties), text
// pieces and list levels come out line for line the same, except the lines listed below, each
// with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/model_dump.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
// The macro must expand to a path at compile time. The pairs are looked for in its folders "doc"
// and "rtf".
const fs::path kCorpus = QW_CORPUS_DIR;

// The dump lines of stories, paragraphs, text pieces and list levels, each paragraph and piece
// line led by the name of its story ("main: p style=…", "section 0 footer 1:   t …"), so that a
// difference names where it is. Tables, fields, marks and pictures are compared elsewhere.
std::vector<std::string> StoryLines(const fs::path& file, RichEditDocumentFormat format) {
  // Each call fills a model of its own, so nothing read from one twin can reach the other. The
  // format is passed in by the caller, not taken from the file's name.
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  LoadDocument(*model, file, format);
  std::vector<std::string> kept;
  for (std::string& line : corpus::StoryNamedDumpLines(corpus::ModelDumpLines(*model))) {
    // The split is at the first ": " and takes one space with it. "main: p style=Normal" leaves "p
    // style=Normal", and "section 0 footer 1:   t …" leaves "  t …", which is why the test for a
    // text piece has two leading spaces. A line without ": " gets an empty rest and can only be
    // kept by its own start.
    const size_t story_end = line.find(": ");
    const std::string_view rest = story_end == std::string::npos
                                      ? std::string_view()
                                      : std::string_view(line).substr(story_end + 2);
    // `rest` is a view into `line`, so every test on it comes before the move; nothing may read
    // `rest` after the push_back.
    if (line.starts_with("story ") || line.starts_with("list ") || rest.starts_with("p ") ||
        rest.starts_with("  t "))
      kept.push_back(std::move(line));
  }
  return kept;
}

// A part of the lines named (a pattern over the line) that differs for the reason given: on both
// sides, `part` (a pattern) becomes `as` before the lines are compared. Masked(lines, property)
// masks one property's value.
struct Masked {
  // Matched against the dump line itself, which has no "- " or "+ " in front yet, unlike the
  // patterns in Differing.
  std::string lines;
  // Searched for anywhere in a named line, and each match in that line is replaced.
  std::string part;
  // A regex_replace format, not plain text: "$1" stands for the first group of `part`. An empty
  // string deletes the part.
  std::string as;
  // Only printed when a check fails; it has no part in the comparison.
  const char* reason;
};

// Turns " OutlineLevel=1" into " OutlineLevel=*". The value is a quoted string, with escaped
// quotes inside it allowed, or else a run of characters up to the next blank. The leading space
// stops a name from matching the tail of a longer one. `property` may be an alternation: the group
// put around it stays $1 even if it has groups of its own. Since the name is kept, a property that
// only one side writes still shows up as a difference.
Masked Property(const std::string& lines, const std::string& property, const char* reason) {
  return {lines, " (" + property + ")=(\"([^\"\\\\]|\\\\.)*\"|\\S+)", " $1=*", reason};
}

// Differing lines ("- " the DOC file's, "+ " the RTF file's) that the pattern names, and why.
struct Differing {
  // Matched against a line of the comparison, sign included, so it starts with "^- ", "^\\+ " or
  // "^[-+] ". The plus is escaped outside brackets because it would be a quantifier there.
  const char* lines;
  const char* reason;
};

// What is known of one pair, found by the DOC file's name. The masks act before the comparison and
// the `differing` patterns on what it still reports, so a line that a mask makes equal must not be
// listed again.
struct Twin {
  const char* file;
  std::vector<Masked> masked;
  std::vector<Differing> differing;
};

// Every pattern naming lines starts with "^": matched from the line's start only.
bool Names(const std::regex& pattern, const std::string& line) {
  // The pattern has to match at the first character but need not reach the end of the line:
  // "^main: p " names every main-story paragraph line, whatever its properties.
  return std::regex_search(line, pattern, std::regex_constants::match_continuous);
}

// The lines of one side with the masks applied, all of them or all but one (to tell that each
// mask still hides a difference). Which lines a mask names is found once, on the lines as read.
class MaskedLines {
 public:
  // Compiles each mask once. parts_ and named_ grow by one entry per mask, so index m means the
  // same mask in masks_, parts_ and named_.
  MaskedLines(std::vector<std::string> lines, const std::vector<Masked>& masks)
      : lines_(std::move(lines)), masks_(masks) {
    for (const Masked& mask : masks_) {
      const std::regex named(mask.lines);
      parts_.emplace_back(mask.part);
      std::vector<size_t>& indexes = named_.emplace_back();
      // Matching is done before any replacement, so leaving one mask out in Apply cannot change
      // which lines the others act on. A pattern that asks for a value such as SpacingAfter=280
      // also still finds it here, before it becomes "*".
      for (size_t i = 0; i < lines_.size(); ++i)
        if (Names(named, lines_[i])) indexes.push_back(i);
    }
  }

  // `skipped` is the index of the mask to leave out; any index past the last one, such as
  // masks_.size(), applies them all. The work is done on a copy, so the same object can be asked
  // again for each mask.
  std::vector<std::string> Apply(size_t skipped) const {
    std::vector<std::string> lines = lines_;
    for (size_t m = 0; m < masks_.size(); ++m) {
      if (m == skipped) continue;
      // Masks run in list order, and a later one sees the text the earlier ones left.
      for (size_t i : named_[m]) lines[i] = std::regex_replace(lines[i], parts_[m], masks_[m].as);
    }
    return lines;
  }

 private:
  std::vector<std::string> lines_;
  // A reference, not a copy: the list of masks must outlive this object.
  const std::vector<Masked>& masks_;
  std::vector<std::regex> parts_;
  std::vector<std::vector<size_t>> named_;
};

// Reasons shared by several twins.
const char* const kFirstAndEvenStories =
    "LibreOffice writes all six header and footer stories of a section into the DOC file, the "
    "first-page and even-page ones holding an empty paragraph (or a copy of the odd-page one) "
    "though the section has no title page and the document no facing pages; the RTF file has "
    "only the odd-page \\header and \\footer";
const char* const kHyphenationOfStyles =
    "the paragraphs' styles are based on one with hyphenation off (\\hyphpar0 in the RTF file); "
    "the DOC reader takes the flag from the style, the RTF reader takes \\pard's default when a "
    "paragraph names the style without repeating \\hyphpar0: a difference of the readers' rules "
    "for style properties";
const char* const kHeadingOutlineLevels =
    "the DOC reader gives the fixed heading style indexes 1-9 their outline levels; the RTF file "
    "writes no \\outlinelevel, so its headings have none";
const char* const kSectionEndParagraph =
    "LibreOffice ends a section's last paragraph with \\par before \\sect in the RTF file, and the "
    "RTF reader makes the \\sect an empty paragraph of its own; in the DOC file the section mark "
    "ends the last paragraph";
const char* const kTableOfContentsEnd =
    "the paragraph after the table of contents: in the DOC file the field ends in a Normal "
    "paragraph, in the RTF file in one more \"Contents 1\" paragraph";
// Needs two patterns in the list, one for the "- " line with the field characters around the code
// and one for the "+ " line with the bare entry.
const char* const kDropDown =
    "LibreOffice writes a drop-down form field into the DOC file as a FORMDROPDOWN field whose "
    "result, the chosen entry, lies in the field's form data, and into the RTF file as the text of "
    "that entry alone";
const char* const kNoteMark =
    "a note's own reference mark: the DOC file gives it superscript 10 pt; the RTF file writes "
    "\\chftn before the note's \\pard\\plain, inheriting the enclosing group's \\super, but the "
    "RTF reader starts the note story with the default character formatting (12 pt, no script)";
// 0x0118 is 280 twips, and 280 / 20 is 14 pt; this is the SpacingAfter=280 that the mask's line
// pattern looks for.
const char* const kAutoSpacing =
    "automatic spacing before and after: the RTF file has \\sbauto1\\saauto1, the DOC file only "
    "the 14 pt LibreOffice computed for them (0x0118 in 0xA413 and 0xA414, no 0x245B or 0x245C)";
const char* const kShapeField =
    "pictures in SHAPE fields: LibreOffice writes the code as \" SHAPE \" into the DOC file, as "
    "\"SHAPE \" into the RTF file, and the RTF reader joins the paragraph mark to the field's "
    "piece (the pictures themselves are compared with the DOC pictures)";
const char* const kShapeFieldInLine =
    "SHAPE fields whose picture the DOC reader takes in line: the field has nothing left to do "
    "and the DOC reader gives way to the picture, the RTF reader keeps the field";
// The mask finds these pieces by the bytes F0 9D, with which the UTF-8 form of U+1D400 (F0 9D 90
// 80) and its neighbours begins.
const char* const kMathFont =
    "mathematical letters (U+1D400 on): the DOC file's runs name \"Cambria Math\", the RTF "
    "file's \\f of Calibri";
const char* const kFooterBorder =
    "the footer paragraph's top border: the DOC file's BRC holds line style 10, the RTF file "
    "\\brdrth (11), and colour 0 of the other borders against \\brdrcf of auto";
const char* const kListLevelIndents =
    "the heading paragraphs' indents: the RTF file repeats the list level's \\li432\\fi-432 on "
    "each paragraph, the DOC file keeps them in the level (0x845E and 0x8460 only in its LVL)";
// The masks work on UTF-8 bytes. U+F0B7 is EF 82 B7 and U+00B7 is C2 B7, so putting C2 in place of
// EF 82 makes both sides equal. This covers U+F080 to U+F0BF; from U+F0C0 on the second byte is
// 83.
const char* const kSymbolText =
    "Symbol-font text and bullets: the DOC file stores them as U+F0xx, the RTF file as \\'xx in "
    "the Symbol font, which the RTF reader reads as U+00xx";
const char* const kShapeFieldForOlderPrograms =
    "SHAPE \\* MERGEFORMAT fields: the DOC reader gives way to their results (kept for older "
    "programs), the RTF reader keeps the fields";
// The mask takes the line break (0x0B) out just before the closing paragraph mark, so "…\x0b\r\n"
// on the DOC side becomes the "…\r\n" of the RTF side.
const char* const kFormTextMark =
    "a text form field's result ends with a paragraph mark inside the field: the DOC reader "
    "keeps it as a line break, the RTF file holds it as \\u13, which the RTF reader drops";
const char* const kFirstPageSection =
    "LibreOffice writes the first page's own page style into the RTF file as a section of its own "
    "(\\sect\\sbkpage, the later headers and footers in section 1); the DOC file holds one "
    "section with its six stories";
const char* const kDeletedText =
    "text and paragraph marks marked deleted: the DOC reader leaves them out (deleted text is "
    "ignored by default), the RTF reader keeps the \\deleted runs and paragraphs";
const char* const kFieldPieces =
    "field codes: LibreOffice writes HYPERLINK codes as \\l \"anchor\" into the DOC file and as "
    "\"#anchor\" into the RTF file, and the RTF reader gives the field marks and codes pieces of "
    "their own formatting (empty Calibri pieces) where the DOC reader joins them to the text "
    "around them";

const char* const kFormFieldMarks =
    "the marks of the form's fields: the DOC file gives each its own formatting (underlined or "
    "italic), which the DOC reader keeps, so the end marks, the en spaces of an empty text "
    "field and the blanks between fields stand apart; the RTF reader gives the marks the "
    "formatting of the text around them";

// For each pair, both files are dumped, masked and compared. Each remaining difference must be
// named by a pattern of the pair, each pattern must name at least one difference, and each mask
// must hide at least one. The list therefore fails in both directions: when a new difference
// appears and when an old one goes away.
TEST(DocRtfTwins, StoriesParagraphsRunsAndListsAgreeLineByLineExceptTheListedLines) {
  // Control characters stand in the dump as themselves, so the patterns name them by regex escapes
  // such as \\x13 and \\r\\n, while a mask's replacement holds the raw characters. Within a pair
  // the order of the `differing` patterns matters, since a line counts for the first one that
  // matches.
  const std::vector<Twin> twins = {
      {"lo-python-docx-hdr-header-footer.doc",
       {Property("^section [01] (header|footer) 1: p style=(Header|Footer) ", "SuppressHyphenation",
                 kHyphenationOfStyles)},
       {{"^- (story )?section [01] (header|footer) [02]", kFirstAndEvenStories},
        {"^\\+ main: (p style=Normal |  t \"\\r\\n\")", kSectionEndParagraph}}},
      {"lo-pandoc-nested_anchors_in_header.doc",
       {Property("^main: p ", "SuppressHyphenation", kHyphenationOfStyles),
        Property("^main: p style=Heading [1-9] ", "OutlineLevel", kHeadingOutlineLevels)},
       {{"^[-+] main:   t \"[^\"]*(HYPERLINK|TOC )", kFieldPieces},
        {"^\\+ main:   t \"\\x15\" .*FontName=\"Calibri\"", kFieldPieces},
        {"^\\+ main:   t \"[^\"]*\\t[12](\\r\\n)?\"", kFieldPieces},
        {"^[-+] main:   t \"\\r\\n\"", kFieldPieces},
        {"^[-+] main: p style=(Contents 1|Normal) ", kTableOfContentsEnd}}},
      {"lo-poi-Bug54849.doc",
       {Property("^(section 0 (header|footer) 1|note 0): p style=(Header|Footer|Footnote|Endnote) ",
                 "SuppressHyphenation", kHyphenationOfStyles),
        {"^(main|section 0 footer 1):   t \"\\x0b?\\x13 FORMTEXT ", "\\x0b\\r\\n\"", "\r\n\"",
         kFormTextMark}},
       {{"^- (story )?section 0 (header|footer) 0", kFirstAndEvenStories},
        {"^- main:   t \"\\x13 FORMDROPDOWN \\x15(Watermelon|Dirt)\\r\\n\"", kDropDown},
        {"^\\+ main:   t \"(Watermelon|Dirt)\\r\\n\"", kDropDown},
        {"^[-+] note 0:   t \"#\" ", kNoteMark}}},
      {"lo-poi-bug57031.doc",
       {Property("^section 0 (header|footer) 1: p style=(Header|Footer) ", "SuppressHyphenation",
                 kHyphenationOfStyles),
        Property("^main: p style=HTML Preformatted ", "SuppressHyphenation", kHyphenationOfStyles),
        Property("^main: p style=Normal .*(AfterAutoSpacing=1|SpacingAfter=280) ",
                 "(After|Before)AutoSpacing|Spacing(After|Before)", kAutoSpacing),
        Property("^main:   t \"\\xF0\\x9D", "FontName", kMathFont)},
       {{"^- (story )?section 0 (header|footer) [02]", kFirstAndEvenStories},
        {"^[-+] section 0 footer 1: p style=Footer .*TopBorder=1[01]/", kFooterBorder},
        {"^[-+] main:   t \"(\\x13 ?SHAPE \\x15)?(\\r\\n)?\"", kShapeField}}},
      {"lo-poi-bug65738.doc",
       {Property("^main: p style=Heading [1-9] ", "OutlineLevel", kHeadingOutlineLevels),
        Property("^main: p style=Heading [1-9] ",
                 "(LeftIndent|FirstLineIndent|FirstLineIndentType)", kListLevelIndents)},
       {{"^- (story )?section 0 (header|footer) 0", kFirstAndEvenStories},
        {"^[-+] main:   t \"[^\"]*(HYPERLINK|\\x13|\\x15)", kFieldPieces},
        {"^\\+ main:   t \"(Apache Tika: |Apache POI: |This links to | and | )\" ", kFieldPieces}}},
      {"lo-poi-form_footnotes.doc",
       {Property("^note 0: p style=Footnote ", "WidowOrphanControl",
                 "the note paragraph's widow control: the RTF file has \\widctlpar on it, the DOC "
                 "file turns it off on that paragraph (0x2431 0), as the DOC reader reads"),
        Property("^main: p style=Heading [1-9] ", "OutlineLevel", kHeadingOutlineLevels),
        {"^((main|note 0): p|list) ", "\xEF\x82", "\xC2", kSymbolText},
        {"^main:   t \"", "\xEF\x82", "\xC2", kSymbolText},
        {"^main:   t \"", "\\x13SHAPE \\x15", "", kShapeFieldForOlderPrograms}},
       {{"^- (story )?section 0 footer 0", kFirstAndEvenStories},
        {"^[-+] main:   t \"[^\"]*(FORMTEXT|\\x13)", kFieldPieces},
        {"^- main:   t \" {5}\\t\" ", kFieldPieces},
        {"^- main:   t \"(\\x15|(\xE2\x80\x82)+| +)\" ", kFormFieldMarks},
        {"^[-+] (main|note 0):   t \" ?#", kNoteMark}}},
      {"lo-tika-testWORD_embedded_pics.doc",
       {Property(
            "^(section 0 (header|footer) [0-2]|note 0): p style=(Header|Footer|Footnote|Endnote) ",
            "SuppressHyphenation", kHyphenationOfStyles),
        {"^main:   t \"\\x13 FORMTEXT ", "\\x0b\\r\\n\"", "\r\n\"", kFormTextMark}},
       {{"^- (story )?section 0 (header|footer) 2", kFirstPageSection},
        {"^\\+ (story )?section 1 ", kFirstPageSection},
        {"^[-+] note 0:   t \" ?(\\x13)?( ?SHAPE \\x15\\r\\n)?\"", kShapeField},
        {"^[-+] (main|section 0 (header|footer) [01]):   t \"(Deeply embedded)?(\\x13SHAPE "
         "\\x15)?\\r\\n\"",
         kShapeFieldInLine},
        {"^[-+] note 0:   t \"#\" ", kNoteMark},
        {"^\\+ main: p style=Normal ", kDeletedText},
        {"^\\+ main:   t \"This is a deleted pic \\r\\n\"", kDeletedText}}},
  };
  RegisterDocImportFormat();
  RegisterRtfImportFileFormat();
  // Files without a twin are passed over silently, so this count is what shows that the
  // comparisons took place.
  int pairs = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus / "doc")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("lo-")) continue;
    // "lo-poi-Bug54849.doc" is paired with "lo-poi-Bug54849.rtf".
    const fs::path twin = kCorpus / "rtf" / (entry.path().stem().string() + ".rtf");
    if (!fs::exists(twin)) continue;
    ++pairs;
    std::vector<std::string> doc;
    std::vector<std::string> rtf;
    // The vectors are declared outside because the macro runs its statement in a block of its own.
    // An exception ends the whole test here, so the pairs after this one are not compared.
    ASSERT_NO_THROW(doc = StoryLines(entry.path(), RichEditDocumentFormat::Doc)) << name;
    ASSERT_NO_THROW(rtf = StoryLines(twin, RichEditDocumentFormat::Rtf)) << twin;
    const auto known =
        std::find_if(twins.begin(), twins.end(), [&](const Twin& t) { return name == t.file; });
    // A pair that is not in the table gets empty lists and so has to agree on every line.
    const Twin none{};
    // Both branches are const lvalues, so this binds to the entry itself and makes no temporary;
    // MaskedLines keeps a reference to its masks.
    const Twin& listed = known == twins.end() ? none : *known;
    // One past the last mask, which Apply never meets, so nothing is left out.
    const size_t kNoneSkipped = listed.masked.size();
    const MaskedLines doc_lines(std::move(doc), listed.masked);
    const MaskedLines rtf_lines(std::move(rtf), listed.masked);
    const std::vector<std::string> differing =
        corpus::DifferingDumpLines(doc_lines.Apply(kNoneSkipped), rtf_lines.Apply(kNoneSkipped));
    std::vector<std::regex> patterns;
    for (const Differing& d : listed.differing) patterns.emplace_back(d.lines);
    std::vector<int> used(listed.differing.size(), 0);
    for (const std::string& line : differing) {
      bool explained = false;
      // The search stops at the first match. A pattern whose lines are all taken by earlier ones
      // ends with a count of 0 and fails below, so a narrow pattern belongs before a wider one.
      for (size_t i = 0; i < patterns.size() && !explained; ++i) {
        if (Names(patterns[i], line)) {
          explained = true;
          ++used[i];
        }
      }
      // EXPECT, not ASSERT, so that one run reports every unexplained line of every pair.
      EXPECT_TRUE(explained) << name << ": " << line;
    }
    // Every listed line and every masked part still differs: one that went away is taken off
    // the list.
    for (size_t i = 0; i < listed.differing.size(); ++i)
      EXPECT_GT(used[i], 0) << name << ": " << listed.differing[i].lines << " ("
                            << listed.differing[i].reason << ")";
    // Compares again with only mask m left out. A paragraph that differs in nothing but the masked
    // property then comes back as a difference, and the count rises above that of the fully masked
    // comparison. A mask that hides nothing new, for instance because its lines differ for another
    // reason anyway, leaves the count as it was and fails.
    for (size_t m = 0; m < listed.masked.size(); ++m) {
      const size_t unmasked =
          corpus::DifferingDumpLines(doc_lines.Apply(m), rtf_lines.Apply(m)).size();
      EXPECT_GT(unmasked, differing.size())
          << name << ": " << listed.masked[m].part << " on " << listed.masked[m].lines << " ("
          << listed.masked[m].reason << ")";
    }
  }
  // Has to be raised with each twin added to the corpus, even one that needs no entry in the
  // table.
  EXPECT_EQ(pairs, 7);
}

}  // namespace
}  // namespace qw
