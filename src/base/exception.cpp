#include "base/exception.h"

#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"

namespace qw {
namespace {

// A translated pattern that does not fit its arguments must not turn an argument error into a
// formatting error: fall back to the English pattern, which is known to fit.
template <typename... Args>
std::u16string FormatMessage(StringId id, const Args&... args) {
  try {
    return Format(Str(id), args...);
  } catch (const FormatError&) {
    return Format(StrDefault(id), args...);
  }
}

}  // namespace

Exception::Exception(std::u16string message)
    : std::runtime_error(Utf16ToUtf8(message)), message_(std::move(message)) {}

Exception::Exception(std::string_view utf8_message)
    : std::runtime_error(std::string(utf8_message)), message_(Utf8ToUtf16(utf8_message)) {}

NotImplementedException::NotImplementedException() : NotImplemented(u"Not implemented!") {}

InternalException::InternalException() : Exception(u"Internal error!") {}

void ThrowArgumentException(std::u16string_view argument_name, std::u16string_view value_text) {
  throw RichEditException(
      FormatMessage(StringId::RichEditExceptionIsNotValid, value_text, argument_name));
}

void ThrowArgumentExceptionForIntegerValue(std::u16string_view argument_name, int64_t value) {
  ThrowArgumentException(argument_name, Format(u"%d", value));
}

void ThrowArgumentExceptionForObjectValue(std::u16string_view argument_name,
                                          const std::optional<std::u16string>& object_text) {
  ThrowArgumentException(argument_name, object_text ? std::u16string_view(*object_text) : u"nil");
}

void ThrowListIndexError(int64_t index) {
  throw ListIndexError(Format(u"List index out of bounds (%d)", index));
}

void ThrowInternalException() {
  throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
}

void ThrowFileFormatNotSupportedException() {
  throw RichEditException(Str(StringId::RichEditExceptionUnsupportedFormatException));
}

void ThrowInvalidOperationException(std::u16string_view message) {
  throw InvalidOperation(std::u16string(message));
}

void ThrowNotImplementedException(std::u16string_view method_name) {
  if (method_name.empty()) throw NotImplemented(u"Not implemented");
  throw NotImplemented(u"Method " + std::u16string(method_name) + u" is not implemented");
}

}  // namespace qw
