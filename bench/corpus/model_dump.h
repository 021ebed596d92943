// A document model as lines of text that do not depend on how it was stored: what a reader and a
// writer of one format must agree on, so that a save and a reload can be compared line by line.
#pragma once

#include <string>
#include <vector>

namespace qw {
class DocumentModel;
}

namespace qw::corpus {

// Sections with their page, margins, columns, headers and footers; every story's paragraphs with
// style, list, level, the text its list shows and its resolved properties, and their text in
// pieces of one resolved character formatting; tables with rows, cells, spans, merges and widths;
// fields with code and result; bookmarks and permissions; pictures with format, size, scale and
// CRC; floating objects with their text boxes; notes; list level formats. Run boundaries, style
// and property indexes and other storage details are left out.
std::vector<std::string> ModelDumpLines(DocumentModel& model);

// The dump lines with each line inside a story (paragraphs, text pieces, tables, fields, marks,
// ...) led by the name of its story ("main: p style=…", "section 0 footer 1:   t …"),
// so that two dumps compared line by line say where a difference is.
std::vector<std::string> StoryNamedDumpLines(std::vector<std::string> lines);

// The lines of each dump that the other lacks, counted as a multiset ("- " then a's, "+ " then
// b's, each sorted): what one reading has that the other does not, whatever the order.
std::vector<std::string> DifferingDumpLines(std::vector<std::string> a, std::vector<std::string> b);

}  // namespace qw::corpus
