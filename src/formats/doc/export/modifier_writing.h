// Writing one property modifier through the reader's own command class, so that one class holds
// both directions of an opcode.
#pragma once

#include "base/byte_writer.h"

namespace qw::doc {

template <typename TCommand, typename TSet>
void WriteCommand(ByteWriter& writer, TSet&& set) {
  TCommand command;
  set(command);
  command.Write(writer);
}

template <typename TCommand, typename TValue>
void WriteCommandValue(ByteWriter& writer, TValue value) {
  WriteCommand<TCommand>(writer, [&](TCommand& command) { command.SetValue(value); });
}

}  // namespace qw::doc
