// What python-docx, a reader we did not write, finds in the DOCX this program writes for a
// document: the headers and footers each section references, the field codes of the body and of
// every referenced header and footer, the hyperlinks, bookmarks and floating objects of the body,
// and the settings that choose the header of a page.
//
// One line each, in this order:
//   "section <n> titlePg=<0|1> header=<types> footer=<types>"  (the w:type of each reference,
//                                                               sorted; "-" for none)
//   "evenAndOdd=<0|1>"
//   "protection edit=<w:edit> enforced=<w:enforcement>"  (only when the settings hold one)
//   "instr <where>: <code>"  (<where> "body" or "<header|footer>:<type>" of section 0; the code of
//   a
//                            field as its w:instrText runs give it, or a simple field's w:instr)
//   "hyperlink anchor=<w:anchor> target=<address of its relationship>"
//   "bookmark <name>"
//   "anchor relativeHeight=<n> behindDoc=<0|1> wrap=<wrap element>"
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/docx/export/exporter.h"
#include "model/document/document_model.h"
#include "support/run_tool.h"

namespace qw::testing {

inline constexpr const char* kReadStructureScript = R"(
import sys
import docx
from docx.oxml.ns import qn

document = docx.Document(sys.argv[1])
body = document.element.body

def on(parent, tag):
    element = parent.find(qn(tag))
    return element is not None and element.get(qn('w:val')) not in ('0', 'false', 'off')

def codes(element, where):
    stack = []
    for node in element.iter():
        if node.tag == qn('w:fldChar'):
            kind = node.get(qn('w:fldCharType'))
            if kind == 'begin':
                stack.append([''])
            elif kind == 'separate' and stack and stack[-1] is not None:
                print('instr ' + where + ': ' + stack[-1][0])
                stack[-1] = None
            elif kind == 'end' and stack:
                last = stack.pop()
                if last is not None:
                    print('instr ' + where + ': ' + last[0])
        elif node.tag == qn('w:instrText') and stack and stack[-1] is not None:
            stack[-1][0] += node.text or ''
        elif node.tag == qn('w:fldSimple'):
            print('instr ' + where + ': ' + (node.get(qn('w:instr')) or ''))

stories = []
for number, properties in enumerate(body.iter(qn('w:sectPr'))):
    line = 'section %d titlePg=%d' % (number, on(properties, 'w:titlePg'))
    for side in ('header', 'footer'):
        references = properties.findall(qn('w:' + side + 'Reference'))
        kinds = sorted(r.get(qn('w:type')) or 'default' for r in references)
        line += ' ' + side + '=' + (','.join(kinds) if kinds else '-')
        if number == 0:
            for r in references:
                story = document.part.related_parts[r.get(qn('r:id'))]
                stories.append((side + ':' + (r.get(qn('w:type')) or 'default'), story))
    print(line)
settings = document.settings.element
print('evenAndOdd=%d' % on(settings, 'w:evenAndOddHeaders'))
protection = settings.find(qn('w:documentProtection'))
if protection is not None:
    print('protection edit=%s enforced=%s' % (protection.get(qn('w:edit')),
                                             protection.get(qn('w:enforcement'))))
codes(body, 'body')
for where, story in sorted(stories, key=lambda s: s[0]):
    codes(story.element, where)
for link in body.iter(qn('w:hyperlink')):
    rid = link.get(qn('r:id'))
    target = document.part.rels[rid].target_ref if rid else '-'
    print('hyperlink anchor=%s target=%s' % (link.get(qn('w:anchor')) or '-', target))
for mark in body.iter(qn('w:bookmarkStart')):
    print('bookmark ' + (mark.get(qn('w:name')) or ''))
wraps = ('wrapNone', 'wrapSquare', 'wrapTight', 'wrapThrough', 'wrapTopAndBottom')
for anchor in body.iter('{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}anchor'):
    wrap = '-'
    for child in anchor:
        name = child.tag.split('}')[-1]
        if name in wraps:
            wrap = name
    print('anchor relativeHeight=%s behindDoc=%s wrap=%s' % (
        anchor.get('relativeHeight'), anchor.get('behindDoc'), wrap))
)";

// True when the distribution's python-docx can be imported.
inline bool PythonDocxInstalled() {
  return RunTool({"/usr/bin/python3", "-c", "import docx"}).exit_code == 0;
}

// The model written as DOCX and read back by the script above; nothing when the reader failed
// (its message goes to `error`).
inline std::optional<std::vector<std::string>> ReadStructureWithPythonDocx(DocumentModel& model,
                                                                           std::string* error) {
  static std::atomic<int> next{0};
  const std::filesystem::path document = std::filesystem::temp_directory_path() /
                                         ("qw_structure_readback_" + std::to_string(::getpid()) +
                                          "_" + std::to_string(next++) + ".docx");
  {
    docx::Exporter exporter(model, std::make_shared<OpenXmlDocumentExporterOptions>());
    MemoryStream stream;
    exporter.Export(stream);
    const std::vector<uint8_t> bytes = stream.TakeData();
    std::ofstream(document, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  const ToolResult result =
      RunTool({"/usr/bin/python3", "-c", kReadStructureScript, document.string()});
  std::filesystem::remove(document);
  if (result.exit_code != 0) {
    if (error != nullptr) *error = result.output;
    return std::nullopt;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < result.output.size()) {
    size_t end = result.output.find('\n', start);
    if (end == std::string::npos) end = result.output.size();
    lines.push_back(result.output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace qw::testing
