// What the engine registers once before its first document: the readers and writers of the file
// formats, and the whole-story copier that makes text boxes and notes copy with their tables,
// fields and bookmarks (copy, paste, drag and drop all copy through it). The program, the tools
// and the tests call it at start; calling it again does nothing.
#pragma once

namespace qw {

void InitializeDocumentEngine();

}  // namespace qw
