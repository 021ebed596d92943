// A TextWriter that appends to a ChunkedStringBuilder. Writing after Close raises InvalidOperation
// ("writer is closed"); the builder itself stays usable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/chunked_string_builder.h"
#include "model/core/text_writer.h"

namespace qw {

class ChunkedStringBuilderWriter : public TextWriter {
 public:
  // The builder is not owned and must outlive the writer.
  explicit ChunkedStringBuilderWriter(ChunkedStringBuilder* builder) : builder_(builder) {}

  using TextWriter::Write;
  using TextWriter::WriteLine;

  void Write(char16_t value) override;
  void Write(std::u16string_view value) override;
  void Write(std::u16string_view buffer, int32_t index, int32_t count) override;

  void WriteLine() override;
  void WriteLine(std::u16string_view value) override;
  void WriteLine(char16_t value) override;
  void WriteLine(std::u16string_view buffer, int32_t index, int32_t count) override;
  void WriteLine(int32_t value) override;
  void WriteLine(int64_t value) override;
  void WriteLine(uint32_t value) override;
  void WriteLine(uint64_t value) override;
  void WriteLine(float value) override;
  void WriteLine(double value) override;
  void WriteLine(bool value) override;

  void Flush() override {}
  void Close() override { is_open_ = false; }

  // The code page the text is reported in; UTF-16 little endian (1200) unless set.
  int32_t Encoding() const { return encoding_; }
  void SetEncoding(int32_t code_page) { encoding_ = code_page; }

  ChunkedStringBuilder* GetStringBuilder() const { return builder_; }
  std::u16string ToString() const { return builder_->ToString(); }

 private:
  // Raises when the writer is closed; answers the builder otherwise.
  ChunkedStringBuilder& Open();

  ChunkedStringBuilder* builder_;
  int32_t encoding_ = 1200;
  bool is_open_ = true;
};

}  // namespace qw
