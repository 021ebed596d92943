// The format table, the items, the clipboard data object and paste sources over a clipboard held in
// memory, the drag data objects, and the decoding of file lists that other programs supply.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/utf.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/data_object_item.h"
#include "platform/input/drag_data_objects.h"
#include "platform/input/paste_source.h"

namespace qw {
namespace {

// Copies exactly the characters it is given and adds no terminating zero. A plain literal is
// measured up to its first zero, so a block with zeros inside has to come with an explicit length,
// as in std::string("h\0i\0\0\0", 6).
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ClipboardFormats, NamesNumbersKindsAndMimeTypes) {
  EXPECT_EQ(ClipboardFormatNumber(u"UnicodeText"), 13);
  EXPECT_EQ(ClipboardFormatNumber(u"FileDrop"), 15);
  EXPECT_EQ(ClipboardFormatName(2), u"Bitmap");
  EXPECT_EQ(ClipboardFormatName(0x7777), u"");
  EXPECT_EQ(ClipboardFormatNumber(u"No Such Format"), 0);
  // Numbers of registered formats are handed out by the registry, so the test compares them with
  // the lower bound and with each other, not with constants as for 13 and 15.
  const uint16_t rtf = ClipboardFormatNumber(u"Rich Text Format");
  const uint16_t plain_rtf = ClipboardFormatNumber(u"Rich Text Format Without Objects");
  EXPECT_GE(rtf, kFirstRegisteredClipboardFormat);
  EXPECT_NE(rtf, plain_rtf);
  EXPECT_EQ(ClipboardFormatName(rtf), u"Rich Text Format");
  EXPECT_EQ(ClipboardFormatItemKind(u"Rich Text Format"), DataObjectItemKind::Ansi);
  EXPECT_EQ(ClipboardFormatItemKind(u"Text"), DataObjectItemKind::Ansi);
  EXPECT_EQ(ClipboardFormatItemKind(u"UnicodeText"), DataObjectItemKind::Unicode);
  // A name the table doesn't list counts as Unicode instead of failing, so callers get a usable
  // kind for any name.
  EXPECT_EQ(ClipboardFormatItemKind(u"Not Listed"), DataObjectItemKind::Unicode);

  // The types are compared as a whole list, so their order is part of the expectation as well as
  // their presence.
  struct Case {
    std::u16string_view name;
    std::vector<std::string> types;
  };
  const Case cases[] = {
      {u"Rich Text Format", {"text/rtf", "application/rtf"}},
      {u"UnicodeText", {"text/plain;charset=utf-8", "text/plain"}},
      {u"HTML Format", {"text/html"}},
      {u"Bitmap", {"image/png"}},
      {u"FileDrop", {"text/uri-list"}},
      {u"Rich Text Format Without Objects",
       {"application/x-quobrant-rich-text-format-without-objects"}},
      {u"SuppressStoreImageSize", {"application/x-quobrant-suppressstoreimagesize"}},
  };
  // Each type must lead back to the number of the format it came from, which only works while no
  // two of these formats share a type. The last two rows show how a type is derived for a format
  // without a standard one: the name in lower case with hyphens for spaces, after a fixed prefix.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    EXPECT_EQ(ClipboardFormatMimeTypes(c.name), c.types);
    for (const std::string& type : c.types)
      EXPECT_EQ(ClipboardFormatOfMimeType(type), ClipboardFormatNumber(c.name));
  }
  // An unknown private type and an image type the table doesn't take both give 0, the same answer
  // as for an unknown name.
  EXPECT_EQ(ClipboardFormatOfMimeType("application/x-quobrant-unknown"), 0);
  EXPECT_EQ(ClipboardFormatOfMimeType("image/jpeg"), 0);
}

TEST(ClipboardFormats, RegisteringAddsANameOrChangesItsKind) {
  // The registry lives as long as the process: a name no earlier test or repetition registered.
  int32_t first_free = 1;
  // Looking a name up doesn't register it, so the loop has no side effect. When the test is
  // repeated in one process, number 1 is already taken and the loop stops at 2.
  while (ClipboardFormatNumber(u"Quobrant Test Format " +
                               AsciiToUtf16(std::to_string(first_free))) != 0)
    ++first_free;
  const std::string suffix = std::to_string(first_free);
  const std::u16string name = u"Quobrant Test Format " + AsciiToUtf16(suffix);
  // Only the letters change, since the digits of the suffix have no upper case; the two names
  // therefore differ in nothing but case.
  std::u16string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
  const uint16_t number = RegisterNamedClipboardFormat(name);
  EXPECT_GE(number, kFirstRegisteredClipboardFormat);
  EXPECT_EQ(ClipboardFormatNumber(name), number);
  EXPECT_EQ(ClipboardFormatName(number), name);
  // Registering without a kind gives Unicode, which makes the change to Ansi below visible.
  EXPECT_EQ(ClipboardFormatItemKind(name), DataObjectItemKind::Unicode);
  // The desktop's registry knows names without regard to case.
  EXPECT_EQ(RegisterNamedClipboardFormat(upper, DataObjectItemKind::Ansi), number);
  // A known name gets its old number back and takes over the kind passed with it, so registering
  // twice creates no second format.
  EXPECT_EQ(RegisterNamedClipboardFormat(name, DataObjectItemKind::Ansi), number);
  EXPECT_EQ(ClipboardFormatItemKind(name), DataObjectItemKind::Ansi);
  EXPECT_EQ(ClipboardFormatOfMimeType("application/x-quobrant-quobrant-test-format-" + suffix),
            number);
  // An empty name gets 0 instead of a number, so callers can test the result for failure.
  EXPECT_EQ(RegisterNamedClipboardFormat(u""), 0);
}

TEST(DataObjectItems, TextGoesInTheItemsKindWithoutAZero) {
  // Code page 1250 has all the Czech letters used here at one byte each, so the expected size
  // doesn't depend on the machine's own code page. The text has 6 + 1 + 9 = 16 characters.
  SetSystemAnsiCodePageOverride(1250);
  DataObjectAnsiItem ansi;
  ansi.SetData(std::u16string(u"Příliš žluťoučký"));
  EXPECT_EQ(ansi.Data().size(), 16u);  // one byte per character, no terminating zero
  EXPECT_EQ(ansi.AsString(), u"Příliš žluťoučký");
  // The override is a setting outside the item, so it has to be taken back here or later tests
  // would convert with 1250 too.
  SetSystemAnsiCodePageOverride(0);

  // Unicode items hold two bytes per character with the low byte first, so "abc" takes 3 × 2 = 6
  // bytes and no zero is counted.
  DataObjectUnicodeItem unicode;
  unicode.SetData(std::u16string(u"ab"));
  EXPECT_EQ(unicode.Data(), (std::vector<uint8_t>{'a', 0, 'b', 0}));
  EXPECT_EQ(unicode.GetDataSize(std::u16string(u"abc")), 6u);
  // The explicit length 5 keeps the zeros inside the literal; without it the view would end after
  // the x. Five bytes hold two whole characters and half of a third.
  unicode.SetData(Bytes(std::string_view(
      "x\0y\0z", 5)));  // bytes stay as they are; the odd last one reads as nothing
  EXPECT_EQ(unicode.Data().size(), 5u);
  EXPECT_EQ(unicode.AsString(), u"xy");
  // The factory picks the class by the kind of the format: Ansi for rich text, and Unicode for a
  // name that isn't listed. The created item lives only until the end of the statement, so the
  // cast pointer is compared with null and not kept.
  EXPECT_NE(dynamic_cast<DataObjectAnsiItem*>(
                DataObjectItem::CreateDataObjectItem(u"Rich Text Format").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<DataObjectUnicodeItem*>(
                DataObjectItem::CreateDataObjectItem(u"Not Listed").get()),
            nullptr);
}

// Several formats written between Open and Close must end up side by side on the clipboard, while
// whatever was there before disappears.
TEST(ClipboardDataObject, WritesTheThreeCopyFormatsInOneBracket) {
  MemoryClipboard clipboard;
  // Puts a format on the clipboard that the bracket below doesn't write, so that its absence
  // afterwards proves the emptying.
  clipboard.SetData(kClipboardFormatBitmap, Bytes("old"));
  DataObject data(clipboard);
  data.Open();
  data.SetData(u"Rich Text Format", Bytes("{\\rtf1 abc}"));
  data.SetData(u"Rich Text Format Without Objects", Bytes("{\\rtf1 abc}"));
  data.SetData(u"UnicodeText", std::u16string(u"abc"));
  data.SetData(u"SuppressStoreImageSize", Bytes("100,100"));
  data.Close();
  EXPECT_TRUE(data.ContainsData(u"Rich Text Format", false));
  EXPECT_TRUE(data.ContainsData(u"Rich Text Format Without Objects", false));
  EXPECT_TRUE(data.ContainsData(u"UnicodeText", false));
  // The call inside the bracket was accepted without an error, yet this format doesn't reach the
  // clipboard; only the other three are there.
  EXPECT_FALSE(data.ContainsData(u"SuppressStoreImageSize", false));
  EXPECT_FALSE(data.ContainsData(u"Bitmap", false));  // emptied before the first write
  // One change comes from the lone bitmap write and one from the whole bracket, however many
  // formats were set inside it.
  EXPECT_EQ(clipboard.ChangeCount(), 2);
  // 2 × length + 2 bytes: the characters and a zero character.
  EXPECT_EQ(clipboard.GetData(kClipboardFormatUnicodeText),
            (std::vector<uint8_t>{'a', 0, 'b', 0, 'c', 0, 0, 0}));
  // The clipboard object only writes.
  EXPECT_TRUE(data.GetData(u"UnicodeText", false).empty());
  EXPECT_TRUE(data.GetFormats(true).empty());
  // A write outside a bracket replaces everything.
  data.SetData(u"UnicodeText", std::u16string(u"x"));
  EXPECT_FALSE(data.ContainsData(u"Rich Text Format", false));
}

// A cut deletes only what reached the clipboard: a bracket tells whether its content did.
TEST(MemoryClipboard, TellsWhetherTheLastBracketOrWritePutItsContentThere) {
  MemoryClipboard clipboard;
  // A clipboard that was never written to reports false, so a cut can't mistake the initial state
  // for success.
  EXPECT_FALSE(clipboard.LastWriteDelivered());
  clipboard.SetData(kClipboardFormatText, Bytes("lone"));
  EXPECT_TRUE(clipboard.LastWriteDelivered());
  // The empty bracket has to clear the answer of the lone write before it; otherwise a caller that
  // found nothing to copy would be told that its content arrived.
  clipboard.Open();
  clipboard.Close();
  EXPECT_FALSE(clipboard.LastWriteDelivered());  // a bracket that wrote nothing
  // Brackets nest: a write in the inner one counts for the outer one too, and the second Close
  // must not reset the answer to false.
  clipboard.Open();
  clipboard.Open();
  clipboard.SetData(kClipboardFormatText, Bytes("inner"));
  clipboard.Close();
  clipboard.Close();
  EXPECT_TRUE(clipboard.LastWriteDelivered());
  // Another program holds the clipboard: its content stays.
  clipboard.SetRefusesWrites(true);
  // Refused writes raise no error and the bracket runs to its end as usual. LastWriteDelivered is
  // what tells the caller, so it has to be asked before any text is deleted.
  clipboard.Open();
  clipboard.SetData(kClipboardFormatUnicodeText, Bytes("new"));
  clipboard.Close();
  EXPECT_FALSE(clipboard.LastWriteDelivered());
  // The text from the nested brackets is still there: a refused bracket must not empty the
  // clipboard either.
  EXPECT_EQ(clipboard.GetData(kClipboardFormatText), Bytes("inner"));
  EXPECT_FALSE(clipboard.HasFormat(kClipboardFormatUnicodeText));
}

TEST(ClipboardPasteSource, ReadsTheTextFormatsAndGivesOtherBlocksAsTheyAre) {
  MemoryClipboard clipboard;
  DataObject data(clipboard);
  data.Open();
  data.SetData(u"UnicodeText", std::u16string(u"abc"));
  // The rich text has 9 characters and three zeros follow it, hence the length 12. Clipboard
  // blocks can be longer than their content, and the zeros stand for that slack.
  data.SetData(u"Rich Text Format", Bytes(std::string("{\\rtf1 x}\0\0\0", 12)));
  // Goes straight to the clipboard while the bracket of the data object is open, so it joins the
  // two texts. After Close the same write would replace them.
  clipboard.SetData(kClipboardFormatBitmap, Bytes("\x89PNG"));
  data.Close();

  // The source reads the clipboard that the data object wrote to; the data object itself can't be
  // used for this because its GetData gives nothing.
  const ClipboardPasteSource source(clipboard);
  EXPECT_EQ(source.GetDataAsText(u"UnicodeText", false), u"abc");
  EXPECT_EQ(source.GetData(u"UnicodeText", false), Bytes("abc"));  // ANSI bytes, no zero
  // Nobody wrote the format Text; the request is answered from the text stored as UnicodeText.
  EXPECT_EQ(source.GetDataAsText(u"Text", false), u"abc");
  // The zeros at the end of a block are not part of the rich text.
  EXPECT_EQ(source.GetDataAsText(u"Rich Text Format", false), u"{\\rtf1 x}");
  EXPECT_TRUE(source.ContainsData(u"Bitmap", true));
  EXPECT_EQ(source.GetData(u"Bitmap", true), Bytes("\x89PNG"));  // the data, not a handle
  // A format that isn't on the clipboard gives an empty result instead of an error, and an
  // unregistered name such as Unnamed is simply not contained.
  EXPECT_TRUE(source.GetData(u"FileDrop", true).empty());
  EXPECT_FALSE(source.ContainsData(u"HTML Format", false));
  EXPECT_TRUE(source.GetDataAsText(u"HTML Format", false).empty());
  EXPECT_FALSE(source.ContainsData(u"Unnamed", false));

  // Stands in where there is nothing to paste: it says no to every format asked here, the empty
  // name included, so callers need no null check.
  const EmptyPasteSource empty;
  for (std::u16string_view format : {u"UnicodeText", u"Rich Text Format", u"Bitmap", u""}) {
    EXPECT_FALSE(empty.ContainsData(format, true));
    EXPECT_TRUE(empty.GetData(format, true).empty());
    EXPECT_TRUE(empty.GetDataAsText(format, true).empty());
  }
  // Without a data object behind it the source has to behave like the empty one, not follow a null
  // pointer.
  const DataObjectPasteSource without_object;
  EXPECT_FALSE(without_object.ContainsData(u"UnicodeText", true));
  EXPECT_TRUE(without_object.GetData(u"UnicodeText", true).empty());
}

TEST(DragAndDropDataObject, KeepsOnlyTheLastFormatOutsideABracketAndAllInside) {
  // Held by a shared pointer because the paste source at the end of the test is built on the same
  // object.
  auto drag = std::make_shared<DragAndDropDataObject>();
  drag->SetData(u"Rich Text Format", Bytes("{\\rtf1 a}"));
  drag->SetData(u"UnicodeText", std::u16string(u"a"));
  EXPECT_EQ(drag->GetFormats(true), (std::vector<std::u16string>{u"UnicodeText"}));
  // If an empty value counted as a write, it would drop UnicodeText here, since a write outside a
  // bracket replaces what is stored.
  drag->SetData(u"Rich Text Format", std::u16string());  // empty values are ignored
  EXPECT_TRUE(drag->ContainsData(u"UnicodeText", true));

  // The same two writes as above now both survive, because only the bracket as a whole replaces
  // the earlier content.
  drag->Open();
  drag->SetData(u"Rich Text Format", Bytes("{\\rtf1 a}"));
  drag->SetData(u"UnicodeText", std::u16string(u"ab"));
  drag->Close();
  EXPECT_EQ(drag->GetFormats(true).size(), 2u);
  // Unlike the clipboard data object, the drag object adds no zero character: "ab" stays at 4
  // bytes.
  EXPECT_EQ(drag->GetData(u"UnicodeText", true), (std::vector<uint8_t>{'a', 0, 'b', 0}));

  std::unique_ptr<EnumFormatEtc> formats = drag->EnumFormats(DataDirection::Get);
  ASSERT_NE(formats, nullptr);
  std::vector<uint16_t> got;
  // Asking for more than is left hands out the rest and answers False. Five were wanted and two
  // exist, so False together with two numbers is the expected outcome, not a failure.
  EXPECT_EQ(formats->Next(5, got), DataObjectResult::False);
  // Sorted so that the test doesn't depend on the order of enumeration; 13 comes first because
  // registered numbers are higher.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<uint16_t>{13, ClipboardFormatNumber(u"Rich Text Format")}));
  // The enumerator stands at its end after Next, so there is nothing to skip. After Reset, Skip
  // passes the first format and Next takes the second, which brings it to the end again.
  EXPECT_EQ(formats->Skip(1), DataObjectResult::False);
  EXPECT_EQ(formats->Reset(), DataObjectResult::Ok);
  EXPECT_EQ(formats->Skip(1), DataObjectResult::Ok);
  EXPECT_EQ(formats->Next(1, got), DataObjectResult::Ok);
  // The clone delivers both formats although the enumerator it was made from stands at its end, so
  // it starts at the first one.
  EXPECT_EQ(formats->Clone()->Next(2, got), DataObjectResult::Ok);
  // Only the formats that can be read are enumerated; for the other direction the result is null
  // and has to be checked before use.
  EXPECT_EQ(drag->EnumFormats(DataDirection::Set), nullptr);

  EXPECT_EQ(drag->QueryGetData(13), DataObjectResult::Ok);
  EXPECT_EQ(drag->GetData(uint16_t{13}).data, drag->GetData(u"UnicodeText", true));
  // A number without a name: not present, and no data is taken for it.
  EXPECT_EQ(drag->QueryGetData(0x7777), DataObjectResult::False);
  EXPECT_EQ(drag->GetData(uint16_t{0x7777}).result, DataObjectResult::False);
  EXPECT_EQ(drag->SetData(uint16_t{0x7777}, Bytes("x")), DataObjectResult::Unexpected);
  // Setting by number answers Ok for a format that has a name, but keeps no data. Ok therefore
  // doesn't mean that the block can be read back.
  EXPECT_EQ(drag->SetData(uint16_t{2}, Bytes("x")), DataObjectResult::Ok);
  EXPECT_FALSE(drag->ContainsData(u"Bitmap", true));  // stored nothing

  // The drag object read through a paste source, as a drop on the editor reads it.
  const DataObjectPasteSource source(drag);
  EXPECT_EQ(source.GetDataAsText(u"UnicodeText", true), u"ab");
  EXPECT_EQ(source.GetDataAsText(u"Rich Text Format", true), u"{\\rtf1 a}");
}

// Another program's text comes with the zero its clipboard form ends in; the zero was once read as
// a character of the text, so an empty text dropped a NUL into the document.
TEST(DataObjectPasteSource, TheZeroAfterDroppedTextIsNoCharacterOfIt) {
  // The lengths count the closing zero: 3 bytes for "hi" and 1 for an empty text. Without them the
  // strings would end before the zero. The one-byte block isn't empty, so the drag object doesn't
  // ignore it as an empty value.
  for (const std::string& bytes : {std::string("hi\0", 3), std::string("\0", 1)}) {
    auto drop = std::make_shared<DragAndDropDataObject>();
    drop->Open();
    drop->SetData(u"Text", Bytes(bytes));
    drop->SetData(u"Rich Text Format", Bytes(bytes));
    drop->Close();
    const DataObjectPasteSource source(drop);
    const std::u16string text = bytes.size() == 3 ? u"hi" : u"";
    EXPECT_EQ(source.GetDataAsText(u"Text", true), text);
    EXPECT_EQ(source.GetDataAsText(u"Rich Text Format", true), text);
  }
}

// Plays the other program in a drop. It offers 13, which reads well, and 2, which it claims to
// have but then fails to deliver.
class FakeTransfer : public IDataTransfer {
 public:
  DataObjectResult QueryGetData(uint16_t format) const override {
    return format == 13 || format == 2 ? DataObjectResult::Ok : DataObjectResult::False;
  }
  TransferData GetData(uint16_t format) const override {
    // The failure comes with bytes on purpose: a reader that looks at the data without checking
    // the result first would take them as a bitmap.
    if (format == 2) return {DataObjectResult::Unexpected, Bytes("broken")};
    // "hi" in two-byte characters plus a zero character, 6 bytes in all.
    return {DataObjectResult::Ok, Bytes(std::string("h\0i\0\0\0", 6))};
  }
  DataObjectResult SetData(uint16_t, std::vector<uint8_t>) override {
    return DataObjectResult::Unexpected;
  }
  // There is no enumerator, so the formats can only be asked for one at a time by number.
  std::unique_ptr<EnumFormatEtc> EnumFormats(DataDirection) const override { return nullptr; }
};

TEST(DragAndDropExternalDataObject, ReadsTheDroppedDataByNumberAndWritesNothing) {
  DragAndDropExternalDataObject dropped(std::make_shared<FakeTransfer>());
  // Names are turned into numbers before the transfer is asked: UnicodeText becomes 13 and is
  // there. Not Listed has no number at all, while FileDrop has one, 15, that the transfer denies.
  EXPECT_TRUE(dropped.ContainsData(u"UnicodeText", true));
  EXPECT_FALSE(dropped.ContainsData(u"Not Listed", true));
  EXPECT_FALSE(dropped.ContainsData(u"FileDrop", true));
  // The block arrives unchanged, closing zero character included; dropping that zero is left to
  // whoever turns it into text.
  EXPECT_EQ(dropped.GetData(u"UnicodeText", true).size(), 6u);
  EXPECT_TRUE(dropped.GetData(u"Bitmap", true).empty());  // a failed read gives nothing
  // The write is ignored without an error, so the same calls can be made on this object as on the
  // others.
  dropped.SetData(u"Text", std::u16string(u"x"));
  EXPECT_TRUE(dropped.GetFormats(true).empty());
  EXPECT_EQ(dropped.QueryGetData(13), DataObjectResult::Ok);
}

TEST(FileDropLists, RoundTripAndRefuseBlocksThatLie) {
  const std::vector<std::u16string> paths = {u"/tmp/a.png", u"/tmp/b č.txt"};
  // The second name has a space and a letter outside ASCII, so the round trip also covers wide
  // characters.
  EXPECT_EQ(ReadFileDropList(MakeFileDropBlock(paths)), paths);

  // The block begins with a four-byte offset to the names, low byte first. Each name ends in a
  // zero character, and one more zero character ends the list. The damaged copies below each break
  // one of these rules.
  std::vector<uint8_t> block = MakeFileDropBlock(paths);
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    size_t names;
  };
  std::vector<uint8_t> past_end = block;
  // Makes the offset at least 255, while the two names of 10 and 12 characters with their zeros
  // take only 50 bytes.
  past_end[0] = 0xFF;
  std::vector<uint8_t> inside_header = block;
  inside_header[0] = 2;
  // Removes the zero character that ends the list and the one that ends the second name. That name
  // now runs into the end of the block and isn't taken, which leaves 1.
  std::vector<uint8_t> unterminated(block.begin(), block.end() - 4);
  std::vector<uint8_t> huge_offset = block;
  // Sets the top bit of the offset. Read as a signed number it would be negative and could slip
  // past a check against the block's size alone.
  huge_offset[3] = 0x80;
  // In the last case the missing byte splits only the zero character that ends the list; both
  // names still have their own zero, so both count.
  const Case cases[] = {
      {"too short for an offset", {1, 2, 3}, 0},
      {"offset past the end", past_end, 0},
      {"offset inside itself", inside_header, 0},
      {"offset near 2^31", huge_offset, 0},
      {"last name without its zero", unterminated, 1},
      {"odd length", std::vector<uint8_t>(block.begin(), block.end() - 1), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFileDropList(c.block).size(), c.names) << c.what;
}

TEST(FileDropLists, UriListsGiveLocalFilesOnly) {
  // Four entries survive: the first, the one on localhost, the one with the scheme in capitals,
  // and the last, whose query and fragment are cut off. Comments, other schemes, other hosts, a
  // zero or a raw tab in the path, a broken percent code and a relative path are dropped one by
  // one without spoiling the rest. Lines may end in CR LF, in LF alone or with the list.
  const std::string list =
      "# a comment\r\n"
      "file:///tmp/a%20b.png\r\n"
      "http://example.com/x.png\r\n"
      "file://otherhost/etc/passwd\r\n"
      "file://localhost/tmp/c.txt\n"
      "FILE:///tmp/%C4%8D.png\r\n"
      "file:///tmp/zero%00.png\r\n"
      "file:///tmp/tab\t.png\r\n"
      "file:///tmp/bad%zz\r\n"
      "file:relative\r\n"
      "file:///tmp/q.png?x#y";
  EXPECT_EQ(LocalPathsOfUriList(list), (std::vector<std::u16string>{u"/tmp/a b.png", u"/tmp/c.txt",
                                                                    u"/tmp/č.png", u"/tmp/q.png"}));
  // Both # and % mean something in a URI, so they must be escaped on writing. Unescaped, the first
  // path would be cut at the # and the second would hold a broken percent code.
  const std::vector<std::u16string> paths = {u"/tmp/a b#1.png", u"/tmp/ž%.txt"};
  EXPECT_EQ(LocalPathsOfUriList(UriListOfPaths(paths)), paths);
  // A relative path has no file URI and is left out, which here leaves an empty list.
  EXPECT_EQ(UriListOfPaths({u"relative.txt"}), "");
}

// Outside data of any shape: the decoders never read past what they are given (the sanitizers
// watch) and never take more names than the limit.
TEST(FileDropLists, RandomBlocksAndListsDecodeSafely) {
  // The fixed seed gives the same sequence in every run, so a failure can be repeated.
  std::mt19937 random(20261219);
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 63, so empty blocks and blocks too short for an offset come up as
    // well.
    std::vector<uint8_t> bytes(random() % 64);
    // About a quarter of the bytes are forced to zero. Evenly random bytes would hardly ever form
    // the zero characters that end names.
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
    // Half of the longer blocks get a low first byte, from 0 to 23. The next three bytes stay as
    // drawn, so the offset is small only when they happen to be zero.
    if (bytes.size() >= 4 && random() % 2 == 0) bytes[0] = static_cast<uint8_t>(random() % 24);
    EXPECT_LE(ReadFileDropList(bytes).size(), kMaxDroppedFiles);
    std::string list(bytes.begin(), bytes.end());
    // Half of the lists start as a proper file URI, so the random bytes reach the path decoding
    // instead of being refused at the scheme.
    if (random() % 2 == 0) list = "file:///" + list;
    for (const std::u16string& path : LocalPathsOfUriList(list))
      EXPECT_EQ(path.find(u'\0'), std::u16string::npos);
    // The conversion has to stop before the first zero character, so none may appear in the result
    // whatever the bytes are.
    EXPECT_EQ(Utf16UpToZero(bytes).find(u'\0'), std::u16string::npos);
  }
}

}  // namespace
}  // namespace qw
