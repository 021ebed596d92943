// String tables and document variables on bytes built in the tests: both table forms read, the
// characters that are dropped, what an empty table writes, and variables to and from the model.
#include "formats/doc/structures/string_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"
#include "model/formatting/document_settings.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

// Feeds hand-made string tables to the reader, checks what the writers put out, and passes
// document variables from the model through bytes and back. Utf16 appends one string of the wide
// form: a 16-bit length whose high byte is fixed at 0, so texts must stay below 256 units, then
// the units low byte first. Counts that the bytes cannot satisfy have to end in an exception and
// not in a partly filled table.
void Utf16(Bytes& bytes, std::u16string_view text) {
  bytes.push_back(static_cast<uint8_t>(text.size()));
  bytes.push_back(0);
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
}

TEST(DocStringTables, BothFormsReadWithControlCharactersDropped) {
  // No marker: count 2, extra size 0, one-byte lengths.
  const Bytes plain = {2, 0, 0, 0, 2, 'a', 'b', 1, 'c'};
  ByteReader reader(plain);
  const DocStringTable table = DocStringTable::FromStream(reader, 0, 9);
  EXPECT_FALSE(table.is_extended);
  EXPECT_EQ(table.data, (std::vector<std::u16string>{u"ab", u"c"}));

  // The marker 0xFFFF selects two-byte characters. Count 1 and extra size 2 follow, so two bytes
  // of extra data come after the string.
  Bytes extended = {0xFF, 0xFF, 1, 0, 2, 0};
  Utf16(extended, u"x\x01\ty\xFFFF");
  extended.insert(extended.end(), {9, 9});
  ByteReader wide(extended);
  // The size 1 is far below the table's real length and the table is still read whole, so here the
  // size only tells a present table from an absent one.
  const DocStringTable names = DocStringTable::FromStream(wide, 0, 1);
  EXPECT_EQ(names.data, (std::vector<std::u16string>{u"x\ty"}));
  // A size of 0 reads nothing.
  ByteReader none(extended);
  EXPECT_TRUE(DocStringTable::FromStream(none, 0, 0).data.empty());
}

TEST(DocStringTables, CountsBeyondTheBytesEndTheImport) {
  // In turn: a count of 0x2710 = 10000 strings, a string of 9 characters with one present, and
  // 0x40 = 64 bytes of extra data where none follow.
  for (const Bytes& bytes : {Bytes{0xFF, 0xFF, 0x10, 0x27, 0, 0, 1, 0, 'a', 0},
                             Bytes{0xFF, 0xFF, 1, 0, 0, 0, 9, 0, 'a', 0},
                             Bytes{0xFF, 0xFF, 1, 0, 0x40, 0, 1, 0, 'a', 0}}) {
    ByteReader reader(bytes);
    EXPECT_THROW((void)DocStringTable::FromStream(reader, 0, 10), RichEditArgumentException);
  }
}

TEST(DocStringTables, EmptyTablesWriteOnlyWhenAsked) {
  DocStringTable empty;
  ByteWriter nothing;
  empty.WriteTable(nothing);
  EXPECT_TRUE(nothing.Data().empty());
  empty.should_write_empty_table = true;
  empty.extra_data_size = 8;
  ByteWriter six;
  empty.WriteTable(six);
  // Marker, count 0 and extra size 8, two bytes each.
  EXPECT_EQ(six.Data(), (Bytes{0xFF, 0xFF, 0, 0, 8, 0}));
  ByteWriter threading;
  RmdThreading().Write(threading);
  EXPECT_EQ(threading.Data().size(), 36u);
}

TEST(DocStringTables, VariablesToAndFromTheModel) {
  auto model = DocumentModel::Create();
  // The reserved name alone sets the print setting and adds no variable.
  DocumentVariables reserved;
  reserved.names = {DocumentVariables::kUpdateDocVariableName};
  reserved.values = {u"never"};
  reserved.SetVariables(model->Variables(), model->DocumentSettings());
  EXPECT_EQ(model->Variables().Count(), 0);
  EXPECT_EQ(model->DocumentSettings().UpdateDocVariablesBeforePrint(),
            UpdateDocVariablesBeforePrint::Never);

  model->Variables().Add(u"A", Value(std::u16string(u"1")));
  model->Variables().Add(u"B", Value(std::u16string()));
  // The setting was left at Never by the reserved variable above, so the reserved name is appended
  // after A and B with the value "never".
  const DocumentVariables written =
      DocumentVariables::FromVariablesCollection(model->Variables(), model->DocumentSettings());
  EXPECT_EQ(written.names,
            (std::vector<std::u16string>{u"A", u"B", DocumentVariables::kUpdateDocVariableName}));
  // An empty value stays empty.
  EXPECT_EQ(written.values, (std::vector<std::u16string>{u"1", u"", u"never"}));

  ByteWriter writer;
  written.Write(writer);
  ByteReader reader(writer.Data());
  const DocumentVariables read =
      DocumentVariables::FromStream(reader, 0, static_cast<int32_t>(writer.Data().size()));
  EXPECT_EQ(read.names, written.names);
  EXPECT_EQ(read.values, written.values);
}

}  // namespace
}  // namespace qw::doc
