// The editing control's commands as the document object asks for them (IDocumentApiControl): the
// cut and the paste of the selection, and the move into another story, each made for the control
// and run with its default state whatever the state would say.
#pragma once

#include <memory>

#include "api/document_api_control.h"

namespace qw {

class IRichEditControl;

class DocumentApiCommands final : public IDocumentApiControl {
 public:
  explicit DocumentApiCommands(IRichEditControl& control) : control_(control) {}
  // The commands of the control; none without a control.
  static std::unique_ptr<IDocumentApiControl> For(IRichEditControl* control);

  void CutSelection() override;
  void PasteSelection(RichEditDocumentFormat format) override;
  void ActivateStory(PieceTable& story) override;

 private:
  IRichEditControl& control_;  // not owned
};

}  // namespace qw
