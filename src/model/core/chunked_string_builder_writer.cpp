/*
 * Forwards text and values to a borrowed builder, so output lands there at once and Flush has
 * nothing to do. Each write obtains the builder through Open, which checks the flag that Close
 * clears, before anything is appended. The line overloads add the value first and the line end
 * last.
 */
#include "model/core/chunked_string_builder_writer.h"

#include <charconv>

#include "base/exception.h"

namespace qw {

ChunkedStringBuilder& ChunkedStringBuilderWriter::Open() {
  if (!is_open_) ThrowInvalidOperationException(u"writer is closed");
  return *builder_;
}

void ChunkedStringBuilderWriter::Write(char16_t value) { Open().Append(value); }

void ChunkedStringBuilderWriter::Write(std::u16string_view value) { Open().Append(value); }

void ChunkedStringBuilderWriter::Write(std::u16string_view buffer, int32_t index, int32_t count) {
  Open().Append(buffer, index, count);
}

void ChunkedStringBuilderWriter::WriteLine() { Open().AppendLine(); }

void ChunkedStringBuilderWriter::WriteLine(std::u16string_view value) { Open().AppendLine(value); }

void ChunkedStringBuilderWriter::WriteLine(char16_t value) { Open().Append(value).AppendLine(); }

void ChunkedStringBuilderWriter::WriteLine(std::u16string_view buffer, int32_t index,
                                           int32_t count) {
  Open().Append(buffer, index, count).AppendLine();
}

void ChunkedStringBuilderWriter::WriteLine(int32_t value) { Open().Append(value).AppendLine(); }

void ChunkedStringBuilderWriter::WriteLine(int64_t value) { Open().Append(value).AppendLine(); }

void ChunkedStringBuilderWriter::WriteLine(uint32_t value) {
  // Widening to signed 64 bits keeps the upper half of the range positive: 4294967295 is written
  // in full, not as -1.
  Open().Append(static_cast<int64_t>(value)).AppendLine();
}

void ChunkedStringBuilderWriter::WriteLine(uint64_t value) {
  ChunkedStringBuilder& builder = Open();
  // The largest value, 18446744073709551615, has 20 digits, so to_chars always fits and its error
  // code can go unchecked.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating null; result.ptr marks the end.
  for (const char* p = digits; p != result.ptr; ++p) builder.Append(static_cast<char16_t>(*p));
  builder.AppendLine();
}

void ChunkedStringBuilderWriter::WriteLine(float value) { Open().Append(value).AppendLine(); }

void ChunkedStringBuilderWriter::WriteLine(double value) { Open().Append(value).AppendLine(); }

void ChunkedStringBuilderWriter::WriteLine(bool value) {
  Open().AppendLine(value ? u"True" : u"False");
}

}  // namespace qw
