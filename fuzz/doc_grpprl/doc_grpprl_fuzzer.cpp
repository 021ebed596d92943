// Runs arbitrary bytes as groups of property modifiers through the modifier table: the input is
// the group and the "Data" stream its table and extended groups point into; then every modifier
// that was read is written again, and the written group is read once more. The group
// also ends a table row of as many cells as its first byte says (nested as deep as its second
// byte), so that every cell index, colour list and boundary of the row modifiers meets a row.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/import/tables_importer.h"
#include "formats/doc/structures/doc_errors.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace {

std::unique_ptr<qw::DocumentModel>& Model() {
  static std::unique_ptr<qw::DocumentModel> model = [] { return qw::DocumentModel::Create(); }();
  return model;
}

qw::doc::PropertyContainerFactory& Factory() {
  static qw::doc::PropertyContainerFactory factory(*Model(), Model()->TableDefaults());
  return factory;
}

class Owner final : public qw::doc::IDocTablesImporterOwner {
 public:
  [[noreturn]] void ThrowInvalidFile() override { qw::doc::ThrowInvalidDocFile(); }
  void AddCellsHorizontalMerging(qw::TableRow&, int32_t, int32_t) override {}
};

void ReplayAsRowEnd(std::span<const uint8_t> bytes, qw::ByteReader& stream) {
  if (bytes.size() < 2) return;
  const int32_t cells = bytes[0] % 16;
  const int32_t depth = 1 + bytes[1] % 4;
  const std::unique_ptr<qw::DocumentModel> model = qw::DocumentModel::Create();
  qw::doc::PropertyContainerFactory factory(*model, model->TableDefaults());
  qw::PieceTable& story = *model->MainPieceTable();
  model->BeginUpdate();
  for (int32_t i = 0; i <= cells + 1; ++i) story.InsertParagraphCore(0, 0, false);
  model->EndUpdate();
  Owner owner;
  auto row = qw::doc::ReadPropertyContainer(bytes, factory, &stream);
  row->Update(qw::doc::ChangeActionTypes{qw::doc::ChangeActionType::Table});
  row->table_info->table_style_index = -1;
  const uint8_t depth_operand[] = {0x49, 0x66, static_cast<uint8_t>(depth), 0, 0, 0};
  auto cell = qw::doc::ReadPropertyContainer(depth_operand, factory, nullptr);
  try {
    qw::doc::DocTablesImporter tables(owner, story);
    for (int32_t i = 0; i < cells; ++i) {
      tables.ParagraphAdded(i, *cell);
      tables.CellEndReached(*cell);
    }
    tables.RowEndReached(*row);
    (void)tables.Finish();
    story.CheckInvariants();
  } catch (const qw::Exception&) {
    // The table reader's own errors end the import.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  qw::ByteReader stream(bytes);
  (void)qw::doc::ReadPropertyContainer(bytes, Factory(), &stream);
  qw::ByteWriter writer;
  for (const qw::doc::ParsedModifier& modifier : qw::doc::ParsePropertyModifiers(bytes))
    qw::doc::WriteModifier(writer, modifier);
  const std::vector<uint8_t> written = writer.TakeData();
  (void)qw::doc::ReadPropertyContainer(written, Factory(), &stream);
  ReplayAsRowEnd(bytes, stream);
  return 0;
}
