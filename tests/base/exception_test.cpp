/*
 * Checks the errors the engine raises: their types, their exact texts and how the texts follow
 * registered translations. The Throw functions build a message from the string table, and
 * MessageOf runs such a call and returns the message of the expected exception type. List index
 * checks are covered here too, since they raise an error of their own with a fixed text.
 */
#include "base/exception.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "support/message_of.h"

namespace qw {
namespace {

// Supplies the ToString whose result the raiser for object values puts into the message; a null
// object appears as 'nil' instead.
struct Named {
  std::u16string ToString() const { return u"named object"; }
};

using testing_support::MessageOf;

struct RaiserCase {
  const char* name;
  std::function<void()> raise;
  std::u16string message;
};

TEST(Raisers, RaiseRichEditExceptionWithExactMessages) {
  const Named named;
  // The raisers take the property name first and the value second, while the message shows the
  // value first: Width and abc give "'abc' is not a valid value for 'Width'".
  const RaiserCase cases[] = {
      {"Argument", [] { ThrowArgumentException(u"Width", u"abc"); },
       u"'abc' is not a valid value for 'Width'"},
      {"Integer", [] { ThrowArgumentExceptionForIntegerValue(u"Index", -1); },
       u"'-1' is not a valid value for 'Index'"},
      {"NoObject", [] { ThrowArgumentExceptionForObjectValue(u"Style", nullptr); },
       u"'nil' is not a valid value for 'Style'"},
      {"Object", [&] { ThrowArgumentExceptionForObjectValue(u"Style", &named); },
       u"'named object' is not a valid value for 'Style'"},
      {"Internal", [] { ThrowInternalException(); }, u"An internal error occurred"},
      {"Format", [] { ThrowFileFormatNotSupportedException(); }, u"File format is not supported"},
  };
  for (const RaiserCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOf<RichEditException>(c.raise), c.message);
  }
}

TEST(Raisers, RaiseGeneralErrorsWithExactMessages) {
  EXPECT_EQ(
      MessageOf<InvalidOperation>([] { ThrowInvalidOperationException(u"writer is closed"); }),
      u"writer is closed");
  EXPECT_EQ(MessageOf<NotImplemented>([] { ThrowNotImplementedException(u"GetRunIndex"); }),
            u"Method GetRunIndex is not implemented");
  // Without a name there is no exclamation mark, unlike the exception class's own text.
  EXPECT_EQ(MessageOf<NotImplemented>([] { ThrowNotImplementedException(); }), u"Not implemented");
  EXPECT_EQ(MessageOf<NotImplemented>([] { throw NotImplementedException(); }),
            u"Not implemented!");
  EXPECT_EQ(MessageOf<Exception>([] { throw InternalException(); }), u"Internal error!");
}

TEST(Exceptions, WhatGivesTheMessageAsUtf8AndKindsNest) {
  try {
    throw RichEditArgumentException(u"Invalid RTF file \u00e9");
  } catch (const RichEditException& e) {
    // what() is a narrow string, so the UTF-16 message is converted: U+00E9 becomes the two bytes
    // C3 A9.
    EXPECT_STREQ(e.what(), "Invalid RTF file \xc3\xa9");
  }
  static_assert(std::is_base_of_v<std::runtime_error, Exception>);
  // A handler for NotImplemented therefore also catches the class with the exclamation mark in its
  // text.
  static_assert(std::is_base_of_v<NotImplemented, NotImplementedException>);
}

TEST(ListIndexes, AnIndexOutsideTheListRaisesTheListIndexError) {
  std::vector<int> items{10, 20, 30};
  EXPECT_EQ(CheckedItem(items, 0), 10);
  EXPECT_EQ(CheckedItem(items, size_t{2}), 30);
  CheckedItem(items, 1) = 25;  // the item itself, not a copy
  EXPECT_EQ(items[1], 25);
  // The message shows the index as it was passed, so -1 must not turn into a large unsigned
  // number. An index equal to the count is already outside, which makes 0 invalid for an empty
  // list.
  const struct {
    std::function<void()> check;
    std::u16string message;
  } cases[] = {
      {[&] { CheckedItem(items, -1); }, u"List index out of bounds (-1)"},
      {[&] { CheckedItem(items, 3); }, u"List index out of bounds (3)"},
      {[&] { CheckedItem(items, size_t{3}); }, u"List index out of bounds (3)"},
      {[] { CheckListIndex(INT32_MIN, 5); }, u"List index out of bounds (-2147483648)"},
      {[] { CheckListIndex(0, 0); }, u"List index out of bounds (0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf<ListIndexError>(c.check), c.message);
}

TEST(Raisers, UseTheTranslationRegisteredWhenRaised) {
  // The text is looked up when the error is raised, so a table registered just before applies at
  // once.
  RegisterTranslation(u"cs", {{u"sqwRichEditExceptionIsNotValid", u"'%s' neplatí pro '%s'"}});
  EXPECT_EQ(MessageOf<RichEditException>([] { ThrowArgumentException(u"Width", u"x"); }),
            u"'x' neplatí pro 'Width'");
  // A broken translation must not turn the error into a formatting error.
  RegisterTranslation(u"broken", {{u"sqwRichEditExceptionIsNotValid", u"%d %d %d"}});
  EXPECT_EQ(MessageOf<RichEditException>([] { ThrowArgumentException(u"Width", u"x"); }),
            u"'x' is not a valid value for 'Width'");
  // Translations are process-wide; left in place they would change the messages other tests
  // compare.
  UnregisterTranslation(u"broken");
  UnregisterTranslation(u"cs");
}

}  // namespace
}  // namespace qw
