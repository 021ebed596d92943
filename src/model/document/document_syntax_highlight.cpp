/*
 * Turns a request for highlighting into change actions stored with the model's deferred changes,
 * so the caller never waits for a pass to run.
 */
#include "model/document/document_syntax_highlight.h"

#include "base/exception.h"
#include "model/core/document_model_change_actions.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"

namespace qw {

void DocumentSyntaxHighlight::Force() {
  using A = DocumentModelChangeAction;
  // The scope opens before DeferredChanges() is dereferenced unchecked, and stays open until the
  // changed set of actions is stored back.
  DocumentModelUpdateScope update(document_model_);
  DocumentModelDeferredChanges& deferred = *document_model_.DeferredChanges();
  DocumentModelChangeActions actions = deferred.ChangeActions();
  actions.Include(A::ForceSyntaxHighlight);
  // Highlighting changes no content: without a content change already due, none is raised.
  if (!actions.Contains(A::RaiseContentChanged))
    actions.Include(A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges);
  deferred.SetChangeActions(actions);
}

void DocumentSyntaxHighlight::Perform() { ThrowNotImplementedException(); }

}  // namespace qw
