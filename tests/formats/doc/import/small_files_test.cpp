// The reading half of the DOC import on small files made in the test: which table stream is read,
// how the text is cut into objects at every formatting border, and which story each object lands
// in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/messages.h"
#include "base/utf.h"
#include "formats/doc/import/content_builder.h"
#include "formats/doc/import/doc_objects.h"
#include "model/document/document_model.h"
#include "small_doc_file.h"

namespace qw::doc {
namespace {

using testing::Bytes;
using testing::Join;
using testing::Modifier;
using testing::SmallDocFile;

// A run carrying this modifier has its control characters read one by one as marks. The same
// characters in a plain run stay text, so the cases below turn on where it starts and stops.
const Bytes kSpecial = Modifier(0x0855, {1});
const Bytes kDeleted = Modifier(0x0800, {1});

// The builder is constructed on a reference to the model, so the model is declared first: members
// are destroyed in reverse order and the builder goes before it.
struct Read {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  std::unique_ptr<DocContentBuilder> builder;
};

// Runs only the reading step: nothing here inserts the objects into the model. The result owns
// both builder and model, so a caller that holds a reference to the iterator must keep the
// returned pointer alive as long.
std::unique_ptr<Read> BuildContent(const SmallDocFile& file) {
  auto read = std::make_unique<Read>();
  read->builder =
      std::make_unique<DocContentBuilder>(*read->model, read->model->TableDefaults(), true);
  read->builder->BuildDocumentContent(file.Build());
  return read;
}

// One word per object: its kind, its position and, for text, the text.
std::string Describe(const DocObjectCollection& objects) {
  std::string out;
  for (const auto& object : objects) {
    if (!out.empty()) out += ' ';
    // Text kinds write their position before the text and `continue` past the common ending. The
    // other kinds add just a letter and `break`, and the line after the switch appends the
    // position, as in "P6".
    switch (object->GetDocObjectType()) {
      case DocObjectType::TextRun:
        out += "T" + std::to_string(object->Position()) + ":" +
               Utf16ToUtf8(static_cast<DocTextRun&>(*object).Text());
        continue;
      case DocObjectType::ExpectedFieldBegin:
      case DocObjectType::ExpectedFieldSeparator:
      case DocObjectType::ExpectedFieldEnd: {
        // An X is a field character whose kind is still only expected. Once it has been resolved
        // it reports the actual kind and prints as B, F or E, so the expected strings show whether
        // that happened.
        const auto& expected = static_cast<ExpectedDocObject&>(*object);
        out += "X" + std::to_string(object->Position()) + ":" + Utf16ToUtf8(expected.Text());
        continue;
      }
      case DocObjectType::Paragraph:
        out += "P";
        break;
      case DocObjectType::Section:
        out += "S";
        break;
      case DocObjectType::TableCell:
        out += "C";
        break;
      case DocObjectType::TableRow:
        out += "R";
        break;
      case DocObjectType::FieldBegin:
        out += "B";
        break;
      case DocObjectType::FieldSeparator:
        out += "F";
        break;
      case DocObjectType::FieldEnd:
        out += "E";
        break;
      case DocObjectType::NoteNumber:
        out += "N";
        break;
      case DocObjectType::AutoNumberedFootnoteReference:
        out += "Fn";
        break;
      default:
        // An unlisted kind still leaves a word with its position, so an unforeseen object breaks
        // the comparison instead of vanishing from it.
        out += "?";
        break;
    }
    out += std::to_string(object->Position());
  }
  return out;
}

// The temporary content lives until the end of the full expression, and the description is
// returned as its own string, so nothing refers to the destroyed builder.
std::string MainObjects(const SmallDocFile& file) {
  return Describe(BuildContent(file)->builder->Iterator().MainTextDocObjects());
}

TEST(DocSmallFiles, TheTableStreamIsTheOneTheFlagNames) {
  // The other name holds a piece table that starts two characters later.
  for (const bool table_one : {true, false}) {
    SmallDocFile file;
    file.text = u"abcdef\r";
    file.table_one = table_one;
    file.decoy_table = true;
    EXPECT_EQ(MainObjects(file), "T0:abcdef P6") << table_one;
  }
  SmallDocFile storage;
  storage.text = u"ab\r";
  // The name of the table stream is taken by a storage here, which must end in an exception and
  // not in an empty document.
  storage.table_is_storage = true;
  try {
    (void)BuildContent(storage);
    ADD_FAILURE() << "a storage read as the table stream";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Str(StringId::RichEditExceptionInvalidDocFile));
  }
}

TEST(DocSmallFiles, VersionIsJudgedBeforeEncryption) {
  const std::u16string old_word = Str(StringId::RichEditExceptionUnsupportedDocVersion);
  const std::u16string encrypted = Str(StringId::RichEditExceptionEncryptedFile);
  struct Case {
    int32_t version;
    bool encrypted;
    std::u16string message;
  };
  // The pair 105 and 106, both encrypted, fixes the order of the checks: 105 reports the old
  // version although it is encrypted too, and 106 is the first here to report encryption.
  const Case cases[] = {
      {101, false, old_word}, {104, false, old_word}, {105, true, old_word},
      {106, true, encrypted}, {193, true, encrypted}, {193, false, u""},
  };
  for (const Case& c : cases) {
    SmallDocFile file;
    file.text = u"ab\r";
    file.version = c.version;
    file.encrypted = c.encrypted;
    // Stays empty when nothing is thrown, which is what the last case expects.
    std::u16string message;
    try {
      (void)BuildContent(file);
    } catch (const Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.message) << c.version;
  }
}

TEST(DocSmallFiles, TextIsCutIntoObjectsAtEveryBorder) {
  struct Case {
    const char* what;
    std::u16string text;
    // Each entry starts a run at that character position, and it lasts until the next entry. An
    // entry with empty modifiers therefore ends the formatting before it: {2, kDeleted}, {4, {}}
    // deletes positions 2 and 3 only.
    std::vector<std::pair<int32_t, Bytes>> runs;
    // Keyed by the position of the mark that ends the paragraph, not by its first character: in
    // "ab", two cell marks, "c", key 3 is the second cell mark, which becomes R3.
    std::vector<std::pair<int32_t, Bytes>> paragraphs;
    const char* objects;
  };
  const Bytes trailer = Join({Modifier(0x2416, {1}), Modifier(0x2417, {1})});
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: a c or d right after \x0E would become part of the character's code.
  const Case cases[] = {
      {"a column break stays in its run's text",
       u"ab\x0E"
       u"cd\r",
       {},
       {},
       "T0:ab\x0E T3:cd P5"},
      {"a cell mark gives a cell",
       u"ab\x07"
       u"c\r",
       {},
       {},
       "T0:ab C2 T3:c P4"},
      {"a cell mark with the row's trailer gives a row",
       u"ab\x07\x07"
       u"c\r",
       {},
       {{3, trailer}},
       "T0:ab C2 R3 T4:c P5"},
      {"a section mark inside the text",
       u"ab\x0C"
       u"cd\r",
       {},
       {},
       "T0:ab S2 T3:cd P5"},
      {"a section mark at the very last border is a paragraph",
       u"ab\r"
       u"cd\x0C",
       {},
       {},
       "T0:ab P2 T3:cd P5"},
      {"a plain run that starts with a field begin is one expected begin",
       u"a\x13PAGE\r",
       {{1, {}}},
       {},
       "T0:a X1:\x13PAGE P6"},
      {"special field characters are three marks at three positions",
       u"a\x13\x14\x15z\r",
       {{1, kSpecial}, {4, {}}},
       {},
       "T0:a B1 F2 E3 T4:z P5"},
      {"a special character without an object takes only its position",
       u"a\x03z\r",
       {{1, kSpecial}, {2, {}}},
       {},
       "T0:a T2:z P3"},
      {"deleted text adds nothing and still advances",
       u"ab"
       u"cd"
       u"ef\r",
       {{2, kDeleted}, {4, {}}},
       {},
       "T0:ab T4:ef P6"},
      {"a field whose end lost its special flag is renormalised",
       u"\x13PAGE\x14"
       u"1\x15\r",
       {{0, kSpecial}, {1, {}}, {5, kSpecial}, {6, {}}, {7, {}}},
       {},
       "B0 T1:PAGE F5 T6:1 E7 P8"},
  };
  for (const Case& c : cases) {
    SmallDocFile file;
    file.text = c.text;
    file.runs = c.runs;
    file.paragraph_modifiers = c.paragraphs;
    EXPECT_EQ(MainObjects(file), c.objects) << c.what;
  }
}

TEST(DocSmallFiles, ObjectKindsOfTheFactory) {
  for (const DocObjectType type : {DocObjectType::HyperlinkFieldData,
                                   DocObjectType::UnsupportedObject, DocObjectType::InlineImage})
    EXPECT_EQ(DocObjectFactory::CreateDocObject(type, {0, u"x"}, nullptr), nullptr);
  auto begin =
      DocObjectFactory::CreateDocObject(DocObjectType::ExpectedFieldBegin, {3, u"\x13"}, nullptr);
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(begin->GetDocObjectType(), DocObjectType::ExpectedFieldBegin);
  // The object changes its kind in place and keeps its position, so a field character can be
  // resolved after the objects around it were made.
  static_cast<ExpectedDocObject&>(*begin).SetActualType();
  EXPECT_EQ(begin->GetDocObjectType(), DocObjectType::FieldBegin);
  EXPECT_EQ(begin->Position(), 3);
}

// Stories follow each other in one run of positions; each state ends where its story ends.
TEST(DocSmallFiles, EveryStoryLandsInItsOwnCollection) {
  // Main "ab\r" (0-2), footnote "n\r" + closing mark (3-5), header stories, text boxes.
  SmallDocFile file;
  // Main text takes positions 0-3, the footnote story 4-7, the header stories 8-15 and the text
  // boxes 16-22. The three lengths below must add up to everything after the main text, since they
  // decide where each story starts.
  file.text =
      u"ab\x02\r"
      u"\x02n\r\r"
      u"hh\rff\r\r\r"
      u"tb\rxx\r\r";
  file.foot_notes = 4;
  file.headers = 8;
  file.text_boxes = 7;
  file.runs = {{2, kSpecial}, {3, {}}, {4, kSpecial}, {5, {}}};
  file.foot_note_references = {2};
  // Counted from the start of the footnote story: 0 to 3 is positions 4-6, giving N4, T5 and P6,
  // and the story's closing mark at 7 belongs to no note. The reference above is a main text
  // position and is also the key for the lookup.
  file.foot_note_positions = {0, 3, 4};
  file.header_positions = {0, 3, 6, 7, 9};
  file.text_box_positions = {0, 3, 6, 7};
  // One id per text box, in the order of the positions: "tb" is found under 5, and "xx" has the id
  // 0.
  file.text_box_shape_ids = {5, 0, 9};
  const auto read = BuildContent(file);
  ContentIterator& iterator = read->builder->Iterator();
  EXPECT_EQ(Describe(iterator.MainTextDocObjects()), "T0:ab Fn2 P3");
  EXPECT_EQ(Describe(iterator.NotesIterator().GetFootNoteObjects(2)), "N4 T5:n P6");
  // Positions 0, 3, 6, 7, 9: three stories, the last entry lies past the header text.
  const DocHeadersFooters& headers = iterator.HeadersFooters();
  ASSERT_EQ(headers.Count(), 3u);
  // The paragraph mark that closes a header story is not among its objects: "hh" ends with a mark
  // at 10, yet no P10 follows. A story of nothing but its mark is thus empty, as the third one
  // shows.
  EXPECT_EQ(Describe(*headers.GetCollectionByIndex(0)), "T8:hh");
  EXPECT_EQ(Describe(*headers.GetCollectionByIndex(1)), "T11:ff");
  EXPECT_EQ(Describe(*headers.GetCollectionByIndex(2)), "");
  // A text box without a shape id is read and dropped.
  EXPECT_EQ(Describe(iterator.GetMainTextBoxObjects(5)), "T16:tb");
  EXPECT_TRUE(iterator.GetMainTextBoxObjects(0).empty());
}

TEST(DocSmallFiles, HeaderPositionTables) {
  struct Case {
    std::vector<int32_t> positions;
    // Two fewer than the positions, and none when there are two or fewer: five positions give 3
    // stories, three give 1. Equal neighbours still count as a story.
    size_t stories;
  };
  // Header text of 28 characters after a main text of 3.
  const Case cases[] = {
      {{0, 10, 10, 25, 30}, 3},
      {{0, 10, 12}, 1},
      {{0, 10}, 0},
      {{0}, 0},
      {{}, 0},
      // Decreasing or negative positions are cut into the header text.
      {{0, 20, 5, -4, 30}, 3},
  };
  for (const Case& c : cases) {
    SmallDocFile file;
    // 3 characters of main text and 28 of headers put the first text box at 31, the position
    // checked below for every table.
    file.text = u"ab\r" + std::u16string(27, u'h') + u"\r" + u"tb\r\r";
    file.headers = 28;
    file.text_boxes = 4;
    file.header_positions = c.positions;
    file.text_box_positions = {0, 3, 4};
    file.text_box_shape_ids = {7, 8};
    const auto read = BuildContent(file);
    ContentIterator& iterator = read->builder->Iterator();
    EXPECT_EQ(iterator.HeadersFooters().Count(), c.stories) << c.positions.size();
    // Whatever the header table says, the later stories are still found.
    EXPECT_EQ(Describe(iterator.GetMainTextBoxObjects(7)), "T31:tb") << c.positions.size();
    EXPECT_EQ(Describe(iterator.MainTextDocObjects()), "T0:ab P2");
  }
}

TEST(DocSmallFiles, AnEmptyMainTextGoesStraightToTheFootnotes) {
  SmallDocFile file;
  file.text = u"\x02n\r\r";
  // The footnotes claim all four characters, which leaves the main text a length of zero, so the
  // first note starts at position 0.
  file.foot_notes = 4;
  file.runs = {{0, kSpecial}, {1, {}}};
  // The reference is at 0 although the main text has no character there. It still serves as the
  // key under which the note's objects are found.
  file.foot_note_references = {0};
  file.foot_note_positions = {0, 3, 4};
  const auto read = BuildContent(file);
  ContentIterator& iterator = read->builder->Iterator();
  EXPECT_TRUE(iterator.MainTextDocObjects().empty());
  EXPECT_EQ(Describe(iterator.NotesIterator().GetFootNoteObjects(0)), "N0 T1:n P2");
}

}  // namespace
}  // namespace qw::doc
