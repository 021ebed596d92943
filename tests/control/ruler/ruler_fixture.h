// A ruler control over a laid-out view of the command tests: the caret and its page come from
// the real view, the zoom, the text measure (10 units a character, 20 high), the options and the
// caret's failure are the test's, and the requests a drop makes are written to a log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/controllers/keyboard_controller.h"

#include "control/input/rich_edit_mouse_controller.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/ruler_control_base.h"
#include "control/ruler/ruler_hot_zones.h"
#include "model/core/ruler_options.h"
#include "view_fixture.h"

namespace qw::testing {

class TestRulerControl final : public RulerControlBase {
 public:
  TestRulerControl(ViewFixture& fixture, bool horizontal);
  ~TestRulerControl() override;

  IRichEditControl* GetRichEditControl() const override { return &fixture_.Control(); }
  const qw::Orientation& GetOrientation() const override { return *orientation_; }
  const RulerPainterBase& Painter() const override { return painter_; }
  float ZoomFactor() const override { return zoom; }
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  Rect ClientRectangle() const override { return {0, 0, 800, 30}; }
  Size MeasureText(std::u16string_view text) const override {
    return {10 * static_cast<int32_t>(text.size()), 20};
  }
  const HorizontalRulerOptions& HorizontalRuler() const override { return options; }
  RichEditDocumentUnit UIUnit() const override { return unit; }
  bool UpdateCaretPosition(DocumentLayoutDetailsLevel level) override;
  PageViewInfo* CaretPageViewInfo() const override;
  std::optional<Rect> CaretHeaderFooterBounds() const override { return header_bounds; }
  RichEditViewType ViewType() const override { return fixture_.View().Type(); }
  Rect LayoutPageClientBounds(const SectionProperties& section) const override;
  Rect FirstPageClientBounds() const override;
  void RunSectionCommand(RulerSectionCommand command, SectionProperties& section,
                         int32_t column_index, int32_t value, bool preview) override;
  void ShowDialog(RulerDialog dialog) override;
  bool CanChangeVirtualColumnRight(const VirtualTableColumn& column) const override;
  void ChangeVirtualColumnRight(const VirtualTableColumn& column, int32_t value) override;
  void Reset() override;
  void Repaint() override { ++repaints; }
  bool IsHorizontal() const override { return horizontal_; }
  bool IsEditable() const override { return editable; }
  ShiftState KeyboardModifiers() const override { return modifiers; }
  void SetMouseCursor(RichEditCursor value) override { cursor = value; }
  void AddKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& service) override;
  void RemoveKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& service) override;
  void DrawReversibleLine(bool vertical, int32_t position,
                          const PageViewInfo& page_view_info) override;
  // A key reaching the newest keyboard service, as the editing control offers it.
  bool PressKey(uint16_t key);

  // A new view info for the caret, installed and calculated, as the control's update makes it.
  void Rebuild();

  float zoom = 1;
  RichEditDocumentUnit unit = RichEditDocumentUnit::Inch;
  bool caret_resolves = true;
  // Whether the view infos are made for the main text or for a header, footer or text box; the
  // page area outside the main text is `header_bounds`.
  bool main_story = true;
  std::optional<Rect> header_bounds;
  HorizontalRulerOptions options;
  std::string log;
  int32_t resets = 0;
  int32_t repaints = 0;
  // The drops run the real section and table commands instead of writing to the log.
  bool real_commands = false;
  bool editable = true;
  ShiftState modifiers;
  RichEditCursor cursor = RichEditCursor::Default;
  std::vector<std::shared_ptr<IKeyboardHandlerService>> keyboard;
  // The reversible lines drawn, each "v x" or "h y"; a line drawn twice is erased.
  std::vector<std::string> lines;

 private:
  ViewFixture& fixture_;
  bool horizontal_;
  std::unique_ptr<qw::Orientation> orientation_;
  RulerPainterBase painter_{*this};
};

class RulerTest : public ::testing::Test {
 protected:
  void Open(std::u16string_view text, RichEditViewType type = RichEditViewType::PrintLayout);
  // The text, changed by `build` and laid out again.
  void Open(std::u16string_view text, const std::function<void(PieceTable&)>& build);
  HorizontalRulerViewInfo& Horizontal();
  VerticalRulerViewInfo& Vertical();
  DocumentModel& Model() { return fixture_->Model(); }
  // Layout units of the model (300 to the inch).
  int32_t ToLayout(int32_t twips) const;

  std::unique_ptr<ViewFixture> fixture_;
  std::unique_ptr<TestRulerControl> horizontal_;
  std::unique_ptr<TestRulerControl> vertical_;
};

}  // namespace qw::testing
