/*
 * Checks two helpers used in copying between documents: a router that answers one model's variable
 * requests from another model's variables, and the options that describe what to copy. The router
 * works through the target's event for as long as it exists, while the options are plain values
 * read back after construction.
 */
#include "model/editing/copy_fields_operation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/control_event_args.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"

namespace qw {
namespace {

TEST(DocumentVariablesEventRouter, AnswersTheTargetFromTheSourceVariablesWhileItLives) {
  auto source = DocumentModel::Create();
  auto target = DocumentModel::Create();
  // Both models define the same name with different values, so the answer shows which model it
  // came from.
  source->Variables().Add(u"customer", std::u16string(u"Ada"));
  target->Variables().Add(u"customer", std::u16string(u"Bob"));
  auto ask = [&] {
    // New arguments for each request, so a Handled flag set through the router cannot leak into
    // the later one.
    CalculateDocumentVariableEventArgs args(u"customer", {});
    target->Events().RaiseCalculateDocumentVariable(args);
    return args;
  };
  {
    DocumentVariablesEventRouter router(*source, *target);
    CalculateDocumentVariableEventArgs args = ask();
    EXPECT_TRUE(args.Handled());
    EXPECT_EQ(args.Value(), Value(std::u16string(u"Ada")));
  }
  // Gone with the router: the target answers for itself again.
  EXPECT_FALSE(ask().Handled());
}

TEST(DocumentModelCopyOptions, DefaultsAndTheFirstRange) {
  const DocumentModelCopyOptions own(4, 7);
  EXPECT_EQ(own.From(), 4);
  EXPECT_EQ(own.Length(), 7);
  EXPECT_EQ(own.ParagraphNumerationCopyOptions(), ParagraphNumerationCopyOptions::CopyAlways);
  EXPECT_EQ(own.DefaultPropertiesCopyOptions(), DefaultPropertiesCopyOptions::Never);
  EXPECT_EQ(own.FormattingCopyOptions(), FormattingCopyOptions::UseDestinationStyles);
  EXPECT_FALSE(own.CopyDocumentVariables());
  // With no ranges there is no first one to take the start and length from, and both become 0.
  const SelectionRangeCollection none;
  const DocumentModelCopyOptions empty(none);
  EXPECT_EQ(empty.From(), 0);
  EXPECT_EQ(empty.Length(), 0);
}

}  // namespace
}  // namespace qw
