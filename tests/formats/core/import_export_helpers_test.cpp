/*
 * Checks the helpers that propose a file name and format for saving and that refuse an unsupported
 * import. The export helper looks into the model's save options at each call, so changes made
 * after it was created show up in its answers.
 */
#include "formats/core/import_export_helpers.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exception.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"

namespace qw {
namespace {

TEST(DocumentExportHelper, ProposesTheCurrentNameAndFormatElseTheDefaults) {
  auto model = DocumentModel::Create();
  // The Html passed here does not become the proposal: with no options set, the default format is
  // still Rtf.
  const std::unique_ptr<DocumentExportHelper> helper =
      CreateDocumentExportHelper(*model, RichEditDocumentFormat::Html);
  EXPECT_EQ(helper->GetDefaultFileName(), u"");
  EXPECT_EQ(helper->GetDefaultFormat(), RichEditDocumentFormat::Rtf);

  DocumentSaveOptions& options = model->Options().DocumentSaveOptions();
  options.SetDefaultFileName(u"Document1");
  options.SetDefaultFormat(RichEditDocumentFormat::OpenXml);
  EXPECT_EQ(helper->GetDefaultFileName(), u"Document1");
  EXPECT_EQ(helper->GetDefaultFormat(), RichEditDocumentFormat::OpenXml);

  // Current values win over the defaults set above, which remain in the options.
  options.SetCurrentFileName(u"letter.doc");
  options.SetCurrentFormat(RichEditDocumentFormat::Doc);
  EXPECT_EQ(helper->GetDefaultFileName(), u"letter.doc");
  EXPECT_EQ(helper->GetDefaultFormat(), RichEditDocumentFormat::Doc);
}

TEST(DocumentImportHelper, RefusesAnUnsupportedFormat) {
  auto model = DocumentModel::Create();
  const std::unique_ptr<DocumentImportHelper> helper = CreateDocumentImportHelper(*model);
  EXPECT_EQ(&helper->GetDocumentModel(), model.get());
  EXPECT_THROW(helper->ThrowUnsupportedFormatException(), Exception);
}

}  // namespace
}  // namespace qw
