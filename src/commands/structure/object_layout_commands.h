// "More Layout Options...": the layout dialog over the selected floating object or inline
// picture. The dialog answers with the wrapping, offset, size and aspect lock, which the command
// applies to the object as one undo step; plain text disables it.
#pragma once

#include <cstdint>

#include "commands/core/command_texts.h"
#include "commands/structure/dialog_support.h"
#include "view/options/dialog_requests.h"

namespace qw {

class RunBase;

struct FloatingObjectLayoutOptionsRequest {
  FloatingInlineObjectParameters object;
  FloatingObjectLayoutValues values;
  FloatingInlineObjectLayoutOptionsFormCallback callback;
};

class ShowFloatingObjectLayoutOptionsFormCommand final
    : public CommandWithTexts<
          DialogCommandBase,
          CommandStringId::RichEditCommandShowFloatingObjectLayoutOptionsFormDescription,
          CommandStringId::RichEditCommandShowFloatingObjectLayoutOptionsFormMenuCaption> {
 public:
  enum class ObjectType : uint8_t { FloatingObject, InlineObject, None };

  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ShowFloatingObjectLayoutOptionsForm;
  }
  std::u16string GetImageName() const override {
    return u"RichEdit\\FloatingObjectLayoutOptions.png";
  }
  bool ShowsModalDialog() const override { return true; }
  // What the selection is, as the last state update found it.
  ObjectType SelectedObjectType() const { return object_type_; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  ObjectType FindSelectedObjectType() const;
  RunBase* RunAtSelectionStart() const;
  void ApplyFormResult(RunBase& run, const FloatingObjectLayoutValues& before,
                       const FloatingObjectLayoutValues& after);

  ObjectType object_type_ = ObjectType::None;
};

// What the dialog starts with for an anchor or inline picture run, in twips.
FloatingObjectLayoutValues LayoutValuesOf(const RunBase& run);

}  // namespace qw
