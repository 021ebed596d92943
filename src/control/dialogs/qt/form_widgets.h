// What the control's Qt dialogs share: text conversions, the culture-aware number field, radio
// button choices, colour fields, border fields and the limits the fields keep to.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/culture.h"
#include "base/finally.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/formatting/border_info.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_merged_properties.h"
#include "model/tables/table.h"

namespace qw::form_widgets {

inline QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }
inline QString Q(DialogStringId id) { return Q(Str(id)); }
inline std::u16string U(const QString& text) { return text.toStdU16String(); }

// A number field that shows and reads its value with the decimal separator of the engine's
// culture (not Qt's locale), so that "12,5" means twelve and a half where the user's culture
// writes it so. Text that is not a number in that culture, or lies outside the range, is never
// taken: the field keeps its last good value.
class CultureNumberBox final : public QDoubleSpinBox {
 public:
  CultureNumberBox() = default;

  QString textFromValue(double value) const override {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals());
    if (error != std::errc()) return {};
    QString text = QString::fromLatin1(buffer, static_cast<int>(end - buffer));
    return text.replace('.', QChar(CurrentCulture()->DecimalSeparator()));
  }
  double valueFromText(const QString& text) const override { return Parse(text).value_or(value()); }
  QValidator::State validate(QString& text, int& /*pos*/) const override {
    const QString bare = Bare(text);
    if (bare.isEmpty() || bare == "-") return QValidator::Intermediate;
    const std::optional<double> number = Parse(text);
    if (!number) return QValidator::Invalid;
    return *number >= minimum() && *number <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
  }

 private:
  QString Bare(QString text) const {
    text = text.trimmed();
    if (!suffix().isEmpty() && text.endsWith(suffix().trimmed()))
      text.chop(suffix().trimmed().size());
    return text.trimmed();
  }
  // Digits with at most one culture decimal separator and at most decimals() digits after it.
  std::optional<double> Parse(const QString& text) const {
    const std::u16string bare = U(Bare(text));
    const char16_t separator = CurrentCulture()->DecimalSeparator();
    std::string ascii;
    bool seen_separator = false;
    int fraction_digits = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
      const char16_t c = bare[i];
      if (c == u'-' && i == 0) {
        ascii += '-';
      } else if (c >= u'0' && c <= u'9') {
        ascii += static_cast<char>(c);
        if (seen_separator) ++fraction_digits;
      } else if (c == separator && !seen_separator) {
        ascii += '.';
        seen_separator = true;
      } else {
        return std::nullopt;
      }
    }
    if (fraction_digits > decimals()) return std::nullopt;
    double number = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return number;
  }
};

// The largest length a dialog takes: 22 inches, as page sizes and indents of the model stop
// there.
constexpr int kMaxLengthTwips = 31680;
// Tables of the model hold at most 63 columns.
constexpr int kMaxTableColumns = 63;
constexpr int kMaxTableRows = 32767;

// A field of several choices as radio buttons in a column.
// Each group is exclusive on its own: two groups on one dialog do not clear each other.
class ChoiceGroup {
 public:
  ChoiceGroup(QFormLayout& rows, const char* name, std::initializer_list<std::u16string> items,
              int index)
      : group_(new QButtonGroup(rows.parentWidget())) {
    int i = 0;
    for (const std::u16string& item : items) {
      auto* button = new QRadioButton(Q(item));
      button->setObjectName(QString("%1%2").arg(name).arg(i));
      button->setChecked(i == index);
      group_->addButton(button, i);
      rows.addRow(button);
      ++i;
    }
  }
  int Index() const { return std::max(0, group_->checkedId()); }

 private:
  QButtonGroup* group_;
};

// A dialog's changes to the model: one model update and one undo step.
template <typename Work>
inline void AsOneStep(DocumentModel& model, Work work) {
  model.BeginUpdate();
  Finally end_update([&model] { model.EndUpdate(); });
  HistoryTransaction transaction(&model.History());
  work();
}

// A table's properties as they take effect: its own, else its style's, else the document's
// defaults.
inline CombinedTablePropertiesInfo Effective(const Table& table) {
  MergedTableProperties merged = table.GetMergedWithStyleTableProperties();
  merged.Merge(table.GetParentMergedTableProperties());
  return merged.Info();
}

// ---- Borders and colours

// A colour as the dialogs show it: "#RRGGBB", empty for none.
inline QString ColorText(AlphaColor color) {
  if (color == 0) return {};
  return QString("#%1").arg(color & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
}

// The colour typed, opaque; none for an empty field, nothing for an incomplete one.
inline std::optional<AlphaColor> ParseColor(const QString& text) {
  const QString bare = text.trimmed();
  if (bare.isEmpty()) return AlphaColor{0};
  if (bare.size() != 7 || bare[0] != '#') return std::nullopt;
  bool ok = false;
  const uint32_t rgb = bare.mid(1).toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return AlphaColor{0xFF000000u | rgb};
}

inline QLineEdit* NewColorField(const QString& name, AlphaColor color) {
  auto* edit = new QLineEdit(ColorText(color));
  edit->setObjectName(name);
  edit->setPlaceholderText(Q(DialogStringId::DialogColorHint));
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("#?[0-9A-Fa-f]{0,6}"), edit));
  return edit;
}

inline QLineEdit* AddColor(QFormLayout& rows, const QString& name, const std::u16string& label,
                           AlphaColor color) {
  QLineEdit* edit = NewColorField(name, color);
  rows.addRow(Q(label), edit);
  return edit;
}

// The widest border the dialogs set: 6 points.
constexpr int kMaxBorderWidthTwips = 120;

// One border as three fields on a row of a grid: line style, width in points and colour. A line
// style the list does not name is offered as it is set, so that it survives unless the user picks
// another.
class BorderFields {
 public:
  // The grid's first row takes the column titles.
  static QGridLayout* Grid(QFormLayout& rows) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q(DialogStringId::DialogBorderLineStyle)), 0, 1);
    grid->addWidget(new QLabel(Q(DialogStringId::DialogWidth)), 0, 2);
    grid->addWidget(new QLabel(Q(DialogStringId::DialogColor)), 0, 3);
    rows.addRow(grid);
    return grid;
  }
  BorderFields(QGridLayout& grid, const QString& name, DialogStringId label) {
    const int row = grid.rowCount();
    grid.addWidget(new QLabel(Q(label)), row, 0);
    style_ = new QComboBox;
    style_->setObjectName(name + "Style");
    grid.addWidget(style_, row, 1);
    width_ = new CultureNumberBox;
    width_->setObjectName(name + "Width");
    width_->setDecimals(2);
    width_->setSuffix(" pt");
    width_->setRange(0, kMaxBorderWidthTwips / 20.0);
    grid.addWidget(width_, row, 2);
    color_ = NewColorField(name + "Color", 0);
    grid.addWidget(color_, row, 3);
  }
  void Show(const BorderInfo& border) {
    shown_ = border;
    styles_ = {BorderLineStyle::None,   BorderLineStyle::Single, BorderLineStyle::Thick,
               BorderLineStyle::Double, BorderLineStyle::Dotted, BorderLineStyle::Dashed};
    const BorderLineStyle style =
        border.style == BorderLineStyle::Nil ? BorderLineStyle::None : border.style;
    if (std::find(styles_.begin(), styles_.end(), style) == styles_.end()) styles_.push_back(style);
    style_->clear();
    for (const DialogStringId id :
         {DialogStringId::DialogBorderNone, DialogStringId::DialogBorderSingle,
          DialogStringId::DialogBorderThick, DialogStringId::DialogBorderDouble,
          DialogStringId::DialogBorderDotted, DialogStringId::DialogBorderDashed})
      style_->addItem(Q(id));
    if (styles_.size() > 6) style_->addItem(Q(DialogStringId::DialogBorderOther));
    style_->setCurrentIndex(
        static_cast<int>(std::find(styles_.begin(), styles_.end(), style) - styles_.begin()));
    width_->setValue(std::clamp(border.width, 0, kMaxBorderWidthTwips) / 20.0);
    color_->setText(ColorText(border.color));
  }
  bool Valid() const { return ParseColor(color_->text()).has_value(); }
  // The border as the fields show it; what they do not show stays as it was shown.
  BorderInfo Value() const {
    BorderInfo border = shown_;
    const BorderLineStyle style = styles_[static_cast<size_t>(std::max(0, style_->currentIndex()))];
    if (style != (shown_.style == BorderLineStyle::Nil ? BorderLineStyle::None : shown_.style))
      border.style = style;
    border.width = static_cast<int32_t>(std::lround(width_->value() * 20));
    if (border.width == std::clamp(shown_.width, 0, kMaxBorderWidthTwips))
      border.width = shown_.width;
    const std::optional<AlphaColor> color = ParseColor(color_->text());
    if (color && color != ParseColor(ColorText(shown_.color))) border.color = *color;
    return border;
  }

 private:
  QComboBox* style_;
  QDoubleSpinBox* width_;
  QLineEdit* color_;
  BorderInfo shown_;
  std::vector<BorderLineStyle> styles_;
};

// A side the user changed is written whole, as the fields show it: the shown border may come from
// the table or its style, and the cell's own record of that side may hold another line style.
inline void WriteBorder(BorderBase& target, const BorderInfo& was, const BorderInfo& now) {
  if (now == was) return;
  target.SetStyle(now.style);
  target.SetWidth(now.width);
  target.SetColor(now.color);
}

}  // namespace qw::form_widgets
