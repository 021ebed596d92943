/*
 * Checks the XML reader by the sequence of nodes it hands out. Walk reads a text to its end and
 * turns each node into a short marked line, so a whole document compares as one list; attributes,
 * namespaces and skipping are checked by stepping a reader by hand. Read returns false at the end
 * as well as on failure, so Walk asks ReadState afterwards and closes a failed list with "!error".
 */
#include "platform/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qw {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The nodes a caller sees, one line each: "<name", ">name" (end), "/name" (empty), "'text".
std::vector<std::string> Walk(std::string_view xml, XmlReaderSettings settings = {}) {
  XmlReader reader(Bytes(xml), settings);
  std::vector<std::string> nodes;
  while (reader.Read()) {
    switch (reader.NodeType()) {
      case XmlNodeType::Element:
        // An empty element has no EndElement after it, so "/b" stands alone and code that counts
        // open elements must ask IsEmptyElement.
        nodes.push_back((reader.IsEmptyElement() ? "/" : "<") + std::string(reader.LocalName()));
        break;
      case XmlNodeType::EndElement:
        nodes.push_back(">" + std::string(reader.LocalName()));
        break;
      default:
        // Any other node type lands here, so a comment or instruction that was handed out would
        // show up as an extra line.
        nodes.push_back("'" + reader.ValueUtf8());
        break;
    }
  }
  if (reader.ReadState() == XmlReadState::Error) nodes.emplace_back("!error");
  return nodes;
}

TEST(XmlReader, DropsCommentsInstructionsAndInsignificantWhiteSpace) {
  // Blanks alone between tags are dropped, but the one before x is part of a text and stays.
  EXPECT_EQ(Walk("<?xml version='1.0'?>\n<a> <!-- c --><?pi x?>\n <b/> x</a>"),
            (std::vector<std::string>{"<a", "/b", "' x", ">a"}));
  EXPECT_EQ(Walk("<a>\n  <b/>\n</a>"), (std::vector<std::string>{"<a", "/b", ">a"}));
  // Under xml:space="preserve" blanks are text.
  XmlReader reader(Bytes("<a xml:space='preserve'>  </a>"));
  ASSERT_TRUE(reader.Read());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.NodeType(), XmlNodeType::SignificantWhitespace);
  EXPECT_EQ(reader.Value(), u"  ");
}

TEST(XmlReader, ReadsAPartThatStartsWithAByteOrderMark) {
  EXPECT_EQ(Walk("\xEF\xBB\xBF<a>\xC3\xA9</a>"),
            (std::vector<std::string>{"<a", "'\xC3\xA9", ">a"}));
  // The length is given because the literal holds zero bytes: two for the mark and two for each of
  // four characters.
  const std::string utf16("\xFF\xFE<\0a\0/\0>\0", 10);
  EXPECT_EQ(Walk(utf16), (std::vector<std::string>{"/a"}));
}

TEST(XmlReader, RefusesDocumentTypesAndEntities) {
  const char* cases[] = {
      "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM 'file:///etc/passwd'><a/>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM 'http://127.0.0.1:9/x'>]><a>&e;</a>",
  };
  for (const char* xml : cases) {
    const std::vector<std::string> nodes = Walk(xml);
    ASSERT_FALSE(nodes.empty()) << xml;
    EXPECT_EQ(nodes.back(), "!error") << xml;
    // Walk marks text with a quote, so finding none shows that no entity value reached the caller.
    for (const std::string& node : nodes) EXPECT_EQ(node.find("'"), std::string::npos) << xml;
  }
  // The five predefined entities and character references are plain text.
  EXPECT_EQ(Walk("<a>&lt;&amp;&#x41;</a>"), (std::vector<std::string>{"<a", "'<&A", ">a"}));
}

TEST(XmlReader, MalformedInputEndsInErrorAfterWhatWasRead) {
  // The parser reads ahead a little, so a cut part delivers what came well before the cut.
  std::string xml = "<a>";
  // Each round gives three nodes, so 1501 precede the cut, the outer a included; the bound of 1400
  // allows for those not yet delivered when parsing fails.
  for (int i = 0; i < 500; ++i) xml += "<b>x</b>";
  xml += "<c";
  const std::vector<std::string> nodes = Walk(xml);
  EXPECT_GT(nodes.size(), 1400U);
  EXPECT_EQ(nodes.back(), "!error");
  EXPECT_EQ(Walk(""), (std::vector<std::string>{"!error"}));
}

TEST(XmlReader, DepthIsBounded) {
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<a>";
  XmlReaderSettings settings;
  settings.max_depth = 10;
  const std::vector<std::string> nodes = Walk(deep, settings);
  // Eleven starts and the error: the root and ten levels below it come through. The elements are
  // never closed, so only the count proves the bound.
  EXPECT_EQ(nodes.size(), 12U);
  EXPECT_EQ(nodes.back(), "!error");
}

TEST(XmlReader, AttributesNamespacesAndSkip) {
  const std::string xml =
      "<w:doc xmlns:w='urn:w' xmlns:x='urn:x'><w:p w:val='1' plain='2' x:val='3'>"
      "<w:r><w:t>skipped</w:t></w:r><w:q/></w:p><w:after/></w:doc>";
  XmlReader reader(Bytes(xml));
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.LookupNamespace("w"), "urn:w");
  EXPECT_FALSE(reader.LookupNamespace("zz").has_value());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.Name(), "w:p");
  EXPECT_EQ(reader.LocalName(), "p");
  EXPECT_EQ(reader.NamespaceUri(), "urn:w");
  EXPECT_EQ(reader.GetAttribute("val", "urn:w"), "1");
  EXPECT_EQ(reader.GetAttribute("val", "urn:x"), "3");
  EXPECT_EQ(reader.GetAttribute("plain", ""), "2");
  EXPECT_EQ(reader.GetAttribute("w:val"), "1");
  EXPECT_FALSE(reader.GetAttribute("missing").has_value());
  int count = 0;
  reader.ForEachAttribute(
      [&](std::string_view, std::string_view, std::string_view, const std::string&) { ++count; });
  EXPECT_EQ(count, 3);
  EXPECT_EQ(reader.LocalName(), "p");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.LocalName(), "r");
  // Skip passes over all of r to its next sibling; from the empty q it moves on to the end of p.
  ASSERT_TRUE(reader.Skip());
  EXPECT_EQ(reader.LocalName(), "q");
  EXPECT_TRUE(reader.IsEmptyElement());
  ASSERT_TRUE(reader.Skip());
  EXPECT_EQ(reader.NodeType(), XmlNodeType::EndElement);
  EXPECT_TRUE(reader.ReadToFollowing("after", "urn:w"));
  // The search only goes forward: the start of doc is behind, and its end tag is no match.
  EXPECT_FALSE(reader.ReadToFollowing("w:doc"));
}

}  // namespace
}  // namespace qw
