// The three ready lists of a new document: simple numbers, bullets and a multilevel outline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qw {

class AbstractListLevel;
class AbstractNumberingList;
class DocumentModel;
class IDocumentModelUnitConverter;

class DefaultNumberingListHelper {
 public:
  // The simple, the bulleted and the multilevel list, in that order; each abstract list with one
  // list over it, added with undo.
  static void InsertNumberingLists(DocumentModel& document_model,
                                   const IDocumentModelUnitConverter& unit_converter,
                                   int32_t default_tab_width);
  static void InsertDefaultSimpleNumberingList(DocumentModel& document_model,
                                               const IDocumentModelUnitConverter& unit_converter,
                                               int32_t default_tab_width);
  static void InsertDefaultBulletNumberingList(DocumentModel& document_model,
                                               const IDocumentModelUnitConverter& unit_converter,
                                               int32_t default_tab_width);
  static void InsertDefaultMultiLevelNumberingList(
      DocumentModel& document_model, const IDocumentModelUnitConverter& unit_converter);

  static void SetLevelIndents(AbstractListLevel& level, int32_t left_indent,
                              int32_t first_line_indent);
  static void SetLevelDisplayFormatString(AbstractListLevel& level, const std::u16string& text);
  static void SetLevelTemplateCode(AbstractListLevel& level, int32_t code);

 private:
  using ListFactory = std::function<std::unique_ptr<AbstractNumberingList>()>;
  static void InsertNumberingList(DocumentModel& document_model, const ListFactory& factory);
  static std::unique_ptr<AbstractNumberingList> CreateSimpleAbstractList(
      DocumentModel& document_model, const IDocumentModelUnitConverter& unit_converter,
      int32_t default_tab_width);
  static std::unique_ptr<AbstractNumberingList> CreateBulletAbstractList(
      DocumentModel& document_model, const IDocumentModelUnitConverter& unit_converter,
      int32_t default_tab_width);
  static std::unique_ptr<AbstractNumberingList> CreateMultiLevelAbstractList(
      DocumentModel& document_model, const IDocumentModelUnitConverter& unit_converter);
};

}  // namespace qw
