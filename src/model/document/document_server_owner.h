// What a document server needs of the object that owns it (the editing control, or the
// control-less server of the document API): the sender of its events, the options and the
// measurement strategy it works with, the later run of its deferred events on the interface
// thread, and the grid of a table as the owner lays it out. The model declares it because the
// table commands ask the owner for the grid; the types of the libraries above are only declared.
#pragma once

#include <memory>

#include "model/core/document_model_change_actions.h"

namespace qw {

class CustomTableColumnWidthCalculator;
class DocumentModel;
class IRichEditControl;
class IRichEditDocumentServer;
class MeasurementAndDrawingStrategy;
class RichEditControlOptionsBase;
class Table;

class IInnerRichEditDocumentServerOwner {
 public:
  // The sender of every event the server raises; null for a server without a control.
  virtual IRichEditControl* GetControl() = 0;
  // A new strategy for the model; the server initializes and owns it.
  virtual std::unique_ptr<MeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      DocumentModel& document_model) = 0;
  virtual std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) = 0;
  // Arranges that the server's RaiseDeferredEventsCore runs later on the interface thread with
  // the actions.
  virtual void RaiseDeferredEvents(DocumentModelChangeActions change_actions) = 0;
  // The calculator of the table's grid columns as they are laid out now; null lays the table out
  // on its section's page.
  virtual std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
      Table& table) = 0;

 protected:
  ~IInnerRichEditDocumentServerOwner() = default;
};

}  // namespace qw
