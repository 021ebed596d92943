// The editing control as the ribbon's actions see it. The window's editing control implements it;
// the action tests stand in with a recording control.
#pragma once

#include <memory>
#include <string_view>

#include "app/actions/action.h"
#include "model/core/document_capabilities_options.h"

namespace qw {

class Command;

class IActionControl : public ActionTarget {
 public:
  IActionControl* AsRichEditControl() override { return this; }

  // The control itself is enabled (an action of a disabled control is disabled).
  virtual bool Enabled() const = 0;
  // A fresh command of the named class (as "ToggleFontBoldCommand") made on this control; the
  // caller owns it. Null when this control knows no such class.
  virtual std::unique_ptr<Command> CreateCommand(std::string_view command_class) = 0;
  // The ribbon picture of the command class, a path in the icon library; empty when none.
  virtual std::u16string CommandImageName(std::string_view command_class) const = 0;

  // Printing: whether a report can be built for the control and it can take the focus, the
  // printing capability of its behaviour options, and the print dialog and the preview.
  virtual bool CanPrint() const = 0;
  virtual DocumentCapability PrintingCapability() const = 0;
  virtual void Print() = 0;
  virtual void PrintPreview() = 0;

  // Model units (of the bound document) to points and back, for the outline-width action.
  virtual double ModelUnitsToPoints(int32_t value) const = 0;
  virtual double PointsToModelUnits(double points) const = 0;
};

}  // namespace qw
