// The stories of real Word 97-2003 documents: sections and their columns, the header and footer
// slots of each section (against the DOCX twin where the corpus has one), notes, the scripts of
// the reference texts, where each later story starts, and that opening asks for no address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/content_builder.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/import/table_uri_streams.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_settings.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
// The tests read from its folders "doc", "docx", "reference/txt", "encrypted" and "hostile".
const fs::path kCorpus = QW_CORPUS_DIR;
using H = RichEditHeaderFooterType;

// Binary mode and stream-buffer iterators keep each byte as it is, with no newline translation and
// no skipped blanks. A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both readers are registered once, before the first test of the suite. Each load returns a new
// model owned by the caller, so the tests share no document.
class DocStoriesCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDocImportFormat();
    RegisterOpenXmlImportFormat();
  }
  // `name` is a path below the corpus folder, with its subfolder. What the reader throws passes
  // through to the test.
  static std::unique_ptr<DocumentModel> Load(const std::string& name,
                                             RichEditDocumentFormat format) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, kCorpus / name, format);
    return model;
  }
  static std::unique_ptr<DocumentModel> LoadDoc(const std::string& name) {
    return Load("doc/" + name, RichEditDocumentFormat::Doc);
  }
};

// Joins the plain text of the story's runs in order. "Page 1 \r\r" becomes "Page 1", and a story
// that holds only its paragraph mark becomes empty, so empty() tells that there is nothing to see.
// Tabs at the end are kept and stop the trimming.
std::u16string StoryText(const PieceTable& story) {
  std::u16string text;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    text += story.Run(i)->GetPlainText(story.TextBuffer());
  // Paragraph marks and spaces at the end say nothing about the slot.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  return text;
}

// The text a section shows in a slot: empty for none.
std::u16string SlotText(const Section& section, bool header, H type) {
  // The casts give both branches of the conditional one type, the shared base, through which the
  // slot is then looked up.
  const SectionHeadersFootersBase& holder =
      header ? static_cast<const SectionHeadersFootersBase&>(section.Headers())
             : static_cast<const SectionHeadersFootersBase&>(section.Footers());
  // A null story means that the section has no such slot. It gives the same empty text as a slot
  // holding only a paragraph mark, so callers cannot tell the two apart.
  const SectionHeaderFooterBase* story = holder.GetObjectCore(type);
  return story ? StoryText(DocumentModel::PieceTableOf(*story)) : u"";
}

TEST_F(DocStoriesCorpus, SectionsAsTheManifestCountsThem) {
  struct Case {
    const char* file;
    int32_t sections;
    // Only the last section is checked for columns.
    int32_t columns_of_last;
  };
  const Case cases[] = {
      {"poi-Bug44431.doc", 3, 1},
      {"poi-Bug45877.doc", 2, 1},
      {"poi-Bug53453Section.doc", 2, 3},
      {"poi-watermark.doc", 3, 1},
      {"lo-python-docx-hdr-header-footer.doc", 2, 1},
      // Its seven columns are the cells of a table.
      {"poi-57603-seven_columns.doc", 1, 1},
  };
  for (const Case& c : cases) {
    const auto model = LoadDoc(c.file);
    // ASSERT, since the next statement takes the item at sections - 1.
    ASSERT_EQ(model->Sections().Count(), c.sections) << c.file;
    const Section& last = *model->Sections().GetItem(c.sections - 1);
    EXPECT_EQ(last.GetActualColumnsCount(), c.columns_of_last) << c.file;
  }
}

// The first two files must fill the special slot and give it a text other than the odd-page one: a
// reader that copied one story into all slots would pass the checks for text but fail the
// comparison.
TEST_F(DocStoriesCorpus, HeadersAndFootersLandInTheirSlots) {
  {
    const auto model = LoadDoc("poi-DiffFirstPageHeadFoot.doc");
    const Section& section = *model->Sections().GetItem(0);
    EXPECT_TRUE(section.GeneralSettings().DifferentFirstPage());
    EXPECT_FALSE(SlotText(section, true, H::First).empty());
    EXPECT_FALSE(SlotText(section, false, H::First).empty());
    EXPECT_NE(SlotText(section, true, H::First), SlotText(section, true, H::Odd));
  }
  {
    const auto model = LoadDoc("poi-PageSpecificHeadFoot.doc");
    const Section& section = *model->Sections().GetItem(0);
    EXPECT_FALSE(SlotText(section, true, H::Odd).empty());
    EXPECT_FALSE(SlotText(section, true, H::Even).empty());
    EXPECT_NE(SlotText(section, true, H::Odd), SlotText(section, true, H::Even));
  }
  for (const char* file :
       {"poi-ThreeColHeadFoot.doc", "poi-FancyFoot.doc", "poi-HeaderWithMacros.doc"}) {
    const auto model = LoadDoc(file);
    // For these files it is enough that one slot of one section has text; once one is found, the
    // || spares reading the others.
    bool any = false;
    for (int32_t s = 0; s < model->Sections().Count(); ++s)
      for (const bool header : {true, false})
        for (const H type : {H::First, H::Odd, H::Even})
          any = any || !SlotText(*model->Sections().GetItem(s), header, type).empty();
    EXPECT_TRUE(any) << file;
  }
}

// The words of a slot: the DOC and DOCX files of a pair differ in a tab or a space.
std::string Words(std::u16string_view text) {
  // Each run of blanks becomes one space, and blanks at the start and end are dropped: "\tPage
  // \t1\r" gives "Page 1". Differences in the words themselves remain.
  std::string words;
  for (const char16_t c : text) {
    const bool space = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v';
    if (space) {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += Utf16ToUtf8(std::u16string(1, c));
    }
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

// Where the corpus holds the same document as DOCX, each slot a section shows holds the text the
// DOCX reader gives it (a first-page slot counts where the section has a different first page,
// an even one where the document has different odd and even pages).
TEST_F(DocStoriesCorpus, SlotsHoldTheTextsOfTheDocxTwin) {
  // These paths carry their folder because the two files of a pair lie in different ones and are
  // loaded with Load directly.
  const std::pair<const char*, const char*> twins[] = {
      {"doc/poi-DiffFirstPageHeadFoot.doc", "docx/poi-DiffFirstPageHeadFoot.docx"},
      {"doc/poi-PageSpecificHeadFoot.doc", "docx/poi-PageSpecificHeadFoot.docx"},
      {"doc/lo-python-docx-hdr-header-footer.doc", "docx/python-docx-hdr-header-footer.docx"},
  };
  for (const auto& [doc, docx] : twins) {
    const auto ours = Load(doc, RichEditDocumentFormat::Doc);
    const auto twin = Load(docx, RichEditDocumentFormat::OpenXml);
    // Both models are indexed by the same section number below, so a differing count must end the
    // test here.
    ASSERT_EQ(ours->Sections().Count(), twin->Sections().Count()) << doc;
    // The DOCX twin decides which slots count. The DOC model's own flags are checked against it
    // separately, so a wrong flag is reported as such and does not merely change the set of slots
    // compared.
    const bool even = twin->DocumentSettings().DifferentOddAndEvenPages();
    EXPECT_EQ(ours->DocumentSettings().DifferentOddAndEvenPages(), even) << doc;
    for (int32_t s = 0; s < ours->Sections().Count(); ++s) {
      const Section& section = *ours->Sections().GetItem(s);
      const Section& twin_section = *twin->Sections().GetItem(s);
      const bool first = twin_section.GeneralSettings().DifferentFirstPage();
      EXPECT_EQ(section.GeneralSettings().DifferentFirstPage(), first) << doc << " " << s;
      for (const bool header : {true, false}) {
        for (const H type : {H::First, H::Odd, H::Even}) {
          // With neither flag set, only the odd-page header and footer are compared, two slots of
          // the six. A file may hold text in slots it does not show, and that text is not required
          // to agree.
          if ((type == H::First && !first) || (type == H::Even && !even)) continue;
          EXPECT_EQ(Words(SlotText(section, header, type)),
                    Words(SlotText(twin_section, header, type)))
              << doc << " section " << s << (header ? " header " : " footer ")
              << static_cast<int>(type);
        }
      }
    }
  }
}

// A count of 0 is checked exactly, so the test also tells when a note lands in the wrong
// collection, for instance an endnote among the footnotes.
TEST_F(DocStoriesCorpus, NotesAreRead) {
  struct Case {
    const char* file;
    int32_t foot_notes;
    int32_t end_notes;
  };
  // -1: at least one.
  const Case cases[] = {
      {"poi-footnote.doc", 1, 1},
      {"poi-endingnote.doc", 0, -1},
      {"lo-poi-Bug54849.doc", -1, -1},
      {"lo-poi-form_footnotes.doc", -1, 0},
  };
  for (const Case& c : cases) {
    const auto model = LoadDoc(c.file);
    const int32_t foot = model->Stories().FootNotes().Count();
    const int32_t end = model->Stories().EndNotes().Count();
    if (c.foot_notes < 0) {
      EXPECT_GE(foot, 1) << c.file;
    } else {
      EXPECT_EQ(foot, c.foot_notes) << c.file;
    }
    if (c.end_notes < 0) {
      EXPECT_GE(end, 1) << c.file;
    } else {
      EXPECT_EQ(end, c.end_notes) << c.file;
    }
    // Each footnote must have text of its own; the endnotes are only counted.
    for (int32_t i = 0; i < foot; ++i)
      EXPECT_FALSE(
          StoryText(DocumentModel::PieceTableOf(*model->Stories().FootNotes().GetItem(i))).empty())
          << c.file;
  }
}

// Every character of the reference text (its scripts: Cyrillic, Hebrew, Chinese) is in the
// document's main text.
TEST_F(DocStoriesCorpus, ScriptsGiveTheReferenceCharacters) {
  for (const char* file : {"poi-52420.doc", "poi-Bug46610_3.doc", "poi-Bug45473.doc",
                           "poi-61490.doc", "poi-bug65255.doc"}) {
    const auto model = LoadDoc(file);
    const std::u16string text = StoryText(*model->MainPieceTable());
    // The reference keeps the document's extension: "poi-52420.doc" is checked against
    // "poi-52420.doc.txt".
    const std::vector<uint8_t> bytes =
        ReadBytes(kCorpus / "reference/txt" / (std::string(file) + ".txt"));
    const std::u16string reference =
        Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Sets of UTF-16 units: neither the order nor the number of occurrences is compared, and
    // characters that only the document has are accepted.
    const std::set<char16_t> ours(text.begin(), text.end());
    std::set<char16_t> missing;
    // Spaces, control characters and the byte order mark of the text file are left out, as they
    // say nothing of the scripts.
    for (const char16_t c : reference)
      if (c > u' ' && c != 0xFEFF && !ours.contains(c)) missing.insert(c);
    // The streamed message is evaluated only on failure, when the set is not empty, so begin() can
    // be dereferenced. The set is ordered, so this is the lowest missing code.
    EXPECT_TRUE(missing.empty()) << file << ": " << missing.size()
                                 << " characters missing, first U+" << std::hex
                                 << static_cast<int>(*missing.begin());
  }
}

// The comment, endnote and text-box stories begin where the block's story lengths put them.
TEST_F(DocStoriesCorpus, LaterStoriesBeginWhereTheBlockSays) {
  // The builder is run directly, without LoadDocument, because the test needs its information
  // block and iterator after the build.
  auto model = DocumentModel::Create();
  doc::DocContentBuilder builder(*model, model->TableDefaults(), true);
  builder.BuildDocumentContent(ReadBytes(kCorpus / "doc/tika-testWORD_2006ml.doc"));
  const doc::FileInformationBlock& fib = builder.Fib();
  // The stories follow one another in one run of character positions, so a story starts at the sum
  // of the lengths before it. With lengths of 100, 10, 20 and 0 the comments would start at 130,
  // and 15 characters of comments would put the endnotes at 145.
  const int32_t comments = fib.main_document_length + fib.foot_notes_length +
                           fib.headers_footers_length + fib.macro_length;
  const int32_t end_notes = comments + fib.comments_length;
  doc::ContentIterator& iterator = builder.Iterator();
  // An empty collection would leave the lambda below at INT32_MAX, so it is ruled out first.
  ASSERT_FALSE(iterator.Comments().empty());
  ASSERT_FALSE(iterator.NotesIterator().end_notes.empty());
  // Takes the lowest position over all keys but looks only at the front of each list, so within a
  // list the first object has to be the earliest.
  const auto first_position = [](const doc::DocObjectCollectionDictionary& items) {
    int32_t first = INT32_MAX;
    for (const auto& [key, objects] : items)
      if (!objects.empty()) first = std::min(first, objects.front()->Position());
    return first;
  };
  EXPECT_EQ(first_position(iterator.Comments()), comments);
  EXPECT_EQ(first_position(iterator.NotesIterator().end_notes), end_notes);
}

// A file under rights management is not encrypted itself: it opens with the notice Word stores
// for programs that cannot open the protected content.
TEST_F(DocStoriesCorpus, ARightsManagedFileOpensItsNotice) {
  const auto model = Load("encrypted/tika-testWORD_protected_drm.doc", RichEditDocumentFormat::Doc);
  const std::u16string text = StoryText(*model->MainPieceTable());
  EXPECT_NE(text.find(u"Permission for this document is currently restricted."),
            std::u16string::npos);
  EXPECT_NE(text.find(u"Rights Management"), std::u16string::npos);
}

// The count is checked for damaged files too, whether or not they open.
TEST_F(DocStoriesCorpus, OpeningAsksForNoAddress) {
  for (const char* folder : {"doc", "hostile"}) {
    for (const auto& entry : fs::directory_iterator(kCorpus / folder)) {
      if (entry.path().extension() != ".doc" && entry.path().extension() != ".DOC") continue;
      auto model = DocumentModel::Create();
      AddDocumentFormatServices(*model);
      // The test keeps its own pointer to the service so that it can read the call count after the
      // load.
      auto streams = std::make_shared<TableUriStreams>();
      // Done after AddDocumentFormatServices and before the load, so that the counting service is
      // the registered one while the document is read.
      model->Services()->RemoveService<IUriStreamService>();
      model->Services()->AddService<IUriStreamService>(streams);
      // A file may be refused with the library's own exception, which is no failure here. An
      // exception of another type is not caught and fails the test.
      try {
        LoadDocument(*model, entry.path(), RichEditDocumentFormat::Doc);
      } catch (const Exception&) {
      }
      EXPECT_EQ(streams->calls, 0) << entry.path().filename();
    }
  }
}

}  // namespace
}  // namespace qw
