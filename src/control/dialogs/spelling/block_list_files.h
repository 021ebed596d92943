// The block-list XML form of the two autocorrect lists: a root "block-list:block-list" with one
// "block-list:block" per entry, the text in "block-list:abbreviated-name" and, for replacements,
// the replacement in "block-list:name". Names are matched as written, with their prefix.
#pragma once

#include <filesystem>
#include <string_view>

namespace qw {

class SpellCheckerAutoCorrectExceptions;
class SpellCheckerAutoCorrectReplacementList;
class Stream;

inline constexpr std::string_view kBlockListNamespace = "http://openoffice.org/2001/block-list";

// A load clears the list first; a document whose root has another name leaves it empty. A
// document the XML reader refuses throws SpellCheckerException. A save to a file replaces the
// file only once it is complete.
void LoadBlockList(SpellCheckerAutoCorrectReplacementList& list, Stream& stream);
void LoadBlockList(SpellCheckerAutoCorrectReplacementList& list,
                   const std::filesystem::path& file_name);
void SaveBlockList(const SpellCheckerAutoCorrectReplacementList& list, Stream& stream);
void SaveBlockList(const SpellCheckerAutoCorrectReplacementList& list,
                   const std::filesystem::path& file_name);

void LoadBlockList(SpellCheckerAutoCorrectExceptions& exceptions, Stream& stream);
void LoadBlockList(SpellCheckerAutoCorrectExceptions& exceptions,
                   const std::filesystem::path& file_name);
void SaveBlockList(const SpellCheckerAutoCorrectExceptions& exceptions, Stream& stream);
void SaveBlockList(const SpellCheckerAutoCorrectExceptions& exceptions,
                   const std::filesystem::path& file_name);

}  // namespace qw
