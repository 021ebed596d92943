/*
 * Implements the ribbon's galleries for paper size, page margins, quick styles and table styles as
 * actions with a list of items and a current value. PopulateGallery sets up a group, UpdateTarget
 * binds the action to a control, and the value is then read from and written to that control's
 * document. The paper and margin galleries have fixed items and work through a command; the style
 * galleries compare their items with the document's styles and change what differs. An item's
 * action_index is what GetGalleryValue returns and SetGalleryValue accepts: a number for paper and
 * margins, a name for styles.
 */
#include "app/gallery_actions.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/actions/action_catalog.h"
#include "app/editing_control_host.h"
#include "app/rich_edit_control_host.h"
#include "base/finally.h"
#include "commands/core/command.h"
#include "commands/core/command_captions.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "control/window/rich_edit_control.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qw {

namespace {

// Width and height are in tenths of a millimetre: 2159 by 2794 is 215.9 mm by 279.4 mm, or 8.5 by
// 11 inches. The kind doubles as the item's action value, so a kind may appear once.
constexpr std::array<GalleryPaperSize, 10> kPaperSizes = {{
    {RichEditPaperKind::Letter, u"Letter", 2159, 2794, u"Pages\\PaperKind_Letter.png"},
    {RichEditPaperKind::Tabloid, u"Tabloid", 2794, 4318, u"Pages\\PaperKind_Tabloid.png"},
    {RichEditPaperKind::Legal, u"Legal", 2159, 3556, u"Pages\\PaperKind_Legal.png"},
    {RichEditPaperKind::Statement, u"Statement", 1397, 2159, u"Miscellaneous\\EmptySpace.png"},
    {RichEditPaperKind::Executive, u"Executive", 1842, 2667, u"Pages\\PaperKind_Executive.png"},
    {RichEditPaperKind::A3, u"A3", 2970, 4200, u"Pages\\PaperKind_A3.png"},
    {RichEditPaperKind::A4, u"A4", 2100, 2970, u"Pages\\PaperKind_A4.png"},
    {RichEditPaperKind::A5, u"A5", 1480, 2100, u"Pages\\PaperKind_A5.png"},
    {RichEditPaperKind::B4, u"B4", 2500, 3540, u"Miscellaneous\\EmptySpace.png"},
    {RichEditPaperKind::B5, u"B5", 1820, 2570, u"Miscellaneous\\EmptySpace.png"},
}};

// Margins are in inches, in the order top, bottom, left, right. The position in this table is the
// item's action value and also selects the caption in GalleryMarginPresetCaption, so moving a row
// means changing that switch as well.
constexpr std::array<GalleryMarginPreset, 4> kMarginPresets = {{
    {{0.79F, 0.79F, 1.18F, 0.59F}, u"Pages\\PageMarginsNormal.png"},
    {{0.5F, 0.5F, 0.5F, 0.5F}, u"Pages\\PageMarginsNarrow.png"},
    {{1.0F, 1.0F, 0.75F, 0.75F}, u"Pages\\PageMarginsNormal.png"},
    {{1.0F, 1.0F, 2.0F, 2.0F}, u"Pages\\PageMarginsWide.png"},
}};

// Units without a case of their own, inches among them, get the inch mark.
QString UnitAbbreviation(RichEditDocumentUnit unit) {
  switch (unit) {
    case RichEditDocumentUnit::Millimeter:
      return QStringLiteral(" mm");
    case RichEditDocumentUnit::Centimeter:
      return QStringLiteral(" cm");
    case RichEditDocumentUnit::Point:
      return QStringLiteral(" pt");
    default:
      return QStringLiteral("\"");
  }
}

// An inch is 25.4 mm or 72 points: 254 mm gives 25.4 cm, 720 points or 10 inches. Units without a
// case are treated as inches, which matches UnitAbbreviation; a case added to one needs its
// partner in the other.
double MillimetersToUnit(double value, RichEditDocumentUnit unit) {
  switch (unit) {
    case RichEditDocumentUnit::Millimeter:
      return value;
    case RichEditDocumentUnit::Centimeter:
      return value / 10.0;
    case RichEditDocumentUnit::Point:
      return value * 72.0 / 25.4;
    default:
      return value / 25.4;
  }
}

double InchesToUnit(double value, RichEditDocumentUnit unit) {
  // Goes through millimetres so that the unit rules stay in one place: 0.5 inch becomes 12.7 mm
  // and then 1.27 cm.
  return MillimetersToUnit(value * 25.4, unit);
}

// Two decimals with the locale's decimal separator.
QString FormatNumber(double value, const QLocale& locale) {
  // asprintf writes a point whatever the locale, so the replacement has one known character to
  // look for: 8.5 becomes "8.50", or "8,50" where the locale uses a comma.
  QString text = QString::asprintf("%.2f", value);
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text;
}

}  // namespace

std::span<const GalleryPaperSize> GalleryPaperSizes() { return kPaperSizes; }
std::span<const GalleryMarginPreset> GalleryMarginPresets() { return kMarginPresets; }

// The value is a position in kMarginPresets; 3 and numbers outside the table get the wide caption.
std::u16string GalleryMarginPresetCaption(int32_t value) {
  switch (value) {
    case 0:
      return Str(CommandStringId::RichEditCommandPageMarginsGalleryNormalMarginsCaption);
    case 1:
      return Str(CommandStringId::RichEditCommandPageMarginsGalleryNarrowMarginsCaption);
    case 2:
      return Str(CommandStringId::RichEditCommandPageMarginsGalleryModerateMarginsCaption);
    default:
      return Str(CommandStringId::RichEditCommandPageMarginsGalleryWideMarginsCaption);
  }
}

// ---- The gallery base

RichEditControlCustomGalleryAction::RichEditControlCustomGalleryAction(
    const ActionClass& action_class)
    : RichEditControlAction(action_class) {}

RichEditControlCustomGalleryAction::~RichEditControlCustomGalleryAction() = default;

// Whether the control changes has to be worked out before the base call, which may change what
// Control() returns. A command works on the control it was made for, so a new control needs a new
// command, and the old one goes first. A null target, or one that is no rich edit control, leaves
// the command untouched here.
void RichEditControlCustomGalleryAction::UpdateTarget(ActionTarget* target) {
  const bool rebound =
      target != nullptr && target->AsRichEditControl() != nullptr && target != Control();
  RichEditControlAction::UpdateTarget(target);
  if (rebound) {
    FreeGalleryCommand();
    CreateGalleryCommand();
  }
}

// The command is dropped while Control() can still be compared with the dying target, before the
// base class handles the loss. The destruction of some other target leaves it alone.
void RichEditControlCustomGalleryAction::TargetDestroyed(const ActionTarget& target) {
  if (Control() == &target) FreeGalleryCommand();
  RichEditControlAction::TargetDestroyed(target);
}

// Descriptions carry translated words and the locale's decimal separator, so a change of language
// means writing them again.
void RichEditControlCustomGalleryAction::TranslationChanged() {
  BeginUpdate();
  UpdateItemCaptions();
  CancelUpdate();
}

// Gives null before AddGalleryGroup has stored the groups, and when no group has the name. The
// result points into the collection and is not the caller's to delete.
CustomGalleryGroup* RichEditControlCustomGalleryAction::FindGalleryGroup(
    const QString& name) const {
  if (groups_ == nullptr) return nullptr;
  for (int32_t i = 0; i < groups_->Count(); ++i) {
    if (groups_->Group(i).Name() == name) return &groups_->Group(i);
  }
  return nullptr;
}

// Finds an item by its action value rather than its position. Both sides must hold the same kind
// of value: a number does not match a style name.
CustomGalleryItem* RichEditControlCustomGalleryAction::FindGalleryItem(CustomGalleryGroup* group,
                                                                       const ActionValue& value) {
  if (group == nullptr) return nullptr;
  for (int32_t i = 0; i < group->Count(); ++i) {
    if (group->Item(i).action_index == value) return &group->Item(i);
  }
  return nullptr;
}

// The unit for showing sizes. Inches replace the Document unit and also serve when the target is
// missing or is no editing control host.
RichEditDocumentUnit RichEditControlCustomGalleryAction::GetGalleryMeasurementUnit() const {
  const auto* host = dynamic_cast<const EditingControlHost*>(Control());
  if (host == nullptr) return RichEditDocumentUnit::Inch;
  const RichEditDocumentUnit unit = host->MeasurementUnit();
  return unit == RichEditDocumentUnit::Document ? RichEditDocumentUnit::Inch : unit;
}

// Called from GetGalleryValue of the paper and margin galleries, so a changed unit is noticed when
// the value is next asked for. The comparison uses the host's own unit, before Document is turned
// into inches. UpdateItemCaptions reads the unit from the host again, so storing the new one
// afterwards does not affect the text.
void RichEditControlCustomGalleryAction::FollowMeasurementUnit() {
  const auto* host = dynamic_cast<const EditingControlHost*>(Control());
  if (host == nullptr) return;
  const RichEditDocumentUnit unit = host->MeasurementUnit();
  if (unit == last_measurement_unit_) return;
  UpdateItemCaptions();
  last_measurement_unit_ = unit;
}

// Remembers the collection by address for FindGalleryGroup, so it must outlive the searches made
// through this action. The group takes the action's name, which therefore has to be set
// beforehand.
CustomGalleryGroup* RichEditControlCustomGalleryAction::AddGalleryGroup(
    CustomGalleryGroups& groups) {
  groups_ = &groups;
  return &groups.Add(ToQString(Name()));
}

// ---- Paper size

RichEditControlPaperSizeGallery::RichEditControlPaperSizeGallery(const ActionClass& action_class)
    : RichEditControlCustomGalleryAction(action_class) {}

// The command is freed here because a virtual call from the base destructor would no longer reach
// this class's FreeGalleryCommand.
RichEditControlPaperSizeGallery::~RichEditControlPaperSizeGallery() { FreeGalleryCommand(); }

// Null until a command has been made, and also if the one made is of another class; the callers
// below test for it.
ProcessPaperSizeGalleryCommand* RichEditControlPaperSizeGallery::PaperCommand() const {
  return dynamic_cast<ProcessPaperSizeGalleryCommand*>(command_.get());
}

void RichEditControlPaperSizeGallery::CreateGalleryCommand() { command_ = MakeCommand(); }
void RichEditControlPaperSizeGallery::FreeGalleryCommand() { command_.reset(); }

// The tenths of a millimetre go through the conversion as if they were millimetres, and the result
// is divided by ten. Letter in inches: 2159 / 25.4 = 85, and 85 / 10 is shown as 8.50.
std::u16string RichEditControlPaperSizeGallery::Description(const GalleryPaperSize& paper) const {
  const RichEditDocumentUnit unit = GetGalleryMeasurementUnit();
  const QString abbreviation = UnitAbbreviation(unit);
  // The format puts a blank between each number and its abbreviation.
  const QString spaced = FormatNumber(MillimetersToUnit(paper.width, unit) / 10.0, Locale()) +
                         QLatin1Char(' ') + abbreviation + QStringLiteral(" x ") +
                         FormatNumber(MillimetersToUnit(paper.height, unit) / 10.0, Locale()) +
                         QLatin1Char(' ') + abbreviation;
  return FromQString(spaced);
}

void RichEditControlPaperSizeGallery::PopulateGallery(CustomGalleryGroups& groups) {
  gallery_group_ = AddGalleryGroup(groups);
  gallery_group_->BeginUpdate();
  for (const GalleryPaperSize& paper : kPaperSizes) {
    CustomGalleryItem item;
    // GetGalleryValue returns the same number for the current paper, which is how the value leads
    // back to this item.
    item.action_index = static_cast<int32_t>(paper.kind);
    item.caption = ToQString(paper.caption);
    item.description = ToQString(Description(paper));
    item.picture = ToQString(paper.picture);
    gallery_group_->Add(std::move(item));
  }
  gallery_group_->EndUpdate();
}

ActionValue RichEditControlPaperSizeGallery::GetGalleryValue() {
  ActionValue value;
  if (ProcessPaperSizeGalleryCommand* command = PaperCommand()) {
    const RichEditPaperKind kind = command->GetCurrentPaperKind();
    // A custom size has no item, so the value stays empty.
    if (kind != RichEditPaperKind::Custom) value = static_cast<int32_t>(kind);
  }
  FollowMeasurementUnit();
  return value;
}

// Ignores an empty value, a style name or a number outside 0 to 255. A number in that range is
// passed on even when the gallery lists no such kind.
void RichEditControlPaperSizeGallery::SetGalleryValue(const ActionValue& value) {
  ProcessPaperSizeGalleryCommand* command = PaperCommand();
  const auto* kind = std::get_if<int32_t>(&value);
  if (command == nullptr || kind == nullptr || *kind < 0 || *kind > 255) return;
  command->SetPaperKind(static_cast<RichEditPaperKind>(*kind));
}

// Rewrites the items in place, found by paper kind, so their order plays no part and a missing one
// is skipped. The fields are changed directly, without a call on the group, hence the
// NotifyItemsChanged before the update ends.
void RichEditControlPaperSizeGallery::UpdateItemCaptions() {
  if (gallery_group_ == nullptr) return;
  gallery_group_->BeginUpdate();
  for (const GalleryPaperSize& paper : kPaperSizes) {
    CustomGalleryItem* item =
        FindGalleryItem(gallery_group_, ActionValue(static_cast<int32_t>(paper.kind)));
    if (item == nullptr) continue;
    item->caption = ToQString(paper.caption);
    item->description = ToQString(Description(paper));
  }
  gallery_group_->NotifyItemsChanged();
  gallery_group_->EndUpdate();
}

// ---- Page margins

RichEditControlPageMarginsGallery::RichEditControlPageMarginsGallery(
    const ActionClass& action_class)
    : RichEditControlCustomGalleryAction(action_class) {}

RichEditControlPageMarginsGallery::~RichEditControlPageMarginsGallery() { FreeGalleryCommand(); }

ProcessPageMarginsGalleryCommand* RichEditControlPageMarginsGallery::MarginsCommand() const {
  return dynamic_cast<ProcessPageMarginsGalleryCommand*>(command_.get());
}

void RichEditControlPageMarginsGallery::CreateGalleryCommand() { command_ = MakeCommand(); }
void RichEditControlPageMarginsGallery::FreeGalleryCommand() { command_.reset(); }

std::u16string RichEditControlPageMarginsGallery::Description(
    const GalleryMarginPreset& preset) const {
  const RichEditDocumentUnit unit = GetGalleryMeasurementUnit();
  const QString abbreviation = UnitAbbreviation(unit);
  // Builds one line of the description: two captions with their margins, parted by tabs. For the
  // first preset in centimetres the top margin is 0.79 * 2.54 = 2.0066, shown as 2.01.
  const auto line = [&](CommandStringId first, float a, CommandStringId second, float b) {
    return ToQString(Str(first)) + QStringLiteral(":\t") +
           FormatNumber(InchesToUnit(a, unit), Locale()) + QLatin1Char(' ') + abbreviation +
           QLatin1Char('\t') + ToQString(Str(second)) + QStringLiteral(":\t") +
           FormatNumber(InchesToUnit(b, unit), Locale()) + QLatin1Char(' ') + abbreviation;
  };
  const QString text =
      line(CommandStringId::RichEditCommandPageMarginsGalleryTopPartCaption, preset.margins[0],
           CommandStringId::RichEditCommandPageMarginsGalleryBottomPartCaption, preset.margins[1]) +
      QStringLiteral("\r\n") +
      line(CommandStringId::RichEditCommandPageMarginsGalleryLeftPartCaption, preset.margins[2],
           CommandStringId::RichEditCommandPageMarginsGalleryRightPartCaption, preset.margins[3]);
  return FromQString(text);
}

void RichEditControlPageMarginsGallery::PopulateGallery(CustomGalleryGroups& groups) {
  gallery_group_ = AddGalleryGroup(groups);
  gallery_group_->BeginUpdate();
  for (int32_t i = 0; i < static_cast<int32_t>(kMarginPresets.size()); ++i) {
    const GalleryMarginPreset& preset = kMarginPresets[static_cast<size_t>(i)];
    CustomGalleryItem item;
    // The position is the action value, so SetGalleryValue can index the table with it directly.
    item.action_index = i;
    item.caption = ToQString(GalleryMarginPresetCaption(i));
    item.description = ToQString(Description(preset));
    item.picture = ToQString(preset.picture);
    gallery_group_->Add(std::move(item));
  }
  gallery_group_->EndUpdate();
}

// Looks for the preset whose four margins equal the document's. Without a command or a match the
// value stays empty and names no item. The unit check runs in either case.
ActionValue RichEditControlPageMarginsGallery::GetGalleryValue() {
  ActionValue value;
  if (ProcessPageMarginsGalleryCommand* command = MarginsCommand()) {
    const ProcessPageMarginsGalleryCommand::Margins margins = command->GetCurrentMargins();
    for (int32_t i = 0; i < static_cast<int32_t>(kMarginPresets.size()); ++i) {
      // Exact equality: a margin a rounding error away is no preset.
      if (margins == kMarginPresets[static_cast<size_t>(i)].margins) {
        value = i;
        break;
      }
    }
  }
  FollowMeasurementUnit();
  return value;
}

// The upper bound matters as much as the type, because the number indexes the preset table: 0 to 3
// pass, while 4 or a negative number is ignored.
void RichEditControlPageMarginsGallery::SetGalleryValue(const ActionValue& value) {
  ProcessPageMarginsGalleryCommand* command = MarginsCommand();
  const auto* index = std::get_if<int32_t>(&value);
  if (command == nullptr || index == nullptr || *index < 0 ||
      *index >= static_cast<int32_t>(kMarginPresets.size()))
    return;
  command->SetMargins(kMarginPresets[static_cast<size_t>(*index)].margins);
}

void RichEditControlPageMarginsGallery::UpdateItemCaptions() {
  if (gallery_group_ == nullptr) return;
  gallery_group_->BeginUpdate();
  for (int32_t i = 0; i < static_cast<int32_t>(kMarginPresets.size()); ++i) {
    CustomGalleryItem* item = FindGalleryItem(gallery_group_, ActionValue(i));
    if (item == nullptr) continue;
    item->caption = ToQString(GalleryMarginPresetCaption(i));
    item->description = ToQString(Description(kMarginPresets[static_cast<size_t>(i)]));
  }
  gallery_group_->NotifyItemsChanged();
  gallery_group_->EndUpdate();
}

// ---- Style galleries

DocumentModel* RichEditControlCustomStylesGalleryAction::Model() const {
  RichEditControl* control = BoundControl();
  return control != nullptr ? control->DocumentServer().GetDocumentModelOrNull() : nullptr;
}

// Accepts a RichEditControlHost and no other EditingControlHost, because the style galleries need
// the real control behind it. With null here Model() is null too, and no styles are read.
RichEditControl* RichEditControlCustomStylesGalleryAction::BoundControl() const {
  auto* host = dynamic_cast<RichEditControlHost*>(Control());
  return host != nullptr ? &host->Control() : nullptr;
}

// Adds an empty group. The items depend on the open document, so they come later, in UpdateTarget.
void RichEditControlCustomStylesGalleryAction::PopulateGallery(CustomGalleryGroups& groups) {
  gallery_group_ = AddGalleryGroup(groups);
}

// Brings the items in line with the document after the base class has handled the target. Model
// and group are tested before NeedsUpdate, which uses the group without a test of its own. When
// nothing differs, the wait cursor and the drawing of previews are spared. The guards unwind in
// reverse order, also on an exception: the group's update ends first, then the cursor is restored.
void RichEditControlCustomStylesGalleryAction::UpdateTarget(ActionTarget* target) {
  RichEditControlCustomGalleryAction::UpdateTarget(target);
  if (Model() == nullptr || gallery_group_ == nullptr || !NeedsUpdate()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const Finally restore([] { QGuiApplication::restoreOverrideCursor(); });
  gallery_group_->BeginUpdate();
  const Finally end([this] { gallery_group_->EndUpdate(); });
  UpdateItems();
  // The state of this cycle follows the items it made.
  SetEnabled(gallery_group_->Count() > 0);
}

// Runs after the base class has set its state, so the item count has the last word: an empty
// gallery is disabled.
void RichEditControlCustomStylesGalleryAction::DoUpdateState() {
  RichEditControlCustomGalleryAction::DoUpdateState();
  SetEnabled(gallery_group_ != nullptr && gallery_group_->Count() > 0);
}

// Null without a document and for style types other than these three; callers take that as nothing
// to do.
StyleCollectionBase* RichEditControlCustomStylesGalleryAction::GetStyles(StyleType type) const {
  DocumentModel* model = Model();
  if (model == nullptr) return nullptr;
  switch (type) {
    case StyleType::ParagraphStyle:
      return &model->ParagraphStyles();
    case StyleType::CharacterStyle:
      return &model->CharacterStyles();
    case StyleType::TableStyle:
      return &TableStylesOf(*model);
    default:
      return nullptr;
  }
}

// Name and type are compared together, since a paragraph style and a character style can share a
// name and both need an item. The caption holds StyleName(), not the localized name, and must keep
// doing so for this test and StyleExists to work.
bool RichEditControlCustomStylesGalleryAction::HasStyleItem(const StyleBase& style) const {
  if (gallery_group_ == nullptr) return false;
  const QString name = ToQString(style.StyleName());
  const auto type = static_cast<int32_t>(style.GetStyleType());
  for (int32_t i = 0; i < gallery_group_->Count(); ++i) {
    const CustomGalleryItem& item = gallery_group_->Item(i);
    if (item.caption == name && item.tag == type) return true;
  }
  return false;
}

// True for a style that still lacks an item, not for one already shown: it selects what to add.
bool RichEditControlCustomStylesGalleryAction::IsStyleToShow(const StyleBase& style) const {
  return !style.Deleted() && !HasStyleItem(style);
}

bool RichEditControlCustomStylesGalleryAction::StyleExists(const CustomGalleryItem& item,
                                                           StyleType type) const {
  StyleCollectionBase* styles = GetStyles(type);
  if (styles == nullptr) return false;
  const std::u16string name = FromQString(item.caption);
  for (int32_t i = 0; i < styles->Count(); ++i) {
    const StyleBase& style = *styles->GetItemBase(i);
    // A deleted style stays in its collection for undo; it is gone to the gallery.
    if (!style.Deleted() && style.StyleName() == name &&
        static_cast<int32_t>(style.GetStyleType()) == item.tag)
      return true;
  }
  return false;
}

// The tag test is needed because one group can hold items of two types. Without it, checking the
// character styles would find no match for a paragraph item and declare it obsolete.
bool RichEditControlCustomStylesGalleryAction::IsItemObsolete(const CustomGalleryItem& item,
                                                              StyleType type) const {
  return item.tag == static_cast<int32_t>(type) && !StyleExists(item, type);
}

// Applies the same two tests as UpdateItemsForType but stops at the first difference. The two must
// stay in step: a difference reported here and not removed there would repeat the update, with its
// wait cursor, on later calls of UpdateTarget.
bool RichEditControlCustomStylesGalleryAction::NeedsUpdateForType(StyleType type) const {
  StyleCollectionBase* styles = GetStyles(type);
  if (styles == nullptr) return false;
  for (int32_t i = 0; i < styles->Count(); ++i) {
    if (IsStyleToShow(*styles->GetItemBase(i))) return true;
  }
  for (int32_t i = gallery_group_->Count() - 1; i >= 0; --i) {
    if (IsItemObsolete(gallery_group_->Item(i), type)) return true;
  }
  return false;
}

// A renamed style shows up as one addition and one removal: from A to B, B has no item and is
// added, then A's item finds no style and is deleted. Unchanged styles keep their item and its
// preview.
void RichEditControlCustomStylesGalleryAction::UpdateItemsForType(StyleType type) {
  StyleCollectionBase* styles = GetStyles(type);
  if (styles == nullptr) return;
  for (int32_t i = 0; i < styles->Count(); ++i) {
    const StyleBase& style = *styles->GetItemBase(i);
    if (IsStyleToShow(style)) AddStyleItem(style);
  }
  // Runs from the end because a deletion moves the later items down; going forward would skip the
  // item after a deleted one.
  for (int32_t i = gallery_group_->Count() - 1; i >= 0; --i) {
    if (IsItemObsolete(gallery_group_->Item(i), type)) gallery_group_->Delete(i);
  }
}

// The style's name is stored twice: as the caption, for matching against the document, and as the
// action value, which SetGalleryValue gets back. The tag keeps the type, which the name alone does
// not tell.
void RichEditControlCustomStylesGalleryAction::AddStyleItem(const StyleBase& style) {
  CustomGalleryItem item;
  item.caption = ToQString(style.StyleName());
  item.glyph = CreateStylePreview(style);
  item.tag = static_cast<int32_t>(style.GetStyleType());
  item.action_index = style.StyleName();
  gallery_group_->Add(std::move(item));
}

// ---- Quick styles

namespace {

// The factor against 96 dots per inch: 144 gives 1.5. Without a screen, sizes stay unscaled.
double ScreenScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

// 0 is the automatic colour and becomes black; for other colours the alpha byte is dropped.
QColor ModelColor(AlphaColor color) {
  if (color == 0) return Qt::black;
  return QColor::fromRgb(color & 0x00FFFFFFU);
}

// The restyle of one paragraph or run step, the style's own use flags cleared.
template <typename Properties, typename StyleProperties>
void ClearUsed(Properties& own, const StyleProperties& style) {
  // The mask holds what the style itself sets. Direct formatting under it is reset so that the new
  // style's values show, while the rest survives: a style that sets bold resets a run's own bold
  // and keeps its own italic.
  const auto mask = style.Info().Options().Value();
  if ((own.Info().Options().Value() & mask) != 0) own.ResetUse(mask);
}

// Asks the paragraph-style command whether the selection may be restyled (editable, not
// protected).
class QuickStyleStateCommand final : public ChangeParagraphStyleCommandBase {
 public:
  using ChangeParagraphStyleCommandBase::ChangeParagraphStyleCommandBase;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  // SetGalleryValue asks this command for its UI state and does not execute it, so the index is
  // not applied to a paragraph.
  int32_t GetTargetStyleIndex(const Paragraph& /*paragraph*/) const override { return 0; }
};

}  // namespace

// Narrows the base rule to primary styles; deleted styles and those that have an item are already
// out.
bool RichEditControlQuickStylesGallery::IsStyleToShow(const StyleBase& style) const {
  return RichEditControlCustomStylesGalleryAction::IsStyleToShow(style) && style.Primary();
}

// Both types share one group. The character styles are checked just when the paragraph styles show
// no difference.
bool RichEditControlQuickStylesGallery::NeedsUpdate() {
  return NeedsUpdateForType(StyleType::ParagraphStyle) ||
         NeedsUpdateForType(StyleType::CharacterStyle);
}

void RichEditControlQuickStylesGallery::UpdateItems() {
  UpdateItemsForType(StyleType::ParagraphStyle);
  UpdateItemsForType(StyleType::CharacterStyle);
}

// Draws the style's name in a band at the bottom in the application's font, and a sample text
// above it in the style's own font. At scale 1 the image is 64 by 48 with a border of 3; a band 15
// high then takes rows 30 to 44 and the sample rows 3 to 26.
QImage RichEditControlQuickStylesGallery::CreateStylePreview(const StyleBase& style) {
  const double scale = ScreenScale();
  const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
  QImage image(scaled(64), scaled(48), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect inner =
      QRect(QPoint(0, 0), image.size()).adjusted(scaled(3), scaled(3), -scaled(3), -scaled(3));
  const QFont default_font = QApplication::font();
  const QFontMetrics default_metrics(default_font);
  const int band_height = default_metrics.height();
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: with bottom 44 and height
  // 15 the band starts at 30.
  const QRect band(inner.left(), inner.bottom() + 1 - band_height, inner.width(), band_height);
  QString name = ToQString(style.LocalizedStyleName());
  if (style.GetStyleType() == StyleType::ParagraphStyle) name = QStringLiteral("¶ ") + name;
  painter.setFont(default_font);
  painter.setPen(Qt::black);
  painter.drawText(band, Qt::AlignCenter,
                   default_metrics.elidedText(name, Qt::ElideRight, band.width()));

  MergedCharacterProperties merged =
      style.GetStyleType() == StyleType::ParagraphStyle
          ? static_cast<const ParagraphStyle&>(style).GetMergedCharacterProperties()
          : static_cast<const CharacterStyle&>(style).GetMergedCharacterProperties();
  const CharacterFormattingInfo& info = merged.Info();
  QFont font(info.font_name.empty() ? default_font.family() : ToQString(info.font_name));
  // The size is stored in half points: 21 means 10.5 points. Zero or less leaves the font's
  // default size, as setPointSizeF needs a positive number.
  if (info.double_font_size > 0) font.setPointSizeF(info.double_font_size / 2.0);
  font.setBold(info.font_bold);
  font.setItalic(info.font_italic);
  font.setUnderline(info.font_underline_type != UnderlineType::None);
  painter.setFont(font);
  painter.setPen(ModelColor(info.fore_color));
  // The height is kept from going negative when a tall application font leaves no room above the
  // band.
  const QRect sample(inner.left(), inner.top(), inner.width(),
                     std::max(0, band.top() - scaled(3) - inner.top()));
  // A large style font can exceed the sample area; the clip keeps it off the name below.
  painter.setClipRect(sample);
  painter.drawText(sample, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("AaBbCcDd"));
  painter.end();
  // Fully opaque.
  return image.convertToFormat(QImage::Format_RGB32);
}

// Names the style the selection has in common. Within one paragraph style, runs with character
// style indices 0, 0 give that paragraph style, 2, 2 give character style 2, and 0, 2 give an
// empty value. If the paragraph styles differ, 0, 0 gives the name of character style 0.
ActionValue RichEditControlQuickStylesGallery::GetGalleryValue() {
  DocumentModel* model = Model();
  if (model == nullptr) return {};
  auto* story = static_cast<PieceTable*>(model->ActivePieceTable());
  const RunInfo& interval = model->Selections().Full()->Interval();
  const int32_t s = interval.NormalizedStart().RunIndex();
  // The end position may lie one past the last run, so it is cut to Count() - 1; the loop includes
  // the run it ends on.
  const int32_t e = std::min(interval.NormalizedEnd().RunIndex(), story->Runs().Count() - 1);
  const TextRunBase* first = story->Run(s);
  if (first == nullptr) return {};
  const int32_t character_style = first->CharacterStyleIndex();
  const int32_t paragraph_style = first->Paragraph()->ParagraphStyleIndex();
  int32_t sum = 0;
  bool same_character = true;
  bool same_paragraph = true;
  for (int32_t i = s; i <= e; ++i) {
    const TextRunBase* run = story->Run(i);
    // With indices from 0 up, a sum of 0 means that no run has a character style other than the
    // first.
    sum += run->CharacterStyleIndex();
    if (i == s) continue;
    same_character = same_character && run->CharacterStyleIndex() == character_style;
    same_paragraph = same_paragraph && run->Paragraph()->ParagraphStyleIndex() == paragraph_style;
  }
  if (same_paragraph && sum == 0) {
    if (paragraph_style < 0 || paragraph_style >= model->ParagraphStyles().Count()) return {};
    return model->ParagraphStyles().GetItem(paragraph_style)->StyleName();
  }
  if (same_character && character_style >= 0 &&
      character_style < model->CharacterStyles().Count()) {
    return model->CharacterStyles().GetItem(character_style)->StyleName();
  }
  return {};
}

// Applies the named style to the selection. The character styles are searched just when no
// paragraph style has the name, so at most one of the two indices is set. An unknown name returns
// before an update or undo step is opened.
void RichEditControlQuickStylesGallery::SetGalleryValue(const ActionValue& value) {
  RichEditControl* control = BoundControl();
  DocumentModel* model = Model();
  const auto* name = std::get_if<std::u16string>(&value);
  if (control == nullptr || model == nullptr || name == nullptr) return;
  const int32_t paragraph_index = model->ParagraphStyles().GetStyleIndexByName(*name);
  const int32_t character_index =
      paragraph_index >= 0 ? -1 : model->CharacterStyles().GetStyleIndexByName(*name);
  if (paragraph_index < 0 && character_index < 0) return;
  {
    // A read-only or protected selection keeps its styles.
    QuickStyleStateCommand state_command(*control);
    std::unique_ptr<ICommandUIState> state = state_command.CreateDefaultCommandUIState();
    state_command.UpdateUIState(*state);
    if (!state->Enabled()) return;
  }
  auto* story = static_cast<PieceTable*>(model->ActivePieceTable());
  const RunInfo& interval = model->Selections().Full()->Interval();
  // The two ends are copied before the styles change, so the loops below run on fixed positions.
  const DocumentModelPosition start = interval.NormalizedStart();
  const DocumentModelPosition end = interval.NormalizedEnd();
  // One model update and one undo step for the whole restyle.
  control->BeginUpdate();
  // These objects close in reverse order, at the early return too: the transaction first, then the
  // model's update, then the control's.
  const Finally end_control([control] { control->EndUpdate(); });
  model->BeginUpdate();
  const Finally end_model([model] { model->EndUpdate(); });
  HistoryTransaction transaction(&model->History());
  if (paragraph_index >= 0) {
    const ParagraphStyle& style = *model->ParagraphStyles().GetItem(paragraph_index);
    const int32_t last = std::min(end.ParagraphIndex(), story->Paragraphs().Count() - 1);
    // A paragraph touched at one place is restyled entirely. Direct formatting is cleared on the
    // paragraph and on its runs, from the first to the last inclusive.
    for (int32_t p = start.ParagraphIndex(); p <= last; ++p) {
      Paragraph& paragraph = *story->Paragraphs()[p];
      paragraph.SetParagraphStyleIndex(paragraph_index);
      ClearUsed(paragraph.ParagraphProperties(), style.ParagraphProperties());
      for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
        ClearUsed(story->Run(r)->CharacterProperties(), style.CharacterProperties());
      }
    }
    return;
  }
  // The paragraph case has returned by now, so the character index is valid. Paragraph formatting
  // is left as it is.
  const CharacterStyle& style = *model->CharacterStyles().GetItem(character_index);
  const int32_t last = std::min(end.RunIndex(), story->Runs().Count() - 1);
  for (int32_t r = start.RunIndex(); r <= last; ++r) {
    TextRunBase& run = *story->Run(r);
    run.SetCharacterStyleIndex(character_index);
    ClearUsed(run.CharacterProperties(), style.CharacterProperties());
  }
}

// ---- Table styles

namespace {

// The tables one range of the selection touches: those inside it, and the tables of the cells
// at its two ends when they are not already the first or last inside table.
struct TouchedTables {
  // Tables whose first and last paragraphs both lie in the range, in the order of the story's
  // collection.
  std::vector<Table*> inside;
  Table* start = nullptr;
  Table* end = nullptr;
};

// Makes one step per selection range. Take paragraphs 3 to 20, table A at 1 to 5 and table B at 8
// to 12: B is inside; A begins before the range but holds paragraph 3, so it becomes start;
// paragraph 20 is in no table, so end stays null.
std::vector<TouchedTables> TablesOfSelection(DocumentModel& model) {
  std::vector<TouchedTables> steps;
  auto* story = static_cast<PieceTable*>(model.ActivePieceTable());
  auto* story_tables = dynamic_cast<StoryTables*>(story->StoryTables());
  Selection& selection = *model.Selections().Full();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const RunInfo& interval = selection.GetItem(i)->Interval();
    const int32_t first = interval.NormalizedStart().ParagraphIndex();
    const int32_t last = interval.NormalizedEnd().ParagraphIndex();
    TouchedTables step;
    if (story_tables != nullptr) {
      const TableCollection& tables = story_tables->Tables();
      for (int32_t t = 0; t < tables.Count(); ++t) {
        Table* table = tables.GetTable(t);
        if (table->StartParagraphIndex() >= first && table->EndParagraphIndex() <= last &&
            table->StartParagraphIndex() >= 0)
          step.inside.push_back(table);
      }
    }
    const auto table_at = [&](int32_t paragraph) -> Table* {
      CustomTableCell* cell = story->GetTableCell(paragraph);
      return cell != nullptr ? AsTableCell(cell)->Table() : nullptr;
    };
    step.start = table_at(first);
    // The tables are compared by their first paragraph, so a table that opens the range is not
    // listed both as start and as inside.
    if (step.start != nullptr && !step.inside.empty() &&
        step.inside.front()->StartParagraphIndex() == step.start->StartParagraphIndex())
      step.start = nullptr;
    step.end = table_at(last);
    if (step.end != nullptr && !step.inside.empty() &&
        step.inside.back()->StartParagraphIndex() == step.end->StartParagraphIndex())
      step.end = nullptr;
    // When both ends lie in one table, as with a caret in a cell, the table is kept as start
    // alone.
    if (step.end == step.start) step.end = nullptr;
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace

// Returns the one style name the touched tables share, or an empty string. Tables at index 0 or an
// invalid index are passed over: "Grid" beside such a table still gives "Grid", while "Grid"
// beside "List" gives nothing.
std::u16string RichEditControlTableStylesGallery::GetActiveStyleName() const {
  DocumentModel* model = Model();
  if (model == nullptr) return {};
  TableStyleCollection& styles = TableStylesOf(*model);
  const auto style_name = [&](const Table& table) -> std::optional<std::u16string> {
    // The collection's first style is the default of a table that names none.
    if (table.StyleIndex() <= 0 || table.StyleIndex() >= styles.Count()) return std::nullopt;
    return styles.GetItem(table.StyleIndex())->StyleName();
  };
  bool single = true;
  std::u16string name;
  const auto take = [&](const Table* table) {
    if (table == nullptr) return;
    const std::optional<std::u16string> own = style_name(*table);
    if (!own) return;
    // An empty name means that no styled table has been seen yet, so the first one sets it and
    // later ones are compared with it.
    if (name.empty()) {
      name = *own;
    } else if (*own != name) {
      single = false;
    }
  };
  for (const TouchedTables& step : TablesOfSelection(*model)) {
    take(step.start);
    for (const Table* table : step.inside) take(table);
    take(step.end);
  }
  return single ? name : std::u16string();
}

// Sets the style on the same tables that GetActiveStyleName reads, within one transaction. An
// empty or unknown name returns before that is opened. The table list is complete before the first
// style is set, so the search does not run on a document in change. A table listed in two steps
// just gets the same index again.
void RichEditControlTableStylesGallery::SetActiveStyleName(const std::u16string& name) {
  DocumentModel* model = Model();
  RichEditControl* control = BoundControl();
  if (name.empty() || model == nullptr || control == nullptr) return;
  const int32_t index = TableStylesOf(*model).GetStyleIndexByName(name);
  if (index < 0) return;
  control->BeginUpdate();
  const Finally end_control([control] { control->EndUpdate(); });
  model->BeginUpdate();
  const Finally end_model([model] { model->EndUpdate(); });
  HistoryTransaction transaction(&model->History());
  for (const TouchedTables& step : TablesOfSelection(*model)) {
    if (step.start != nullptr) step.start->SetStyleIndex(index);
    for (Table* table : step.inside) table->SetStyleIndex(index);
    if (step.end != nullptr) step.end->SetStyleIndex(index);
  }
}

// An empty name becomes an empty value, not an empty string, so a selection without a common style
// holds no name at all.
ActionValue RichEditControlTableStylesGallery::GetGalleryValue() {
  if (Model() == nullptr) return {};
  std::u16string name = GetActiveStyleName();
  if (name.empty()) return {};
  return name;
}

void RichEditControlTableStylesGallery::SetGalleryValue(const ActionValue& value) {
  if (const auto* name = std::get_if<std::u16string>(&value)) SetActiveStyleName(*name);
}

bool RichEditControlTableStylesGallery::NeedsUpdate() {
  return NeedsUpdateForType(StyleType::TableStyle);
}

// One document with a five by five table serves the whole run: CreateStylePreview gives that table
// one style after another.
void RichEditControlTableStylesGallery::UpdateItems() {
  // The previews are drawn from a table of a document that lives only while the items are built.
  std::unique_ptr<DocumentModel> preview = DocumentModel::Create();
  preview->BeginUpdate();
  preview_model_ = preview.get();
  preview_table_ = InsertTable(*preview->MainPieceTable(), 0, 5, 5);
  // Declared after the document, so it runs before the document is destroyed: the raw pointers are
  // cleared and the update is cancelled while the document still exists. CreateStylePreview relies
  // on the null pointers afterwards.
  const Finally release([&] {
    preview_table_ = nullptr;
    preview_model_ = nullptr;
    preview->CancelUpdate();
  });
  UpdateItemsForType(StyleType::TableStyle);
}

namespace {

// Five columns of 12 from an origin of 2 end at 2 + 5 * 12 = 62, and five rows of 8 end at 42.
// With one pixel more for a second border line, that fits the 65 by 46 image.
constexpr int kPreviewCellWidth = 12;
constexpr int kPreviewCellHeight = 8;
// A border wider than this (in model units) is drawn as two lines side by side.
constexpr int32_t kPreviewDoubleLineWidth = 20;

// Forces the alpha byte to full: 0x00336699 becomes 0xFF336699. A colour of 0 would come out as
// black, so callers for whom 0 means no fill test for it first.
uint32_t OpaqueArgb(AlphaColor color) { return 0xFF000000U | (color & 0x00FFFFFFU); }

bool IsDrawnBorder(const BorderBase& border) {
  return border.Style() != BorderLineStyle::Nil && border.Style() != BorderLineStyle::None;
}

// A border line from `from` to `to`; a wide border adds a second line one pixel further along
// `step` (down for a horizontal line, right for a vertical one).
void DrawPreviewBorder(painting::ICanvas& canvas, const BorderBase& border, painting::PointF from,
                       painting::PointF to, painting::PointF step) {
  if (!IsDrawnBorder(border)) return;
  painting::Pen pen;
  pen.color = OpaqueArgb(border.Color());
  const painting::PointF line[] = {from, to};
  canvas.DrawLines(pen, line);
  // A width of 20 still gives one line, 21 gives two.
  if (border.Width() <= kPreviewDoubleLineWidth) return;
  const painting::PointF second[] = {{from.x + step.x, from.y + step.y},
                                     {to.x + step.x, to.y + step.y}};
  canvas.DrawLines(pen, second);
}

// Row 2, column 1 starts at x = 2 + 12 = 14 and y = 2 + 2 * 8 = 18.
painting::PointF PreviewCellOrigin(int32_t row, int32_t column) {
  return {static_cast<float>(2 + column * kPreviewCellWidth),
          static_cast<float>(2 + row * kPreviewCellHeight)};
}

}  // namespace

// A background of 0 means no fill and leaves the white image showing. The preview table must be
// set, which CreateStylePreview checks before it calls this.
void RichEditControlTableStylesGallery::DrawStyleBackground(painting::ICanvas& canvas) const {
  const TableRowCollection& rows = preview_table_->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TableRow& row = *rows.GetItem(r);
    for (int32_t c = 0; c < row.Cells().Count(); ++c) {
      const AlphaColor background = row.GetCell(c)->GetActualBackgroundColor();
      if (background == 0) continue;
      const painting::PointF at = PreviewCellOrigin(r, c);
      canvas.FillRect(painting::Brush{OpaqueArgb(background)},
                      {at.x, at.y, kPreviewCellWidth, kPreviewCellHeight});
    }
  }
}

// Neighbouring cells share an edge: the right border of column 0 and the left border of column 1
// both lie at x = 14. Cells are drawn row by row from the left, so the later cell's line covers
// the earlier one, unless that cell has no border there.
void RichEditControlTableStylesGallery::DrawBorders(painting::ICanvas& canvas) const {
  const PieceTable& story = *preview_model_->MainPieceTable();
  const TableRowCollection& rows = preview_table_->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TableRow& row = *rows.GetItem(r);
    for (int32_t c = 0; c < row.Cells().Count(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      const painting::PointF at = PreviewCellOrigin(r, c);
      const float right = at.x + kPreviewCellWidth;
      const float bottom = at.y + kPreviewCellHeight;
      DrawPreviewBorder(canvas, cell.GetActualTopCellBorder(), at, {right, at.y}, {0, 1});
      DrawPreviewBorder(canvas, cell.GetActualBottomCellBorder(), {at.x, bottom}, {right, bottom},
                        {0, 1});
      DrawPreviewBorder(canvas, cell.GetActualLeftCellBorder(), at, {at.x, bottom}, {1, 0});
      DrawPreviewBorder(canvas, cell.GetActualRightCellBorder(), {right, at.y}, {right, bottom},
                        {1, 0});
      // A short line in the colour of the cell's text; the automatic colour is black.
      const Paragraph& paragraph = *story.Paragraphs()[cell.StartParagraphIndex()];
      // The first run of the cell's first paragraph supplies the colour. The line runs from 4 to 9
      // across the cell's 12 pixels and 5 down of its 8, which keeps it off the borders.
      const TextRunBase* run = story.Run(paragraph.FirstRunIndex());
      painting::Pen text_pen;
      if (run != nullptr && run->ForeColor() != 0) text_pen.color = OpaqueArgb(run->ForeColor());
      const painting::PointF text_line[] = {{at.x + 4, at.y + 5}, {at.x + 9, at.y + 5}};
      canvas.DrawLines(text_pen, text_line);
    }
  }
}

QImage RichEditControlTableStylesGallery::CreateStylePreview(const StyleBase& style) {
  QImage image(65, 46, QImage::Format_RGB32);
  image.fill(Qt::white);
  DocumentModel* model = Model();
  // Without a preview table, as after UpdateItems has ended, the result is the plain white image.
  if (preview_model_ == nullptr || preview_table_ == nullptr || model == nullptr) return image;
  TableStyleCollection& styles = TableStylesOf(*model);
  // A style index belongs to one document, so the open document's index cannot be used on the
  // preview table. The style is found by name, copied over and set by its new index.
  const int32_t source = styles.GetStyleIndexByName(style.StyleName());
  if (source < 0) return image;
  // Copy returns the index of the style of that name in the preview's document.
  preview_table_->SetStyleIndex(styles.GetItem(source)->Copy(*preview_model_));
  QPainter painter(&image);
  qt::QtCanvas canvas(painter);
  // The backgrounds first, so that no fill covers a neighbour's border.
  DrawStyleBackground(canvas);
  DrawBorders(canvas);
  return image;
}

// ---- Making them

bool IsGalleryActionClass(std::string_view name) {
  return name == "RichEditControlPaperSizeGallery" || name == "RichEditControlPageMarginsGallery" ||
         name == "RichEditControlQuickStylesGallery";
}

// Makes the gallery for three class names and leaves other names to CreateAction.
// IsGalleryActionClass lists the same three and has to be kept in step.
std::unique_ptr<BasicAction> CreateGalleryAction(const ActionClass& action_class) {
  std::unique_ptr<BasicAction> action;
  if (action_class.name == "RichEditControlPaperSizeGallery") {
    action = std::make_unique<RichEditControlPaperSizeGallery>(action_class);
  } else if (action_class.name == "RichEditControlPageMarginsGallery") {
    action = std::make_unique<RichEditControlPageMarginsGallery>(action_class);
  } else if (action_class.name == "RichEditControlQuickStylesGallery") {
    action = std::make_unique<RichEditControlQuickStylesGallery>(action_class);
  } else {
    return CreateAction(action_class);
  }
  // The name has to be there before the gallery is filled, because AddGalleryGroup names the group
  // after it.
  action->SetName(std::string(action_class.name));
  return action;
}

}  // namespace qw
