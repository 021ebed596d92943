// Turns the list definitions and overrides of the file into the model's abstract lists and
// lists: one abstract list per list identifier, one list per override. Paragraphs and styles name
// a list by its override index (ilfo); the map keeps that index even when an override names no
// definition, so the overrides after it keep their lists.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/property_container.h"

namespace qw {
class DocumentNumbering;
class ListLevel;
class SimpleDocumentModel;
}  // namespace qw

namespace qw::doc {

class DocContentBuilder;
class DocStylesImportHelper;

class DocListsImportHelper {
 public:
  // The lists go into `numbering`, the model's (it lives as long as the model).
  DocListsImportHelper(DocContentBuilder& content_builder, SimpleDocumentModel& document_model,
                       DocumentNumbering& numbering);
  ~DocListsImportHelper();

  void InitializeAbstractLists();
  void InitializeLists();
  // Ties abstract lists to the list styles the file records name (defining or referring).
  void LinkNumberingListStyles(const DocStylesImportHelper& styles);
  // The model list of a list-override index (1 and up); -1 when it became none.
  int32_t ModelListIndex(int32_t ilfo) const;

 private:
  void CreateAbstractList(const DocListData& data);
  int32_t CreateList(const DocListOverrideFormat& format,
                     const DocListOverrideLevelInformation* data);
  void InitializeListLevel(qw::ListLevel& level, const DocListLevel& doc_level,
                           int32_t level_index);
  void SetListLevelFormatting(qw::ListLevel& level, const DocListLevel& doc_level);
  void SetListLevelProperties(qw::ListLevel& level, const DocListLevel& doc_level,
                              int32_t level_index);

  DocContentBuilder& content_builder_;
  SimpleDocumentModel& document_model_;
  DocumentNumbering& numbering_;
  std::unordered_map<int32_t, int32_t> abstract_list_mapping_;
  std::vector<int32_t> list_indexes_;
  std::vector<std::unique_ptr<PropertyContainer>> containers_;
};

}  // namespace qw::doc
