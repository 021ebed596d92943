#include "formats/doc/structures/doc_errors.h"

#include "base/byte_reader.h"
#include "base/exception.h"
#include "base/messages.h"

namespace qw::doc {

void ThrowInvalidDocFile() {
  throw RichEditArgumentException(Str(StringId::RichEditExceptionInvalidDocFile));
}

void ThrowIfFailed(const ByteReader& reader) {
  if (reader.Failed()) ThrowInvalidDocFile();
}

}  // namespace qw::doc
