/*
 * Builds the tabbed ribbon from the layout rows and fits its pages to the window's width. The
 * constructor makes the shared drop-down menus first, then the tabs, and registers groups,
 * actions, widgets and menus by name in the hash tables that the lookups read. Tab names, tab bar
 * entries and stacked pages share one index. An event filter on the pages and their scroll areas
 * leads to FitTab, which shrinks groups and measures the page after each step. The galleries keep
 * their own value or selection and report a choice through a callback or their client.
 */
#include "app/ribbon.h"

#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <array>

#include "app/actions/rich_edit_control_action.h"

namespace qw {

// The length is passed along, so the view needs no terminating null and text with embedded nulls
// is kept whole.
QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

// The outer layout holds exactly two entries in this order: the items at 0 and the caption row at
// 1. AddCaptionButton finds the caption row by that position.
RibbonGroup::RibbonGroup(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent),
      items_(new QHBoxLayout),
      caption_(new QLabel(caption)),
      caption_text_(caption) {
  setObjectName(name);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 2, 4, 0);
  outer->setSpacing(0);
  items_->setSpacing(2);
  items_->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(items_, 1);
  auto* caption_row = new QHBoxLayout;
  caption_row->setContentsMargins(0, 0, 0, 0);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setObjectName(name + QStringLiteral("Caption"));
  // The group's own size hint keeps room for the caption; a short group cuts it.
  caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  caption_row->addWidget(caption_, 1);
  outer->addLayout(caption_row);
}

// The hint is measured from the whole caption, so the parent layout must be told that the geometry
// changed even if the elided text stays the same.
void RibbonGroup::SetCaption(const QString& caption) {
  caption_text_ = caption;
  ShowCaption();
  updateGeometry();
}

QToolButton* RibbonGroup::AddCaptionButton(const QString& name) {
  caption_button_ = new QToolButton(this);
  caption_button_->setObjectName(name);
  caption_button_->setAutoRaise(true);
  caption_button_->setText(QStringLiteral("↘"));
  caption_button_->setFixedSize(16, 16);
  // Entry 1 of the outer layout is the caption row made in the constructor; the label there
  // stretches, so the button ends up at the right edge.
  static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout())->addWidget(caption_button_);
  return caption_button_;
}

void RibbonGroup::AddLarge(QWidget* item) { Add(item, true); }
void RibbonGroup::AddSmall(QWidget* item) { Add(item, false); }

// The button's style and icon size are recorded here as its designed look, and Arrange restores
// them later. Callers therefore style a button before adding it. For other widgets the two
// recorded values are placeholders that Arrange does not read.
void RibbonGroup::Add(QWidget* item, bool large) {
  auto* button = qobject_cast<QToolButton*>(item);
  entries_.push_back({item, large,
                      button != nullptr ? button->toolButtonStyle() : Qt::ToolButtonIconOnly,
                      button != nullptr ? button->iconSize() : QSize()});
  Arrange();
}

// An unchanged step does nothing, so a caller that needs the columns measured afresh calls
// Rearrange itself, as FitTab does.
void RibbonGroup::SetShrink(Shrink shrink) {
  if (shrink == shrink_) return;
  shrink_ = shrink;
  Rearrange();
}

void RibbonGroup::Rearrange() {
  Arrange();
  updateGeometry();
}

// Deals the entries into columns in the order they were added. With one large item followed by
// four small ones, the designed look gives three columns (1, 3 and 1 items); once shrunk, the
// large item stacks too and two columns remain (3 and 2).
void RibbonGroup::Arrange() {
  // The columns are laid out anew; the items stay.
  while (QLayoutItem* item = items_->takeAt(0)) {
    if (QLayout* column = item->layout()) {
      while (QLayoutItem* inner = column->takeAt(0)) delete inner;
    }
    // Deleting a layout item leaves its widget alive, since the widget belongs to its parent. For
    // a column the item is the nested layout itself, emptied just above.
    delete item;
  }
  QVBoxLayout* column = nullptr;
  int in_column = 0;
  for (const Entry& entry : entries_) {
    if (auto* button = qobject_cast<QToolButton*>(entry.widget)) {
      if (shrink_ == Shrink::Designed) {
        button->setToolButtonStyle(entry.style);
        button->setIconSize(entry.icon_size);
      } else {
        // A button without a picture keeps its text.
        const bool icon_only = shrink_ == Shrink::IconsOnly && !button->icon().isNull();
        button->setToolButtonStyle(icon_only ? Qt::ToolButtonIconOnly
                                             : Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
      }
    }
    if (entry.large && shrink_ == Shrink::Designed) {
      items_->addWidget(entry.widget);
      // A large item closes the open column, so a small item after it starts a new one and the
      // order on screen stays that of the entries.
      column = nullptr;
      continue;
    }
    if (column == nullptr || in_column == 3) {
      column = new QVBoxLayout;
      column->setSpacing(1);
      column->setContentsMargins(0, 0, 0, 0);
      items_->addLayout(column);
      in_column = 0;
    }
    column->addWidget(entry.widget);
    ++in_column;
  }
  // Both layouts drop their cached sizes, because FitTab measures the page straight after this
  // without waiting for the event loop.
  items_->invalidate();
  layout()->invalidate();
}

// Widens the hint to hold the full caption, 4 pixels of slack, the caption button and the margins.
// A caption of 60 pixels with its 16 pixel button needs 60 + 4 + 16 + 8 = 88. With icons only, the
// caption text no longer counts and is elided instead.
QSize RibbonGroup::sizeHint() const {
  QSize size = QWidget::sizeHint();
  if (shrink_ != Shrink::IconsOnly) {
    const QMargins margins = layout()->contentsMargins();
    const int caption = caption_->fontMetrics().horizontalAdvance(caption_text_) + 4 +
                        (caption_button_ != nullptr ? caption_button_->width() : 0);
    size.setWidth(std::max(size.width(), caption + margins.left() + margins.right()));
  }
  return size;
}

// The minimum is raised to the hint, so a layout cannot squeeze the group below the width that its
// present shrink step asks for.
QSize RibbonGroup::minimumSizeHint() const {
  QSize size = QWidget::minimumSizeHint();
  size.setWidth(std::max(size.width(), sizeHint().width()));
  return size;
}

void RibbonGroup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowCaption();
}

// Elides from the stored whole caption and not from the text on show, so the caption grows back
// when the group widens. The tooltip carries the full text only while it is cut.
void RibbonGroup::ShowCaption() {
  const QString shown =
      caption_->fontMetrics().elidedText(caption_text_, Qt::ElideRight, caption_->width());
  if (caption_->text() != shown) caption_->setText(shown);
  caption_->setToolTip(shown == caption_text_ ? QString() : caption_text_);
}

namespace {

// Picker values keep red in the lowest byte, the reverse of QRgb, so the channels are taken apart
// one by one. The two special values are not colours and must be sorted out before this call.
QColor PickerColor(uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// The swatch 0xED7D31 has red 0xED, green 0x7D and blue 0x31, and so becomes the picker value
// 0x00317DED.
uint32_t PickerValue(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

// Written as QRgb, with red in the high byte. QColor ignores the missing alpha and makes the
// colours opaque. The order is the order on screen, ten to a row.
constexpr std::array<QRgb, 20> kGalleryColors = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4,
                                                 0xED7D31, 0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47,
                                                 0xC00000, 0xFF0000, 0xFFFF00, 0x92D050, 0x00B050,
                                                 0x00B0F0, 0x0070C0, 0x002060, 0x7030A0, 0x808080};

}  // namespace

RibbonColorGallery::RibbonColorGallery(QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)), value_(kRibbonDefaultColor) {
  setPopupMode(QToolButton::InstantPopup);
  setMenu(menu_);
  QAction* automatic = menu_->addAction(QStringLiteral("Automatická"));
  automatic->setObjectName(QStringLiteral("Automatic"));
  connect(automatic, &QAction::triggered, this, [this] { Choose(kRibbonDefaultColor); });
  auto* grid_action = new QWidgetAction(menu_);
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(2);
  for (size_t i = 0; i < kGalleryColors.size(); ++i) {
    auto* swatch = new QToolButton(grid);
    const QColor color(kGalleryColors[i]);
    swatch->setObjectName(color.name());
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    swatch->setIcon(QIcon(pixmap));
    swatch->setAutoRaise(true);
    connect(swatch, &QToolButton::clicked, this, [this, color] {
      // The swatches sit inside a widget action, where a click does not close the menu as a click
      // on a plain entry does.
      menu_->close();
      Choose(PickerValue(color));
    });
    // Swatch 13 lands in row 1, column 3.
    layout->addWidget(swatch, static_cast<int>(i / 10), static_cast<int>(i % 10));
  }
  grid_action->setDefaultWidget(grid);
  menu_->addAction(grid_action);
  QAction* none = menu_->addAction(QStringLiteral("Bez barvy"));
  none->setObjectName(QStringLiteral("NoColor"));
  connect(none, &QAction::triggered, this, [this] { Choose(kRibbonNoColor); });
  Repaint();
}

// Shows a colour without calling on_color_chosen, so the document's colour can be reflected here
// without being applied again.
void RibbonColorGallery::SetColorValue(uint32_t value) {
  value_ = value;
  Repaint();
}

// The value is stored before the callback runs, so a callback that reads ColorValue already sees
// the new choice.
void RibbonColorGallery::Choose(uint32_t value) {
  SetColorValue(value);
  if (on_color_chosen) on_color_chosen(value);
}

void RibbonColorGallery::Repaint() {
  // A bar of the current colour under the letter; a frame alone for automatic and none.
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, 24, 18), Qt::AlignCenter, QStringLiteral("A"));
  const bool special = value_ == kRibbonDefaultColor || value_ == kRibbonNoColor;
  painter.fillRect(QRect(2, 19, 20, 4), special ? QColor(Qt::transparent) : PickerColor(value_));
  painter.drawRect(QRect(2, 19, 19, 3));
  painter.end();
  // A tool button takes its icon from its default action whenever that action changes, so the
  // picture goes on the action too, or the next change would wipe it.
  if (defaultAction() != nullptr) defaultAction()->setIcon(QIcon(pixmap));
  setIcon(QIcon(pixmap));
}

// The reference points into a vector and holds only until the next Add or Delete. The listener is
// told before the caller gets the item, so later edits through the reference need
// NotifyItemsChanged.
CustomGalleryItem& CustomGalleryGroup::Add(CustomGalleryItem item) {
  items_.push_back(std::move(item));
  Changed();
  return items_.back();
}

// The index must name an existing item; it is not checked here.
void CustomGalleryGroup::Delete(int32_t index) {
  items_.erase(items_.begin() + index);
  Changed();
}

// Calls nest. Two BeginUpdate calls, several additions and two EndUpdate calls give one
// notification, sent by the second EndUpdate; with no change in between there is none.
void CustomGalleryGroup::EndUpdate() {
  --lock_count_;
  if (lock_count_ == 0 && change_pending_) Changed();
}

void CustomGalleryGroup::Changed() {
  if (lock_count_ > 0) {
    change_pending_ = true;
    return;
  }
  // Cleared before the call, so that a change the listener makes under a new BeginUpdate stays
  // pending.
  change_pending_ = false;
  if (changed) changed();
}

CustomGalleryGroup& CustomGalleryGroups::Add(const QString& name) {
  // Each group is held by pointer, so references handed out earlier stay valid when the vector
  // grows.
  groups_.push_back(std::make_unique<CustomGalleryGroup>(name));
  CustomGalleryGroup& group = *groups_.back();
  // The handler looks up the collection's own callback at call time, so one set later is still
  // reached. It captures this, so the collection must stay at its address while its groups live.
  group.changed = [this] {
    if (changed) changed();
  };
  if (changed) changed();
  return group;
}

RibbonGallery::RibbonGallery(const QString& name, const QString& caption, QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)), list_(new QListWidget) {
  setObjectName(name);
  setText(caption);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setPopupMode(QToolButton::InstantPopup);
  setMenu(menu_);
  list_->setViewMode(QListView::IconMode);
  list_->setResizeMode(QListView::Adjust);
  list_->setMovement(QListView::Static);
  list_->setIconSize(QSize(64, 48));
  list_->setMinimumSize(360, 220);
  auto* holder = new QWidgetAction(menu_);
  holder->setDefaultWidget(list_);
  menu_->addAction(holder);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    menu_->close();
    // Rebuild adds the rows in group order, so a row number equals the index counted over all
    // groups.
    ClickItem(list_->row(item));
  });
  // A change only marks the list as stale; the next UpdateFromClient rebuilds it, once for however
  // many changes came before.
  groups_.changed = [this] { rebuild_pending_ = true; };
}

// Binding the client already bound returns early, as its items would otherwise be added twice.
// Unbinding leaves the items listed with none selected.
void RibbonGallery::SetClient(IActionGalleryClient* client) {
  if (client_ == client) return;
  client_ = client;
  if (client_ != nullptr) client_->PopulateGallery(groups_);
  UpdateFromClient();
}

int32_t RibbonGallery::ItemCount() const {
  int32_t count = 0;
  for (int32_t g = 0; g < groups_.Count(); ++g) count += groups_.Group(g).Count();
  return count;
}

// Turns an index over all groups into a group and a position by subtracting the counts passed.
// With groups of 3 and 5 items, index 4 is item 1 of the second group, and index 8 gives null.
const CustomGalleryItem* RibbonGallery::ItemAt(int32_t index) const {
  if (index < 0) return nullptr;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const CustomGalleryGroup& group = groups_.Group(g);
    if (index < group.Count()) return &group.Item(index);
    index -= group.Count();
  }
  return nullptr;
}

const CustomGalleryItem* RibbonGallery::SelectedItem() const { return ItemAt(selected_); }

void RibbonGallery::Rebuild() {
  rebuild_pending_ = false;
  list_->clear();
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const CustomGalleryGroup& group = groups_.Group(g);
    for (int32_t i = 0; i < group.Count(); ++i) {
      const CustomGalleryItem& item = group.Item(i);
      auto* entry = new QListWidgetItem(item.caption, list_);
      if (!item.glyph.isNull()) entry->setIcon(QIcon(QPixmap::fromImage(item.glyph)));
      entry->setToolTip(item.description);
    }
  }
}

// The list is brought up to date before the client is asked, and again afterwards if the question
// changed the items. The row is set last because rebuilding clears the current row. Setting it
// does not emit itemClicked, so the update is not taken for a choice.
void RibbonGallery::UpdateFromClient() {
  if (rebuild_pending_) Rebuild();
  selected_ = -1;
  if (client_ != nullptr) {
    const ActionValue value = client_->GetGalleryValue();
    // Null selects nothing.
    if (value.index() != 0) {
      for (int32_t i = 0; i < ItemCount(); ++i) {
        // The first item with an equal value wins; if none matches, the selection stays at -1.
        if (ItemAt(i)->action_index == value) {
          selected_ = i;
          break;
        }
      }
    }
    // The description or caption may have changed with the value query.
    if (rebuild_pending_) Rebuild();
  }
  list_->setCurrentRow(selected_);
}

// An index out of range, a missing client or a disabled button makes the click do nothing. The
// selection is not moved here; it follows at the next UpdateFromClient.
void RibbonGallery::ClickItem(int32_t index) {
  const CustomGalleryItem* item = ItemAt(index);
  if (item == nullptr || client_ == nullptr || !isEnabled()) return;
  // Copied, because the handler may change the groups and leave the item pointer dangling.
  const ActionValue value = item->action_index;
  if (on_item_clicked) {
    on_item_clicked(value);
  } else {
    client_->SetGalleryValue(value);
  }
}

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent), tab_bar_(new QTabBar(this)), pages_(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("qwRibbon"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tab_bar_->setDrawBase(false);
  tab_bar_->setExpanding(false);
  layout->addWidget(tab_bar_);
  layout->addWidget(pages_);
  pages_->setFixedHeight(112);
  // A tab wider than the window is cut at its right edge instead of widening the window.
  pages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  tab_bar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // These menus come before the entries and the tabs, since both look them up by name.
  for (std::string_view menu : RibbonDropDownMenus()) {
    auto* m = new QMenu(this);
    m->setObjectName(ToQString(menu));
    menus_.insert(m->objectName(), m);
  }
  for (const RibbonMenuEntryRow& entry : RibbonMenuEntries()) {
    QAction* action = MakeAction(ToQString(entry.name), ToQString(entry.caption), false);
    if (!entry.shortcut.empty()) {
      action->setShortcut(QKeySequence(ToQString(entry.shortcut)));
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    // The looked-up menu is used directly, so an entry's menu name must be one of the drop-down
    // menus above.
    menus_.value(ToQString(entry.menu))->addAction(action);
  }
  for (const RibbonTabRow& tab : RibbonTabs()) BuildTab(tab);
  connect(tab_bar_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

// Registers the action under its name. A second action with the same name would replace the first
// in the table, so names must be unique across items, menu entries and caption buttons.
QAction* Ribbon::MakeAction(const QString& name, const QString& caption, bool checkable) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setCheckable(checkable);
  items_.insert(name, action);
  return action;
}

void Ribbon::BuildTab(const RibbonTabRow& tab) {
  const QString name = ToQString(tab.name);
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  for (const RibbonGroupRow& group_row : RibbonGroups()) {
    if (group_row.tab != tab.name) continue;
    auto* group = new RibbonGroup(ToQString(group_row.name), ToQString(group_row.caption), page);
    // Groups keep their natural width; what does not fit is cut at the window's edge.
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    groups_.insert(group->objectName(), group);
    layout->addWidget(group);
    auto* separator = new QWidget(page);
    separator->setFixedWidth(1);
    separator->setStyleSheet(QStringLiteral("background: #d5d5d5;"));
    layout->addWidget(separator);
    for (const RibbonCaptionButtonRow& button : RibbonCaptionButtons()) {
      if (button.group == group_row.name) {
        QToolButton* caption_button = group->AddCaptionButton(ToQString(button.handler));
        caption_button->setDefaultAction(MakeAction(ToQString(button.handler), {}, false));
        // Setting the default action replaced the button's text with the action's empty caption,
        // so the arrow is set again.
        caption_button->setText(QStringLiteral("↘"));
      }
    }
    // A sub-menu that opens a group counts as large, there being no item before it.
    bool previous_large = true;
    for (const RibbonItemRow& row : RibbonItems()) {
      // Rows with a parent are skipped here; BuildItem makes them while building the sub-menu they
      // belong to.
      if (row.group != group_row.name || !row.parent.empty()) continue;
      // A sub-menu takes the size of the item before it: small among small buttons.
      const bool large = row.kind == RibbonItemKind::LargeButton ||
                         row.kind == RibbonItemKind::CheckLargeButton ||
                         row.kind == RibbonItemKind::LargeDropDownButton ||
                         (row.kind == RibbonItemKind::SubMenu && previous_large);
      previous_large = large;
      QWidget* widget = BuildItem(row, group);
      // BuildItem gives every sub-menu the large look, so one that stacks among small items is
      // restyled here. This comes before AddSmall, which records the look as designed.
      if (auto* button = qobject_cast<QToolButton*>(widget); button != nullptr && !large) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
      }
      if (large) {
        group->AddLarge(widget);
      } else {
        group->AddSmall(widget);
      }
    }
  }
  layout->addStretch(1);
  tab_names_.push_back(name);
  tab_pages_.insert(name, page);
  // A tab wider than the window shrinks its groups; one wider even then scrolls sideways.
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // A click on a group leaves the keyboard focus where it was (in the page).
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setWidget(page);
  // The entry marks the page as one that eventFilter may refit. An empty text never equals a
  // fitted one, which begins with the width, so the first fit is always carried out.
  fitted_for_.insert(page, QString());
  scroll->installEventFilter(this);
  page->installEventFilter(this);
  // Page, tab and name are each appended once per tab, which keeps their indices equal.
  pages_->addWidget(scroll);
  tab_bar_->addTab(ToQString(tab.caption));
}

// The scroll area's resize supplies the width to fit. The page's own resize is passed over, as it
// follows from the fitting. The event then goes on to its receiver.
bool Ribbon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (auto* area = qobject_cast<QScrollArea*>(watched); area != nullptr && area->widget()) {
      FitTab(area->widget(), static_cast<QResizeEvent*>(event)->size().width());
    }
  } else if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
    // A hidden page hears nothing of its items' changes: it is fitted again when it shows.
    auto* page = qobject_cast<QWidget*>(watched);
    if (page != nullptr && fitted_for_.contains(page)) {
      if (event->type() == QEvent::Show) {
        // Fitted at once on showing, so that the page is not painted at a stale size. Layout
        // requests tend to come in bursts and wait for the timer.
        Refit(page);
      } else {
        RefitLater(page);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Ribbon::Refit(QWidget* page) {
  // The page sits in the scroll area's viewport.
  for (QWidget* up = page->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      FitTab(page, area->width());
      return;
    }
  }
}

// Gathers all requests until control returns to the event loop into one fit. The flag is cleared
// before fitting, so layout requests caused by the fit may schedule one more; that one finds the
// same text in FitTab and stops there.
void Ribbon::RefitLater(QWidget* page) {
  if (refit_pending_.value(page)) return;
  refit_pending_.insert(page, true);
  QTimer::singleShot(0, this, [this, page] {
    refit_pending_.insert(page, false);
    Refit(page);
  });
}

// Describes the page as its width, then each group's caption with the names and button texts of
// its items, and returns if that matches the last fit. Shrink steps and the shown, perhaps elided,
// captions stay out of the text, or each fit would set off another.
void Ribbon::FitTab(QWidget* page, int width) {
  const QList<RibbonGroup*> groups = page->findChildren<RibbonGroup*>(Qt::FindDirectChildrenOnly);
  // The shrinking changes only the look of the items: what they say and the width decide it.
  QString fitted_for = QString::number(width);
  for (const RibbonGroup* group : groups) {
    fitted_for += QLatin1Char('\n') + group->Caption();
    for (const QWidget* item : group->findChildren<QWidget*>()) {
      // isHidden tells of the item's own state. isVisible would also be false for items on a page
      // whose tab is not current, and they must count.
      if (item->isHidden()) continue;
      fitted_for += QLatin1Char('\t') + item->objectName();
      if (const auto* button = qobject_cast<const QAbstractButton*>(item)) {
        fitted_for += QLatin1Char('=') + button->text();
      }
    }
  }
  if (fitted_for_.value(page) == fitted_for) return;
  // Stored before the groups change, so events raised by the changes compare equal.
  fitted_for_.insert(page, fitted_for);
  const auto needed = [page] { return page->layout()->minimumSize().width(); };
  for (RibbonGroup* group : groups) {
    group->SetShrink(RibbonGroup::Shrink::Designed);
    // Nested layouts keep the sizes their items had: the columns are built afresh.
    group->Rearrange();
  }
  // Works from the last group to the first, and turns to icons only when small items everywhere
  // were not enough. Three groups of 200 pixels that shrink to 120, in a width of 450, go from 600
  // to 520 to 440, so the first keeps its design.
  for (const RibbonGroup::Shrink step :
       {RibbonGroup::Shrink::SmallItems, RibbonGroup::Shrink::IconsOnly}) {
    for (auto group = groups.rbegin(); group != groups.rend() && needed() > width; ++group) {
      (*group)->SetShrink(step);
    }
  }
  // A group shrunk early may have room again after a later one gave way: the first groups
  // take it back first.
  for (bool relaxed = true; relaxed;) {
    relaxed = false;
    for (RibbonGroup* group : groups) {
      const RibbonGroup::Shrink shrink = group->CurrentShrink();
      if (shrink == RibbonGroup::Shrink::Designed) continue;
      // Relies on the order of the Shrink values, where one less is one step nearer the design.
      // Designed itself was skipped above.
      group->SetShrink(static_cast<RibbonGroup::Shrink>(static_cast<int>(shrink) - 1));
      if (needed() > width) {
        group->SetShrink(shrink);
      } else {
        relaxed = true;
      }
    }
  }
}

// Makes the widget for one row and registers it by name. A combo box gets no action, so it is
// found through Combo or ItemWidget and not through Item.
QWidget* Ribbon::BuildItem(const RibbonItemRow& row, QWidget* parent) {
  const QString name = ToQString(row.name);
  const QString caption = ToQString(row.caption);
  switch (row.kind) {
    case RibbonItemKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setObjectName(name);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMinimumWidth(row.name == "bePismo" ? 150 : 50);
      widgets_.insert(name, combo);
      return combo;
    }
    case RibbonItemKind::ColorGallery: {
      auto* gallery = new RibbonColorGallery(parent);
      gallery->setObjectName(name);
      gallery->setDefaultAction(MakeAction(name, caption, false));
      gallery->setPopupMode(QToolButton::InstantPopup);
      gallery->setMenu(gallery->GalleryMenu());
      // Setting the default action replaced the icon with the action's empty one; storing the same
      // value again redraws it on both.
      gallery->SetColorValue(gallery->ColorValue());
      widgets_.insert(name, gallery);
      return gallery;
    }
    default:
      break;
  }
  const bool checkable =
      row.kind == RibbonItemKind::CheckButton || row.kind == RibbonItemKind::CheckLargeButton;
  QAction* action = MakeAction(name, caption, checkable);
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setDefaultAction(action);
  const bool large =
      row.kind == RibbonItemKind::LargeButton || row.kind == RibbonItemKind::CheckLargeButton ||
      row.kind == RibbonItemKind::LargeDropDownButton || row.kind == RibbonItemKind::SubMenu;
  button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
  button->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
  if (row.kind == RibbonItemKind::LargeDropDownButton) {
    button->setMenu(menus_.value(ToQString(row.drop_down_menu)));
    // The button itself triggers its action and only the arrow opens the menu, whereas a sub-menu
    // button below opens its menu at once and does not trigger.
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  if (row.kind == RibbonItemKind::SubMenu) {
    auto* menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Menu"));
    // Filed under the item's plain name, without the suffix of the object name; the nested case
    // below finds the inner menu by that key.
    menus_.insert(name, menu);
    for (const RibbonItemRow& entry : RibbonItems()) {
      if (entry.parent != row.name) continue;
      if (entry.kind == RibbonItemKind::SubMenu) {
        // A sub-menu inside a sub-menu: its entries come with it.
        QWidget* inner = BuildItem(entry, button);
        // The inner button is never placed in a layout. It stays hidden as the owner of its menu,
        // while its action, given that menu, stands in the outer one.
        inner->hide();
        QAction* inner_action = items_.value(ToQString(entry.name));
        inner_action->setMenu(menus_.value(ToQString(entry.name)));
        menu->addAction(inner_action);
        continue;
      }
      const bool entry_checkable = entry.kind == RibbonItemKind::CheckButton ||
                                   entry.kind == RibbonItemKind::CheckLargeButton;
      menu->addAction(MakeAction(ToQString(entry.name), ToQString(entry.caption), entry_checkable));
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
  }
  widgets_.insert(name, button);
  return button;
}

int Ribbon::TabCount() const { return static_cast<int>(tab_names_.size()); }
// The index must lie between 0 and TabCount() - 1.
QString Ribbon::TabName(int index) const { return tab_names_[static_cast<size_t>(index)]; }
QString Ribbon::TabCaption(int index) const { return tab_bar_->tabText(index); }

namespace {
int IndexOf(const std::vector<QString>& names, const QString& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

bool Ribbon::IsTabVisible(const QString& name) const {
  const int index = IndexOf(tab_names_, name);
  return index >= 0 && tab_bar_->isTabVisible(index);
}

// A hidden tab keeps its index, so names and pages still line up. An unknown name is ignored.
void Ribbon::SetTabVisible(const QString& name, bool visible) {
  const int index = IndexOf(tab_names_, name);
  if (index >= 0) tab_bar_->setTabVisible(index, visible);
}

// Changing the tab bar's index also switches the page, through the connection made in the
// constructor.
void Ribbon::SetActiveTab(const QString& name) {
  const int index = IndexOf(tab_names_, name);
  if (index >= 0) tab_bar_->setCurrentIndex(index);
}

QString Ribbon::ActiveTab() const {
  const int index = tab_bar_->currentIndex();
  return index >= 0 ? tab_names_[static_cast<size_t>(index)] : QString();
}

void Ribbon::SetTabCaption(const QString& name, const QString& caption) {
  const int index = IndexOf(tab_names_, name);
  if (index >= 0) tab_bar_->setTabText(index, caption);
}

QWidget* Ribbon::TabPage(const QString& name) const { return tab_pages_.value(name); }

// Null both for an unknown name and for an item that is not a combo box.
QComboBox* Ribbon::Combo(const QString& name) const {
  return qobject_cast<QComboBox*>(widgets_.value(name));
}

// Returns null for an unknown group. The gallery styles itself in its constructor, before AddLarge
// records the look, and is filed only among the galleries, so Item and ItemWidget do not find it.
RibbonGallery* Ribbon::AddGallery(const QString& group, const QString& name,
                                  const QString& caption) {
  RibbonGroup* owner = groups_.value(group);
  if (owner == nullptr) return nullptr;
  auto* gallery = new RibbonGallery(name, caption, owner);
  owner->AddLarge(gallery);
  galleries_.insert(name, gallery);
  return gallery;
}

RibbonColorGallery* Ribbon::ColorGallery(const QString& name) const {
  return qobject_cast<RibbonColorGallery*>(widgets_.value(name));
}

}  // namespace qw
