// Following a hyperlink of the document. Links come from documents, which are untrusted: only
// http, https and mailto targets open without asking; any other target (a file, another
// program's scheme) opens only after the user said yes; a target inside the document (an
// anchor) moves the selection to its bookmark. Nothing ever goes through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qw {

class Field;
class IUserPrompts;
class PieceTable;

enum class HyperlinkTargetKind : uint8_t { InDocument, OpenWithoutAsking, AskFirst, Refused };

// The scheme decides, letter case aside; an empty target, one with control characters or one
// that a program could read as an option (a leading '-') is refused.
HyperlinkTargetKind ClassifyHyperlinkTarget(std::u16string_view target);
// The field's target: its address, with "#anchor" when it has both.
std::u16string GetHyperlinkTarget(const PieceTable& story, const Field& field);
// Follows the field's hyperlink as the file comment says; false when nothing was opened. Without
// prompts (a control without a user interface) only a target inside the document is followed.
bool FollowHyperlink(IUserPrompts* prompts, PieceTable& story, const Field& field);
// The program and arguments that open a target on the desktop: xdg-open with the target as its
// one argument, started directly (no shell).
std::vector<std::string> DesktopOpenArguments(std::u16string_view target);
// Starts `arguments` as a detached program without a shell; false when it could not start.
bool StartProgram(const std::vector<std::string>& arguments);

}  // namespace qw
