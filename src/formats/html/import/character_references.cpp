/*
 * Decodes HTML character references, both named ones such as "&lt;" and numeric ones such as
 * "&#150;", in imported text. ReplaceSpecialSymbols splits the text at ampersands, finds where
 * each name ends and asks GetSpecialSymbol for the character. A result of 0 means "no such
 * reference" throughout, and the text is then kept as written. The name table is built once, on
 * first use, and shared by lookup, count and enumeration.
 */
#include "formats/html/import/character_references.h"

#include <unicode/uchar.h>

#include <unordered_map>

#include "formats/html/import/html_element.h"

namespace qw::html {

namespace {

// Names are case-sensitive, since case alone separates pairs such as "prime" and "Prime". The keys
// are views of string literals and so stay valid for the life of the program. A name entered twice
// would keep a single entry.
const std::unordered_map<std::u16string_view, char32_t>& SpecialSymbolTable() {
  // The character entity references of HTML 4.01 less "sbquo", "lrm" and "rlm", plus "apos".
  static const std::unordered_map<std::u16string_view, char32_t> kTable = {
      {u"quot", 0x0022},     {u"amp", 0x0026},     {u"apos", 0x0027},    {u"lt", 0x003C},
      {u"gt", 0x003E},       {u"nbsp", 0x00A0},    {u"iexcl", 0x00A1},   {u"cent", 0x00A2},
      {u"pound", 0x00A3},    {u"curren", 0x00A4},  {u"yen", 0x00A5},     {u"brvbar", 0x00A6},
      {u"sect", 0x00A7},     {u"uml", 0x00A8},     {u"copy", 0x00A9},    {u"ordf", 0x00AA},
      {u"laquo", 0x00AB},    {u"not", 0x00AC},     {u"shy", 0x00AD},     {u"reg", 0x00AE},
      {u"macr", 0x00AF},     {u"deg", 0x00B0},     {u"plusmn", 0x00B1},  {u"sup2", 0x00B2},
      {u"sup3", 0x00B3},     {u"acute", 0x00B4},   {u"micro", 0x00B5},   {u"para", 0x00B6},
      {u"middot", 0x00B7},   {u"cedil", 0x00B8},   {u"sup1", 0x00B9},    {u"ordm", 0x00BA},
      {u"raquo", 0x00BB},    {u"frac14", 0x00BC},  {u"frac12", 0x00BD},  {u"frac34", 0x00BE},
      {u"iquest", 0x00BF},   {u"Agrave", 0x00C0},  {u"Aacute", 0x00C1},  {u"Acirc", 0x00C2},
      {u"Atilde", 0x00C3},   {u"Auml", 0x00C4},    {u"Aring", 0x00C5},   {u"AElig", 0x00C6},
      {u"Ccedil", 0x00C7},   {u"Egrave", 0x00C8},  {u"Eacute", 0x00C9},  {u"Ecirc", 0x00CA},
      {u"Euml", 0x00CB},     {u"Igrave", 0x00CC},  {u"Iacute", 0x00CD},  {u"Icirc", 0x00CE},
      {u"Iuml", 0x00CF},     {u"ETH", 0x00D0},     {u"Ntilde", 0x00D1},  {u"Ograve", 0x00D2},
      {u"Oacute", 0x00D3},   {u"Ocirc", 0x00D4},   {u"Otilde", 0x00D5},  {u"Ouml", 0x00D6},
      {u"times", 0x00D7},    {u"Oslash", 0x00D8},  {u"Ugrave", 0x00D9},  {u"Uacute", 0x00DA},
      {u"Ucirc", 0x00DB},    {u"Uuml", 0x00DC},    {u"Yacute", 0x00DD},  {u"Yuml", 0x0178},
      {u"THORN", 0x00DE},    {u"szlig", 0x00DF},   {u"agrave", 0x00E0},  {u"aacute", 0x00E1},
      {u"acirc", 0x00E2},    {u"atilde", 0x00E3},  {u"auml", 0x00E4},    {u"aring", 0x00E5},
      {u"aelig", 0x00E6},    {u"ccedil", 0x00E7},  {u"egrave", 0x00E8},  {u"eacute", 0x00E9},
      {u"ecirc", 0x00EA},    {u"euml", 0x00EB},    {u"igrave", 0x00EC},  {u"iacute", 0x00ED},
      {u"icirc", 0x00EE},    {u"iuml", 0x00EF},    {u"eth", 0x00F0},     {u"ntilde", 0x00F1},
      {u"ograve", 0x00F2},   {u"oacute", 0x00F3},  {u"ocirc", 0x00F4},   {u"otilde", 0x00F5},
      {u"ouml", 0x00F6},     {u"divide", 0x00F7},  {u"oslash", 0x00F8},  {u"ugrave", 0x00F9},
      {u"uacute", 0x00FA},   {u"ucirc", 0x00FB},   {u"uuml", 0x00FC},    {u"yacute", 0x00FD},
      {u"thorn", 0x00FE},    {u"yuml", 0x00FF},    {u"oelig", 0x0153},   {u"OElig", 0x0152},
      {u"Scaron", 0x0160},   {u"scaron", 0x0161},  {u"fnof", 0x0192},    {u"circ", 0x02C6},
      {u"tilde", 0x02DC},    {u"trade", 0x2122},   {u"hellip", 0x2026},  {u"prime", 0x2032},
      {u"Prime", 0x2033},    {u"oline", 0x203E},   {u"frasl", 0x2044},   {u"infin", 0x221E},
      {u"asymp", 0x2248},    {u"ne", 0x2260},      {u"le", 0x2264},      {u"ge", 0x2265},
      {u"lsquo", 0x2018},    {u"rsquo", 0x2019},   {u"ldquo", 0x201C},   {u"rdquo", 0x201D},
      {u"bdquo", 0x201E},    {u"dagger", 0x2020},  {u"Dagger", 0x2021},  {u"permil", 0x2030},
      {u"lsaquo", 0x2039},   {u"rsaquo", 0x203A},  {u"euro", 0x20AC},    {u"ndash", 0x2013},
      {u"mdash", 0x2014},    {u"emsp", 0x2003},    {u"ensp", 0x2002},    {u"thinsp", 0x2009},
      {u"image", 0x2111},    {u"weierp", 0x2118},  {u"real", 0x211C},    {u"alefsym", 0x2135},
      {u"larr", 0x2190},     {u"uarr", 0x2191},    {u"rarr", 0x2192},    {u"darr", 0x2193},
      {u"harr", 0x2194},     {u"crarr", 0x21B5},   {u"lArr", 0x21D0},    {u"uArr", 0x21D1},
      {u"rArr", 0x21D2},     {u"dArr", 0x21D3},    {u"hArr", 0x21D4},    {u"forall", 0x2200},
      {u"part", 0x2202},     {u"exist", 0x2203},   {u"empty", 0x2205},   {u"nabla", 0x2207},
      {u"isin", 0x2208},     {u"notin", 0x2209},   {u"ni", 0x220B},      {u"prod", 0x220F},
      {u"sum", 0x2211},      {u"minus", 0x2212},   {u"lowast", 0x2217},  {u"radic", 0x221A},
      {u"prop", 0x221D},     {u"ang", 0x2220},     {u"and", 0x2227},     {u"or", 0x2228},
      {u"cap", 0x2229},      {u"cup", 0x222A},     {u"int", 0x222B},     {u"there4", 0x2234},
      {u"sim", 0x223C},      {u"cong", 0x2245},    {u"equiv", 0x2261},   {u"sub", 0x2282},
      {u"sup", 0x2283},      {u"nsub", 0x2284},    {u"sube", 0x2286},    {u"supe", 0x2287},
      {u"oplus", 0x2295},    {u"otimes", 0x2297},  {u"perp", 0x22A5},    {u"sdot", 0x22C5},
      {u"lceil", 0x2308},    {u"rceil", 0x2309},   {u"lfloor", 0x230A},  {u"rfloor", 0x230B},
      {u"lang", 0x2329},     {u"rang", 0x232A},    {u"loz", 0x25CA},     {u"spades", 0x2660},
      {u"clubs", 0x2663},    {u"hearts", 0x2665},  {u"diams", 0x2666},   {u"Alpha", 0x0391},
      {u"Beta", 0x0392},     {u"Gamma", 0x0393},   {u"Delta", 0x0394},   {u"Epsilon", 0x0395},
      {u"Zeta", 0x0396},     {u"Eta", 0x0397},     {u"Theta", 0x0398},   {u"Iota", 0x0399},
      {u"Kappa", 0x039A},    {u"Lambda", 0x039B},  {u"Mu", 0x039C},      {u"Nu", 0x039D},
      {u"Xi", 0x039E},       {u"Omicron", 0x039F}, {u"Pi", 0x03A0},      {u"Rho", 0x03A1},
      {u"Sigma", 0x03A3},    {u"Tau", 0x03A4},     {u"Upsilon", 0x03A5}, {u"Phi", 0x03A6},
      {u"Chi", 0x03A7},      {u"Psi", 0x03A8},     {u"Omega", 0x03A9},   {u"alpha", 0x03B1},
      {u"beta", 0x03B2},     {u"gamma", 0x03B3},   {u"delta", 0x03B4},   {u"epsilon", 0x03B5},
      {u"zeta", 0x03B6},     {u"eta", 0x03B7},     {u"theta", 0x03B8},   {u"iota", 0x03B9},
      {u"kappa", 0x03BA},    {u"lambda", 0x03BB},  {u"mu", 0x03BC},      {u"nu", 0x03BD},
      {u"xi", 0x03BE},       {u"omicron", 0x03BF}, {u"pi", 0x03C0},      {u"rho", 0x03C1},
      {u"sigmaf", 0x03C2},   {u"sigma", 0x03C3},   {u"tau", 0x03C4},     {u"upsilon", 0x03C5},
      {u"phi", 0x03C6},      {u"chi", 0x03C7},     {u"psi", 0x03C8},     {u"omega", 0x03C9},
      {u"thetasym", 0x03D1}, {u"upsih", 0x03D2},   {u"piv", 0x03D6},     {u"bull", 0x2022},
      {u"zwnj", 0x200C},     {u"zwj", 0x200D},
  };
  return kTable;
}

// windows-1252's characters for the bytes 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// No reference name of the table is longer; longer numbers overflow anyway.
constexpr size_t kMaxReferenceLength = 32;

// Tells where a reference name ends when no semicolon closes it. The semicolon is itself
// punctuation and needs no case of its own. The test sees single UTF-16 units: half of a surrogate
// pair is neither punctuation nor a symbol to ICU, so it does not end a name.
bool IsDelimiter(char16_t ch) {
  if (IsHtmlWhiteSpace(ch) || ch == 0xAD) return true;
  if (ch < 0x80) {
    // Printable ASCII other than letters and digits is punctuation or a symbol.
    const bool alnum =
        (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
    return ch > 0x20 && ch < 0x7F && !alnum;
  }
  if (u_ispunct(ch)) return true;
  const int8_t type = u_charType(ch);
  return type == U_MATH_SYMBOL || type == U_CURRENCY_SYMBOL || type == U_MODIFIER_SYMBOL ||
         type == U_OTHER_SYMBOL;
}

// Accepts digits of the given base and nothing else; no digits, a sign or a stray character gives
// false and leaves value untouched. White space around the digits is tolerated for base 16 only.
bool ParseNumber(std::u16string_view text, int base, uint32_t& value) {
  size_t begin = 0;
  size_t end = text.size();
  if (base == 16) {
    while (begin < end && IsHtmlWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsHtmlWhiteSpace(text[end - 1])) --end;
  }
  if (begin == end) return false;
  uint64_t result = 0;
  for (size_t i = begin; i < end; ++i) {
    const char16_t ch = text[i];
    int digit;
    if (ch >= u'0' && ch <= u'9')
      digit = ch - u'0';
    else if (base == 16 && ch >= u'a' && ch <= u'f')
      digit = ch - u'a' + 10;
    else if (base == 16 && ch >= u'A' && ch <= u'F')
      digit = ch - u'A' + 10;
    else
      return false;
    result = result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit, so the next step starts from at most 32 bits and cannot overflow
    // the 64-bit result, however many digits follow.
    if (result > 0xFFFFFFFFu) return false;
  }
  value = static_cast<uint32_t>(result);
  return true;
}

// Code points above 0xFFFF become a surrogate pair. For 0x1F600 the remainder is 0xF600; its upper
// bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t ch) {
  if (ch <= 0xFFFF) {
    out += static_cast<char16_t>(ch);
  } else {
    ch -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (ch >> 10));
    out += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
  }
}

}  // namespace

int32_t SpecialSymbolTableSize() { return static_cast<int32_t>(SpecialSymbolTable().size()); }

void ForEachSpecialSymbol(const std::function<void(std::u16string_view, char32_t)>& visit) {
  // The order of the visits is that of a hash table, so callers must not depend on it.
  for (const auto& [name, code_point] : SpecialSymbolTable()) visit(name, code_point);
}

// Expects the name without "&", "#" and ";". Because 0 means failure, a reference to code point 0
// cannot be told from an unknown one.
char32_t GetSpecialSymbol(std::u16string_view name, bool is_numeric) {
  if (name.empty() || name.size() > kMaxReferenceLength) return 0;
  if (!is_numeric) {
    const auto& table = SpecialSymbolTable();
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
  }
  uint32_t value = 0;
  // The leading x is looked at for numeric references alone, so the named "xi" is not affected.
  const bool hex = name[0] == u'x' || name[0] == u'X';
  if (!ParseNumber(hex ? name.substr(1) : name, hex ? 16 : 10, value)) return 0;
  if (value <= 0xFF) {
    // Numbers in this range are read as windows-1252 bytes, as browsers do: 150 is 0x96, entry 22,
    // and gives the en dash 0x2013. Where the table has 0, as for 0x81, the number itself is
    // returned.
    if (value >= 0x80 && value <= 0x9F && kWindows1252High[value - 0x80] != 0)
      return kWindows1252High[value - 0x80];
    return value;
  }
  // Surrogates and numbers beyond Unicode give the replacement character, so AppendCodePoint never
  // receives a value it cannot encode. Numbers above 32 bits have already failed in ParseNumber
  // and yield 0 instead.
  if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0xFFFD;
  return value;
}

// Works in one pass and never rescans its output, so "&amp;lt;" becomes the text "&lt;" and not
// "<". For "a&lt;b &amp c" the pieces are "lt;b " and "amp c", and the result is "a<b & c".
std::u16string ReplaceSpecialSymbols(std::u16string_view text) {
  std::u16string result;
  if (text.empty()) return result;
  result.reserve(text.size());
  size_t amp = text.find(u'&');
  // Without an ampersand this takes the whole text, because substr accepts npos as the length, and
  // the loop is skipped.
  result.append(text.substr(0, amp));
  while (amp != std::u16string_view::npos) {
    const size_t next = text.find(u'&', amp + 1);
    // A piece runs from behind one ampersand to just before the next, so no reference can extend
    // over another ampersand. Two in a row give an empty piece, which fails the lookup and leaves
    // the ampersand standing.
    const std::u16string_view piece = text.substr(
        amp + 1, next == std::u16string_view::npos ? std::u16string_view::npos : next - amp - 1);
    // The number sign has to be stepped over first: it is a delimiter and would otherwise end the
    // name at once.
    const bool numeric = !piece.empty() && piece[0] == u'#';
    const size_t name_start = numeric ? 1 : 0;
    size_t name_end = name_start;
    while (name_end < piece.size() && !IsDelimiter(piece[name_end])) ++name_end;
    // The whole name must match, with no attempt at a shorter prefix: "&copy2" looks for "copy2"
    // and stays as written.
    const char32_t ch = GetSpecialSymbol(piece.substr(name_start, name_end - name_start), numeric);
    if (ch == 0) {
      // The search consumed the ampersand, so it is put back in front of the untouched piece.
      result += u'&';
      result.append(piece);
    } else {
      AppendCodePoint(result, ch);
      // Only a semicolon belongs to the reference and is dropped. Any other delimiter is part of
      // the text and is kept, like the space after "&amp c".
      if (name_end < piece.size() && piece[name_end] == u';') ++name_end;
      result.append(piece.substr(name_end));
    }
    amp = next;
  }
  // Comes last so that soft hyphens go whether they stood in the text or came from "&shy;" or
  // "&#173;".
  std::erase(result, u'\u00AD');
  return result;
}

}  // namespace qw::html
