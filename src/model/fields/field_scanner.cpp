/*
 * Cuts a field's code into tokens. The scanner itself deals with whitespace, the end of the code
 * and quoted text; the current state reads any other token, and after each token names the state
 * for the next. The first token sets the path: an equals sign leads to expressions, the EQ name to
 * its switches, anything else to instructions. Tokens are linked in a chain with separate scan and
 * peek positions, so text that was peeked is read from the iterator once and handed out later by
 * Scan.
 */
#include "model/fields/field_scanner.h"

#include <unicode/uchar.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/culture.h"
#include "base/utf.h"

namespace qw {

namespace {

using CharKind = std::pair<char16_t, TokenKind>;
// The character after a backslash that makes a formatting or field switch; "$" only where the
// scanner supports it.
constexpr CharKind kSwitchKinds[] = {{u'!', TokenKind::FieldSwitch},
                                     {u'#', TokenKind::NumericFormattingSwitch},
                                     {u'*', TokenKind::GeneralFormattingSwitch},
                                     {u'@', TokenKind::DateAndTimeFormattingSwitch}};
// The operators of one character.
constexpr CharKind kOperatorKinds[] = {
    {u'(', TokenKind::OpenParenthesis}, {u')', TokenKind::CloseParenthesis},
    {u'*', TokenKind::OpMultiply},      {u'+', TokenKind::OpPlus},
    {u'-', TokenKind::OpMinus},         {u'/', TokenKind::OpDivide},
    {u'<', TokenKind::OpLess},          {u'=', TokenKind::OpEqual},
    {u'>', TokenKind::OpGreater}};

// Returns the kind passed as the last argument when the table lacks the character; callers use
// that both to detect no match and to supply a default.
template <size_t N>
TokenKind KindOf(const CharKind (&kinds)[N], char16_t ch, TokenKind otherwise) {
  for (const auto& [c, kind] : kinds)
    if (c == ch) return kind;
  return otherwise;
}

// The names a code may start with, by kind: only the first word of a code is looked up here.
using VocabularyMap = std::unordered_map<std::u16string_view, TokenKind>;

// The keys are views of string literals, which live as long as the program, so the map needs no
// copies. Names must be in upper case, because the first word is upper-cased before the lookup. A
// name listed under two kinds would keep the first, since emplace does not overwrite.
VocabularyMap BuildVocabulary() {
  VocabularyMap map;
  auto add = [&map](TokenKind kind, std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view name : names) map.emplace(name, kind);
  };
  add(TokenKind::FieldName, {u"IF",           u"COMPARE",      u"CREATEDATE",
                             u"DATE",         u"EDITTIME",     u"PRINTDATE",
                             u"SAVEDATE",     u"TIME",         u"DOCVARIABLE",
                             u"GOTOBUTTON",   u"MACROBUTTON",  u"PRINT",
                             u"ADVANCE",      u"SYMBOL",       u"INDEX",
                             u"RD",           u"TA",           u"TC",
                             u"TOA",          u"TOC",          u"XE",
                             u"AUTOTEXT",     u"AUTOTEXTLIST", u"BIBLIOGRAPHY",
                             u"CITATION",     u"HYPERLINK",    u"INCLUDEPICTURE",
                             u"INCLUDETEXT",  u"LINK",         u"NOTEREF",
                             u"PAGEREF",      u"QUOTE",        u"REF",
                             u"STYLEREF",     u"ADDRESSBLOCK", u"ASK",
                             u"DATABASE",     u"FILLIN",       u"GREETINGLINE",
                             u"MERGEFIELD",   u"MERGEREC",     u"MERGESEQ",
                             u"NEXT",         u"SET",          u"SKIPIF",
                             u"NEXTIF",       u"AUTONUM",      u"AUTONUMLGL",
                             u"AUTONUMOUT",   u"BARCODE",      u"LISTNUM",
                             u"PAGE",         u"REVNUM",       u"SECTION",
                             u"SECTIONPAGES", u"SEQ",          u"USERADDRESS",
                             u"USERINITIALS", u"USERNAME",     u"FORMCHECKBOX",
                             u"FORMDROPDOWN", u"FORMTEXT"});
  add(TokenKind::SummaryInfoName,
      {u"AUTHOR", u"COMMENTS", u"KEYWORDS", u"LASTSAVEDBY", u"SUBJECT", u"TEMPLATE", u"TITLE"});
  add(TokenKind::DocumentPropertyName,
      {u"BYTES", u"CATEGORY", u"CHARACTERS", u"CHARACTERSWITHSPACES", u"COMPANY", u"CREATETIME",
       u"HYPERLINKBASE", u"LASTPRINTED", u"LASTSAVEDTIME", u"LINES", u"MANAGER",
       u"NAMEOFAPPLICATION", u"ODMADOCID", u"PAGES", u"PARAGRAPHS", u"REVISIONNUMBER", u"SECURITY",
       u"TOTALEDITINGTIME", u"WORDS"});
  add(TokenKind::DocPropertyName, {u"DOCPROPERTY"});
  add(TokenKind::DocumentInfoName,
      {u"FILENAME", u"FILESIZE", u"INFO", u"NUMCHARS", u"NUMPAGES", u"NUMWORDS"});
  add(TokenKind::EqFieldName, {u"EQ"});
  return map;
}

// The names a code may start with, by kind: only the first word of a code is looked up here.
const VocabularyMap& Vocabulary() {
  static const VocabularyMap kVocabulary = BuildVocabulary();
  return kVocabulary;
}

// Only a to z in either case count, so an accented letter ends a field switch.
bool IsLatinLetter(char16_t ch) {
  const char16_t lower = AsciiLower(ch);
  return lower >= u'a' && lower <= u'z';
}
constexpr char16_t kSwitchStart = u'\\';
bool IsSwitchStart(char16_t ch) { return ch == kSwitchStart; }

// What the states share: reading a switch after its backslash.
class ScannerStateWithSwitches : public ScannerStateBase {
 public:
  using ScannerStateBase::ScannerStateBase;

 protected:
  // Counts iterator positions, not characters of the token's value. Call it before anything after
  // the token is consumed, or that is counted too.
  int32_t LengthFrom(int32_t position) const { return Iterator().GetPosition() - position; }
  TokenPtr Create(TokenKind kind, int32_t position, std::u16string value) {
    return Scanner().CreateToken(kind, position, std::move(value), LengthFrom(position));
  }
  // The backslash at `position` is already consumed.
  TokenPtr ReadSwitch(int32_t position) {
    IFieldIterator& it = Iterator();
    const char16_t ch = it.PeekNextChar();
    TokenKind kind = KindOf(kSwitchKinds, ch, TokenKind::Invalid);
    // Where "$" is not supported the kind stays Invalid. The field-switch reader then returns a
    // lone backslash, as "$" is no letter, and "$" is left for the next token.
    if (ch == u'$' && Scanner().SupportFieldCommonStringFormat())
      kind = TokenKind::CommonStringFormattingSwitch;
    if (kind != TokenKind::Invalid) {
      it.AdvanceNextChar(true);
      return Create(kind, position, std::u16string{kSwitchStart, ch});
    }
    return ReadFieldSwitchCharacter(position);
  }

  // A field-specific switch: the backslash and up to the longest switch's count of Latin
  // letters, lower-cased.
  TokenPtr ReadFieldSwitchCharacter(int32_t position) {
    IFieldIterator& it = Iterator();
    std::u16string value(1, kSwitchStart);
    // The extra one is for the backslash already in the value. With a longest switch of 2 letters
    // the limit is 3, so \ABC gives \ab and leaves C for the next token.
    const auto limit = static_cast<size_t>(Scanner().MaxFieldSwitchLength()) + 1;
    while (value.size() < limit && !it.IsEnd() && IsLatinLetter(it.PeekNextChar())) {
      value += AsciiLower(it.PeekNextChar());
      it.AdvanceNextChar(true);
    }
    return Create(TokenKind::FieldSwitch, position, std::move(value));
  }

  // Characters up to the end of the code or a character `ends` accepts.
  template <typename EndTest>
  std::u16string ReadUntil(EndTest ends) {
    // The ending character is not consumed. When it is already next, the text is empty and the
    // iterator does not move, so a caller that needs progress must take a character itself.
    IFieldIterator& it = Iterator();
    std::u16string text;
    while (!it.IsEnd() && !ends(it.PeekNextChar())) text += it.ReadNextChar();
    return text;
  }
};

// Reads the first token of the code. None of its next states is this one, so a field name further
// on in the code is not looked up as a name.
class ScannerStateSimpleToken final : public ScannerStateWithSwitches {
 public:
  using ScannerStateWithSwitches::ScannerStateWithSwitches;
  ScannerStateType StateType() const override { return ScannerStateType::Simple; }

  TokenPtr ReadNextToken() override {
    IFieldIterator& it = Iterator();
    const int32_t position = it.GetPosition();
    // Taken alone so that =1+2 splits into the equals sign and an expression; read as a word, it
    // would be looked up whole as a name.
    if (it.PeekNextChar() == u'=') {
      it.AdvanceNextChar(true);
      return Create(TokenKind::OpEqual, position, u"=");
    }
    // The first character is always taken, so a backslash cannot stall the scanner.
    std::u16string word(1, AsciiUpper(it.ReadNextChar()));
    // Case is folded for the lookup and in the token's value: Date\@ gives DATE and stops before
    // the backslash. An unknown word becomes an Invalid token, and scanning still goes on with
    // instructions.
    for (char16_t ch : ReadUntil(IsEndOfToken)) word += AsciiUpper(ch);
    const TokenKind kind = FieldScanner::GetTokenKindByVal(word);
    return Create(kind, position, std::move(word));
  }

  ScannerStateType GetNextState(const Token& token) const override {
    if (token.Kind() == TokenKind::OpEqual) return ScannerStateType::Expression;
    if (token.Kind() == TokenKind::EqFieldName) return ScannerStateType::EqSwitches;
    return ScannerStateType::Instructions;
  }

  static bool IsEndOfToken(char16_t ch) {
    return FieldScanner::IsWhiteSpace(ch) || IsSwitchStart(ch);
  }
};

// Reads the tokens of a formula. With a point as decimal separator, 2*A1>=1.5 gives the constant
// 2, the multiply sign, the operand A1, the sign >= and the constant 1.5. A minus sign is always a
// token of its own, so -5 is an operator and a constant.
class ScannerStateExpression final : public ScannerStateWithSwitches {
 public:
  using ScannerStateWithSwitches::ScannerStateWithSwitches;
  ScannerStateType StateType() const override { return ScannerStateType::Expression; }

  TokenPtr ReadNextToken() override {
    IFieldIterator& it = Iterator();
    const int32_t position = it.GetPosition();
    const char16_t ch = it.PeekNextChar();
    if (IsSpecialChar(ch)) return ReadOperator(position);
    if (IsConstantChar(ch)) {
      std::u16string constant = ReadUntil([this](char16_t c) { return !IsConstantChar(c); });
      return Create(TokenKind::Constant, position, std::move(constant));
    }
    if (ch == u'%') {
      it.AdvanceNextChar(true);
      return Create(TokenKind::Percent, position, u"%");
    }
    if (IsSwitchStart(ch)) {
      it.AdvanceNextChar(true);
      return ReadSwitch(position);
    }
    return ReadOperand(position);
  }

  ScannerStateType GetNextState(const Token& token) const override {
    // A switch ends the formula for good: what follows, such as a numeric picture, is read as
    // instructions, and that state does not lead back here.
    return FieldScanner::IsSwitchToken(token.Kind()) ? ScannerStateType::Instructions
                                                     : ScannerStateType::Expression;
  }

 private:
  // The power sign is listed here but not in the operator table, where it is the default. A
  // character added here must go into that table as well, or it is read as a power sign.
  bool IsSpecialChar(char16_t ch) const {
    return std::u16string_view(u"()*+-/<=>^").find(ch) != std::u16string_view::npos ||
           ch == Scanner().SeparatorChar();
  }
  bool IsConstantChar(char16_t ch) const {
    return (ch >= u'0' && ch <= u'9') || ch == Scanner().DecimalSeparator();
  }
  // Digits do not end an operand, which keeps a name such as A1 in one token.
  bool IsEndOfToken(char16_t ch) const {
    return IsSpecialChar(ch) || ch == 0 || FieldScanner::IsWhiteSpace(ch);
  }

  TokenPtr ReadOperator(int32_t position) {
    IFieldIterator& it = Iterator();
    const char16_t ch = it.ReadNextChar();
    // At the end of the code 0 stands for the next character and matches no pair. Whitespace is
    // not skipped, so "< =" stays two operators.
    const char16_t next = it.IsEnd() ? 0 : it.PeekNextChar();
    auto two = [&](TokenKind kind, const char16_t* value) {
      // The second character is consumed before the token is made, so that the length covers both.
      it.AdvanceNextChar(true);
      return Create(kind, position, value);
    };
    if (ch == u'<' && next == u'=') return two(TokenKind::OpLessOrEqual, u"<=");
    if (ch == u'<' && next == u'>') return two(TokenKind::OpNotEqual, u"<>");
    if (ch == u'>' && next == u'=') return two(TokenKind::OpGreaterOrEqual, u">=");
    if (ch == Scanner().SeparatorChar())
      return Create(TokenKind::ListSeparator, position, std::u16string(1, ch));
    // Any other special character is the power sign.
    return Create(KindOf(kOperatorKinds, ch, TokenKind::OpPower), position, std::u16string(1, ch));
  }

  TokenPtr ReadOperand(int32_t position) {
    IFieldIterator& it = Iterator();
    std::u16string operand;
    // Brackets are counted, so spaces, operators and inner brackets stay in the name: in [a[b]c]
    // the depth goes 1, 2, 1, 0 and the whole is one operand. Without a closing bracket it runs to
    // the end of the code.
    if (Scanner().EnableFieldNames() && it.PeekNextChar() == u'[') {
      int depth = 0;
      while (!it.IsEnd()) {
        const char16_t ch = it.ReadNextChar();
        operand += ch;
        if (ch == u'[') ++depth;
        if (ch == u']' && --depth == 0) break;
      }
    } else {
      operand = ReadUntil([this](char16_t c) { return IsEndOfToken(c); });
    }
    // The length is taken before the whitespace is skipped, so trailing spaces do not count. The
    // skip lets "SUM (" be recognized as a function name; the parenthesis itself stays for the
    // next token.
    const int32_t length = LengthFrom(position);
    Scanner().SkipWhitespaces(true);
    const TokenKind kind =
        !it.IsEnd() && it.PeekNextChar() == u'(' ? TokenKind::FunctionName : TokenKind::Text;
    return Scanner().CreateToken(kind, position, std::move(operand), length);
  }
};

// Reads switches and arguments after the field's name, and stays in force to the end of the code.
// An unquoted C:\dir gives the text C: and then a switch beginning with \d; in quotes it is one
// token, since quoted text does not reach this state.
class ScannerStateInstructions : public ScannerStateWithSwitches {
 public:
  using ScannerStateWithSwitches::ScannerStateWithSwitches;
  ScannerStateType StateType() const override { return ScannerStateType::Instructions; }

  TokenPtr ReadNextToken() override {
    IFieldIterator& it = Iterator();
    const int32_t position = it.GetPosition();
    if (IsSwitchStart(it.PeekNextChar())) {
      it.AdvanceNextChar(true);
      return ReadSwitch(position);
    }
    // An unquoted argument such as a path is cut at every backslash.
    std::u16string text = ReadUntil(ScannerStateSimpleToken::IsEndOfToken);
    return Create(TokenKind::Text, position, std::move(text));
  }

  ScannerStateType GetNextState(const Token&) const override {
    return ScannerStateType::Instructions;
  }
};

// Reads an EQ code outside parentheses and takes turns with the state for arguments. With a comma
// as list separator, \f(1,2) gives the switch \f and "(" here, then 1, the separator, 2 and ")"
// there, after which this state is back.
class ScannerStateEqSwitches final : public ScannerStateInstructions {
 public:
  using ScannerStateInstructions::ScannerStateInstructions;
  ScannerStateType StateType() const override { return ScannerStateType::EqSwitches; }

  TokenPtr ReadNextToken() override {
    IFieldIterator& it = Iterator();
    const int32_t position = it.GetPosition();
    const char16_t ch = it.PeekNextChar();
    if (ch == u'(') {
      it.AdvanceNextChar(true);
      return Create(TokenKind::OpenParenthesis, position, u"(");
    }
    if (IsSwitchStart(ch)) {
      it.AdvanceNextChar(true);
      return ReadSwitch(position);
    }
    // The text ends at whitespace alone, so a parenthesis counts only where a token starts: x(1 is
    // one text and does not open arguments.
    std::u16string text = ReadUntil(FieldScanner::IsWhiteSpace);
    return Create(TokenKind::Text, position, std::move(text));
  }

  ScannerStateType GetNextState(const Token& token) const override {
    return token.Kind() == TokenKind::OpenParenthesis ? ScannerStateType::EqInstructions
                                                      : ScannerStateType::EqSwitches;
  }
};

class ScannerStateEqInstructions final : public ScannerStateWithSwitches {
 public:
  using ScannerStateWithSwitches::ScannerStateWithSwitches;
  ScannerStateType StateType() const override { return ScannerStateType::EqInstructions; }

  TokenPtr ReadNextToken() override {
    IFieldIterator& it = Iterator();
    const int32_t position = it.GetPosition();
    const char16_t ch = it.PeekNextChar();
    if (ch == u')') {
      it.AdvanceNextChar(true);
      return Create(TokenKind::CloseParenthesis, position, u")");
    }
    if (ch == Scanner().SeparatorChar()) {
      it.AdvanceNextChar(true);
      return Create(TokenKind::ListSeparator, position, std::u16string(1, ch));
    }
    // Whitespace inside an argument is kept, so "a b" is one text; only the whitespace before it
    // has been skipped.
    std::u16string text = ReadUntil([this](char16_t c) { return IsEndOfToken(c); });
    return Create(TokenKind::Text, position, std::move(text));
  }

  ScannerStateType GetNextState(const Token& token) const override {
    return token.Kind() == TokenKind::CloseParenthesis ? ScannerStateType::EqSwitches
                                                       : ScannerStateType::EqInstructions;
  }

 private:
  bool IsEndOfToken(char16_t ch) const { return ch == u')' || ch == Scanner().SeparatorChar(); }
};

std::unique_ptr<ScannerStateBase> CreateState(ScannerStateType type, FieldScanner& scanner) {
  switch (type) {
    case ScannerStateType::Simple:
      return std::make_unique<ScannerStateSimpleToken>(scanner);
    case ScannerStateType::Expression:
      return std::make_unique<ScannerStateExpression>(scanner);
    case ScannerStateType::Instructions:
      return std::make_unique<ScannerStateInstructions>(scanner);
    case ScannerStateType::EqSwitches:
      return std::make_unique<ScannerStateEqSwitches>(scanner);
    case ScannerStateType::EqInstructions:
      return std::make_unique<ScannerStateEqInstructions>(scanner);
  }
  // For a value without a case above. Returning null instead would break Peek, which uses the
  // state without a check.
  return std::make_unique<ScannerStateInstructions>(scanner);
}

}  // namespace

IFieldIterator& ScannerStateBase::Iterator() const { return scanner_.Iterator(); }

// The list separator is chosen so that it never equals the decimal separator. With a decimal
// comma, 1,5 is one constant and a semicolon separates arguments; otherwise 1,5 is the constant 1,
// a separator and the constant 5.
FieldScanner::FieldScanner(IFieldIterator& iterator, const Settings& settings)
    : iterator_(iterator),
      settings_(settings),
      decimal_separator_(CurrentCulture()->DecimalSeparator()),
      separator_char_(decimal_separator_ == u',' ? u';' : u',') {
  state_ = CreateState(ScannerStateType::Simple, *this);
}

FieldScanner::~FieldScanner() = default;

// Goes along the tokens already read before it reads new text. If two peeks gave A and B, the
// first scan returns A from the head of the chain, the second B through the link, and the third
// reads on from the iterator.
TokenPtr FieldScanner::Scan() {
  if (current_scan_token_ && current_scan_token_->Next()) {
    current_scan_token_ = current_scan_token_->Next();
  } else if (!current_scan_token_ && chain_head_) {
    // Tokens peeked before the first scan are still to be scanned, from the first on.
    current_scan_token_ = chain_head_;
  } else {
    current_scan_token_ = Peek();
  }
  ResetPeek();
  return current_scan_token_;
}

TokenPtr FieldScanner::Peek() {
  // New text is read only when the peek position has no successor.
  if (!current_peek_token_ || !current_peek_token_->Next()) {
    TokenPtr token = PeekCore();
    // The state changes when a token is read, not when it is scanned, so peeking past the first
    // token already uses the right state. An end token leaves the state alone.
    if (token->Kind() != TokenKind::Eof) SwitchState(state_->GetNextState(*token));
    if (!chain_head_) chain_head_ = token;
    // The first token has no predecessor to be linked to and becomes the peek position itself.
    if (!current_peek_token_) {
      current_peek_token_ = token;
      return token;
    }
    current_peek_token_->SetNext(token);
  }
  current_peek_token_ = current_peek_token_->Next();
  return current_peek_token_;
}

// The order of these checks is what the states rely on: when one is called, there is a next
// character, and it is neither whitespace nor a double quote.
TokenPtr FieldScanner::PeekCore() {
  SkipWhitespaces(true);
  // The iterator stays at the end, so further reads keep giving end tokens.
  if (iterator_.IsEnd()) return CreateToken(TokenKind::Eof, iterator_.GetPosition(), {}, 1);
  // A quote counts only where a token starts; inside an unquoted word it is an ordinary character.
  if (iterator_.PeekNextChar() == u'"') {
    iterator_.AdvanceNextChar(true);
    return ReadQuotedText();
  }
  return state_->ReadNextToken();
}

// No escape character: the first double quote after the opening one ends the text; without one
// the text runs to the end of the code.
TokenPtr FieldScanner::ReadQuotedText() {
  // The opening quote is already consumed, so position and length leave out both quotes. With that
  // quote at 5, "ab" has position 6 and, measured before the closing quote is read, length 2. An
  // empty pair still gives a token, with length 0.
  const int32_t position = iterator_.GetPosition();
  std::u16string text;
  int32_t length = 0;
  for (;;) {
    if (iterator_.IsEnd()) {
      length = iterator_.GetPosition() - position;
      break;
    }
    length = iterator_.GetPosition() - position;
    const char16_t ch = iterator_.ReadNextChar();
    if (ch == u'"') break;
    text += ch;
  }
  return CreateToken(TokenKind::QuotedText, position, std::move(text), length);
}

bool FieldScanner::IsFieldStart() {
  // The whitespace is consumed whatever the answer. Nested fields are not skipped here, or the
  // iterator could pass the very start mark that is asked about.
  SkipWhitespaces(false);
  return iterator_.IsFieldCodeStart();
}

// Expects the iterator at the nested field's start mark. With the mark at 10 and the code's end at
// 18, the token has position 11 and length 7; if no code end is met, the length is 0. The iterator
// stops at the field's end without passing it, and the token is not linked into the chain.
TokenPtr FieldScanner::ScanEntireFieldToken() {
  const int32_t start = iterator_.GetPosition();
  int32_t last_code_end = start + 1;
  while (!iterator_.IsEnd() && !iterator_.IsFieldEnd()) {
    if (iterator_.IsFieldCodeEnd()) last_code_end = iterator_.GetPosition();
    iterator_.AdvanceNextChar(true);
  }
  return CreateToken(TokenKind::NestedField, start + 1, {}, last_code_end - (start + 1));
}

void FieldScanner::SkipWhitespaces(bool skip_nested_fields) {
  while (!iterator_.IsEnd() && IsWhiteSpace(iterator_.PeekNextChar()))
    iterator_.AdvanceNextChar(skip_nested_fields);
}

// Uses the Unicode White_Space property, so a no-break space separates tokens too.
bool FieldScanner::IsWhiteSpace(char16_t ch) { return u_isUWhiteSpace(ch); }

// The match is exact: "page" in lower case gives Invalid, so callers upper-case the word first.
TokenKind FieldScanner::GetTokenKindByVal(std::u16string_view value) {
  const auto& vocabulary = Vocabulary();
  auto it = vocabulary.find(value);
  return it == vocabulary.end() ? TokenKind::Invalid : it->second;
}

void FieldScanner::SwitchState(ScannerStateType state_type) {
  if (state_->StateType() == state_type) return;
  // This destroys the old state. Peek calls it after that state has read its token and named the
  // next one, so no method of the old state is still running.
  state_ = CreateState(state_type, *this);
}

TokenPtr FieldScanner::CreateToken(TokenKind kind, int32_t position, std::u16string value,
                                   int32_t length) {
  // Every token of the scanner and its states is made here and recorded in tokens_, including end
  // tokens and nested fields; linking is left to Peek.
  auto token = std::make_shared<Token>(kind, position, std::move(value), length);
  tokens_.Add(token);
  return token;
}

}  // namespace qw
