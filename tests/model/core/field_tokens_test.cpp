/*
 * Checks that an argument is a live view of the token it was built from, and that a token list
 * hands tokens back in the order they were added.
 */
#include "model/core/field_tokens.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(FieldTokens, ArgumentsReadThroughToTheirToken) {
  auto token = std::make_shared<Token>(TokenKind::QuotedText, 10, u"abc", 5);
  const Argument argument(token);
  EXPECT_EQ(token->Kind(), TokenKind::QuotedText);
  EXPECT_EQ(token->GetKindOrdinal(), 25);
  EXPECT_EQ(argument.Value(), u"abc");
  EXPECT_EQ(argument.StartPosition(), 10);
  EXPECT_EQ(argument.Length(), 5);
  EXPECT_EQ(token->Next(), nullptr);

  // The argument was built before these changes and must follow them, which values copied at
  // construction would not.
  token->SetValue(u"changed");
  token->SetLength(9);
  EXPECT_EQ(argument.Value(), u"changed");
  EXPECT_EQ(argument.Length(), 9);
  EXPECT_EQ(Token(TokenKind::Invalid, 0, u"", 1).GetKindOrdinal(), 255);
}

TEST(FieldTokens, ListKeepsScanningOrder) {
  TokenList list;
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  auto first = std::make_shared<Token>(TokenKind::FieldTypeName, 1, u"PAGE", 4);
  auto last = std::make_shared<Token>(TokenKind::Eof, 6, u"", 1);
  first->SetNext(last);
  list.Add(first);
  list.Add(last);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.First(), first);
  EXPECT_EQ(list.Last(), last);
  EXPECT_EQ(list.GetItem(1), last);
  // An index past either end answers null, as First and Last do on an empty list.
  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
  EXPECT_EQ(first->Next(), last);
}

}  // namespace
}  // namespace qw
