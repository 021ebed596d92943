// The three ready lists of a new document: simple numbers, bullets and a multilevel outline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qw {

class AbstractListLevel;
class AbstractNumberingList;
class DocumentNumbering;
class IDocumentModelUnitConverter;

class DefaultNumberingListHelper {
 public:
  // The simple, the bulleted and the multilevel list, in that order; each abstract list with one
  // list over it, added with undo.
  static void InsertNumberingLists(DocumentNumbering& numbering,
                                   const IDocumentModelUnitConverter& unit_converter,
                                   int32_t default_tab_width);
  static void InsertDefaultSimpleNumberingList(DocumentNumbering& numbering,
                                               const IDocumentModelUnitConverter& unit_converter,
                                               int32_t default_tab_width);
  static void InsertDefaultBulletNumberingList(DocumentNumbering& numbering,
                                               const IDocumentModelUnitConverter& unit_converter,
                                               int32_t default_tab_width);
  static void InsertDefaultMultiLevelNumberingList(
      DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter);

  static void SetLevelIndents(AbstractListLevel& level, int32_t left_indent,
                              int32_t first_line_indent);
  static void SetLevelDisplayFormatString(AbstractListLevel& level, const std::u16string& text);
  static void SetLevelTemplateCode(AbstractListLevel& level, int32_t code);

 private:
  using ListFactory = std::function<std::unique_ptr<AbstractNumberingList>()>;
  static void InsertNumberingList(DocumentNumbering& numbering, const ListFactory& factory);
  static std::unique_ptr<AbstractNumberingList> CreateSimpleAbstractList(
      DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
      int32_t default_tab_width);
  static std::unique_ptr<AbstractNumberingList> CreateBulletAbstractList(
      DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
      int32_t default_tab_width);
  static std::unique_ptr<AbstractNumberingList> CreateMultiLevelAbstractList(
      DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter);
};

}  // namespace qw
