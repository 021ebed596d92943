/*
 * Builds a real main window around recording fakes and checks its ribbon against a tab-separated
 * design table. ReadDesign turns the table into rows, which three of the tests walk: one compares
 * the built widgets with them, one triggers the actions directly, and one clicks with simulated
 * mouse events. The remaining tests check fixed expectations about menus, shrinking groups and a
 * few particular bindings. Tests that run commands must call InstallControl first, then clear the
 * fake control's record before each item, so that what it holds afterwards belongs to that item
 * alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/actions/action_catalog.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "base/culture.h"
#include "fake_editing_control.h"

namespace qw {
namespace {

using testing::FakeEditingControl;

// The meaning of a field depends on the record. A tab row holds name and caption; a group row
// holds tab, name and caption; an item row holds group, name, kind, caption, parent menu, binding
// kind and what it runs. The record itself is kept apart, so fields[0] is the table's second
// column.
struct DesignRow {
  std::string record;
  std::vector<std::string> fields;
};

// Rows keep the order of the table, which the tab check relies on. A table that cannot be opened
// gives an empty list and no error here; the tab count and the click count in the tests then fail.
std::vector<DesignRow> ReadDesign() {
  std::ifstream in(std::string(QW_SOURCE_DIR) + "/tests/app/ribbon_layout.tsv");
  std::vector<DesignRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    while (fields.size() < 8) fields.emplace_back();
    // Splitting with getline drops an empty last column, so short lines were padded to eight
    // columns first. A line "tab, A, B" becomes record "tab" and seven fields: A, B and five empty
    // strings. Tests can therefore index fields 0 to 6 without checking the size.
    rows.push_back({fields[0], {fields.begin() + 1, fields.end()}});
  }
  return rows;
}

// fromStdString reads UTF-8, which keeps accented captions from the table intact.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Each test gets a window and a settings folder of its own. The window receives plain pointers to
// prompts_ and opener_, so both must outlive it; they are declared before window_ for that reason.
class RibbonTest : public ::testing::Test {
 protected:
  RibbonTest() {
    MainWindowOptions options;
    // The culture is fixed because the tests compare captions with Czech text, whatever the locale
    // of the machine.
    options.culture = Culture::Create("cs-CZ");
    options.data_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    options.prompts = &prompts_;
    options.opener = &opener_;
    options.program_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    // The user's settings stay out of it: no server address, no stored answers.
    settings_folder_ =
        std::filesystem::temp_directory_path() / ("qw_ribbon_" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes that run side by side apart. Within
    // one process the same path is used again by the next test, after the destructor has removed
    // it.
    std::filesystem::create_directories(settings_folder_);
    options.settings = SettingsFile(settings_folder_ / "settings.ini");
    window_ = std::make_unique<MainWindow>(std::move(options));
  }
  ~RibbonTest() override {
    // The window goes first, while its settings folder and the fakes it points to still exist.
    window_.reset();
    std::filesystem::remove_all(settings_folder_);
    // The mail draft the e-mail button wrote lies in a private folder of its own.
    for (const std::vector<std::string>& line : opener_.started) {
      // The last argument of a started command is taken as a file path. The folder around it is
      // deleted only when its name carries the draft prefix, so a file opened from anywhere else
      // keeps its folder.
      const std::filesystem::path folder = std::filesystem::path(line.back()).parent_path();
      if (folder.filename().string().starts_with("quobrant-writer-")) {
        std::filesystem::remove_all(folder);
      }
    }
  }
  void InstallControl() {
    auto owner = std::make_unique<FakeEditingControl>();
    // The raw pointer is taken before the move because the window owns the control afterwards. It
    // is valid only as long as window_ lives.
    control_ = owner.get();
    window_->InstallEditingControl(std::move(owner));
    window_->RunIdlePass();
  }

  testing::RecordingPrompts prompts_;
  testing::RecordingOpener opener_;
  std::filesystem::path settings_folder_;
  std::unique_ptr<MainWindow> window_;
  // Stays null in tests that do not call InstallControl.
  FakeEditingControl* control_ = nullptr;
};

TEST_F(RibbonTest, TheBuiltRibbonIsTheDesign) {
  const Ribbon& ribbon = window_->RibbonBar();
  // Counts the tab rows met so far, which is also the index expected in the ribbon. Group and item
  // rows in between do not advance it, so the tabs must stand in the same order in both.
  int tab = 0;
  for (const DesignRow& row : ReadDesign()) {
    const auto& f = row.fields;
    if (row.record == "tab") {
      EXPECT_EQ(ribbon.TabName(tab), Q(f[0]));
      EXPECT_EQ(ribbon.TabCaption(tab), Q(f[1]));
      ++tab;
    } else if (row.record == "group") {
      RibbonGroup* group = ribbon.Group(Q(f[1]));
      ASSERT_NE(group, nullptr) << f[1];
      EXPECT_EQ(group->parentWidget(), ribbon.TabPage(Q(f[0]))) << f[1];
      EXPECT_EQ(group->Caption(), Q(f[2])) << f[1];
    } else {
      const std::string& group = f[0];
      const std::string& name = f[1];
      const std::string& kind = f[2];
      const std::string& caption = f[3];
      const std::string& parent = f[4];
      SCOPED_TRACE(name);
      // Combo boxes are looked up through Combo and not as actions, so the checks below do not
      // apply to them.
      if (kind == "ComboBox") {
        ASSERT_NE(ribbon.Combo(Q(name)), nullptr);
        EXPECT_TRUE(ribbon.Group(Q(group))->isAncestorOf(ribbon.Combo(Q(name))));
        continue;
      }
      QAction* action = ribbon.Item(Q(name));
      ASSERT_NE(action, nullptr);
      // An empty caption in the table means that the text is left unchecked.
      if (!caption.empty()) {
        EXPECT_EQ(action->text(), Q(caption));
      }
      const bool check = kind == "CheckButton" || kind == "CheckLargeButton";
      EXPECT_EQ(action->isCheckable(), check);
      // An item with a parent is an entry of that menu and has no button on the group to examine,
      // so its checks end here.
      if (!parent.empty()) {
        ASSERT_NE(ribbon.Menu(Q(parent)), nullptr) << parent;
        EXPECT_TRUE(ribbon.Menu(Q(parent))->actions().contains(action));
        continue;
      }
      QWidget* widget = ribbon.ItemWidget(Q(name));
      ASSERT_NE(widget, nullptr);
      EXPECT_TRUE(ribbon.Group(Q(group))->isAncestorOf(widget));
      if (kind == "ColorGallery") {
        EXPECT_NE(ribbon.ColorGallery(Q(name)), nullptr);
        continue;
      }
      auto* button = qobject_cast<QToolButton*>(widget);
      ASSERT_NE(button, nullptr);
      // A sub-menu is as large as its neighbours; the others as designed.
      if (kind != "SubMenu") {
        // Both directions are checked: "CheckLargeButton" contains "Large" and must show its text
        // under the icon, while "CheckButton" must not.
        const bool large = kind.find("Large") != std::string::npos;
        EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon, large);
      }
      if (kind == "LargeDropDownButton") {
        // With this mode only the arrow opens the menu and the rest of the button runs the action.
        // A sub-menu button, checked below, opens its menu wherever it is pressed.
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
      }
      if (kind == "SubMenu") {
        EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
        EXPECT_EQ(button->menu(), ribbon.Menu(Q(name)));
      }
    }
  }
  EXPECT_EQ(tab, 11);
}

TEST_F(RibbonTest, DropDownMenusCaptionButtonsAndCombos) {
  const Ribbon& ribbon = window_->RibbonBar();
  QMenu* paste = ribbon.Menu(QStringLiteral("pmVlozit"));
  // Asserted and not merely expected, since the lines below index both entries.
  ASSERT_EQ(paste->actions().size(), 2);
  EXPECT_EQ(paste->actions()[0]->text(), QStringLiteral("Jako obrázek"));
  EXPECT_EQ(paste->actions()[1]->text(), QStringLiteral("Jako prostý text"));
  EXPECT_EQ(paste->actions()[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
  EXPECT_EQ(qobject_cast<QToolButton*>(ribbon.ItemWidget(QStringLiteral("bVlozit")))->menu(),
            paste);
  QMenu* save = ribbon.Menu(QStringLiteral("pmUlozit"));
  ASSERT_EQ(save->actions().size(), 1);
  EXPECT_EQ(save->actions()[0]->text(), QStringLiteral("Export do PDF"));
  EXPECT_TRUE(ribbon.Menu(QStringLiteral("pmOtevrit"))->actions().isEmpty());
  for (const char* group : {"ZalozkaDomuPismo", "ZalozkaDomuOdstavec"}) {
    EXPECT_NE(ribbon.Group(QString::fromLatin1(group))->CaptionButton(), nullptr) << group;
  }
  QComboBox* sizes = ribbon.Combo(QStringLiteral("beVelikostPisma"));
  QStringList list;
  for (int i = 0; i < sizes->count(); ++i) list << sizes->itemText(i);
  // Joining the entries checks their number, order and text in one comparison.
  EXPECT_EQ(list.join(QLatin1Char(' ')),
            QStringLiteral("8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"));
  // Pictures from the icon theme, and glyphs of our own where it has none.
  for (const char* item : {"bVyjmout", "bDomuUpravyZpet", "bDomuDvojtePodtrzene", "bDomuOdrazky"}) {
    EXPECT_FALSE(ribbon.Item(QString::fromLatin1(item))->icon().isNull()) << item;
  }
  QComboBox* fonts = ribbon.Combo(QStringLiteral("bePismo"));
  EXPECT_EQ(fonts->maxVisibleItems(), 20);
  // The fonts depend on the machine, so only a non-empty list can be required.
  EXPECT_GT(fonts->count(), 0);
}

TEST_F(RibbonTest, EveryItemReachesItsActionOrHandler) {
  InstallControl();
  Ribbon& ribbon = window_->RibbonBar();
  // Collects the handlers that the window reports as delivered elsewhere. Such items must be
  // disabled, and the list must be empty at the end.
  std::vector<std::string> elsewhere;
  for (const DesignRow& row : ReadDesign()) {
    if (row.record != "item") continue;
    const std::string& name = row.fields[1];
    const std::string& binding = row.fields[5];
    const std::string& runs = row.fields[6];
    SCOPED_TRACE(name);
    if (row.fields[2] == "ComboBox" || row.fields[2] == "ColorGallery" || binding == "none") {
      continue;
    }
    control_->executed.clear();
    prompts_.messages.clear();
    // The enabled state is brought up to date before it is read, because the item triggered before
    // may have changed it.
    window_->RunIdlePass();
    QAction* action = ribbon.Item(Q(name));
    if (binding == "handler" && MainWindow::IsDeliveredElsewhere(runs)) {
      EXPECT_FALSE(action->isEnabled());
      elsewhere.push_back(runs);
      continue;
    }
    // Checked before triggering, since a disabled action would do nothing and the failure would
    // show up only as a missing command.
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    // Without a server address the update check says it failed; without changelog.txt the
    // release notes say so. Every other item runs without a message.
    if (runs == "bNapovedaKontrolaNoveVerzeClick" || runs == "BNapovedaCoJeNovehoClick") {
      EXPECT_EQ(prompts_.messages.size(), 1U);
      continue;
    }
    EXPECT_TRUE(prompts_.messages.empty());
    if (binding == "action") {
      const ActionClass* action_class = FindActionClass(runs);
      ASSERT_NE(action_class, nullptr);
      // Printing actions are looked for in the control's calls, as they do not go through the
      // executed commands checked below.
      if (action_class->kind == ActionKind::Printing) {
        EXPECT_FALSE(control_->calls.empty());
        continue;
      }
      // Exactly one command: none would mean a dead binding, two a doubled connection.
      ASSERT_EQ(control_->executed.size(), 1U);
      EXPECT_EQ(control_->executed[0], action_class->command_class);
    }
  }
  // Every handler of the design is in the window now.
  EXPECT_TRUE(elsewhere.empty());
}

// The same with the mouse: each tab shown, each button clicked, each menu opened and its entries
// clicked.
TEST_F(RibbonTest, EveryItemIsReachableWithTheMouse) {
  InstallControl();
  window_->resize(1190, 736);
  window_->show();
  Ribbon& ribbon = window_->RibbonBar();
  // Tabs that are hidden at the start are shown as well, so that their buttons can be clicked.
  for (int i = 0; i < ribbon.TabCount(); ++i) ribbon.SetTabVisible(ribbon.TabName(i), true);
  size_t clicked = 0;
  size_t bound = 0;
  for (const DesignRow& row : ReadDesign()) {
    if (row.record != "item") continue;
    const std::string& name = row.fields[1];
    const std::string& parent = row.fields[4];
    if (row.fields[5] != "action" || row.fields[2] == "ComboBox" ||
        row.fields[2] == "ColorGallery") {
      continue;
    }
    const ActionClass* action_class = FindActionClass(row.fields[6]);
    ASSERT_NE(action_class, nullptr);
    if (action_class->kind == ActionKind::Printing) continue;
    ++bound;
    SCOPED_TRACE(name);
    // The tab of the item (or of its sub-menu's button) is shown first.
    QWidget* on_group = ribbon.ItemWidget(Q(parent.empty() ? name : parent));
    ASSERT_NE(on_group, nullptr);
    for (int i = 0; i < ribbon.TabCount(); ++i) {
      // The tab is found from the widget itself: the page that contains it is made active. For a
      // menu entry the widget is the button of its parent menu.
      if (ribbon.TabPage(ribbon.TabName(i))->isAncestorOf(on_group)) {
        ribbon.SetActiveTab(ribbon.TabName(i));
      }
    }
    window_->RunIdlePass();
    QApplication::processEvents();
    control_->executed.clear();
    if (parent.empty()) {
      auto* button = qobject_cast<QToolButton*>(on_group);
      ASSERT_NE(button, nullptr);
      // On a narrow window the button may lie outside the visible part of its page, so each scroll
      // area around it is moved until the button shows.
      for (QWidget* up = button->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(button);
      }
      // Four pixels from the left edge keeps the click on the main part of a split button, away
      // from the arrow that would open its menu.
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    } else {
      // The sub-menu opened as its button opens it, and the entry clicked in it.
      QMenu* menu = ribbon.Menu(Q(parent));
      // popup returns at once, whereas exec would block the test until the menu closed. The events
      // processed next let the menu appear before its entry is clicked.
      menu->popup(on_group->mapToGlobal(QPoint(0, on_group->height())));
      QApplication::processEvents();
      QAction* entry = ribbon.Item(Q(name));
      // Menu entries are not widgets, so the click goes to the menu at the centre of the entry's
      // rectangle, which is in the menu's own coordinates.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
      menu->hide();
    }
    QApplication::processEvents();
    ASSERT_EQ(control_->executed.size(), 1U);
    EXPECT_EQ(control_->executed[0], action_class->command_class);
    ++clicked;
  }
  EXPECT_EQ(clicked, bound);
  // Equal counts would also hold at zero; this lower bound makes a table that lost its rows fail.
  EXPECT_GT(clicked, 150U);
  EXPECT_TRUE(prompts_.messages.empty());
}

// A short window shrinks the groups, the last ones first; a very short one scrolls; a wide one
// shows the groups as designed again.
TEST_F(RibbonTest, GroupsShrinkToTheWindowAndScrollOnlyWhenTheyCannotShrinkMore) {
  InstallControl();
  Ribbon& ribbon = window_->RibbonBar();
  ribbon.SetActiveTab(QStringLiteral("ZalozkaDomu"));
  const QWidget& page = *ribbon.TabPage(QStringLiteral("ZalozkaDomu"));
  // Only direct children are taken, in the order in which they were added to the page; the check
  // of the last group below depends on that order.
  const QList<RibbonGroup*> groups = page.findChildren<RibbonGroup*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(groups.size(), 5);
  window_->show();
  // Only the width varies. Several rounds of events are processed because a resize can post layout
  // requests that in turn post more.
  const auto show_at = [&](int width) {
    window_->resize(width, 736);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  const auto scrolls = [&] {
    for (const QScrollBar* bar : ribbon.findChildren<QScrollBar*>()) {
      // isVisible is true only when the ancestors are visible too, so scroll bars on tabs not
      // shown do not count.
      if (bar->isVisible()) return true;
    }
    return false;
  };
  show_at(1900);
  for (const RibbonGroup* group : groups) {
    EXPECT_EQ(group->CurrentShrink(), RibbonGroup::Shrink::Designed)
        << group->objectName().toStdString();
  }
  auto* undo = qobject_cast<QToolButton*>(ribbon.ItemWidget(QStringLiteral("bDomuUpravyZpet")));
  EXPECT_EQ(undo->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  show_at(1190);
  EXPECT_FALSE(scrolls());
  EXPECT_NE(groups.back()->CurrentShrink(), RibbonGroup::Shrink::Designed);
  EXPECT_NE(undo->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  for (const RibbonGroup* group : groups) {
    // The group's rectangle is mapped to ribbon coordinates, so the check proves that the shrunken
    // group fits completely and is not cut off at the edge.
    const QRect shown(group->mapTo(&ribbon, QPoint(0, 0)), group->size());
    EXPECT_TRUE(ribbon.rect().contains(shown)) << group->objectName().toStdString();
    // The whole caption stays known to the translations.
    EXPECT_FALSE(group->Caption().contains(QChar(0x2026)));
  }
  // At 300 pixels even groups reduced to icons do not fit, so scrolling is allowed only together
  // with the smallest form of each group.
  show_at(300);
  EXPECT_TRUE(scrolls());
  for (const RibbonGroup* group : groups) {
    EXPECT_EQ(group->CurrentShrink(), RibbonGroup::Shrink::IconsOnly)
        << group->objectName().toStdString();
  }
  // Widening again must undo the shrinking completely, including the style of the individual
  // buttons.
  show_at(1900);
  EXPECT_FALSE(scrolls());
  for (const RibbonGroup* group : groups) {
    EXPECT_EQ(group->CurrentShrink(), RibbonGroup::Shrink::Designed)
        << group->objectName().toStdString();
  }
  EXPECT_EQ(undo->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(RibbonTest, TheBindingsThatLookWrongHold) {
  InstallControl();
  Ribbon& ribbon = window_->RibbonBar();
  // The bindings that look wrong hold as designed.
  const std::pair<const char*, const char*> crossed[] = {
      {"bRozlozeniTabulkyZarovnaniNahoreUprostred", "ToggleTableCellsMiddleLeftAlignmentCommand"},
      {"bRozlozeniTabulkyZarovnaniUprostredVlevo", "ToggleTableCellsTopCenterAlignmentCommand"},
      {"bZobrazeniPostraniPravitko", "ToggleShowHorizontalRulerCommand"},
      {"bZobrazeniHorniPravitko", "ToggleShowVerticalRulerCommand"},
      {"bZalozkaReferenceTitulkySeznamTabulek", "InsertTableOfEquationsCommand"},
  };
  for (const auto& [item, command] : crossed) {
    control_->executed.clear();
    ribbon.Item(QString::fromLatin1(item))->trigger();
    // Stops the test when nothing ran, as the next line reads the first command.
    ASSERT_EQ(control_->executed.size(), 1U) << item;
    EXPECT_EQ(control_->executed[0], command) << item;
  }
  control_->executed.clear();
  QAction* multilevel = ribbon.Item(QStringLiteral("bDomuViceUrovni"));
  // Triggering this item runs no command but leaves it checked, as a checkable action toggles
  // itself. No idle pass runs between the trigger and the checks, so the state seen is the one the
  // trigger left.
  multilevel->trigger();
  EXPECT_TRUE(control_->executed.empty());
  EXPECT_TRUE(multilevel->isChecked());
}

}  // namespace
}  // namespace qw
