/*
 * Builds the default numbering lists on the first call and hands out the same collection on every
 * later one.
 */
#include "model/document/list_templates.h"

#include <memory>

#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/formatting/document_settings.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_default_lists.h"

namespace qw {

const AbstractNumberingListCollection& ListTemplates() {
  // The static holds the whole model, not just its lists, because the returned reference points
  // into that model's numbering.
  static const std::unique_ptr<DocumentModel> kTemplates = [] {
    std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    DefaultNumberingListHelper::InsertNumberingLists(model->Numbering(), model->UnitConverter(),
                                                     model->DocumentSettings().DefaultTabWidth());
    return model;
  }();
  return kTemplates->Numbering().AbstractNumberingLists();
}

}  // namespace qw
