#include "base/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/messages.h"
#include "support/message_of.h"

namespace qw {
namespace {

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
    EXPECT_STREQ(e.what(), "Invalid RTF file \xc3\xa9");
  }
  static_assert(std::is_base_of_v<std::runtime_error, Exception>);
  static_assert(std::is_base_of_v<NotImplemented, NotImplementedException>);
}

TEST(Raisers, UseTheTranslationRegisteredWhenRaised) {
  RegisterTranslation(u"cs", {{u"sqwRichEditExceptionIsNotValid", u"'%s' neplatí pro '%s'"}});
  EXPECT_EQ(MessageOf<RichEditException>([] { ThrowArgumentException(u"Width", u"x"); }),
            u"'x' neplatí pro 'Width'");
  // A broken translation must not turn the error into a formatting error.
  RegisterTranslation(u"broken", {{u"sqwRichEditExceptionIsNotValid", u"%d %d %d"}});
  EXPECT_EQ(MessageOf<RichEditException>([] { ThrowArgumentException(u"Width", u"x"); }),
            u"'x' is not a valid value for 'Width'");
  UnregisterTranslation(u"broken");
  UnregisterTranslation(u"cs");
}

}  // namespace
}  // namespace qw
