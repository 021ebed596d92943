// The main window's ribbon, our own widget on Qt: a row of tabs (contextual ones hidden and shown
// by the window), each a page of groups with a caption and an optional caption button, and in the
// groups large and small buttons, check buttons, buttons with drop-down menus, sub-menus, combo
// boxes and colour galleries. Every clickable item is a QAction named after the item, so a button
// on a group and an entry of a menu are one thing to the window; the window binds the actions.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/actions/action.h"
#include "app/ribbon_layout.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QHBoxLayout;
class QListWidget;
class QVBoxLayout;
class QWidgetAction;

namespace qw {

class RibbonGroup final : public QWidget {
  Q_OBJECT

 public:
  // How far a group gives way when its tab is wider than the ribbon: as designed, then its large
  // items shown as small ones, then its buttons as pictures alone and its caption cut short.
  enum class Shrink { Designed, SmallItems, IconsOnly };

  RibbonGroup(const QString& name, const QString& caption, QWidget* parent);
  void SetCaption(const QString& caption);
  // The whole caption, also while the group shows it cut short.
  QString Caption() const { return caption_text_; }
  // The small button in the caption that opens the group's dialog.
  QToolButton* AddCaptionButton(const QString& name);
  QToolButton* CaptionButton() const { return caption_button_; }
  // A large item takes a column of its own; small items stack three to a column.
  void AddLarge(QWidget* item);
  void AddSmall(QWidget* item);
  void SetShrink(Shrink shrink);
  Shrink CurrentShrink() const { return shrink_; }
  // Lays the items out anew, measured as they are now.
  void Rearrange();
  // Until the last step the group is never narrower than its caption.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Entry {
    QWidget* widget;
    bool large;
    // A button's look as designed.
    Qt::ToolButtonStyle style;
    QSize icon_size;
  };
  void Add(QWidget* item, bool large);
  void Arrange();
  void ShowCaption();
  QHBoxLayout* items_;
  QLabel* caption_;
  QString caption_text_;
  QToolButton* caption_button_ = nullptr;
  std::vector<Entry> entries_;
  Shrink shrink_ = Shrink::Designed;
};

// A colour gallery: a button whose menu offers a grid of colours, the automatic choice and no
// colour. The chosen colour travels as the pickers' RGB value (0x00BBGGRR or one of the two
// special values).
class RibbonColorGallery final : public QToolButton {
  Q_OBJECT

 public:
  explicit RibbonColorGallery(QWidget* parent);
  // The colour the button shows, as a picker value.
  void SetColorValue(uint32_t value);
  uint32_t ColorValue() const { return value_; }
  QMenu* GalleryMenu() const { return menu_; }
  std::function<void(uint32_t)> on_color_chosen;

 private:
  void Choose(uint32_t value);
  void Repaint();
  QMenu* menu_;
  uint32_t value_;
};

// A picture gallery: groups of items, each a caption, a description, a picture and the value it
// stands for. An action fills the groups once, names the value that matches the document on every
// update, and is told the value of the item the user clicks.
struct CustomGalleryItem {
  QString caption;
  QString description;
  QImage glyph;
  // The picture's path in the icon library when the item has no glyph of its own.
  QString picture;
  int32_t tag = 0;
  ActionValue action_index;
};

class CustomGalleryGroup {
 public:
  explicit CustomGalleryGroup(QString name) : name_(std::move(name)) {}
  const QString& Name() const { return name_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  CustomGalleryItem& Item(int32_t index) { return items_.at(static_cast<size_t>(index)); }
  const CustomGalleryItem& Item(int32_t index) const {
    return items_.at(static_cast<size_t>(index));
  }
  CustomGalleryItem& Add(CustomGalleryItem item);
  void Delete(int32_t index);
  // After items were edited in place.
  void NotifyItemsChanged() { Changed(); }
  // The change notification waits for the last EndUpdate.
  void BeginUpdate() { ++lock_count_; }
  void EndUpdate();
  // Told after the items changed.
  std::function<void()> changed;

 private:
  void Changed();
  QString name_;
  std::vector<CustomGalleryItem> items_;
  int32_t lock_count_ = 0;
  bool change_pending_ = false;
};

class CustomGalleryGroups {
 public:
  CustomGalleryGroup& Add(const QString& name);
  int32_t Count() const { return static_cast<int32_t>(groups_.size()); }
  CustomGalleryGroup& Group(int32_t index) const { return *groups_.at(static_cast<size_t>(index)); }
  // Told after a group was added or one of them changed.
  std::function<void()> changed;

 private:
  std::vector<std::unique_ptr<CustomGalleryGroup>> groups_;
};

// What a gallery asks of its action.
class IActionGalleryClient {
 public:
  virtual ~IActionGalleryClient() = default;
  virtual ActionValue GetGalleryValue() = 0;
  virtual void SetGalleryValue(const ActionValue& value) = 0;
  virtual void PopulateGallery(CustomGalleryGroups& groups) = 0;
};

// The gallery on a ribbon group: a button that opens the items in a list.
class RibbonGallery final : public QToolButton {
  Q_OBJECT

 public:
  RibbonGallery(const QString& name, const QString& caption, QWidget* parent);
  // Fills the groups through the client once; null unbinds.
  void SetClient(IActionGalleryClient* client);
  CustomGalleryGroups& Groups() { return groups_; }
  // As on every update of the action: selects the item whose value the client names.
  void UpdateFromClient();
  // The selected item; null when none is.
  const CustomGalleryItem* SelectedItem() const;
  // As a click on the item with this index, counted over all groups.
  void ClickItem(int32_t index);
  int32_t ItemCount() const;
  QListWidget* List() const { return list_; }
  // Runs a click instead of the client's set value (the window guards it).
  std::function<void(const ActionValue&)> on_item_clicked;

 private:
  void Rebuild();
  const CustomGalleryItem* ItemAt(int32_t index) const;
  IActionGalleryClient* client_ = nullptr;
  CustomGalleryGroups groups_;
  QMenu* menu_;
  QListWidget* list_;
  int32_t selected_ = -1;
  bool rebuild_pending_ = true;
};

class Ribbon final : public QWidget {
  Q_OBJECT

 public:
  // Builds every tab, group and item of the layout rows.
  explicit Ribbon(QWidget* parent);

  // Tabs by name, in their order.
  int TabCount() const;
  QString TabName(int index) const;
  QString TabCaption(int index) const;
  bool IsTabVisible(const QString& name) const;
  void SetTabVisible(const QString& name, bool visible);
  void SetActiveTab(const QString& name);
  QString ActiveTab() const;
  void SetTabCaption(const QString& name, const QString& caption);
  QTabBar* TabBar() const { return tab_bar_; }
  // The page of a tab, whose children are its groups.
  QWidget* TabPage(const QString& name) const;

  RibbonGroup* Group(const QString& name) const { return groups_.value(name); }
  // The action of an item or a menu entry; null for an unknown name.
  QAction* Item(const QString& name) const { return items_.value(name); }
  // The widget an item shows on its group (a button, a combo box); null for menu entries.
  QWidget* ItemWidget(const QString& name) const { return widgets_.value(name); }
  QMenu* Menu(const QString& name) const { return menus_.value(name); }
  QComboBox* Combo(const QString& name) const;
  RibbonColorGallery* ColorGallery(const QString& name) const;
  const QHash<QString, QAction*>& Items() const { return items_; }
  // A picture gallery added by the window to one of the groups (not an item of the layout).
  RibbonGallery* AddGallery(const QString& group, const QString& name, const QString& caption);
  RibbonGallery* Gallery(const QString& name) const { return galleries_.value(name); }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void BuildTab(const RibbonTabRow& tab);
  // Shrinks the groups of a tab, the last ones first and a step at a time, until the tab fits
  // the width; a tab that does not fit even then scrolls sideways.
  void FitTab(QWidget* page, int width);
  // After the page's items changed their size (a language applied, a gallery added).
  void Refit(QWidget* page);
  void RefitLater(QWidget* page);
  QWidget* BuildItem(const RibbonItemRow& row, QWidget* parent);
  QAction* MakeAction(const QString& name, const QString& caption, bool checkable);

  QTabBar* tab_bar_;
  QStackedWidget* pages_;
  std::vector<QString> tab_names_;
  QHash<QString, QWidget*> tab_pages_;
  // What each page was last fitted for: its width and the texts of its items.
  QHash<QWidget*, QString> fitted_for_;
  QHash<QWidget*, bool> refit_pending_;
  QHash<QString, RibbonGroup*> groups_;
  QHash<QString, QAction*> items_;
  QHash<QString, QWidget*> widgets_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, RibbonGallery*> galleries_;
};

QString ToQString(std::u16string_view text);
QString ToQString(std::string_view text);
std::u16string FromQString(const QString& text);

}  // namespace qw
