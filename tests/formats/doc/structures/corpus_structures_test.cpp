// The structures of real Word 97-2003 documents, read one by one: the file information block, the
// piece table and the paragraph borders of the formatted disk pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "base/byte_reader.h"
#include "base/utf.h"
#include "corpus/corpus_text.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/formatted_disk_page.h"

namespace qw::doc {
namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = QW_CORPUS_DIR;

// A file that cannot be opened gives an empty vector, not an error, so a missing corpus file shows
// only in what the caller then reads or compares.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

// doc/ file name -> the ccpText of its MANIFEST line.
std::map<std::string, int32_t> ManifestTextLengths() {
  // A name listed twice keeps the length of its last line.
  std::map<std::string, int32_t> lengths;
  const std::string manifest = ReadText(kCorpus / "MANIFEST.md");
  // A row such as "| doc/a.doc | ... ccpText=48 |" gives a.doc and 48. The name ends at the first
  // space or bar, and [^\n]* keeps the search for the length on the same line, so a row without
  // ccpText is skipped instead of taking the next row's number.
  const std::regex line(R"(\| doc/([^ |]+) \|[^\n]*ccpText=(\d+))");
  // The iterator refers to the text and the expression without copying them, so both must be named
  // variables that outlive the loop.
  for (auto it = std::sregex_iterator(manifest.begin(), manifest.end(), line);
       it != std::sregex_iterator(); ++it)
    lengths[(*it)[1]] = std::stoi((*it)[2]);
  return lengths;
}

// The path is relative to the corpus root, so it names the folder too, as in "doc/poi-simple.doc".
DocumentStreams Open(const std::string& relative) {
  return ReadDocumentStreams(ReadFile(kCorpus / relative));
}

// The main story as the piece table alone gives it, field codes (between the field begin and
// separator marks) dropped.
std::u16string MainText(const DocumentStreams& streams) {
  const std::u16string text = ReadPieceTableText(ReadPieceTable(streams), streams.word_document, 0,
                                                 streams.fib.main_document_length);
  std::u16string shown;
  // The number of field codes open at this point; text is kept only while it is 0.
  int depth = 0;
  for (char16_t c : text) {
    if (c == 0x13) {
      ++depth;
    } else if (c == 0x14 || c == 0x15) {
      // For begin, PAGE, separator, 3, end the depth goes 1, 0, 0 and only "3" is kept. The end
      // mark lowers the depth too, because a field without a separator has nothing else to close
      // its code. After a separator the depth is already 0, and without the clamp it would fall to
      // -1 and the text that follows would be lost.
      depth = std::max(0, depth - 1);
    } else if (depth == 0) {
      // Paragraph marks, cell marks, line breaks and page breaks all become line ends.
      shown.push_back(c == u'\r' || c == 0x07 || c == 0x0B || c == 0x0C ? u'\n' : c);
    }
  }
  return shown;
}

TEST(CorpusStructures, FileInformationBlocksGiveTheTextLengthsOfTheManifest) {
  const std::map<std::string, int32_t> lengths = ManifestTextLengths();
  // Stops here if the manifest was not found or read in full; the loop below would otherwise pass
  // with fewer files or none.
  ASSERT_EQ(lengths.size(), 87u);
  for (const auto& [name, length] : lengths) {
    const DocumentStreams streams = Open("doc/" + name);
    const FileInformationBlock& fib = streams.fib;
    EXPECT_EQ(fib.main_document_length, length) << name;
    EXPECT_TRUE(fib.version == 193 || fib.version == 194 || fib.version == 257) << name;
    // The stories fit the text the piece table holds.
    const PieceDescriptorTable pieces = ReadPieceTable(streams);
    // Added as 64-bit numbers so that a bad length cannot overflow the sum. The last character
    // position is the end of the last piece.
    EXPECT_LE(int64_t{fib.HeaderTextBoxesStart()} + fib.header_text_boxes_length,
              int64_t{pieces.CharacterPositions().back()})
        << name;
  }
}

TEST(CorpusStructures, FileInformationBlocksOfChosenFiles) {
  const DocumentStreams simple = Open("doc/poi-simple.doc");
  EXPECT_EQ(simple.fib.version, 193);
  EXPECT_EQ(simple.fib.main_document_length, 48);
  const DocumentStreams notes = Open("doc/lo-poi-Bug54849.doc");
  EXPECT_EQ(notes.fib.version, 257);
  EXPECT_EQ(notes.fib.foot_notes_length, 16);
  EXPECT_EQ(notes.fib.headers_footers_length, 74);
  EXPECT_EQ(notes.fib.end_notes_length, 23);
  EXPECT_TRUE(Open("doc/poi-o_kurs.doc").fib.flags.Contains(FileInformationFlag::ComplexFormat));

  struct Case {
    const char* file;
    int32_t version;
    bool encrypted;
  };
  // A version of -1 is not compared; only the encryption flag counts for those files.
  const Case cases[] = {
      {"hostile/poi-Word6.doc", 101, false},
      {"hostile/poi-Word95.doc", 101, false},
      {"hostile/poi-cn.orthodox.www_divenbog_APRIL_30-APRIL.DOC", 101, false},
      {"hostile/poi-Bug51944.doc", 104, false},
      {"encrypted/poi-PasswordProtected.doc", 193, true},
      {"encrypted/poi-password_password_cryptoapi.doc", -1, true},
      {"encrypted/tika-testWORD_protected_drm.doc", -1, false},
  };
  for (const Case& c : cases) {
    const DocumentStreams streams = Open(c.file);
    if (c.version >= 0) {
      EXPECT_EQ(streams.fib.version, c.version) << c.file;
    }
    EXPECT_EQ(streams.fib.flags.Contains(FileInformationFlag::Encrypted), c.encrypted) << c.file;
  }
}

// Word 97 and 2000 files end their offset/size pairs before the range-permission pairs at 1282
// to 1310, where their text often lies: those pairs are not in the file.
TEST(CorpusStructures, PairsBeyondTheFilesCountReadAsEmpty) {
  for (const char* name : {"poi-AIOOB-Tap.doc", "poi-Bug44431.doc", "poi-o_kurs.doc"}) {
    const DocumentStreams streams = Open(std::string("doc/") + name);
    ByteReader reader(streams.word_document);
    // The count of pairs stands at 152 and the pairs of 8 bytes start at 154, so 154 + 141 * 8 =
    // 1282: with a count below 141 the file's own pairs end before that place.
    ASSERT_LT(reader.U16At(152), 141) << name;
    EXPECT_EQ(streams.fib.range_edit_permissions_information, TablePlace{}) << name;
    EXPECT_EQ(streams.fib.range_edit_permissions_usernames, TablePlace{}) << name;
  }
}

TEST(CorpusStructures, PieceTableTextIsCloseToTheReferenceText) {
  const std::set<std::string> list_labels_or_note_marks = {
      "tika-testWORD_numbered_list.doc", "poi-footnote.doc", "poi-endingnote.doc"};
  int close = 0;
  for (const auto& [name, length] : ManifestTextLengths()) {
    const DocumentStreams streams = Open("doc/" + name);
    const std::u16string reference =
        Utf8ToUtf16(ReadText(kCorpus / "reference/txt" / (name + ".txt")));
    const double similarity = corpus::TextSimilarity(MainText(streams), reference);
    // Skipped only after the comparison, so these files must still open and decode.
    if (list_labels_or_note_marks.contains(name)) continue;
    EXPECT_GE(similarity, 0.9) << name;
    close += similarity >= 0.9;
  }
  // The 87 files of the manifest less the 3 left out above.
  EXPECT_EQ(close, 84);
  EXPECT_EQ(ReadPieceTable(Open("doc/poi-o_kurs.doc")).PcdCount(), 395);
  EXPECT_EQ(ReadPieceTable(Open("doc/poi-Bug47742.doc")).PcdCount(), 3);
  EXPECT_EQ(ReadPieceTable(Open("doc/poi-52420.doc")).PcdCount(), 4);
}

TEST(CorpusStructures, ParagraphBordersAreTheLinesOfTheText) {
  struct Case {
    const char* file;
    size_t paragraphs;
  };
  for (const Case& c :
       {Case{"poi-SampleDoc.doc", 7}, Case{"poi-Bug47742.doc", 35}, Case{"poi-52420.doc", 30}}) {
    const DocumentStreams streams = Open(std::string("doc/") + c.file);
    ByteReader main_stream(streams.word_document);
    ByteReader table(streams.table);
    const FileInformationBlock& fib = streams.fib;
    const BinTable paragraphs = BinTable::FromStream(
        table, fib.paragraph_table.offset, fib.paragraph_table.size, streams.word_document.size());
    const PieceDescriptorTable pieces = ReadPieceTable(streams);
    // The file positions of the main text.
    int64_t text_start = INT64_MAX;
    int64_t text_end = 0;
    for (int32_t i = 0; i < pieces.PcdCount(); ++i) {
      // There is one more position than there are pieces: piece i runs from position i to position
      // i + 1.
      const int32_t first = pieces.CharacterPositions()[static_cast<size_t>(i)];
      if (first >= fib.main_document_length) continue;
      const int64_t width = pieces.GetEncoding(i) == PieceEncoding::CodePage1252 ? 1 : 2;
      // Cuts the piece that crosses the end of the main text. With a main length of 48, a two-byte
      // piece for 40 to 60 at offset 1000 ends at 1000 + 8 * 2 = 1016.
      const int64_t last = std::min(pieces.CharacterPositions()[static_cast<size_t>(i) + 1],
                                    fib.main_document_length);
      // Pieces may lie in the file in another order than in the text, so the range is the lowest
      // start to the highest end.
      text_start = std::min<int64_t>(text_start, pieces.GetOffset(i));
      text_end = std::max<int64_t>(text_end, pieces.GetOffset(i) + (last - first) * width);
    }
    // A border is where a paragraph ends, just after its mark. The start of the text therefore
    // does not count and its end does: borders 1000, 1010 and 1016 in the range 1000 to 1016 give
    // two paragraphs.
    std::set<int32_t> borders;
    for (int32_t border : paragraphs.GetBorders(main_stream))
      if (border > text_start && border <= text_end) borders.insert(border);
    const std::string reference =
        ReadText(kCorpus / "reference/txt" / (std::string(c.file) + ".txt"));
    const auto lines = static_cast<size_t>(std::count(reference.begin(), reference.end(), '\n'));
    EXPECT_EQ(borders.size(), lines) << c.file;
    // The fixed number also catches a missing reference file, which would read as text of 0 lines.
    EXPECT_EQ(borders.size(), c.paragraphs) << c.file;
  }
}

}  // namespace
}  // namespace qw::doc
