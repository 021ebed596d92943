// The engine's exceptions and the routines that raise them with the engine's messages.
//
// Every error the engine raises, in every library, derives from qw::Exception, which keeps the
// UTF-16 message and gives what() as UTF-8; callers catch one type to catch them all. Messages are
// built when raised, through Str(), so a registered translation applies.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace qw {

class Exception : public std::runtime_error {
 public:
  explicit Exception(std::u16string message);
  // From UTF-8 text, for errors that arise where text is bytes (files, libraries).
  explicit Exception(std::string_view utf8_message);
  const std::u16string& Message() const noexcept { return message_; }

 private:
  std::u16string message_;
};

// Failures of the engine on its data: bad arguments, impossible states, unsupported files.
class RichEditException : public Exception {
 public:
  using Exception::Exception;
};

// Raised by readers for files they cannot read ("Invalid RTF file", ...).
class RichEditArgumentException : public RichEditException {
 public:
  using RichEditException::RichEditException;
};

// General errors of the kind a runtime library raises; the engine raises and catches them by kind.
class InvalidOperation : public Exception {
 public:
  using Exception::Exception;
};
class NotImplemented : public Exception {
 public:
  using Exception::Exception;
};
class ArgumentException : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list.
class ListIndexError : public Exception {
 public:
  using Exception::Exception;
};

class NotImplementedException : public NotImplemented {
 public:
  NotImplementedException();  // "Not implemented!"
};

class InternalException : public Exception {
 public:
  InternalException();  // "Internal error!"
};

// "'<value>' is not a valid value for '<name>'", as RichEditException.
[[noreturn]] void ThrowArgumentException(std::u16string_view argument_name,
                                         std::u16string_view value_text);
[[noreturn]] void ThrowArgumentExceptionForIntegerValue(std::u16string_view argument_name,
                                                        int64_t value);
// `object_text` is the object's text; no object reads "nil".
[[noreturn]] void ThrowArgumentExceptionForObjectValue(
    std::u16string_view argument_name, const std::optional<std::u16string>& object_text);
[[noreturn]] inline void ThrowArgumentExceptionForObjectValue(std::u16string_view argument_name,
                                                              std::nullptr_t) {
  ThrowArgumentExceptionForObjectValue(argument_name, std::optional<std::u16string>());
}
template <typename T>
[[noreturn]] void ThrowArgumentExceptionForObjectValue(std::u16string_view argument_name,
                                                       const T* object) {
  ThrowArgumentExceptionForObjectValue(
      argument_name, object ? std::optional<std::u16string>(object->ToString()) : std::nullopt);
}
// "List index out of bounds (<index>)", as ListIndexError.
[[noreturn]] void ThrowListIndexError(int64_t index);
// Raises the list-index error unless `index` is one of the `count` positions of a list.
template <std::integral Index>
void CheckListIndex(Index index, size_t count) {
  if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, count))
    ThrowListIndexError(static_cast<int64_t>(index));
}
// The item of a list at an index that a caller passed in, which the list cannot vouch for.
template <typename Items, std::integral Index>
decltype(auto) CheckedItem(Items& items, Index index) {
  CheckListIndex(index, items.size());
  return items[static_cast<size_t>(index)];
}
// The engine's consistency check failed: "An internal error occurred", as RichEditException.
[[noreturn]] void ThrowInternalException();
// "File format is not supported", as RichEditException.
[[noreturn]] void ThrowFileFormatNotSupportedException();
[[noreturn]] void ThrowInvalidOperationException(std::u16string_view message);
// "Method <name> is not implemented", or "Not implemented" without a name, as NotImplemented.
[[noreturn]] void ThrowNotImplementedException(std::u16string_view method_name = {});

}  // namespace qw
