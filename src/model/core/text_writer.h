// A sink of text for writers that produce their output piece by piece (the HTML writer).
//
// Numbers are written locale-independently: this text ends up in files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/format.h"

namespace qw {

class TextWriter {
 public:
  virtual ~TextWriter() = default;

  virtual void Write(char16_t value) = 0;
  virtual void Write(std::u16string_view value) = 0;
  virtual void Write(std::u16string_view buffer, int32_t index, int32_t count) = 0;

  // Each appends the value's text, then "\r\n".
  virtual void WriteLine() = 0;
  virtual void WriteLine(std::u16string_view value) = 0;
  // Without this, a literal would pick the bool overload (a pointer converts to bool).
  void WriteLine(const char16_t* value) { WriteLine(std::u16string_view(value)); }
  virtual void WriteLine(char16_t value) = 0;
  virtual void WriteLine(std::u16string_view buffer, int32_t index, int32_t count) = 0;
  virtual void WriteLine(int32_t value) = 0;
  virtual void WriteLine(int64_t value) = 0;
  virtual void WriteLine(uint32_t value) = 0;
  virtual void WriteLine(uint64_t value) = 0;
  virtual void WriteLine(float value) = 0;
  virtual void WriteLine(double value) = 0;
  virtual void WriteLine(bool value) = 0;  // "True" or "False"
  // `pattern` is a program text (see base/format.h), never text from a document.
  template <typename... Args>
  void WriteLineFormat(std::u16string_view pattern, const Args&... args) {
    WriteLine(std::u16string_view(Format(pattern, args...)));
  }

  virtual void Flush() = 0;
  virtual void Close() = 0;
};

}  // namespace qw
