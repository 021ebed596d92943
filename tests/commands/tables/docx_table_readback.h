// The tables of a document as python-docx reads them from the DOCX this program writes: an
// independent reader of the markup, so a test sees what another program would. One line per
// table ("table w=<tblW type>:<w> layout=<tblLayout>") followed by one per row, its cells as
// "span=<gridSpan> vmerge=<vMerge> w=<tcW type>:<w> valign=<vAlign> borders=<sides set>"
// separated by " | ".
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/docx/export/exporter.h"
#include "model/document/document_model.h"
#include "outside_tool.h"

namespace qw::testing {

inline constexpr const char* kReadTablesScript = R"(
import sys
import docx
from docx.oxml.ns import qn

def attribute(parent, tag, name='w:val', missing='-'):
    if parent is None:
        return missing
    element = parent.find(qn(tag))
    if element is None:
        return missing
    value = element.get(qn(name))
    return value if value is not None else ''

def width(parent, tag):
    return attribute(parent, tag, 'w:type') + ':' + attribute(parent, tag, 'w:w')

for table in docx.Document(sys.argv[1]).tables:
    properties = table._tbl.tblPr
    print('table w=' + width(properties, 'w:tblW') + ' layout=' +
          attribute(properties, 'w:tblLayout', 'w:type'))
    for row in table._tbl.tr_lst:
        cells = []
        for cell in row.tc_lst:
            properties = cell.tcPr
            merge = attribute(properties, 'w:vMerge')
            sides = []
            borders = properties.find(qn('w:tcBorders')) if properties is not None else None
            for side in ('left', 'right', 'top', 'bottom'):
                style = attribute(borders, 'w:' + side)
                if style not in ('-', 'nil', 'none'):
                    sides.append(side)
            cells.append('span=' + attribute(properties, 'w:gridSpan', missing='1') +
                         ' vmerge=' + ('continue' if merge == '' else merge) +
                         ' w=' + width(properties, 'w:tcW') +
                         ' valign=' + attribute(properties, 'w:vAlign') +
                         ' borders=' + (','.join(sides) if sides else '-'))
        print(' | '.join(cells))
)";

// True when the distribution's python-docx can be imported.
inline bool PythonDocxInstalled() {
  return testing_support::RunTool(std::string(testing_support::kPython) + " -c 'import docx'")
      .has_value();
}

// The document written as DOCX and read back; nothing when the reader failed.
inline std::optional<std::vector<std::string>> ReadTablesWithPythonDocx(DocumentModel& model) {
  static std::atomic<int> next{0};
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string stem =
      "qw_table_readback_" + std::to_string(::getpid()) + "_" + std::to_string(next++);
  const std::filesystem::path document = folder / (stem + ".docx");
  const std::filesystem::path script = folder / (stem + ".py");
  {
    docx::Exporter exporter(model, std::make_shared<OpenXmlDocumentExporterOptions>());
    MemoryStream stream;
    exporter.Export(stream);
    const std::vector<uint8_t> bytes = stream.TakeData();
    std::ofstream(document, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(script) << kReadTablesScript;
  }
  const std::optional<std::string> output = testing_support::RunTool(
      std::string(testing_support::kPython) + " " + script.string() + " " + document.string());
  std::filesystem::remove(document);
  std::filesystem::remove(script);
  if (!output.has_value()) return std::nullopt;
  return testing_support::Lines(*output);
}

}  // namespace qw::testing
