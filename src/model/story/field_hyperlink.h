// Turning a hyperlink info into a HYPERLINK field code, telling the layout exporter which link
// covers a run, and normalising the link targets people type.
//
// Targets come from documents and are untrusted: everything here only builds text. Nothing
// opens, fetches or runs a target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qw {

class HyperlinkInfo;
class SimplePieceTable;

// The targets the routines below recognise, each pattern anchored at both ends.
namespace hyperlink_patterns {
inline constexpr std::u16string_view kFileUri =
    uR"(^file:[\\/]*(?<path>(?<root>[A-Za-z]:[\\/]+)?[^:\*\?<>\|]+)$)";
inline constexpr std::u16string_view kWebUrl =
    uR"(^((?<prefix>http|https|ftp|news)\:[\\/]*)(?<url>[a-zA-Z0-9\-\.]+(\.[a-zA-Z]{2,3})?(\:\d{1,5})?([\\/]\S*)?)$)";
inline constexpr std::u16string_view kMail = uR"(^mailto:(?<email>\S+)$)";
inline constexpr std::u16string_view kDrivePath = uR"(^[A-Za-z]:[\\/]+[^:\*\?<>\|]*$)";
inline constexpr std::u16string_view kUncPath = uR"(^\\{2,}(?<path>[^:\*\?<>\|]+)$)";
inline constexpr std::u16string_view kRelativePath =
    uR"(^(?:\.{1,2}[\\/])*[^:\*\?<>\|\.\\/][^:\*\?<>\|]*$)";
}  // namespace hyperlink_patterns

// Writes `HYPERLINK "uri" \l "anchor" \o "tool tip" \t "target"`, leaving out what is empty.
//
// The field scanner reads a quoted argument up to the next double quote, with no escape, so a
// double quote inside an argument would end it and let the rest pose as switches. Each argument
// is therefore written so that the scanner reads it back whole: a quote in the URI becomes
// "%22" (its URL escape), a quote in any other argument the typographic closing quote U+201D.
// The URI's backslashes are doubled, as the HYPERLINK field reads its URI with them halved.
class HyperlinkInstructionBuilder {
 public:
  using Attribute = std::pair<char16_t, std::function<std::u16string(const HyperlinkInfo&)>>;

  explicit HyperlinkInstructionBuilder(const HyperlinkInfo& info);

  // The switch letters in the order they are written: l, o, t.
  const std::vector<Attribute>& Attributes() const { return attributes_; }
  const HyperlinkInfo& GetHyperlinkInfo() const { return info_; }
  std::u16string FieldType() const { return u"HYPERLINK"; }
  std::u16string GetSwitches() const;
  std::u16string GetNavigateUri() const;
  std::u16string GetFieldInstruction() const;

 private:
  const HyperlinkInfo& info_;
  std::vector<Attribute> attributes_;
};

// A snapshot of a story's hyperlinks for the layout exporter, which asks for runs in ascending
// order: those queries cost amortised constant time, an earlier run rescans from the start.
class HyperlinkCalculator {
 public:
  explicit HyperlinkCalculator(const SimplePieceTable& piece_table);

  // The URL of the innermost link record covering the run, as a file URI where it is a path.
  std::u16string GetUrl(int32_t run_index);
  std::u16string GetAnchor(int32_t run_index);

 private:
  struct Record {
    int32_t start_run_index;
    int32_t end_run_index;
    std::u16string url;
    std::u16string anchor;
  };
  const Record* Find(int32_t run_index);

  std::vector<Record> urls_;
  int32_t current_ = -1;
};

std::u16string GetHyperlinkToolTipText(const HyperlinkInfo& info);
// A typed target as a URL, a drive or UNC path, a mail address or a relative path; text that is
// none of these comes back unchanged.
std::u16string NormalizeHyperlinkUri(std::u16string_view source);
std::u16string PathToFileUri(std::u16string_view source);
// ".." never climbs above the first part of the base path, so the drive (or the root of a path
// of this system, which keeps its "/" separators) stays.
std::u16string ResolveRelativeHyperlinkPath(std::u16string_view relative_path,
                                            std::u16string_view base_path);
std::u16string ReplaceDoubleBackslashes(std::u16string_view source);
bool IsRelativePath(std::u16string_view source);

}  // namespace qw
