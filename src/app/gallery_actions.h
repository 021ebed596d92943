// The actions behind the ribbon's picture galleries: paper size and page margins on the page
// layout tab, quick styles on the home tab and table styles on the table design tab. A gallery
// action makes the gallery's items (caption, description, picture), names on every update the
// item that matches the document at the caret and applies the item the user clicks.
//
// The paper and margins galleries keep one command of their class for as long as they are bound
// to a control; their descriptions are written in the control's measurement unit with the
// locale's decimal separator and are rewritten at the first value query after the unit changed.
// The style galleries keep no command: their items follow the document's styles, a new one shown
// and a deleted one dropped at the next update.
#pragma once

#include <QImage>
#include <QLocale>
#include <array>
#include <memory>
#include <span>
#include <string>

#include "app/actions/rich_edit_control_action.h"
#include "app/ribbon.h"
#include "model/core/api_enums.h"

namespace qw {

class Command;
class DocumentModel;
class ProcessPageMarginsGalleryCommand;
class ProcessPaperSizeGalleryCommand;
class RichEditControl;
class StyleBase;
class StyleCollectionBase;
class Table;
namespace painting {
class ICanvas;
}
enum class StyleType : uint8_t;

// Told by the window after the interface language changed.
class ILocalizerListener {
 public:
  virtual ~ILocalizerListener() = default;
  virtual void TranslationChanged() = 0;
};

class RichEditControlCustomGalleryAction : public RichEditControlAction,
                                           public IActionGalleryClient,
                                           public ILocalizerListener {
 public:
  explicit RichEditControlCustomGalleryAction(const ActionClass& action_class);
  ~RichEditControlCustomGalleryAction() override;

  void UpdateTarget(ActionTarget* target) override;
  void TargetDestroyed(const ActionTarget& target) override;
  // The interface language changed: captions and descriptions are made again.
  void TranslationChanged() override;

  // The group of that name among the groups the gallery was filled with; null when none.
  CustomGalleryGroup* FindGalleryGroup(const QString& name) const;
  static CustomGalleryItem* FindGalleryItem(CustomGalleryGroup* group, const ActionValue& value);
  // Inches without a control; otherwise the control's unit, with document units as inches.
  RichEditDocumentUnit GetGalleryMeasurementUnit() const;
  // The locale whose decimal separator the descriptions use; the default locale unless set.
  void SetLocale(const QLocale& locale) { locale_ = locale; }
  const QLocale& Locale() const { return locale_; }

 protected:
  virtual void CreateGalleryCommand() = 0;
  virtual void FreeGalleryCommand() = 0;
  virtual void UpdateItemCaptions() {}
  // After a value query: the descriptions follow a changed measurement unit.
  void FollowMeasurementUnit();
  // A group added to the gallery's groups for this action's items.
  CustomGalleryGroup* AddGalleryGroup(CustomGalleryGroups& groups);
  CustomGalleryGroups* Groups() const { return groups_; }

 private:
  RichEditDocumentUnit last_measurement_unit_ = RichEditDocumentUnit::Document;
  CustomGalleryGroups* groups_ = nullptr;
  QLocale locale_;
};

// The paper sizes of the gallery, in order: the kind, the size in tenths of a millimetre and the
// picture in the icon library.
struct GalleryPaperSize {
  RichEditPaperKind kind;
  std::u16string_view caption;
  int32_t width;
  int32_t height;
  std::u16string_view picture;
};
std::span<const GalleryPaperSize> GalleryPaperSizes();

// The margin presets in inches, as (top, bottom, left, right), each a 32-bit float as written.
struct GalleryMarginPreset {
  std::array<float, 4> margins;
  std::u16string_view picture;
};
std::span<const GalleryMarginPreset> GalleryMarginPresets();
std::u16string GalleryMarginPresetCaption(int32_t value);

class RichEditControlPaperSizeGallery final : public RichEditControlCustomGalleryAction {
 public:
  explicit RichEditControlPaperSizeGallery(const ActionClass& action_class);
  ~RichEditControlPaperSizeGallery() override;

  // The paper kind at the caret as an integer; Null for a custom size or without a command.
  ActionValue GetGalleryValue() override;
  void SetGalleryValue(const ActionValue& value) override;
  void PopulateGallery(CustomGalleryGroups& groups) override;
  CustomGalleryGroup* GalleryGroup() const { return gallery_group_; }
  // The description of a paper size in the gallery's unit, as "21.00  cm x 29.70  cm".
  std::u16string Description(const GalleryPaperSize& paper) const;

 protected:
  void CreateGalleryCommand() override;
  void FreeGalleryCommand() override;
  void UpdateItemCaptions() override;

 private:
  ProcessPaperSizeGalleryCommand* PaperCommand() const;
  std::unique_ptr<Command> command_;
  CustomGalleryGroup* gallery_group_ = nullptr;
};

class RichEditControlPageMarginsGallery final : public RichEditControlCustomGalleryAction {
 public:
  explicit RichEditControlPageMarginsGallery(const ActionClass& action_class);
  ~RichEditControlPageMarginsGallery() override;

  // The preset (0 to 3) whose four margins all equal the section's exactly; Null for none.
  ActionValue GetGalleryValue() override;
  // A preset's four margins; values outside 0 to 3 do nothing.
  void SetGalleryValue(const ActionValue& value) override;
  void PopulateGallery(CustomGalleryGroups& groups) override;
  CustomGalleryGroup* GalleryGroup() const { return gallery_group_; }
  std::u16string Description(const GalleryMarginPreset& preset) const;

 protected:
  void CreateGalleryCommand() override;
  void FreeGalleryCommand() override;
  void UpdateItemCaptions() override;

 private:
  ProcessPageMarginsGalleryCommand* MarginsCommand() const;
  std::unique_ptr<Command> command_;
  CustomGalleryGroup* gallery_group_ = nullptr;
};

// The galleries whose items are the document's styles: an item's caption is the style's name, its
// tag the style's type and its value the name. Items are added for styles to show and dropped
// when their style is gone, on the update cycles that find such a change.
class RichEditControlCustomStylesGalleryAction : public RichEditControlCustomGalleryAction {
 public:
  using RichEditControlCustomGalleryAction::RichEditControlCustomGalleryAction;

  void UpdateTarget(ActionTarget* target) override;
  void PopulateGallery(CustomGalleryGroups& groups) override;
  CustomGalleryGroup* GalleryGroup() const { return gallery_group_; }

 protected:
  void DoUpdateState() override;
  void CreateGalleryCommand() override {}
  void FreeGalleryCommand() override {}
  void AddStyleItem(const StyleBase& style);
  virtual bool IsStyleToShow(const StyleBase& style) const;
  bool IsItemObsolete(const CustomGalleryItem& item, StyleType type) const;
  virtual QImage CreateStylePreview(const StyleBase& style) = 0;
  bool HasStyleItem(const StyleBase& style) const;
  virtual bool NeedsUpdate() = 0;
  bool StyleExists(const CustomGalleryItem& item, StyleType type) const;
  bool NeedsUpdateForType(StyleType type) const;
  StyleCollectionBase* GetStyles(StyleType type) const;
  void UpdateItemsForType(StyleType type);
  virtual void UpdateItems() = 0;
  // The bound control's document model; null without one.
  DocumentModel* Model() const;
  RichEditControl* BoundControl() const;

 private:
  CustomGalleryGroup* gallery_group_ = nullptr;
};

class RichEditControlQuickStylesGallery final : public RichEditControlCustomStylesGalleryAction {
 public:
  using RichEditControlCustomStylesGalleryAction::RichEditControlCustomStylesGalleryAction;

  // The name of the one style of the selection; Null when none applies or without a control.
  ActionValue GetGalleryValue() override;
  // The paragraph style of the name, else the character style of the name, as one undoable step;
  // nothing when the selection's paragraph style may not be changed.
  void SetGalleryValue(const ActionValue& value) override;

 protected:
  bool IsStyleToShow(const StyleBase& style) const override;
  QImage CreateStylePreview(const StyleBase& style) override;
  bool NeedsUpdate() override;
  void UpdateItems() override;
};

class RichEditControlTableStylesGallery final : public RichEditControlCustomStylesGalleryAction {
 public:
  using RichEditControlCustomStylesGalleryAction::RichEditControlCustomStylesGalleryAction;

  // The one style of the tables the selection touches; Null without a control or when the
  // tables differ (tables in the default style do not count).
  ActionValue GetGalleryValue() override;
  void SetGalleryValue(const ActionValue& value) override;
  std::u16string GetActiveStyleName() const;
  void SetActiveStyleName(const std::u16string& name);

 protected:
  // The style on a 5 x 5 table of a document of the gallery's own: each cell's background, its
  // borders and a short line in the colour of its text, 12 x 8 pixels a cell from (2, 2).
  QImage CreateStylePreview(const StyleBase& style) override;
  bool NeedsUpdate() override;
  void UpdateItems() override;

 private:
  // Each cell of the preview table filled with its background.
  void DrawStyleBackground(painting::ICanvas& canvas) const;
  // Each cell's borders and a short line in the colour of its text.
  void DrawBorders(painting::ICanvas& canvas) const;

  // The table that shows a style and its document, only while items are being built.
  DocumentModel* preview_model_ = nullptr;
  Table* preview_table_ = nullptr;
};

// Whether the action class is one of the galleries the window's list holds; CreateGalleryAction
// makes it. The table-styles class stays a command action for the layout's large button, and the
// window holds the table-styles gallery beside its list.
bool IsGalleryActionClass(std::string_view name);
std::unique_ptr<BasicAction> CreateGalleryAction(const ActionClass& action_class);

}  // namespace qw
