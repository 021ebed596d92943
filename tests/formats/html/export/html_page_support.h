// What the writer's page tests share: a document written to a page, and a python script run over
// a page (html5lib reads pages as browsers do).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "formats/html/export/html_exporter.h"
#include "model/document/document_model.h"
#include "model/fields/outside_tool.h"

namespace qw::html {

inline std::string WritePage(DocumentModel& model) {
  HtmlExporter exporter(model, std::make_shared<HtmlDocumentExporterOptions>());
  MemoryStream stream;
  exporter.Export(stream);
  const std::vector<uint8_t> data = stream.TakeData();
  return {data.begin(), data.end()};
}

// The lines `script` prints given the page's file as its argument; nothing when python or its
// module is missing. `name` keeps the temporary files of one test apart from another's.
inline std::optional<std::vector<std::string>> RunScriptOnPage(const std::string& page,
                                                               std::string_view script,
                                                               std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path folder = ::testing::TempDir();
  const fs::path page_file = folder / (std::string(name) + ".html");
  const fs::path script_file = folder / (std::string(name) + ".py");
  std::ofstream(page_file, std::ios::binary) << page;
  std::ofstream(script_file, std::ios::binary) << script;
  const std::optional<std::string> output =
      testing_support::RunTool(std::string(testing_support::kPython) + " " + script_file.string() +
                               " " + page_file.string());
  fs::remove(page_file);
  fs::remove(script_file);
  if (!output) return std::nullopt;
  return testing_support::Lines(*output);
}

}  // namespace qw::html
