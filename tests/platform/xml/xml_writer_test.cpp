// The XML writer: namespaces declared where first used and in scope below, escaping, and the
// refusal of characters XML cannot carry.
#include "platform/xml/xml_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exception.h"

namespace qw {
namespace {

constexpr std::string_view kW = "urn:w";
constexpr std::string_view kR = "urn:r";

TEST(XmlWriter, DeclaresANamespaceWhereItIsFirstUsedAndOnlyThere) {
  std::string out;
  XmlWriter writer(out);
  writer.WriteStartDocument();
  writer.WriteStartElement("w", "document", kW);
  writer.WriteStartElement("w", "body", kW);
  writer.WriteStartElement("w", "ref", kW);
  writer.WriteAttribute("r", "id", kR, "R1");
  writer.WriteEndElement();
  writer.WriteStartElement("w", "ref", kW);
  // The first declaration of r ended with its element, so this sibling has to declare it again; w
  // is still in scope from the root.
  writer.WriteAttribute("r", "id", kR, "R2");
  writer.WriteEndElement();
  // The body and the document are still open here: Flush writes their end tags.
  writer.Flush();
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<w:document xmlns:w=\"urn:w\"><w:body><w:ref xmlns:r=\"urn:r\" r:id=\"R1\"/>"
            "<w:ref xmlns:r=\"urn:r\" r:id=\"R2\"/></w:body></w:document>");
}

TEST(XmlWriter, EscapesMarkupInTextAndAttributes) {
  std::string out;
  XmlWriter writer(out);
  writer.WriteStartElement({}, "t");
  writer.WriteAttribute("v", std::u16string_view(u"a\"<&>\n\tb"));
  // A parser turns a raw line break or tab in an attribute into a space, and a raw CR LF in text
  // into LF, so these go out as character references. A quote needs escaping only in the
  // attribute.
  writer.WriteString(u"x<&>\"\r\ny");
  writer.WriteEndElement();
  EXPECT_EQ(out, "<t v=\"a&quot;&lt;&amp;&gt;&#xA;&#x9;b\">x&lt;&amp;&gt;\"&#xD;\ny</t>");
}

TEST(XmlWriter, RefusesWhatXmlCannotCarryAndCleansItOnRequest) {
  struct Case {
    std::u16string text;
    bool valid;
    std::u16string cleaned;
  };
  // The literals are split before the b because a hex escape takes in every hex digit that
  // follows, and b is one.
  const Case cases[] = {
      {u"plain \x00E9\xD83D\xDE00", true, u"plain \x00E9\xD83D\xDE00"},
      {u"a\x0001"
       u"b",
       false, u"ab"},
      {u"a\xD800"
       u"b",
       false, u"ab"},  // a lone high surrogate
      {u"a\xDC00"
       u"b",
       false, u"ab"},  // a lone low surrogate
      {u"a\xFFFE\xFFFF"
       u"b",
       false, u"ab"},
      {u"tab\tcr\rlf\n", true, u"tab\tcr\rlf\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    XmlWriter writer(out);
    writer.WriteStartElement({}, "t");
    if (c.valid) {
      EXPECT_NO_THROW(writer.WriteString(c.text));
    } else {
      EXPECT_THROW(writer.WriteString(c.text), Exception);
    }
    // Only the offending code units go: the letter after a lone surrogate stays, and a proper pair
    // is left whole.
    EXPECT_EQ(XmlWriter::RemoveInvalidXmlCharacters(c.text), c.cleaned);
  }
}

}  // namespace
}  // namespace qw
