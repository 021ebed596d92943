#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/marks/piece_table_marks.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"

namespace qw {
namespace {

using namespace form_widgets;

class RichEditLineNumberingDialogForm final : public FormDialog {
 public:
  RichEditLineNumberingDialogForm(QWidget* parent, LineNumberingFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogLineNumbersCaption)), p_(p) {
    const LineNumberingInfo& info = p.GetLineNumberingInfo();
    add_ = AddCheck(Rows(), "addLineNumbering", Str(DialogStringId::DialogAddLineNumbering),
                    info.step > 0);
    start_ = AddSpin(Rows(), "startAt", Str(DialogStringId::DialogStartAt), 1, 32767,
                     std::max(1, info.starting_line_number));
    distance_ = AddLength(Rows(), "fromText", Str(DialogStringId::DialogFromText), 0,
                          kMaxLengthTwips, std::max(0, info.distance));
    step_ = AddSpin(Rows(), "countBy", Str(DialogStringId::DialogCountBy), 1, 100,
                    std::max(1, info.step));
    // The order of RichEditLineNumberingRestart.
    restart_ = AddCombo(
        Rows(), "restart", u"",
        {Str(DialogStringId::DialogRestartEachPage), Str(DialogStringId::DialogRestartEachSection),
         Str(DialogStringId::DialogContinuous)},
        static_cast<int>(info.numbering_restart_type));
  }

 private:
  bool Apply() override {
    LineNumberingInfo& info = p_.GetLineNumberingInfo();
    info.step = add_->isChecked() ? step_->value() : 0;
    info.starting_line_number = start_->value();
    info.distance = Twips(*distance_);
    info.numbering_restart_type =
        static_cast<RichEditLineNumberingRestart>(restart_->currentIndex());
    return true;
  }

  LineNumberingFormControllerParameters& p_;
  QCheckBox* add_;
  QSpinBox* start_;
  QDoubleSpinBox* distance_;
  QSpinBox* step_;
  QComboBox* restart_;
};

// ---- Page setup: three pages; empty values (sections that disagree) stay empty unless edited.

// A length shown in a unit of the control: twips per unit, the suffix and the decimals.
struct LengthUnit {
  double twips;
  const char* suffix;
  int decimals;
};

LengthUnit LengthUnitOf(std::optional<RichEditDocumentUnit> unit) {
  if (!unit) return {20.0, " pt", 2};
  switch (*unit) {
    case RichEditDocumentUnit::Centimeter:
      return {1440.0 / 2.54, " cm", 2};
    case RichEditDocumentUnit::Millimeter:
      return {144.0 / 2.54, " mm", 1};
    case RichEditDocumentUnit::Point:
      return {20.0, " pt", 2};
    case RichEditDocumentUnit::Inch:
    case RichEditDocumentUnit::Document:
      // The document's own unit shows as inches, as the document API does.
      return {1440.0, " in", 2};
  }
  return {20.0, " pt", 2};
}

class RichEditPageSetupDialogForm final : public FormDialog {
 public:
  RichEditPageSetupDialogForm(QWidget* parent, PageSetupFormControllerParameters& p,
                              std::optional<RichEditDocumentUnit> unit)
      : FormDialog(parent, Str(DialogStringId::DialogPageSetupCaption)),
        p_(p),
        unit_(LengthUnitOf(unit)) {
    const PageSetupInfo& info = p.GetPageSetupInfo();
    tabs_ = new QTabWidget;
    tabs_->setObjectName("pages");
    auto page = [this](DialogStringId title) -> QFormLayout& {
      auto* widget = new QWidget;
      auto* rows = new QFormLayout(widget);
      tabs_->addTab(widget, Q(title));
      return *rows;
    };
    QFormLayout& margins = page(DialogStringId::DialogMargins);
    top_ = Length(margins, "topMargin", DialogStringId::DialogTopMargin, info.top_margin);
    bottom_ =
        Length(margins, "bottomMargin", DialogStringId::DialogBottomMargin, info.bottom_margin);
    left_ = Length(margins, "leftMargin", DialogStringId::DialogLeftIndent, info.left_margin);
    right_ = Length(margins, "rightMargin", DialogStringId::DialogRightIndent, info.right_margin);
    QFormLayout& paper = page(DialogStringId::DialogPaper);
    width_ = Length(paper, "paperWidth", DialogStringId::DialogWidth, info.paper_width, 1);
    height_ = Length(paper, "paperHeight", DialogStringId::DialogHeight, info.paper_height, 1);
    landscape_ = AddCheck(paper, "landscape", Str(DialogStringId::DialogLandscape),
                          info.landscape.ValueOr(false));
    QFormLayout& layout = page(DialogStringId::DialogLayoutPage);
    first_ = AddCheck(layout, "differentFirstPage", Str(DialogStringId::DialogDifferentFirstPage),
                      info.different_first_page.ValueOr(false));
    odd_even_ =
        AddCheck(layout, "differentOddAndEven", Str(DialogStringId::DialogDifferentOddAndEven),
                 info.different_odd_and_even_pages.ValueOr(false));
    apply_to_ = AddCombo(
        Rows(), "applyTo", Str(DialogStringId::DialogApplyTo),
        {Str(DialogStringId::DialogWholeDocument), Str(DialogStringId::DialogThisSection),
         Str(DialogStringId::DialogSelectedSections), Str(DialogStringId::DialogThisPointForward),
         Str(DialogStringId::DialogSelectedText)},
        static_cast<int>(info.apply_type));
    Rows().insertRow(0, tabs_);
    tabs_->setCurrentIndex(static_cast<int>(p.InitialTabPage()));
  }

 private:
  QDoubleSpinBox* Length(QFormLayout& rows, const char* name, DialogStringId label,
                         const Nullable<int32_t>& value, int min = 0) {
    QDoubleSpinBox* box =
        AddLength(rows, name, Str(label), min, kMaxLengthTwips, value.ValueOr(min));
    // In the control's unit: the range and the value again, from twips.
    box->setSuffix(QString::fromLatin1(unit_.suffix));
    box->setDecimals(unit_.decimals);
    box->setRange(min / unit_.twips, kMaxLengthTwips / unit_.twips);
    box->setValue(std::clamp(value.ValueOr(min), min, kMaxLengthTwips) / unit_.twips);
    // An empty value shows as an empty field.
    if (!value.HasValue()) box->setSpecialValueText(" ");
    initial_[box] = UnitTwips(*box);
    return box;
  }
  int UnitTwips(const QDoubleSpinBox& box) const {
    return static_cast<int>(std::lround(box.value() * unit_.twips));
  }
  void Store(Nullable<int32_t>& field, const QDoubleSpinBox& box) {
    // A value shown rounded (2.5 cm) keeps its exact twips while it is not edited.
    if (UnitTwips(box) != initial_[&box]) field = UnitTwips(box);
  }
  bool Apply() override {
    PageSetupInfo& info = p_.GetPageSetupInfo();
    Store(info.top_margin, *top_);
    Store(info.bottom_margin, *bottom_);
    Store(info.left_margin, *left_);
    Store(info.right_margin, *right_);
    Store(info.paper_width, *width_);
    Store(info.paper_height, *height_);
    if (info.landscape.HasValue() || landscape_->isChecked())
      info.landscape = landscape_->isChecked();
    if (info.different_first_page.HasValue() || first_->isChecked())
      info.different_first_page = first_->isChecked();
    if (info.different_odd_and_even_pages.HasValue() || odd_even_->isChecked())
      info.different_odd_and_even_pages = odd_even_->isChecked();
    info.apply_type = static_cast<SectionPropertiesApplyType>(apply_to_->currentIndex());
    return true;
  }

  PageSetupFormControllerParameters& p_;
  LengthUnit unit_;
  QTabWidget* tabs_;
  QDoubleSpinBox* top_;
  QDoubleSpinBox* bottom_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QCheckBox* landscape_;
  QCheckBox* first_;
  QCheckBox* odd_even_;
  QComboBox* apply_to_;
  std::map<const QDoubleSpinBox*, int> initial_;
};

}  // namespace

void RegisterPageSetupForms(QtDialogForms& forms) {
  forms.Register<LineNumberingFormControllerParameters, RichEditLineNumberingDialogForm>();
  forms.Register<PageSetupFormControllerParameters>([&forms](PageSetupFormControllerParameters& p) {
    std::optional<RichEditDocumentUnit> unit;
    if (forms.length_unit) unit = forms.length_unit();
    return std::make_unique<RichEditPageSetupDialogForm>(forms.Parent(), p, unit);
  });
}

}  // namespace qw
