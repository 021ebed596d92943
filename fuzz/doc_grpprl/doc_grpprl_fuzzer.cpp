// Runs arbitrary bytes as groups of property modifiers through every registered command: the
// input is the group and the "Data" stream its table and extended groups point into; then every
// command that was read writes itself again, and the written group is read once more.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/command_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/document/document_model.h"

namespace {

qw::doc::CommandFactory& Factory() {
  static const std::unique_ptr<qw::DocumentModel> kModel = [] {
    qw::doc::RegisterDocCommands();
    return qw::DocumentModel::Create();
  }();
  static qw::doc::CommandFactory factory(*kModel);
  return factory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  qw::ByteReader stream(bytes);
  (void)qw::doc::ReadPropertyContainer(bytes, Factory(), &stream);
  qw::ByteWriter writer;
  for (const auto& command : qw::doc::ParsePropertyModifiers(bytes, Factory()))
    command->Write(writer);
  const std::vector<uint8_t> written = writer.TakeData();
  (void)qw::doc::ReadPropertyContainer(written, Factory(), &stream);
  return 0;
}
