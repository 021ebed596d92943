/*
 * Builds HYPERLINK field codes from hyperlink infos, looks up the link at a run, and rewrites link
 * targets between typed, path and URI forms. Path routines split text into parts at slashes, edit
 * the parts and join them again, which also collapses repeated separators. Targets are recognised
 * by regular expressions that are compiled once and shared. HyperlinkCalculator copies its link
 * data when constructed and then keeps a cursor between queries, so its lookups change state.
 */
#include "model/story/field_hyperlink.h"

#include <algorithm>

#include "base/messages.h"
#include "base/regex.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

// One match takes a whole run of slashes of either kind, so "a//b" gives two parts, not three.
constexpr std::u16string_view kSeparators = uR"([\\/]+)";
constexpr std::u16string_view kBackslashes = uR"(\\+)";

// The pattern compiled on first use. Every hyperlink pattern is anchored, so a match is a match
// of the whole text.
template <const std::u16string_view& kPattern>
const Regex& CompiledRegex() {
  // Each pattern instantiates its own function and so has its own static, built on the first call.
  static const Regex kRegex(kPattern);
  return kRegex;
}

// Empty parts before a leading or after a trailing separator are kept.
std::vector<std::u16string> SplitPath(std::u16string_view path) {
  // "/a//b/" gives "", "a", "b" and "". There is at least one part even for an empty path, which
  // ResolveRelativeHyperlinkPath relies on when it drops the last one.
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    RegexMatch match = CompiledRegex<kSeparators>().Match(path, start);
    if (!match.Success()) break;
    // The match index counts from the beginning of `path`, not from `start`, hence the
    // subtraction.
    parts.emplace_back(path.substr(start, static_cast<size_t>(match.Index()) - start));
    start = static_cast<size_t>(match.Index() + match.Length());
  }
  parts.emplace_back(path.substr(start));
  return parts;
}

std::u16string JoinPath(const std::vector<std::u16string>& parts) {
  std::u16string result;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += u'\\';
    result += parts[i];
  }
  return result;
}

std::u16string NormalizeDrivePath(std::u16string_view path) {
  std::vector<std::u16string> parts = SplitPath(path);
  std::u16string result = JoinPath(parts);
  // A bare "C:" is a single part and gets its backslash here. "C:\" splits into "C:" and an empty
  // part, so joining has already restored it.
  if (parts.size() == 1) result += u'\\';
  return result;
}

std::u16string Replace(std::u16string_view text, std::u16string_view what,
                       std::u16string_view with) {
  std::u16string result;
  // Scans left to right and does not look again at what it wrote: halving three backslashes leaves
  // two. `what` must not be empty, or `i` would never advance.
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i, what.size()) == what) {
      result += with;
      i += what.size();
    } else {
      result += text[i++];
    }
  }
  return result;
}

// See the class comment: a double quote would end the argument early.
std::u16string QuotedArgument(std::u16string_view text) { return Replace(text, u"\"", u"\u201D"); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// HyperlinkInstructionBuilder

HyperlinkInstructionBuilder::HyperlinkInstructionBuilder(const HyperlinkInfo& info) : info_(info) {
  // The order of these entries is the order of the switches in the field code. The getters run
  // later on the referenced info, which therefore has to outlive the builder.
  attributes_.emplace_back(u'l', [](const HyperlinkInfo& i) { return i.anchor; });
  attributes_.emplace_back(u'o', [](const HyperlinkInfo& i) { return i.tool_tip; });
  attributes_.emplace_back(u't', [](const HyperlinkInfo& i) { return i.target; });
}

std::u16string HyperlinkInstructionBuilder::GetSwitches() const {
  std::u16string result;
  for (const auto& [key, getter] : attributes_) {
    const std::u16string value = getter(info_);
    if (value.empty()) continue;
    // The space goes only between switches; GetFieldInstruction adds the one before the first.
    if (!result.empty()) result += u' ';
    result += u'\\';
    result += key;
    result += u" \"" + QuotedArgument(value) + u"\"";
  }
  return result;
}

std::u16string HyperlinkInstructionBuilder::GetNavigateUri() const {
  // A URI of C:\a"b becomes C:\\a%22b. Neither replacement produces a character that the other
  // looks for.
  return Replace(Replace(info_.navigate_uri, u"\\", u"\\\\"), u"\"", u"%22");
}

std::u16string HyperlinkInstructionBuilder::GetFieldInstruction() const {
  std::u16string result = FieldType();
  const std::u16string uri = GetNavigateUri();
  // With only the anchor "top" set, the result is HYPERLINK \l "top", with no empty quoted URI.
  if (!uri.empty()) result += u" \"" + uri + u"\"";
  const std::u16string switches = GetSwitches();
  if (!switches.empty()) result += u" " + switches;
  return result;
}

// ---------------------------------------------------------------------------------------------
// HyperlinkCalculator

HyperlinkCalculator::HyperlinkCalculator(const SimplePieceTable& piece_table) {
  const FieldCollection& fields = piece_table.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const Field& field = *fields.GetItem(i);
    if (!piece_table.IsHyperlinkField(field)) continue;
    const HyperlinkInfo& info = piece_table.GetHyperlinkInfo(field);
    // A link with just an anchor is kept: its URL is empty but GetAnchor still answers for it.
    if (info.navigate_uri.empty() && info.anchor.empty()) continue;
    // The strings are copied, so later edits to the story do not show in this object.
    urls_.push_back({field.FirstRunIndex(), field.LastRunIndex(), info.CreateUrl(), info.anchor});
  }
}

const HyperlinkCalculator::Record* HyperlinkCalculator::Find(int32_t run_index) {
  if (urls_.empty()) return nullptr;
  const auto count = static_cast<int32_t>(urls_.size());
  // current_ is the last record reached by the forward walk. With links on runs 2 to 5 and 9 to
  // 12, run 10 moves it to the second; asking for run 4 next resets it and walks again from the
  // first.
  if (current_ >= 0 && run_index < urls_[static_cast<size_t>(current_)].start_run_index)
    current_ = -1;
  while (current_ + 1 < count &&
         run_index >= urls_[static_cast<size_t>(current_ + 1)].start_run_index)
    ++current_;
  if (current_ < 0) return nullptr;
  const Record& record = urls_[static_cast<size_t>(current_)];
  // The walk tests only starts, so the end is tested here: run 7 in that example reaches the first
  // record but lies past its end, and gets null.
  return record.end_run_index >= run_index ? &record : nullptr;
}

std::u16string HyperlinkCalculator::GetUrl(int32_t run_index) {
  const Record* record = Find(run_index);
  return record ? PathToFileUri(record->url) : std::u16string();
}

std::u16string HyperlinkCalculator::GetAnchor(int32_t run_index) {
  const Record* record = Find(run_index);
  return record ? record->anchor : std::u16string();
}

// ---------------------------------------------------------------------------------------------
// Routines

std::u16string GetHyperlinkToolTipText(const HyperlinkInfo& info) {
  if (!info.tool_tip.empty()) return info.tool_tip;
  // An anchor starting with an underscore is not shown to the user; a general text stands in for
  // it when there is no URI.
  if (info.navigate_uri.empty() && info.anchor.starts_with(u'_'))
    return Str(StringId::CurrentDocumentHyperlinkTooltip);
  // Joining first and trimming "#" afterwards covers a missing half: an anchor "top" alone gives
  // "top", and a URI alone loses the trailing "#". With both empty only "#" is left, and the
  // result is empty.
  std::u16string text = info.navigate_uri + u"#" + info.anchor;
  const size_t first = text.find_first_not_of(u'#');
  if (first == std::u16string::npos) return {};
  const size_t last = text.find_last_not_of(u'#');
  return text.substr(first, last - first + 1);
}

std::u16string NormalizeHyperlinkUri(std::u16string_view source) {
  if (RegexMatch m = CompiledRegex<hyperlink_patterns::kFileUri>().Match(source); m.Success()) {
    std::u16string path = JoinPath(SplitPath(m.Group(u"path").value));
    return m.Group(u"root").success ? path : u"\\\\" + path;
  }
  if (RegexMatch m = CompiledRegex<hyperlink_patterns::kWebUrl>().Match(source); m.Success()) {
    std::u16string url = CompiledRegex<kBackslashes>().Replace(m.Group(u"url").value, u"/");
    std::u16string prefix = m.Group(u"prefix").value;
    return (prefix.empty() ? u"http" : prefix) + u"://" + url;
  }
  if (CompiledRegex<hyperlink_patterns::kDrivePath>().IsMatch(source))
    return NormalizeDrivePath(source);
  // The path group starts after all leading backslashes, so three or more come down to two.
  if (RegexMatch m = CompiledRegex<hyperlink_patterns::kUncPath>().Match(source); m.Success())
    return u"\\\\" + JoinPath(SplitPath(m.Group(u"path").value));
  if (RegexMatch m = CompiledRegex<hyperlink_patterns::kMail>().Match(source); m.Success())
    return u"mailto:" + m.Group(u"email").value;
  if (CompiledRegex<hyperlink_patterns::kRelativePath>().IsMatch(source)) {
    std::vector<std::u16string> parts = SplitPath(source);
    // Drops "." parts but keeps "..", which needs a base path to resolve: ./docs//a.doc becomes
    // docs\a.doc.
    std::erase(parts, u".");
    return JoinPath(parts);
  }
  return std::u16string(source);
}

std::u16string PathToFileUri(std::u16string_view source) {
  if (CompiledRegex<hyperlink_patterns::kDrivePath>().IsMatch(source))
    return CompiledRegex<kBackslashes>().Replace(u"file:///" + std::u16string(source), u"/");
  if (RegexMatch m = CompiledRegex<hyperlink_patterns::kUncPath>().Match(source); m.Success())
    return CompiledRegex<kBackslashes>().Replace(u"file://" + m.Group(u"path").value, u"/");
  return std::u16string(source);
}

std::u16string ResolveRelativeHyperlinkPath(std::u16string_view relative_path,
                                            std::u16string_view base_path) {
  // A blank base leaves nothing to resolve against. Past this test base_path is not empty, so
  // front() below is valid.
  if (base_path.find_first_not_of(u" \t\r\n") == std::u16string_view::npos)
    return std::u16string(relative_path);
  std::vector<std::u16string> parts = SplitPath(base_path);
  // Drops the document name, or the empty part after a trailing separator. C:\docs\a.doc with
  // ..\b.doc leaves C:, docs, .. and b.doc, which resolves to C:\b.doc.
  parts.pop_back();
  for (std::u16string& part : SplitPath(relative_path)) parts.push_back(std::move(part));
  std::vector<std::u16string> kept;
  for (std::u16string& part : parts) {
    if (part == u".") continue;
    if (part != u"..") {
      kept.push_back(std::move(part));
      continue;
    }
    // The first part is the root (a drive such as "C:", or the empty part before a leading
    // "/"): ".." above it stays at it.
    if (kept.size() > 1) kept.pop_back();
  }
  // A path of this system ("/home/...") keeps its root and its separator.
  if (base_path.front() == u'/') {
    // Starts at part 1 because part 0 is the empty text before the leading slash. If nothing else
    // is left, the root "/" is returned.
    std::u16string result;
    for (size_t i = 1; i < kept.size(); ++i) result += u'/' + kept[i];
    return result.empty() ? u"/" : result;
  }
  // If only the drive is left, this gives "C:\" rather than "C:".
  return NormalizeDrivePath(JoinPath(kept));
}

std::u16string ReplaceDoubleBackslashes(std::u16string_view source) {
  // Reverses the doubling done by GetNavigateUri.
  return Replace(source, u"\\\\", u"\\");
}

bool IsRelativePath(std::u16string_view source) {
  // A plain name such as a.doc counts as relative; empty text, a leading separator or a colon does
  // not.
  return CompiledRegex<hyperlink_patterns::kRelativePath>().IsMatch(source);
}

}  // namespace qw
