/*
 * Builds the modal paragraph, font and tab stop dialogs and registers them under the parameter
 * records they edit. A constructor turns the record's current values into widgets; Apply, which
 * runs when the dialog is accepted, converts the widgets back, writes the record and returns true
 * so that the dialog closes. The paragraph and font dialogs compare widgets with the record and
 * switch on the use option of a value that differs, leaving untouched values and options as they
 * were. The tabs dialog edits its own copy of the stops and replaces the whole list on OK. Lengths
 * are twips in the records and points in the widgets, 20 twips to the point.
 */
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "commands/formatting/numbering_list_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/show_form_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/fields/toc_field.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_merged_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/qt/window_focus.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Paragraph and font: a value the selection disagrees on starts as it is and is changed
// only when the user changes its widget.

class RichEditParagraphDialogForm final : public FormDialog {
 public:
  RichEditParagraphDialogForm(QWidget* parent, ParagraphFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogParagraphCaption)), p_(p) {
    const ParagraphFormattingInfo& info = p.ParagraphProperties().Info();
    // The items must stand in the numeric order of ParagraphAlignment: the enum is cast to an
    // index here and the index back to the enum in Apply, so moving an item would store a
    // different alignment from the one shown.
    alignment_ =
        AddCombo(Rows(), "alignment", Str(DialogStringId::DialogAlignment),
                 {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignRight),
                  Str(DialogStringId::DialogAlignCenter), Str(DialogStringId::DialogAlignJustify)},
                 static_cast<int>(info.alignment));
    // Indents may be negative, which moves the text out past the margin, so their range runs both
    // ways from zero; the spacings below start at zero.
    left_ = AddLength(Rows(), "leftIndent", Str(DialogStringId::DialogLeftIndent), -kMaxLengthTwips,
                      kMaxLengthTwips, info.left_indent);
    right_ = AddLength(Rows(), "rightIndent", Str(DialogStringId::DialogRightIndent),
                       -kMaxLengthTwips, kMaxLengthTwips, info.right_indent);
    before_ = AddLength(Rows(), "spacingBefore", Str(DialogStringId::DialogSpacingBefore), 0,
                        kMaxLengthTwips, info.spacing_before);
    after_ = AddLength(Rows(), "spacingAfter", Str(DialogStringId::DialogSpacingAfter), 0,
                       kMaxLengthTwips, info.spacing_after);
    // The tabs dialog opens over this one and applies its stops; this dialog then applies its own
    // changes and closes as with OK.
    auto* tabs = findChild<QDialogButtonBox*>("buttons")->addButton(
        Q(Str(DialogStringId::DialogTabsButton)), QDialogButtonBox::ActionRole);
    tabs->setObjectName("tabs");
    // Push buttons in a dialog are auto-default, so without this Enter could open the tabs dialog
    // instead of confirming this one.
    tabs->setAutoDefault(false);
    // A button with ActionRole triggers neither accepted nor rejected on its box, so it needs this
    // connection of its own. The accept() call goes through FormDialog::done and therefore runs
    // Apply, just as OK does.
    connect(tabs, &QPushButton::clicked, this, [this] {
      ShowTabsFormCommand(p_.Control()).Execute();
      accept();
    });
  }

 private:
  // Starts from copies of the record's info and options, so values that have no widget here go
  // back as they came.
  bool Apply() override {
    ParagraphFormattingInfo info = p_.ParagraphProperties().Info();
    ParagraphFormattingOptions options = p_.ParagraphProperties().Options();
    using O = UsedParagraphFormattingOption;
    // Compares in twips, the unit of the record. With 36 pt in the box the value is 720: over a
    // stored 0 it writes 720 and switches the option on, over a stored 720 it touches neither the
    // field nor the option.
    auto set_length = [&options](int32_t& field, O option, const QDoubleSpinBox& box) {
      const int value = Twips(box);
      if (value == field && options.GetValue(option)) return;
      if (value == field && !options.GetValue(option)) return;
      field = value;
      options.SetValue(option, true);
    };
    const auto alignment = static_cast<ParagraphAlignment>(alignment_->currentIndex());
    if (alignment != info.alignment) {
      info.alignment = alignment;
      options.SetValue(O::UseAlignment, true);
    }
    set_length(info.left_indent, O::UseLeftIndent, *left_);
    set_length(info.right_indent, O::UseRightIndent, *right_);
    set_length(info.spacing_before, O::UseSpacingBefore, *before_);
    set_length(info.spacing_after, O::UseSpacingAfter, *after_);
    // Values and options go back together in one assignment, after the last comparison, since the
    // options tell which of the values in info are in use.
    p_.ParagraphProperties() = MergedParagraphProperties(info, options);
    return true;
  }

  // Held by reference and read again in Apply, so the record must outlive the dialog.
  ParagraphFormControllerParameters& p_;
  QComboBox* alignment_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QDoubleSpinBox* before_;
  QDoubleSpinBox* after_;
};

// Edits the character formatting of a record. Underline and strikeout are types in the record but
// plain yes or no boxes here, which is why Apply treats them apart from the simple flags.
class RichEditFontDialogForm final : public FormDialog {
 public:
  RichEditFontDialogForm(QWidget* parent, FontFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogFontCaption)), p_(p) {
    const CharacterFormattingInfo& info = p.SourceCharacterProperties().Info();
    name_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), info.font_name);
    // Sizes in half points as the model keeps them, shown in points.
    size_ = new CultureNumberBox;
    size_->setObjectName("fontSize");
    // One decimal and a step of 0.5 fit the half point unit: a stored 23 shows as 11.5. The
    // largest size is halved for the same reason.
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setRange(1, CharacterFormattingInfo::kMaxDoubleFontSize / 2.0);
    size_->setValue(info.double_font_size / 2.0);
    Rows().addRow(Q(DialogStringId::DialogSize), size_);
    bold_ = AddCheck(Rows(), "bold", Str(DialogStringId::DialogBold), info.font_bold);
    italic_ = AddCheck(Rows(), "italic", Str(DialogStringId::DialogItalic), info.font_italic);
    // The box tells whether there is an underline, not which type it is; strikeout below works the
    // same way.
    underline_ = AddCheck(Rows(), "underline", Str(DialogStringId::DialogUnderline),
                          info.font_underline_type != UnderlineType::None);
    strikeout_ = AddCheck(Rows(), "strikeout", Str(DialogStringId::DialogStrikethrough),
                          info.font_strikeout_type != StrikeoutType::None);
    caps_ = AddCheck(Rows(), "allCaps", Str(DialogStringId::DialogAllCaps), info.all_caps);
    hidden_ = AddCheck(Rows(), "hidden", Str(DialogStringId::DialogHidden), info.hidden);
  }

 private:
  bool Apply() override {
    CharacterFormattingInfo info = p_.SourceCharacterProperties().Info();
    CharacterFormattingOptions options = p_.SourceCharacterProperties().Options();
    using O = UsedCharacterFormattingOption;
    // Blanks around the typed name are dropped, and an empty box leaves the font as it was rather
    // than storing a nameless one.
    const std::u16string name = U(name_->text().trimmed());
    if (name != info.font_name && !name.empty()) {
      info.font_name = name;
      options.SetValue(O::UseFontName, true);
    }
    // Rounds to the nearest half point, since the box also takes tenths: a typed 10.3 gives 20.6,
    // is stored as 21 and so means 10.5 pt.
    const int half_points = static_cast<int>(std::lround(size_->value() * 2));
    if (half_points != info.double_font_size) {
      info.SetDoubleFontSize(half_points);
      options.SetValue(O::UseDoubleFontSize, true);
    }
    // Writes a flag and its option when the box differs from the record. A box that was toggled
    // twice ends where it began and counts as unchanged.
    auto set_flag = [&options](bool& field, O option, const QCheckBox& box) {
      if (box.isChecked() == field) return;
      field = box.isChecked();
      options.SetValue(option, true);
    };
    set_flag(info.font_bold, O::UseFontBold, *bold_);
    set_flag(info.font_italic, O::UseFontItalic, *italic_);
    set_flag(info.all_caps, O::UseAllCaps, *caps_);
    set_flag(info.hidden, O::UseHidden, *hidden_);
    // Compares presence, not type: text with an underline other than Single keeps that type while
    // the box stays checked. Checking an empty box gives Single, unchecking gives None.
    if (underline_->isChecked() != (info.font_underline_type != UnderlineType::None)) {
      info.SetFontUnderlineType(underline_->isChecked() ? UnderlineType::Single
                                                        : UnderlineType::None);
      options.SetValue(O::UseFontUnderlineType, true);
    }
    if (strikeout_->isChecked() != (info.font_strikeout_type != StrikeoutType::None)) {
      info.SetFontStrikeoutType(strikeout_->isChecked() ? StrikeoutType::Single
                                                        : StrikeoutType::None);
      options.SetValue(O::UseFontStrikeoutType, true);
    }
    p_.SourceCharacterProperties() = MergedCharacterProperties(info, options);
    return true;
  }

  FontFormControllerParameters& p_;
  QLineEdit* name_;
  QDoubleSpinBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeout_;
  QCheckBox* caps_;
  QCheckBox* hidden_;
};

// The stops listed by position with their alignment and leader. Set adds the stop at the typed
// position (or changes the one there), Clear removes the chosen one, Clear All every one; OK
// returns the list and the default width.
class RichEditTabsDialogForm final : public FormDialog {
 public:
  RichEditTabsDialogForm(QWidget* parent, TabsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogTabsCaption)), p_(p) {
    // Deleted and default stops are left out of the working copy, so neither the list nor the
    // result that OK writes contains them.
    for (const TabInfo& tab : p.TabInfo().List())
      if (!tab.deleted && !tab.is_default) tabs_.Add(tab);
    position_ = AddLength(Rows(), "tabPosition", Str(DialogStringId::DialogTabStopPosition), 0,
                          kMaxLengthTwips, 0);
    stops_ = new QListWidget;
    stops_->setObjectName("tabStops");
    Rows().addRow(stops_);
    // The order here is left, center, right, decimal, unlike the paragraph dialog's left, right,
    // center, justify. It has to follow TabAlignmentType, because SetStop and the row handler cast
    // between index and enum; the leader items below depend on TabLeaderType in the same way.
    alignment_ =
        AddCombo(Rows(), "tabAlignment", Str(DialogStringId::DialogAlignment),
                 {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignCenter),
                  Str(DialogStringId::DialogAlignRight), Str(DialogStringId::DialogTabDecimal)},
                 0);
    leader_ = AddCombo(
        Rows(), "tabLeader", Str(DialogStringId::DialogTabLeader),
        {Str(DialogStringId::DialogTabLeaderNone), Str(DialogStringId::DialogTabLeaderDots),
         Str(DialogStringId::DialogTabLeaderMiddleDots),
         Str(DialogStringId::DialogTabLeaderHyphens), Str(DialogStringId::DialogTabLeaderUnderline),
         Str(DialogStringId::DialogTabLeaderThickLine),
         Str(DialogStringId::DialogTabLeaderEqualSign)},
        0);
    // A default stop of 0 would put infinitely many stops on a line.
    width_ = AddLength(Rows(), "defaultTabWidth", Str(DialogStringId::DialogDefaultTabStops), 1,
                       kMaxLengthTwips, std::max(1, p.DefaultTabWidth()));
    auto* buttons = new QHBoxLayout;
    // The names given here are the keys by which the findChild calls below look up the buttons, so
    // both places must change together.
    for (const auto& [name, text] :
         {std::pair{"setTab", DialogStringId::DialogTabSet},
          std::pair{"clearTab", DialogStringId::DialogTabClear},
          std::pair{"clearAllTabs", DialogStringId::DialogTabClearAll}}) {
      auto* button = new QPushButton(Q(Str(text)));
      button->setObjectName(name);
      // Keeps Enter for the dialog's OK button when the focus is in the position box or on one of
      // these buttons.
      button->setAutoDefault(false);
      buttons->addWidget(button);
    }
    // Adding the row makes the buttons children of the dialog. It must come before the findChild
    // calls, which would otherwise return null and leave the buttons unconnected.
    Rows().addRow(buttons);
    connect(findChild<QPushButton*>("setTab"), &QPushButton::clicked, this, [this] { SetStop(); });
    connect(findChild<QPushButton*>("clearTab"), &QPushButton::clicked, this, [this] {
      const int row = stops_->currentRow();
      // With no row chosen currentRow() is -1, and the click does nothing.
      if (row < 0 || row >= tabs_.Count()) return;
      // Builds a new list without the chosen stop: with three stops and row 1 chosen, items 0 and
      // 2 are kept.
      TabFormattingInfo kept;
      for (int i = 0; i < tabs_.Count(); ++i)
        if (i != row) kept.Add(tabs_.GetItem(i));
      tabs_ = kept;
      Fill();
    });
    connect(findChild<QPushButton*>("clearAllTabs"), &QPushButton::clicked, this, [this] {
      tabs_ = TabFormattingInfo();
      Fill();
    });
    // Loads the chosen stop into the editing widgets, so that Set can change its alignment or
    // leader at the same position. Row -1 arrives when no row is current, as when Fill clears the
    // list, and leaves the widgets alone.
    connect(stops_, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row < 0 || row >= tabs_.Count()) return;
      const TabInfo& tab = tabs_.GetItem(row);
      // Twips to points: a stop at 1440 is shown as 72.
      position_->setValue(tab.position / 20.0);
      alignment_->setCurrentIndex(static_cast<int>(tab.alignment));
      leader_->setCurrentIndex(static_cast<int>(tab.leader));
    });
    Fill();
  }

 private:
  // Builds a stop from the three widgets and puts it into the working copy; the record stays as it
  // is until Apply.
  void SetStop() {
    TabInfo tab(Twips(*position_), static_cast<TabAlignmentType>(alignment_->currentIndex()),
                static_cast<TabLeaderType>(leader_->currentIndex()), {});
    tabs_.Add(tab);
    Fill();
  }
  // Rebuilds the rows from the working copy so that row i is again item i of tabs_, which the
  // Clear and row handlers rely on. Call it after any change to tabs_. Clearing the list also
  // drops the chosen row.
  void Fill() {
    stops_->clear();
    for (const TabInfo& tab : tabs_.List())
      stops_->addItem(QString::number(tab.position / 20.0, 'f', 2) + " pt");
  }
  // Replaces the record's stops as a whole and writes the default width without comparing either
  // with the old value. Cancel does not come here, so it discards what Set and the Clear buttons
  // did.
  bool Apply() override {
    p_.TabInfo() = tabs_;
    p_.SetDefaultTabWidth(Twips(*width_));
    return true;
  }

  TabsFormControllerParameters& p_;
  TabFormattingInfo tabs_;  // the stops as the user leaves them
  QDoubleSpinBox* position_;
  QListWidget* stops_;
  QComboBox* alignment_;
  QComboBox* leader_;
  QDoubleSpinBox* width_;
};

}  // namespace

// The dialog classes are local to their file, so this function is how the rest of the program
// reaches them. The first type of a pair is the key that QtDialogForms::ShowForm looks up, the
// second is the dialog built for it.
void RegisterParagraphForms(QtDialogForms& forms) {
  forms.Register<ParagraphFormControllerParameters, RichEditParagraphDialogForm>();
  forms.Register<FontFormControllerParameters, RichEditFontDialogForm>();
  forms.Register<TabsFormControllerParameters, RichEditTabsDialogForm>();
}

}  // namespace qw
