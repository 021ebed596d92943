// Showing a control in a widget test: the test goes on once the control shows a laid-out page.
#pragma once

#include "control/window/rich_edit_control.h"
#include "layout/boxes/document_layout.h"
#include "qt_application_environment.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw::testing {

// The active view has laid out a page and shows it.
inline bool ShowsAPage(RichEditControl& control) {
  RichEditView* view = control.ViewHost().ActiveView();
  return view != nullptr && view->DocumentLayout().Pages().Count() > 0 &&
         view->PageViewInfos().Count() > 0;
}

// Shows the control, focused unless told otherwise, and runs the event loop until it shows a
// page; false when it shows none in the time.
[[nodiscard]] inline bool ShowUntilAPageShows(RichEditControl& control, bool focus = true,
                                              int milliseconds = 5000) {
  control.show();
  if (focus) {
    control.activateWindow();
    control.setFocus();
  }
  return PumpUntil([&control] { return ShowsAPage(control); }, milliseconds);
}

}  // namespace qw::testing
