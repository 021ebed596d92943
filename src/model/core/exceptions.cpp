#include "model/core/exceptions.h"

#include "base/format.h"
#include "base/utf.h"
#include "model/core/messages.h"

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

NotImplementedException::NotImplementedException() : NotImplemented(u"Not implemented!") {}

InternalException::InternalException() : Exception(u"Internal error!") {}

void ThrowArgumentException(std::u16string_view argumentName, std::u16string_view valueText) {
  throw RichEditException(
      FormatMessage(StringId::RichEditExceptionIsNotValid, valueText, argumentName));
}

void ThrowArgumentExceptionForIntegerValue(std::u16string_view argumentName, int64_t value) {
  ThrowArgumentException(argumentName, Format(u"%d", value));
}

void ThrowArgumentExceptionForObjectValue(std::u16string_view argumentName,
                                          const std::optional<std::u16string>& objectText) {
  ThrowArgumentException(argumentName, objectText ? std::u16string_view(*objectText) : u"nil");
}

void ThrowArgumentExceptionForSizeValue(std::u16string_view argumentName, Size value) {
  ThrowArgumentException(argumentName, Format(u"(cx: %d, cy: %d)", value.cx, value.cy));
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

void ThrowNotImplementedException(std::u16string_view methodName) {
  if (methodName.empty()) throw NotImplemented(u"Not implemented");
  throw NotImplemented(u"Method " + std::u16string(methodName) + u" is not implemented");
}

}  // namespace qw
