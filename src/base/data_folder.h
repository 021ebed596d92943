// The program's data folder: files that ship beside the program (dictionaries, the user word
// file, translations). Found relative to the executable (../share/quobrant-writer/), falling back
// to the source tree's data/ when the program runs from a build. Tests set their own.
#pragma once

#include <filesystem>

namespace qw {

std::filesystem::path ProgramDataFolder();
// An empty path goes back to finding the folder.
void SetProgramDataFolder(std::filesystem::path folder);

// A path as a setting or form names it ("Dictionaries\Custom.txt"): a relative path is taken
// inside the data folder, never the current directory; either slash separates folders.
std::filesystem::path ResolveDataPath(std::u16string_view path);

}  // namespace qw
