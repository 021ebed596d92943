// The edit box under which the spell checker knows a document's editing control: its ignore-once
// list and the adapter of the dialog check are keyed by it. The control's spell-checking
// controller offers it as a service of the document, so that commands below the control can name
// the control to the checker.
#pragma once

namespace qw {

class Control;

class ISpellCheckedEditorService {
 public:
  virtual ~ISpellCheckedEditorService() = default;
  virtual Control* SpellCheckedEditor() = 0;
};

}  // namespace qw
