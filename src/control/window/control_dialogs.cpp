#include "control/window/control_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/culture.h"
#include "base/finally.h"
#include "base/utf.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/search/find_replace_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/field_commands.h"
#include "commands/structure/protection_commands.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/window/dialog_strings.h"
#include "commands/structure/show_form_commands.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_controller.h"
#include "model/fields/toc_field.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_borders.h"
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
#include "spelling/qt/qt_spelling_control.h"
#include "platform/qt/window_focus.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }
QString Q(DialogStringId id) { return Q(Str(id)); }
std::u16string U(const QString& text) { return text.toStdU16String(); }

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
void AsOneStep(DocumentModel& model, Work work) {
  model.BeginUpdate();
  Finally end_update([&model] { model.EndUpdate(); });
  HistoryTransaction transaction(&model.History());
  work();
}

// A table's properties as they take effect: its own, else its style's, else the document's
// defaults.
CombinedTablePropertiesInfo Effective(const Table& table) {
  MergedTableProperties merged = table.GetMergedWithStyleTableProperties();
  merged.Merge(table.GetParentMergedTableProperties());
  return merged.Info();
}

// ---- Borders and colours

// A colour as the dialogs show it: "#RRGGBB", empty for none.
QString ColorText(AlphaColor color) {
  if (color == 0) return {};
  return QString("#%1").arg(color & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
}

// The colour typed, opaque; none for an empty field, nothing for an incomplete one.
std::optional<AlphaColor> ParseColor(const QString& text) {
  const QString bare = text.trimmed();
  if (bare.isEmpty()) return AlphaColor{0};
  if (bare.size() != 7 || bare[0] != '#') return std::nullopt;
  bool ok = false;
  const uint32_t rgb = bare.mid(1).toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return AlphaColor{0xFF000000u | rgb};
}

QLineEdit* NewColorField(const QString& name, AlphaColor color) {
  auto* edit = new QLineEdit(ColorText(color));
  edit->setObjectName(name);
  edit->setPlaceholderText(Q(DialogStringId::DialogColorHint));
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("#?[0-9A-Fa-f]{0,6}"), edit));
  return edit;
}

QLineEdit* AddColor(QFormLayout& rows, const QString& name, const std::u16string& label,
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
void WriteBorder(BorderBase& target, const BorderInfo& was, const BorderInfo& now) {
  if (now == was) return;
  target.SetStyle(now.style);
  target.SetWidth(now.width);
  target.SetColor(now.color);
}

// ---- Columns

class RichEditColumnsSetupDialogForm final : public FormDialog {
 public:
  RichEditColumnsSetupDialogForm(QWidget* parent, ColumnsSetupFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogColumnsCaption)), p_(p) {
    const ColumnsInfoUI& info = p.ColumnsInfo();
    count_ = AddSpin(Rows(), "columnCount", Str(DialogStringId::DialogNumberOfColumns), 1,
                     std::max(1, info.MaxColumnCount()), info.ColumnCount().ValueOr(1));
    equal_ = AddCheck(Rows(), "equalColumnWidth", Str(DialogStringId::DialogEqualColumnWidth),
                      info.EqualColumnWidth().ValueOr(true));
    int spacing = ColumnsInfoUI::kDefaultSpacing;
    if (!info.Columns().empty()) spacing = info.Columns().front().spacing.ValueOr(spacing);
    spacing_ = AddLength(Rows(), "spacing", Str(DialogStringId::DialogSpacing), 0,
                         std::max(0, info.PageWidth()), spacing);
  }

 private:
  bool Apply() override {
    ColumnsInfoUI& info = p_.ColumnsInfo();
    info.ChangeColumnCount(count_->value());
    info.SetEqualColumnWidth(equal_->isChecked());
    if (equal_->isChecked()) info.CalculateUniformColumnsByColumnSpacing(Twips(*spacing_));
    return true;
  }

  ColumnsSetupFormControllerParameters& p_;
  QSpinBox* count_;
  QCheckBox* equal_;
  QDoubleSpinBox* spacing_;
};

// ---- Styles: the name, the style it is based on and its font (and, for a paragraph style, its
// alignment). Only what the user changed is written into the style, as one undo step.

class RichEditEditStyleDialogForm final : public FormDialog {
 public:
  RichEditEditStyleDialogForm(QWidget* parent, EditStyleFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogModifyStyleCaption)), p_(p) {
    name_ = AddText(Rows(), "styleName", Str(DialogStringId::DialogStyleName), Style().StyleName());
    based_on_ = new QComboBox;
    based_on_->setObjectName("basedOn");
    based_on_->addItem(Q(DialogStringId::DialogNoStyle));
    parents_.push_back(nullptr);
    for (StyleBase* candidate : Candidates()) {
      if (candidate == &Style() || !Style().IsParentValid(candidate)) continue;
      based_on_->addItem(Q(candidate->StyleName()));
      parents_.push_back(candidate);
    }
    const auto found = std::find(parents_.begin(), parents_.end(), Style().Parent());
    based_on_->setCurrentIndex(
        found == parents_.end() ? 0 : static_cast<int>(found - parents_.begin()));
    Rows().addRow(Q(DialogStringId::DialogBasedOn), based_on_);
    const CharacterFormattingInfo font = Font();
    font_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), font.font_name);
    size_ = new CultureNumberBox;
    size_->setObjectName("fontSize");
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setRange(1, CharacterFormattingInfo::kMaxDoubleFontSize / 2.0);
    size_->setValue(font.double_font_size / 2.0);
    Rows().addRow(Q(DialogStringId::DialogSize), size_);
    bold_ = AddCheck(Rows(), "bold", Str(DialogStringId::DialogBold), font.font_bold);
    italic_ = AddCheck(Rows(), "italic", Str(DialogStringId::DialogItalic), font.font_italic);
    if (ParagraphStyle* paragraph = p.GetParagraphSourceStyle()) {
      alignment_ = AddCombo(
          Rows(), "alignment", Str(DialogStringId::DialogAlignment),
          {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignRight),
           Str(DialogStringId::DialogAlignCenter), Str(DialogStringId::DialogAlignJustify)},
          static_cast<int>(paragraph->GetMergedParagraphProperties().Info().alignment));
      AddParagraphRows(*paragraph);
    }
    initial_size_ = HalfPoints();
    initial_alignment_ = alignment_ != nullptr ? alignment_->currentIndex() : -1;
    initial_parent_ = based_on_->currentIndex();
  }

 private:
  StyleBase& Style() const {
    if (p_.GetParagraphSourceStyle() != nullptr) return *p_.GetParagraphSourceStyle();
    return *p_.GetCharacterSourceStyle();
  }
  CharacterProperties& StyleCharacterProperties() const {
    if (ParagraphStyle* paragraph = p_.GetParagraphSourceStyle())
      return paragraph->CharacterProperties();
    return p_.GetCharacterSourceStyle()->CharacterProperties();
  }
  CharacterFormattingInfo Font() const {
    if (ParagraphStyle* paragraph = p_.GetParagraphSourceStyle())
      return paragraph->GetMergedCharacterProperties().Info();
    return p_.GetCharacterSourceStyle()->GetMergedCharacterProperties().Info();
  }
  // The styles of the same kind the edited one may be based on, in the document's order.
  std::vector<StyleBase*> Candidates() const {
    std::vector<StyleBase*> styles;
    IInnerControl* inner = p_.Control().InnerControl();
    if (inner == nullptr) return styles;
    DocumentModel& model = inner->GetDocumentModel();
    const StyleCollectionBase& all =
        p_.GetParagraphSourceStyle() != nullptr
            ? static_cast<StyleCollectionBase&>(model.ParagraphStyles())
            : model.CharacterStyles();
    for (int32_t i = 0; i < all.Count(); ++i) styles.push_back(all.GetItemBase(i));
    return styles;
  }
  int HalfPoints() const { return static_cast<int>(std::lround(size_->value() * 2)); }
  // The style for the paragraph after one of this style (itself when it names none), the indents
  // and the spacing, as the style's paragraphs get them.
  void AddParagraphRows(ParagraphStyle& paragraph) {
    next_ = new QComboBox;
    next_->setObjectName("nextStyle");
    for (StyleBase* candidate : Candidates()) {
      next_->addItem(Q(candidate->StyleName()));
      next_styles_.push_back(static_cast<ParagraphStyle*>(candidate));
    }
    ParagraphStyle* next =
        paragraph.NextParagraphStyle() != nullptr ? paragraph.NextParagraphStyle() : &paragraph;
    const auto found = std::find(next_styles_.begin(), next_styles_.end(), next);
    initial_next_ =
        found == next_styles_.end() ? -1 : static_cast<int>(found - next_styles_.begin());
    next_->setCurrentIndex(initial_next_);
    Rows().addRow(Q(DialogStringId::DialogNextStyle), next_);
    initial_paragraph_ = paragraph.GetMergedParagraphProperties().Info();
    const ParagraphFormattingInfo& info = initial_paragraph_;
    left_ = AddLength(Rows(), "leftIndent", Str(DialogStringId::DialogLeftIndent), -kMaxLengthTwips,
                      kMaxLengthTwips, info.left_indent);
    right_ = AddLength(Rows(), "rightIndent", Str(DialogStringId::DialogRightIndent),
                       -kMaxLengthTwips, kMaxLengthTwips, info.right_indent);
    special_ = AddCombo(
        Rows(), "specialIndent", Str(DialogStringId::DialogSpecialIndent),
        {Str(DialogStringId::DialogSpecialNone), Str(DialogStringId::DialogSpecialFirstLine),
         Str(DialogStringId::DialogSpecialHanging)},
        static_cast<int>(info.first_line_indent_type));
    special_by_ = AddLength(Rows(), "specialIndentBy", Str(DialogStringId::DialogIndentBy), 0,
                            kMaxLengthTwips,
                            info.first_line_indent_type == ParagraphFirstLineIndent::None
                                ? 0
                                : std::abs(info.first_line_indent));
    before_ = AddLength(Rows(), "spacingBefore", Str(DialogStringId::DialogSpacingBefore), 0,
                        kMaxLengthTwips, info.spacing_before);
    after_ = AddLength(Rows(), "spacingAfter", Str(DialogStringId::DialogSpacingAfter), 0,
                       kMaxLengthTwips, info.spacing_after);
    line_spacing_ =
        AddCombo(Rows(), "lineSpacing", Str(DialogStringId::DialogLineSpacing),
                 {Str(DialogStringId::DialogLineSpacingSingle),
                  Str(DialogStringId::DialogLineSpacingOneAndHalf),
                  Str(DialogStringId::DialogLineSpacingDouble),
                  Str(DialogStringId::DialogLineSpacingMultiple),
                  Str(DialogStringId::DialogExactly), Str(DialogStringId::DialogAtLeast)},
                 static_cast<int>(info.line_spacing_type));
    line_at_ = new CultureNumberBox;
    line_at_->setObjectName("lineSpacingAt");
    line_at_->setDecimals(2);
    Rows().addRow(Q(DialogStringId::DialogLineSpacingAt), line_at_);
    SetLineAtRange();
    if (info.line_spacing_type == ParagraphLineSpacing::Multiple)
      line_at_->setValue(info.line_spacing);
    else if (LineAtIsLength())
      line_at_->setValue(info.line_spacing / 20.0);
    initial_line_at_ = line_at_->value();
    connect(special_, &QComboBox::currentIndexChanged, this, [this] { SetSpecialRange(); });
    connect(line_spacing_, &QComboBox::currentIndexChanged, this, [this] { SetLineAtRange(); });
    SetSpecialRange();
  }
  bool LineAtIsLength() const {
    const auto type = static_cast<ParagraphLineSpacing>(line_spacing_->currentIndex());
    return type == ParagraphLineSpacing::Exactly || type == ParagraphLineSpacing::AtLeast;
  }
  // Multiples run from a sixteenth of a line to 132 lines, exact and least heights from 0.7 to
  // 1584 points; the fixed spacings take no amount.
  void SetLineAtRange() {
    const auto type = static_cast<ParagraphLineSpacing>(line_spacing_->currentIndex());
    const bool multiple = type == ParagraphLineSpacing::Multiple;
    line_at_->setEnabled(multiple || LineAtIsLength());
    line_at_->setSuffix(LineAtIsLength() ? " pt" : "");
    if (multiple)
      line_at_->setRange(0.06, 132);
    else if (LineAtIsLength())
      line_at_->setRange(0.7, kMaxLengthTwips / 20.0);
    else
      line_at_->setRange(0, 0);
  }
  void SetSpecialRange() { special_by_->setEnabled(special_->currentIndex() != 0); }
  void ApplyParagraph(ParagraphStyle& style) {
    ParagraphProperties& properties = style.ParagraphProperties();
    const ParagraphFormattingInfo& was = initial_paragraph_;
    if (next_->currentIndex() >= 0 && next_->currentIndex() != initial_next_) {
      ParagraphStyle* next = next_styles_[static_cast<size_t>(next_->currentIndex())];
      style.SetNextParagraphStyle(next == &style ? nullptr : next);
    }
    if (Twips(*left_) != was.left_indent) properties.SetLeftIndent(Twips(*left_));
    if (Twips(*right_) != was.right_indent) properties.SetRightIndent(Twips(*right_));
    const auto special = static_cast<ParagraphFirstLineIndent>(special_->currentIndex());
    const int by = special == ParagraphFirstLineIndent::None ? 0 : Twips(*special_by_);
    const int was_by = was.first_line_indent_type == ParagraphFirstLineIndent::None
                           ? 0
                           : std::abs(was.first_line_indent);
    if (special != was.first_line_indent_type || by != was_by) {
      // The type resets the amount, so it goes first; the amount is a magnitude either way.
      properties.SetFirstLineIndentType(special);
      properties.SetFirstLineIndent(by);
    }
    if (Twips(*before_) != was.spacing_before) properties.SetSpacingBefore(Twips(*before_));
    if (Twips(*after_) != was.spacing_after) properties.SetSpacingAfter(Twips(*after_));
    const auto line = static_cast<ParagraphLineSpacing>(line_spacing_->currentIndex());
    if (line != was.line_spacing_type || line_at_->value() != initial_line_at_) {
      properties.SetLineSpacingType(line);
      if (line == ParagraphLineSpacing::Multiple)
        properties.SetLineSpacing(static_cast<float>(line_at_->value()));
      else if (LineAtIsLength())
        properties.SetLineSpacing(static_cast<float>(Twips(*line_at_)));
    }
  }
  bool Apply() override {
    const std::u16string name = U(name_->text().trimmed());
    if (name.empty()) return false;
    IInnerControl* inner = p_.Control().InnerControl();
    if (inner == nullptr) return true;
    const CharacterFormattingInfo font = Font();
    AsOneStep(inner->GetDocumentModel(), [&] {
      if (name != Style().StyleName()) Style().SetStyleName(name);
      if (based_on_->currentIndex() != initial_parent_)
        Style().SetParent(parents_[static_cast<size_t>(based_on_->currentIndex())]);
      CharacterProperties& character = StyleCharacterProperties();
      const std::u16string font_name = U(font_->text().trimmed());
      if (!font_name.empty() && font_name != font.font_name) character.SetFontName(font_name);
      if (HalfPoints() != initial_size_) character.SetDoubleFontSize(HalfPoints());
      if (bold_->isChecked() != font.font_bold) character.SetFontBold(bold_->isChecked());
      if (italic_->isChecked() != font.font_italic) character.SetFontItalic(italic_->isChecked());
      if (alignment_ != nullptr && alignment_->currentIndex() != initial_alignment_)
        p_.GetParagraphSourceStyle()->ParagraphProperties().SetAlignment(
            static_cast<ParagraphAlignment>(alignment_->currentIndex()));
      if (next_ != nullptr) ApplyParagraph(*p_.GetParagraphSourceStyle());
    });
    return true;
  }

  EditStyleFormControllerParameters& p_;
  QLineEdit* name_;
  QComboBox* based_on_;
  std::vector<StyleBase*> parents_;  // of the based-on choices; null for none
  QLineEdit* font_;
  QDoubleSpinBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QComboBox* alignment_ = nullptr;
  int initial_size_ = 0;
  int initial_alignment_ = -1;
  int initial_parent_ = 0;
  // Paragraph styles only.
  QComboBox* next_ = nullptr;
  std::vector<ParagraphStyle*> next_styles_;  // of the next-style choices
  int initial_next_ = -1;
  ParagraphFormattingInfo initial_paragraph_;
  QDoubleSpinBox* left_ = nullptr;
  QDoubleSpinBox* right_ = nullptr;
  QComboBox* special_ = nullptr;
  QDoubleSpinBox* special_by_ = nullptr;
  QDoubleSpinBox* before_ = nullptr;
  QDoubleSpinBox* after_ = nullptr;
  QComboBox* line_spacing_ = nullptr;
  QDoubleSpinBox* line_at_ = nullptr;
  double initial_line_at_ = 0;
};

// The table flavour edits a style that is not in the document: it only records what the user
// changed, and the request writes that into the document's style when it stores the style. Each
// region shows its formatting as it takes effect: what the style or the nearest of its bases sets
// for the region; a region's text, where none of them sets a value, shows the whole table's.
class RichEditTableStyleDialogForm final : public FormDialog {
 public:
  RichEditTableStyleDialogForm(QWidget* parent, TableStyleFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogModifyStyleCaption)), p_(p) {
    TableStyle& style = p.SourceStyle();
    name_ = AddText(Rows(), "styleName", Str(DialogStringId::DialogStyleName), style.StyleName());
    based_on_ = new QComboBox;
    based_on_->setObjectName("basedOn");
    based_on_->addItem(Q(DialogStringId::DialogNoStyle));
    parents_.push_back(nullptr);
    TableStyleCollection* styles = Styles();
    TableStyle* same_name = Target(style.StyleName());
    for (int32_t i = 0; styles != nullptr && i < styles->Count(); ++i) {
      TableStyle* candidate = styles->GetItem(i);
      if (candidate->Deleted() || candidate == same_name || !style.IsParentValid(candidate) ||
          (same_name != nullptr && !same_name->IsParentValid(candidate)))
        continue;
      based_on_->addItem(Q(candidate->StyleName()));
      parents_.push_back(candidate);
    }
    const auto found = std::find(parents_.begin(), parents_.end(), style.Parent());
    initial_parent_ = found == parents_.end() ? 0 : static_cast<int>(found - parents_.begin());
    based_on_->setCurrentIndex(initial_parent_);
    Rows().addRow(Q(DialogStringId::DialogBasedOn), based_on_);
    // The cells' alignment only when the style sets one of its own.
    if (style.HasTableCellProperties() && style.TableCellProperties().UseVerticalAlignment()) {
      vertical_ =
          AddCombo(Rows(), "cellVerticalAlignment", Str(DialogStringId::DialogVerticalAlignment),
                   {Str(DialogStringId::DialogAlignTop), Str(DialogStringId::DialogAlignCenter),
                    Str(DialogStringId::DialogAlignBottom)},
                   VerticalIndex(style.TableCellProperties().VerticalAlignment()));
      initial_vertical_ = vertical_->currentIndex();
    }
    AddRegionRows(style);
  }

 private:
  static constexpr VerticalAlignment kVertical[] = {
      VerticalAlignment::Top, VerticalAlignment::Center, VerticalAlignment::Bottom};
  static int VerticalIndex(VerticalAlignment alignment) {
    if (alignment == VerticalAlignment::Center) return 1;
    return alignment == VerticalAlignment::Bottom ? 2 : 0;
  }
  // The regions in the order the dialog offers them.
  static constexpr ConditionalTableStyleType kRegions[] = {
      ConditionalTableStyleType::WholeTable,       ConditionalTableStyleType::FirstRow,
      ConditionalTableStyleType::LastRow,          ConditionalTableStyleType::FirstColumn,
      ConditionalTableStyleType::LastColumn,       ConditionalTableStyleType::OddRowBanding,
      ConditionalTableStyleType::EvenRowBanding,   ConditionalTableStyleType::OddColumnBanding,
      ConditionalTableStyleType::EvenColumnBanding};
  static constexpr size_t kRegionCount = std::size(kRegions);
  struct RegionValues {
    std::u16string font_name;
    int32_t double_font_size = 0;
    bool bold = false;
    bool italic = false;
    UnderlineType underline = UnderlineType::None;
    AlphaColor fore_color = 0;
    std::array<BorderInfo, kTableStyleBorderSideCount> borders;
    AlphaColor shading = 0;
    bool operator==(const RegionValues&) const = default;
  };
  static bool Uses(const BordersBase& borders, size_t side) {
    switch (static_cast<TableStyleBorderSide>(side)) {
      case TableStyleBorderSide::Top:
        return borders.UseTopBorder();
      case TableStyleBorderSide::Bottom:
        return borders.UseBottomBorder();
      case TableStyleBorderSide::Left:
        return borders.UseLeftBorder();
      case TableStyleBorderSide::Right:
        return borders.UseRightBorder();
      case TableStyleBorderSide::InsideHorizontal:
        return borders.UseInsideHorizontalBorder();
      default:
        return borders.UseInsideVerticalBorder();
    }
  }
  // The style and its bases, nearest first; a chain that loops is cut where it comes back.
  static std::vector<TableStyle*> Chain(TableStyle& style) {
    std::vector<TableStyle*> chain;
    for (TableStyle* at = &style; at != nullptr && !at->Deleted() &&
                                  chain.size() < static_cast<size_t>(kMaxStyleChainDepth) &&
                                  std::find(chain.begin(), chain.end(), at) == chain.end();
         at = at->Parent())
      chain.push_back(at);
    return chain;
  }
  // The region's own formatting in a style of the chain, null where the style has none for it.
  static const TableConditionalStyle* RegionOf(const TableStyle& style,
                                               ConditionalTableStyleType type) {
    if (!style.HasConditionalStyleProperties()) return nullptr;
    return const_cast<TableStyle&>(style).ConditionalStyleProperties().GetItem(type);
  }
  // The region's formatting as it takes effect: for each value the nearest style of the chain that
  // sets it for the region; a border or shading nothing sets shows as none, the text of a region
  // without a value of its own as the whole table's (and that, at last, as the document's).
  RegionValues ReadRegion(TableStyle& style, ConditionalTableStyleType type) const {
    RegionValues values;
    const bool whole = type == ConditionalTableStyleType::WholeTable;
    const std::vector<TableStyle*> chain = Chain(style);
    MergedCharacterProperties character;
    std::array<bool, kTableStyleBorderSideCount> taken{};
    bool shading_taken = false;
    const auto take_cells = [&](const TableCellProperties& cells, bool with_borders) {
      for (size_t i = 0; with_borders && i < values.borders.size(); ++i)
        if (!taken[i] && Uses(cells.Borders(), i)) {
          values.borders[i] =
              BorderOnSide(cells.Borders(), static_cast<TableStyleBorderSide>(i)).Info();
          taken[i] = true;
        }
      if (!shading_taken && cells.UseBackgroundColor()) {
        values.shading = cells.BackgroundColor();
        shading_taken = true;
      }
    };
    if (!whole) {
      for (TableStyle* at : chain)
        if (const TableConditionalStyle* region = RegionOf(*at, type)) {
          if (const CharacterProperties* own = region->FindCharacterProperties())
            character.Merge(*own);
          if (const TableCellProperties* cells = region->FindTableCellProperties())
            take_cells(*cells, true);
        }
    } else {
      const MergedTableProperties table = style.GetMergedTableProperties();
      const CombinedTableBordersInfo& borders = table.Info().borders;
      using O = TablePropertiesOptions;
      const std::pair<int32_t, const BorderInfo*> sides[] = {
          {O::kMaskUseTopBorder, &borders.top_border},
          {O::kMaskUseBottomBorder, &borders.bottom_border},
          {O::kMaskUseLeftBorder, &borders.left_border},
          {O::kMaskUseRightBorder, &borders.right_border},
          {O::kMaskUseInsideHorizontalBorder, &borders.inside_horizontal_border},
          {O::kMaskUseInsideVerticalBorder, &borders.inside_vertical_border}};
      for (size_t i = 0; i < values.borders.size(); ++i)
        if (table.Options().GetValue(sides[i].first)) values.borders[i] = *sides[i].second;
      for (TableStyle* at : chain)
        if (at->HasTableCellProperties()) take_cells(at->TableCellProperties(), false);
    }
    for (TableStyle* at : chain) character.Merge(at->CharacterProperties());
    if (style.DocumentModel() != nullptr)
      character.Merge(style.DocumentModel()->DefaultCharacterProperties());
    const CharacterFormattingInfo& info = character.Info();
    values.font_name = info.font_name;
    values.double_font_size = info.double_font_size;
    values.bold = info.font_bold;
    values.italic = info.font_italic;
    values.underline = info.font_underline_type;
    values.fore_color = info.fore_color;
    return values;
  }
  void AddRegionRows(TableStyle& style) {
    region_ = AddCombo(
        Rows(), "region", Str(DialogStringId::DialogApplyFormattingTo),
        {Str(DialogStringId::DialogWholeTable), Str(DialogStringId::DialogHeaderRow),
         Str(DialogStringId::DialogTotalRow), Str(DialogStringId::DialogFirstColumn),
         Str(DialogStringId::DialogLastColumn), Str(DialogStringId::DialogOddBandedRows),
         Str(DialogStringId::DialogEvenBandedRows), Str(DialogStringId::DialogOddBandedColumns),
         Str(DialogStringId::DialogEvenBandedColumns)},
        0);
    font_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), {});
    size_ = new CultureNumberBox;
    size_->setObjectName("fontSize");
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setRange(1, CharacterFormattingInfo::kMaxDoubleFontSize / 2.0);
    Rows().addRow(Q(DialogStringId::DialogSize), size_);
    bold_ = AddCheck(Rows(), "bold", Str(DialogStringId::DialogBold), false);
    italic_ = AddCheck(Rows(), "italic", Str(DialogStringId::DialogItalic), false);
    underline_ = AddCheck(Rows(), "underline", Str(DialogStringId::DialogUnderline), false);
    fore_color_ = AddColor(Rows(), "fontColor", Str(DialogStringId::DialogFontColor), 0);
    fore_color_->setPlaceholderText(Q(DialogStringId::DialogFontColorHint));
    QGridLayout* grid = BorderFields::Grid(Rows());
    constexpr const char* kNames[] = {
        "topBorder",   "bottomBorder",           "leftBorder",
        "rightBorder", "insideHorizontalBorder", "insideVerticalBorder"};
    constexpr DialogStringId kLabels[] = {DialogStringId::DialogBorderTop,
                                          DialogStringId::DialogBorderBottom,
                                          DialogStringId::DialogBorderLeft,
                                          DialogStringId::DialogBorderRight,
                                          DialogStringId::DialogBorderInsideHorizontal,
                                          DialogStringId::DialogBorderInsideVertical};
    for (size_t i = 0; i < borders_.size(); ++i)
      borders_[i] = std::make_unique<BorderFields>(*grid, kNames[i], kLabels[i]);
    shading_ = AddColor(Rows(), "shading", Str(DialogStringId::DialogShading), 0);
    for (size_t r = 0; r < kRegionCount; ++r) {
      // The fields round what they show; a region compares with what they showed unchanged.
      edited_regions_[r] = ReadRegion(style, kRegions[r]);
      shown_region_ = r;
      ShowRegion(edited_regions_[r]);
      initial_regions_[r] = edited_regions_[r] = RegionShown();
    }
    ShowRegion(edited_regions_[0]);
    shown_region_ = 0;
    connect(region_, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index < 0) return;
      edited_regions_[shown_region_] = RegionShown();
      shown_region_ = static_cast<size_t>(index);
      ShowRegion(edited_regions_[shown_region_]);
    });
  }
  void ShowRegion(const RegionValues& values) {
    font_->setText(Q(values.font_name));
    size_->setValue(values.double_font_size / 2.0);
    bold_->setChecked(values.bold);
    italic_->setChecked(values.italic);
    underline_->setChecked(values.underline != UnderlineType::None);
    fore_color_->setText(ColorText(values.fore_color));
    for (size_t i = 0; i < borders_.size(); ++i) borders_[i]->Show(values.borders[i]);
    shading_->setText(ColorText(values.shading));
  }
  // The region as the fields show it. Until the user changes a field, its value is the one it
  // was shown: a colour it cannot show exactly, an underline kind it shows only as on.
  RegionValues RegionShown() const {
    const RegionValues& shown = edited_regions_[shown_region_];
    RegionValues values;
    const std::u16string font_name = U(font_->text().trimmed());
    values.font_name = font_name.empty() ? shown.font_name : font_name;
    values.double_font_size = static_cast<int32_t>(std::lround(size_->value() * 2));
    values.bold = bold_->isChecked();
    values.italic = italic_->isChecked();
    const bool underlined = underline_->isChecked();
    values.underline = underlined == (shown.underline != UnderlineType::None)
                           ? shown.underline
                           : (underlined ? UnderlineType::Single : UnderlineType::None);
    const auto typed_or_shown = [](const QLineEdit& field, AlphaColor was) {
      const std::optional<AlphaColor> typed = ParseColor(field.text());
      return typed && typed != ParseColor(ColorText(was)) ? *typed : was;
    };
    values.fore_color = typed_or_shown(*fore_color_, shown.fore_color);
    for (size_t i = 0; i < borders_.size(); ++i) values.borders[i] = borders_[i]->Value();
    values.shading = typed_or_shown(*shading_, shown.shading);
    return values;
  }
  bool RegionColorsValid() const {
    return ParseColor(shading_->text()).has_value() &&
           ParseColor(fore_color_->text()).has_value() &&
           std::all_of(borders_.begin(), borders_.end(),
                       [](const auto& border) { return border->Valid(); });
  }
  std::vector<TableStyleRegionEdits> RegionEdits() {
    edited_regions_[shown_region_] = RegionShown();
    std::vector<TableStyleRegionEdits> result;
    for (size_t r = 0; r < kRegionCount; ++r) {
      const RegionValues& was = initial_regions_[r];
      const RegionValues& now = edited_regions_[r];
      if (was == now) continue;
      TableStyleRegionEdits edits;
      edits.region = kRegions[r];
      TableStyleCharacterEdits& character = edits.character;
      if (now.font_name != was.font_name) character.font_name = now.font_name;
      if (now.double_font_size != was.double_font_size)
        character.double_font_size = now.double_font_size;
      if (now.bold != was.bold) character.font_bold = now.bold;
      if (now.italic != was.italic) character.font_italic = now.italic;
      if (now.underline != was.underline) character.underline = now.underline;
      if (now.fore_color != was.fore_color) character.fore_color = now.fore_color;
      for (size_t i = 0; i < now.borders.size(); ++i)
        if (now.borders[i] != was.borders[i]) edits.borders[i] = now.borders[i];
      if (now.shading != was.shading) edits.shading = now.shading;
      result.push_back(std::move(edits));
    }
    return result;
  }
  TableStyleCollection* Styles() const {
    IInnerControl* inner = p_.Control().InnerControl();
    return inner != nullptr ? &TableStylesOf(inner->GetDocumentModel()) : nullptr;
  }
  // The document's style the accepted style will be copied into, null when it will be added.
  TableStyle* Target(const std::u16string& name) const {
    TableStyleCollection* styles = Styles();
    const int32_t index = styles != nullptr ? styles->GetStyleIndexByName(name) : -1;
    return index >= 0 ? styles->GetItem(index) : nullptr;
  }
  bool Apply() override {
    const std::u16string name = U(name_->text().trimmed());
    if (name.empty()) return false;
    if (!RegionColorsValid()) {
      ShowError(Str(DialogStringId::DialogColorInvalid));
      return false;
    }
    TableStyle* parent = parents_[static_cast<size_t>(based_on_->currentIndex())];
    const bool parent_changed = based_on_->currentIndex() != initial_parent_;
    // A new name may be that of another style, which then must not become its own ancestor.
    if (TableStyle* target = Target(name);
        parent_changed && target != nullptr && (parent == target || !target->IsParentValid(parent)))
      return false;
    TableStyleEdits edits;
    if (name != p_.SourceStyle().StyleName()) edits.name = name;
    if (parent_changed) edits.parent = parent;
    if (vertical_ != nullptr && vertical_->currentIndex() != initial_vertical_)
      edits.cell_vertical_alignment = kVertical[vertical_->currentIndex()];
    edits.regions = RegionEdits();
    p_.Edits() = std::move(edits);
    return true;
  }

  TableStyleFormControllerParameters& p_;
  QLineEdit* name_;
  QComboBox* based_on_;
  std::vector<TableStyle*> parents_;  // of the based-on choices; null for none
  QComboBox* vertical_ = nullptr;
  int initial_parent_ = 0;
  int initial_vertical_ = -1;
  QComboBox* region_ = nullptr;
  QLineEdit* font_ = nullptr;
  QDoubleSpinBox* size_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QLineEdit* fore_color_ = nullptr;
  std::array<std::unique_ptr<BorderFields>, kTableStyleBorderSideCount> borders_;
  QLineEdit* shading_ = nullptr;
  std::array<RegionValues, kRegionCount> initial_regions_;
  std::array<RegionValues, kRegionCount> edited_regions_;
  size_t shown_region_ = 0;
};

// ---- Tables

class RichEditInsertTableForm final : public FormDialog {
 public:
  RichEditInsertTableForm(QWidget* parent, InsertTableFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogInsertTableCaption)), p_(p) {
    columns_ = AddSpin(Rows(), "columnCount", Str(DialogStringId::DialogNumberOfColumns), 1,
                       kMaxTableColumns, std::max(1, p.Parameters().column_count));
    rows_ = AddSpin(Rows(), "rowCount", Str(DialogStringId::DialogNumberOfRows), 1, kMaxTableRows,
                    std::max(1, p.Parameters().row_count));
  }

 private:
  bool Apply() override {
    p_.Parameters().column_count = columns_->value();
    p_.Parameters().row_count = rows_->value();
    return true;
  }

  InsertTableFormControllerParameters& p_;
  QSpinBox* columns_;
  QSpinBox* rows_;
};

// The order of the choices follows TableCellOperation.
class TableCellsDialog : public FormDialog {
 public:
  TableCellsDialog(QWidget* parent, TableCellsFormControllerParameters& p, bool insert)
      : FormDialog(parent, Str(insert ? DialogStringId::DialogInsertCellsCaption
                                      : DialogStringId::DialogDeleteCellsCaption)),
        p_(p),
        choices_(Rows(), "operation",
                 {Str(insert ? DialogStringId::DialogShiftCellsRight
                             : DialogStringId::DialogShiftCellsLeft),
                  Str(insert ? DialogStringId::DialogShiftCellsDown
                             : DialogStringId::DialogShiftCellsUp),
                  Str(DialogStringId::DialogEntireRow), Str(DialogStringId::DialogEntireColumn)},
                 static_cast<int>(p.CellsParameters().cell_operation)) {}

 private:
  bool Apply() override {
    p_.CellsParameters().cell_operation = static_cast<TableCellOperation>(choices_.Index());
    return true;
  }

  TableCellsFormControllerParameters& p_;
  ChoiceGroup choices_;
};

class RichEditSplitTableCellsDialogForm final : public FormDialog {
 public:
  RichEditSplitTableCellsDialogForm(QWidget* parent, SplitTableCellsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogSplitCellsCaption)), p_(p) {
    const SplitTableCellsParameters& s = p.Parameters();
    columns_ = AddSpin(Rows(), "columnCount", Str(DialogStringId::DialogNumberOfColumns), 1,
                       kMaxTableColumns, std::max(1, s.columns_count));
    rows_ = AddSpin(Rows(), "rowCount", Str(DialogStringId::DialogNumberOfRows), 1, kMaxTableRows,
                    std::max(1, s.rows_count));
    merge_ = AddCheck(Rows(), "mergeBeforeSplit", Str(DialogStringId::DialogMergeCellsBeforeSplit),
                      s.merge_cells_before_split);
    merge_->setEnabled(!s.is_selected_cells_square);
  }

 private:
  bool Apply() override {
    SplitTableCellsParameters& s = p_.Parameters();
    s.columns_count = columns_->value();
    s.rows_count = rows_->value();
    s.merge_cells_before_split = merge_->isChecked();
    return true;
  }

  SplitTableCellsFormControllerParameters& p_;
  QSpinBox* columns_;
  QSpinBox* rows_;
  QCheckBox* merge_;
};

class RichEditInsertTableCellsDialogForm final : public TableCellsDialog {
 public:
  RichEditInsertTableCellsDialogForm(QWidget* parent, TableCellsFormControllerParameters& p)
      : TableCellsDialog(parent, p, true) {}
};

class RichEditDeleteTableCellsDialogForm final : public TableCellsDialog {
 public:
  RichEditDeleteTableCellsDialogForm(QWidget* parent, TableCellsFormControllerParameters& p)
      : TableCellsDialog(parent, p, false) {}
};

// ---- Lists: the kind of list the paragraphs get. The choice the dialog opens with is the list of
// the first paragraph; OK with another choice runs the list command of that kind over the
// selection (the paragraphs the request carries), as one undo step. The command's callback then
// gets the same paragraphs back.

class RichEditNumberingListDialogForm final : public FormDialog {
 public:
  RichEditNumberingListDialogForm(QWidget* parent, NumberingListFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogBulletsAndNumberingCaption)),
        p_(p),
        initial_(CurrentKind(p)),
        kinds_(Rows(), "listType",
               {Str(DialogStringId::DialogListNone), Str(DialogStringId::DialogBulleted),
                Str(DialogStringId::DialogNumbered), Str(DialogStringId::DialogOutlineNumbered)},
               static_cast<int>(initial_)) {}

 private:
  // The order of the choices.
  enum class Kind : uint8_t { None, Bulleted, Numbered, Outline };

  static Kind CurrentKind(const NumberingListFormControllerParameters& p) {
    IInnerControl* inner = p.Control().InnerControl();
    if (inner == nullptr || p.Paragraphs().empty()) return Kind::None;
    const Paragraph* first = p.Paragraphs().front();
    if (first == nullptr || !first->IsInList()) return Kind::None;
    const NumberingListCollection& lists = inner->GetDocumentModel().Numbering().NumberingLists();
    const int32_t index = first->GetNumberingListIndex();
    if (index < 0 || index >= lists.Count()) return Kind::None;
    switch (lists[index]->GetLevelType(first->GetListLevelIndex())) {
      case NumberingType::Bullet:
        return Kind::Bulleted;
      case NumberingType::Simple:
        return Kind::Numbered;
      case NumberingType::MultiLevel:
        break;
    }
    return Kind::Outline;
  }
  bool Apply() override {
    const auto kind = static_cast<Kind>(kinds_.Index());
    if (kind == initial_ || p_.Paragraphs().empty()) return true;
    IRichEditControl& control = p_.Control();
    IInnerControl* inner = control.InnerControl();
    if (inner == nullptr) return true;
    std::unique_ptr<Command> command;
    switch (kind) {
      case Kind::None:
        command = std::make_unique<DeleteNumerationFromParagraphCommand>(control);
        break;
      case Kind::Bulleted:
        command = std::make_unique<InsertBulletListCommand>(control);
        break;
      case Kind::Numbered:
        command = std::make_unique<InsertSimpleListCommand>(control);
        break;
      case Kind::Outline:
        command = std::make_unique<InsertMultiLevelListCommand>(control);
        break;
    }
    AsOneStep(inner->GetDocumentModel(), [&command] { command->Execute(); });
    return true;
  }

  NumberingListFormControllerParameters& p_;
  Kind initial_;
  ChoiceGroup kinds_;
};

// ---- Table properties over the selected cells, on three pages: the table's preferred width,
// alignment and indent; the selected rows' height, breaking and header flag; the selected cells'
// preferred width and vertical alignment. Only what the user changed is written, to every
// selected row or cell, as one undo step. The rows and cells show the first selected one.

class RichEditTablePropertiesDialogForm final : public FormDialog {
 public:
  RichEditTablePropertiesDialogForm(QWidget* parent, TablePropertiesFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogTablePropertiesCaption)),
        cells_(SelectedCells(p.SelectedCells())) {
    pages_ = new QTabWidget;
    pages_->setObjectName("pages");
    Rows().addRow(pages_);
    TableCell* first = p.SelectedCells().FirstSelectedCell();
    table_ = first != nullptr ? first->Table() : nullptr;
    for (TableCell* cell : cells_)
      if (std::find(rows_.begin(), rows_.end(), cell->Row()) == rows_.end())
        rows_.push_back(cell->Row());
    if (table_ == nullptr || cells_.empty()) return;
    const CombinedTablePropertiesInfo table = Effective(*table_);
    QFormLayout& table_page = Page(DialogStringId::DialogTablePage);
    const bool table_width = table.preferred_width.type == WidthUnitType::ModelUnits;
    table_width_used_ = AddCheck(table_page, "preferredTableWidthUsed",
                                 Str(DialogStringId::DialogPreferredWidth), table_width);
    table_width_ = AddLength(table_page, "preferredTableWidth", Str(DialogStringId::DialogWidth), 0,
                             kMaxLengthTwips, table_width ? table.preferred_width.value : 0);
    alignment_ =
        AddCombo(table_page, "tableAlignment", Str(DialogStringId::DialogAlignment),
                 {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignCenter),
                  Str(DialogStringId::DialogAlignRight)},
                 AlignmentIndex(table.general_settings.table_alignment));
    indent_ = AddLength(table_page, "tableIndent", Str(DialogStringId::DialogIndentFromLeft),
                        -kMaxLengthTwips, kMaxLengthTwips, table.table_indent.value);
    const TableRowProperties& row = rows_.front()->Properties();
    QFormLayout& row_page = Page(DialogStringId::DialogRowPage);
    const bool height = row.UseHeight() && row.Height().Type() != HeightUnitType::Auto;
    height_used_ =
        AddCheck(row_page, "rowHeightUsed", Str(DialogStringId::DialogSetRowHeight), height);
    height_ = AddLength(row_page, "rowHeight", Str(DialogStringId::DialogHeight), 0,
                        kMaxLengthTwips, height ? row.Height().Value() : 0);
    height_type_ =
        AddCombo(row_page, "rowHeightType", Str(DialogStringId::DialogRowHeightIs),
                 {Str(DialogStringId::DialogAtLeast), Str(DialogStringId::DialogExactly)},
                 row.Height().Type() == HeightUnitType::Exact ? 1 : 0);
    can_break_ = AddCheck(row_page, "rowCanBreak", Str(DialogStringId::DialogAllowRowToBreak),
                          !row.CantSplit());
    header_ = AddCheck(row_page, "repeatHeader", Str(DialogStringId::DialogRepeatAsHeaderRow),
                       row.Header());
    const TableCellProperties& cell = cells_.front()->Properties();
    QFormLayout& cell_page = Page(DialogStringId::DialogCellPage);
    const bool cell_width =
        cell.UsePreferredWidth() && cell.PreferredWidth().Type() == WidthUnitType::ModelUnits;
    cell_width_used_ = AddCheck(cell_page, "preferredCellWidthUsed",
                                Str(DialogStringId::DialogPreferredWidth), cell_width);
    cell_width_ = AddLength(cell_page, "preferredCellWidth", Str(DialogStringId::DialogWidth), 0,
                            kMaxLengthTwips, cell_width ? cell.PreferredWidth().Value() : 0);
    vertical_ =
        AddCombo(cell_page, "cellVerticalAlignment", Str(DialogStringId::DialogVerticalAlignment),
                 {Str(DialogStringId::DialogAlignTop), Str(DialogStringId::DialogAlignCenter),
                  Str(DialogStringId::DialogAlignBottom)},
                 VerticalIndex(cell.VerticalAlignment()));
    AddBordersPage(*cells_.front());
    for (QWidget* widget : findChildren<QWidget*>()) SnapShot(widget);
  }

 private:
  // The table's own six borders as they take effect (its own, else its style's, else the
  // document's defaults), then the four sides of the cells and their shading, shown as they take
  // effect in the first one.
  void AddBordersPage(const TableCell& first) {
    QFormLayout& page = Page(DialogStringId::DialogBordersAndShadingPage);
    page.addRow(new QLabel(Q(DialogStringId::DialogTableBordersGroup)));
    QGridLayout* table_grid = BorderFields::Grid(page);
    constexpr const char* kTableNames[] = {
        "tableTopBorder",   "tableBottomBorder",           "tableLeftBorder",
        "tableRightBorder", "tableInsideHorizontalBorder", "tableInsideVerticalBorder"};
    constexpr DialogStringId kTableLabels[] = {DialogStringId::DialogBorderTop,
                                               DialogStringId::DialogBorderBottom,
                                               DialogStringId::DialogBorderLeft,
                                               DialogStringId::DialogBorderRight,
                                               DialogStringId::DialogBorderInsideHorizontal,
                                               DialogStringId::DialogBorderInsideVertical};
    const CombinedTableBordersInfo table = Effective(*table_).borders;
    const BorderInfo* table_sides[] = {&table.top_border,
                                       &table.bottom_border,
                                       &table.left_border,
                                       &table.right_border,
                                       &table.inside_horizontal_border,
                                       &table.inside_vertical_border};
    for (size_t i = 0; i < table_borders_.size(); ++i) {
      table_borders_[i] =
          std::make_unique<BorderFields>(*table_grid, kTableNames[i], kTableLabels[i]);
      table_borders_[i]->Show(*table_sides[i]);
      shown_table_borders_[i] = table_borders_[i]->Value();
    }
    page.addRow(new QLabel(Q(DialogStringId::DialogCellBordersGroup)));
    QGridLayout* grid = BorderFields::Grid(page);
    constexpr const char* kNames[] = {"cellTopBorder", "cellBottomBorder", "cellLeftBorder",
                                      "cellRightBorder"};
    constexpr DialogStringId kLabels[] = {
        DialogStringId::DialogBorderTop, DialogStringId::DialogBorderBottom,
        DialogStringId::DialogBorderLeft, DialogStringId::DialogBorderRight};
    const BorderBase* actual[] = {
        &first.GetActualTopCellBorder(), &first.GetActualBottomCellBorder(),
        &first.GetActualLeftCellBorder(), &first.GetActualRightCellBorder()};
    for (size_t i = 0; i < borders_.size(); ++i) {
      borders_[i] = std::make_unique<BorderFields>(*grid, kNames[i], kLabels[i]);
      borders_[i]->Show(actual[i]->Info());
      shown_borders_[i] = borders_[i]->Value();
    }
    shown_shading_ = first.GetActualBackgroundColor();
    shading_ = AddColor(page, "cellShading", Str(DialogStringId::DialogShading), shown_shading_);
  }
  static std::vector<TableCell*> SelectedCells(const SelectedCellsCollection& cells) {
    std::vector<TableCell*> result;
    for (int32_t i = 0; i < cells.RowsCount(); ++i) {
      const SelectedCellsIntervalInRow& interval = cells.GetItem(i);
      TableRow* row = interval.Row();
      if (row == nullptr) continue;
      for (int32_t c = interval.NormalizedStartCellIndex();
           c <= interval.NormalizedEndCellIndex() && c < row->Cells().Count(); ++c)
        if (c >= 0) result.push_back(row->Cells().GetItem(c));
    }
    return result;
  }
  static int AlignmentIndex(RichEditTableRowAlignment alignment) {
    if (alignment == RichEditTableRowAlignment::Center) return 1;
    return alignment == RichEditTableRowAlignment::Right ? 2 : 0;
  }
  static int VerticalIndex(VerticalAlignment alignment) {
    if (alignment == VerticalAlignment::Center) return 1;
    return alignment == VerticalAlignment::Bottom ? 2 : 0;
  }
  QFormLayout& Page(DialogStringId title) {
    auto* widget = new QWidget;
    auto* rows = new QFormLayout(widget);
    pages_->addTab(widget, Q(title));
    return *rows;
  }
  // What a widget showed when the dialog opened, to tell the user's changes from the rest.
  static QString State(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QAbstractButton*>(widget))
      return box->isChecked() ? "1" : "0";
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
      return QString::number(box->currentIndex());
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(widget))
      return QString::number(Twips(*box));
    return {};
  }
  void SnapShot(const QWidget* widget) { initial_[widget] = State(widget); }
  bool Changed(const QWidget* widget) const {
    const auto it = initial_.find(widget);
    return it != initial_.end() && it->second != State(widget);
  }
  bool Apply() override {
    if (table_ == nullptr || cells_.empty()) return true;
    const auto valid = [](const auto& border) { return border->Valid(); };
    const bool colors_valid = ParseColor(shading_->text()).has_value() &&
                              std::all_of(borders_.begin(), borders_.end(), valid) &&
                              std::all_of(table_borders_.begin(), table_borders_.end(), valid);
    if (!colors_valid) {
      ShowError(Str(DialogStringId::DialogColorInvalid));
      return false;
    }
    AsOneStep(*table_->DocumentModel(), [this] {
      ApplyTable();
      ApplyRows();
      ApplyCells();
      ApplyBorders();
    });
    return true;
  }
  // The table's sides go into the table's own properties, the cells' into every selected cell.
  void ApplyBorders() {
    TableBorders& table = table_->TableProperties().Borders();
    for (size_t i = 0; i < table_borders_.size(); ++i)
      WriteBorder(BorderOnSide(table, static_cast<TableStyleBorderSide>(i)),
                  shown_table_borders_[i], table_borders_[i]->Value());
    const std::optional<AlphaColor> typed = ParseColor(shading_->text());
    const AlphaColor shading =
        typed && typed != ParseColor(ColorText(shown_shading_)) ? *typed : shown_shading_;
    for (TableCell* cell : cells_) {
      TableCellProperties& properties = cell->Properties();
      for (size_t i = 0; i < borders_.size(); ++i)
        WriteBorder(BorderOnSide(properties.Borders(), static_cast<TableStyleBorderSide>(i)),
                    shown_borders_[i], borders_[i]->Value());
      if (shading == shown_shading_) continue;
      properties.SetBackgroundColor(shading);
      // A solid pattern shows its foreground instead: the chosen colour would not be seen.
      if (properties.Shading() == ShadingPattern::Solid)
        properties.SetShading(ShadingPattern::Clear);
    }
  }
  void ApplyTable() {
    TableProperties& table = table_->TableProperties();
    if (Changed(table_width_used_) || Changed(table_width_)) {
      table.PreferredWidth().SetType(table_width_used_->isChecked() ? WidthUnitType::ModelUnits
                                                                    : WidthUnitType::Auto);
      table.PreferredWidth().SetValue(table_width_used_->isChecked() ? Twips(*table_width_) : 0);
    }
    if (Changed(alignment_)) {
      constexpr RichEditTableRowAlignment kAlignments[] = {RichEditTableRowAlignment::Left,
                                                           RichEditTableRowAlignment::Center,
                                                           RichEditTableRowAlignment::Right};
      table.SetTableAlignment(kAlignments[alignment_->currentIndex()]);
    }
    if (Changed(indent_)) {
      table.TableIndent().SetType(WidthUnitType::ModelUnits);
      table.TableIndent().SetValue(Twips(*indent_));
    }
  }
  void ApplyRows() {
    const bool height = Changed(height_used_) || Changed(height_) || Changed(height_type_);
    for (TableRow* row : rows_) {
      TableRowProperties& properties = row->Properties();
      if (height) {
        const bool used = height_used_->isChecked();
        properties.Height().SetType(!used                               ? HeightUnitType::Auto
                                    : height_type_->currentIndex() == 1 ? HeightUnitType::Exact
                                                                        : HeightUnitType::Minimum);
        properties.Height().SetValue(used ? Twips(*height_) : 0);
      }
      if (Changed(can_break_)) properties.SetCantSplit(!can_break_->isChecked());
      if (Changed(header_)) properties.SetHeader(header_->isChecked());
    }
  }
  void ApplyCells() {
    const bool width = Changed(cell_width_used_) || Changed(cell_width_);
    constexpr VerticalAlignment kVertical[] = {VerticalAlignment::Top, VerticalAlignment::Center,
                                               VerticalAlignment::Bottom};
    for (TableCell* cell : cells_) {
      TableCellProperties& properties = cell->Properties();
      if (width) {
        properties.PreferredWidth().SetType(
            cell_width_used_->isChecked() ? WidthUnitType::ModelUnits : WidthUnitType::Auto);
        properties.PreferredWidth().SetValue(cell_width_used_->isChecked() ? Twips(*cell_width_)
                                                                           : 0);
      }
      if (Changed(vertical_)) properties.SetVerticalAlignment(kVertical[vertical_->currentIndex()]);
    }
  }

  std::vector<TableCell*> cells_;  // the selected cells, row by row
  std::vector<TableRow*> rows_;    // their rows, each once
  Table* table_ = nullptr;
  QTabWidget* pages_;
  QCheckBox* table_width_used_ = nullptr;
  QDoubleSpinBox* table_width_ = nullptr;
  QComboBox* alignment_ = nullptr;
  QDoubleSpinBox* indent_ = nullptr;
  QCheckBox* height_used_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QComboBox* height_type_ = nullptr;
  QCheckBox* can_break_ = nullptr;
  QCheckBox* header_ = nullptr;
  QCheckBox* cell_width_used_ = nullptr;
  QDoubleSpinBox* cell_width_ = nullptr;
  QComboBox* vertical_ = nullptr;
  // In the order of TableStyleBorderSide.
  std::array<std::unique_ptr<BorderFields>, kTableStyleBorderSideCount> table_borders_;
  std::array<BorderInfo, kTableStyleBorderSideCount> shown_table_borders_;
  std::array<std::unique_ptr<BorderFields>, 4> borders_;  // top, bottom, left, right
  std::array<BorderInfo, 4> shown_borders_;
  QLineEdit* shading_ = nullptr;
  AlphaColor shown_shading_ = 0;
  std::map<const QWidget*, QString> initial_;
};

// ---- Table options: the table's default cell margins, the spacing between its cells and whether
// it resizes to fit its contents. Only what the user changed is written, as one undo step.

class RichEditTableOptionsDialogForm final : public FormDialog {
 public:
  RichEditTableOptionsDialogForm(QWidget* parent, TableOptionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogTableOptionsCaption)), table_(p.GetTable()) {
    // The values the table shows: its own, else its style's, else the document's defaults.
    const CombinedTablePropertiesInfo shown = Effective(table_);
    const CombinedCellMarginsInfo& margins = shown.cell_margins;
    Rows().addRow(new QLabel(Q(DialogStringId::DialogDefaultCellMargins)));
    top_ = AddLength(Rows(), "topMargin", Str(DialogStringId::DialogTopMargin), 0, kMaxLengthTwips,
                     margins.top.value);
    bottom_ = AddLength(Rows(), "bottomMargin", Str(DialogStringId::DialogBottomMargin), 0,
                        kMaxLengthTwips, margins.bottom.value);
    left_ = AddLength(Rows(), "leftMargin", Str(DialogStringId::DialogLeftIndent), 0,
                      kMaxLengthTwips, margins.left.value);
    right_ = AddLength(Rows(), "rightMargin", Str(DialogStringId::DialogRightIndent), 0,
                       kMaxLengthTwips, margins.right.value);
    const int32_t spacing = shown.cell_spacing.value;
    spacing_used_ =
        AddCheck(Rows(), "allowSpacing", Str(DialogStringId::DialogAllowCellSpacing), spacing > 0);
    spacing_ = AddLength(Rows(), "cellSpacing", Str(DialogStringId::DialogSpacing), 0,
                         kMaxLengthTwips, spacing);
    autofit_ = AddCheck(Rows(), "autoResize", Str(DialogStringId::DialogResizeToFitContents),
                        shown.general_settings.table_layout == RichEditTableLayoutType::Autofit);
    initial_ = Values();
  }

 private:
  struct State {
    int top, bottom, left, right;
    bool spacing_used;
    int spacing;
    bool autofit;
  };
  State Values() const {
    return {Twips(*top_),
            Twips(*bottom_),
            Twips(*left_),
            Twips(*right_),
            spacing_used_->isChecked(),
            Twips(*spacing_),
            autofit_->isChecked()};
  }
  static void SetMargin(MarginUnitBase& margin, int value, int initial) {
    if (value == initial) return;
    margin.SetType(WidthUnitType::ModelUnits);
    margin.SetValue(value);
  }
  bool Apply() override {
    const State now = Values();
    AsOneStep(*table_.DocumentModel(), [this, &now] {
      TableProperties& properties = table_.TableProperties();
      CellMargins& margins = properties.CellMargins();
      SetMargin(margins.Top(), now.top, initial_.top);
      SetMargin(margins.Bottom(), now.bottom, initial_.bottom);
      SetMargin(margins.Left(), now.left, initial_.left);
      SetMargin(margins.Right(), now.right, initial_.right);
      if (now.spacing_used != initial_.spacing_used || now.spacing != initial_.spacing) {
        properties.CellSpacing().SetType(WidthUnitType::ModelUnits);
        properties.CellSpacing().SetValue(now.spacing_used ? now.spacing : 0);
      }
      if (now.autofit != initial_.autofit)
        properties.SetTableLayout(now.autofit ? RichEditTableLayoutType::Autofit
                                              : RichEditTableLayoutType::Fixed);
    });
    return true;
  }

  Table& table_;
  QDoubleSpinBox* top_;
  QDoubleSpinBox* bottom_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QCheckBox* spacing_used_;
  QDoubleSpinBox* spacing_;
  QCheckBox* autofit_;
  State initial_{};
};

// ---- Table of contents: the deepest heading level it lists, whether it shows page numbers and
// whether its entries link to their headings. OK writes the changed values into the field's
// options and into its code (the switches it edits are replaced, every other switch stays as the
// user wrote it), then updates the field, as one undo step.

class RichEditTableOfContentsForm final : public FormDialog {
 public:
  RichEditTableOfContentsForm(QWidget* parent, TOCFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogTableOfContentsCaption)),
        p_(p),
        initial_(Current(p.Field().Options())) {
    levels_ = AddSpin(Rows(), "showLevels", Str(DialogStringId::DialogShowLevels), 1, kMaxLevel,
                      std::max(1, initial_.last_level));
    // A table of captions or of marked entries lists no heading levels.
    levels_->setEnabled(initial_.last_level > 0);
    page_numbers_ = AddCheck(Rows(), "showPageNumbers", Str(DialogStringId::DialogShowPageNumbers),
                             initial_.page_numbers);
    hyperlinks_ = AddCheck(Rows(), "useHyperlinks", Str(DialogStringId::DialogUseHyperlinks),
                           initial_.hyperlinks);
  }

 private:
  static constexpr int kMaxLevel = 9;
  struct State {
    int first_level = 0;  // 0 when the field lists no heading levels
    int last_level = 0;
    bool page_numbers = true;
    bool hyperlinks = false;
  };
  static State Current(const TocGeneratorOptions& options) {
    State state;
    const std::vector<int32_t>& levels = options.HeaderLevels();
    if (!levels.empty()) {
      state.first_level = *std::min_element(levels.begin(), levels.end());
      state.last_level = *std::max_element(levels.begin(), levels.end());
    }
    state.page_numbers = options.NoPageNumberLevels().empty();
    state.hyperlinks = options.CreateHyperlinks();
    return state;
  }
  // The field of the document the record was read from: the TOC field at the selection.
  static Field* DocumentField(PieceTable& story, const Selection& selection) {
    for (Field* field = FieldController::FindFieldBySelection(selection); field != nullptr;
         field = field->Parent()) {
      const std::unique_ptr<CalculatedFieldBase> parsed =
          FieldCalculatorService::ParseField(story, *field);
      if (parsed != nullptr && parsed->GetFieldTypeName() == u"TOC") return field;
    }
    return nullptr;
  }
  // Where each occurrence of the switch stands in the code, its argument included.
  std::vector<DocumentLogInterval> Occurrences(std::u16string_view name) const {
    std::vector<DocumentLogInterval> result;
    const InstructionCollection& switches = p_.Field().Switches();
    const auto intervals = switches.SwitchIntervals().find(u"\\" + std::u16string(name));
    const auto arguments = switches.Switches().find(u"\\" + std::u16string(name));
    if (intervals == switches.SwitchIntervals().end()) return result;
    for (size_t i = 0; i < intervals->second.size(); ++i) {
      DocumentLogInterval interval = intervals->second[i];
      const TokenPtr argument = arguments != switches.Switches().end()
                                    ? arguments->second.GetItem(static_cast<int32_t>(i))
                                    : nullptr;
      if (argument != nullptr) {
        const int32_t end = argument->Position() + argument->Length() +
                            (argument->Kind() == TokenKind::QuotedText ? 1 : 0);
        interval.length = end - interval.start;
      }
      result.push_back(interval);
    }
    return result;
  }
  bool Apply() override {
    const State now{initial_.first_level, levels_->isEnabled() ? levels_->value() : 0,
                    page_numbers_->isChecked(), hyperlinks_->isChecked()};
    const bool levels = now.last_level != initial_.last_level;
    const bool page_numbers = now.page_numbers != initial_.page_numbers;
    const bool hyperlinks = now.hyperlinks != initial_.hyperlinks;
    if (!levels && !page_numbers && !hyperlinks) return true;
    IInnerControl* inner = p_.Control().InnerControl();
    if (inner == nullptr) return true;
    DocumentModel& model = inner->GetDocumentModel();
    PieceTable& story = *AsPieceTable(model.ActivePieceTable());
    if (DocumentField(story, *model.Selections().Full()) == nullptr) return true;
    std::vector<DocumentLogInterval> removed;
    std::u16string added;
    const int first = std::min(std::max(1, now.first_level), now.last_level);
    if (levels) {
      removed = Occurrences(u"o");
      added += u" \\o \"" + Utf8ToUtf16(std::to_string(first)) + u"-" +
               Utf8ToUtf16(std::to_string(now.last_level)) + u"\"";
    }
    if (page_numbers) {
      for (const DocumentLogInterval& interval : Occurrences(u"n")) removed.push_back(interval);
      if (!now.page_numbers) added += u" \\n";
    }
    if (hyperlinks) {
      for (const DocumentLogInterval& interval : Occurrences(u"h")) removed.push_back(interval);
      if (now.hyperlinks) added += u" \\h";
    }
    // From the end of the code back, so that the positions read before stay valid.
    std::sort(removed.begin(), removed.end(),
              [](const DocumentLogInterval& a, const DocumentLogInterval& b) {
                return a.start > b.start;
              });
    AsOneStep(model, [&] {
      // Each range lies inside the code, between the field's own marks.
      for (const DocumentLogInterval& interval : removed)
        if (interval.length > 0)
          story.DeleteContent(interval.start, interval.length,
                              {.allow_partially_deleting_field = true});
      Field* field = DocumentField(story, *model.Selections().Full());
      if (field == nullptr) return;
      if (!added.empty()) story.InsertText(story.GetRunLogPosition(field->Code().End()), added);
      // Page numbers need the layout of the entries themselves: two passes, as on insertion.
      for (int pass = 0; pass < 2; ++pass) {
        model.ResetTemporaryLayout();
        UpdateFieldCommand(p_.Control(), field).Execute();
      }
      model.ResetTemporaryLayout();
    });
    TocGeneratorOptions& options = p_.Field().Options();
    if (levels) {
      std::vector<int32_t> header_levels;
      for (int level = first; level <= now.last_level; ++level) header_levels.push_back(level);
      options.SetHeaderLevels(std::move(header_levels));
    }
    if (page_numbers) {
      std::vector<int32_t> none;
      if (!now.page_numbers)
        for (int level = 1; level <= kMaxLevel; ++level) none.push_back(level);
      options.SetNoPageNumberLevels(std::move(none));
    }
    if (hyperlinks) options.SetCreateHyperlinks(now.hyperlinks);
    return true;
  }

  TOCFormControllerParameters& p_;
  State initial_;
  QSpinBox* levels_;
  QCheckBox* page_numbers_;
  QCheckBox* hyperlinks_;
};

// ---- Editing permissions: every editor the story names, checked where the editor may edit
// exactly the selected text; "Everyone" first. Names typed into the box (separated by ";") join
// the list checked. OK grants the checked editors the selection and withdraws it from the others.

class RangeEditingPermissionsForm final : public FormDialog {
 public:
  RangeEditingPermissionsForm(QWidget* parent, RangeEditingPermissionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogEditingPermissionsCaption)),
        control_(p.Control()) {
    editors_ = new QListWidget;
    editors_->setObjectName("editors");
    Rows().addRow(new QLabel(Q(Str(DialogStringId::DialogEditorsOfSelection))));
    Rows().addRow(editors_);
    add_users_ = AddText(Rows(), "addUsers", Str(DialogStringId::DialogAddUsers), u"");
    const SelectionEditors current = GetSelectionEditors(control_);
    RangePermissionInfo everyone;
    everyone.SetGroup(std::u16string(kEveryoneGroup));
    AddEditor(everyone, current);
    for (const RangePermissionInfo& info : current.known)
      if (!(info == everyone)) AddEditor(info, current);
  }

 private:
  static constexpr std::u16string_view kEveryoneGroup = u"Everyone";

  void AddEditor(const RangePermissionInfo& info, const SelectionEditors& current) {
    // The group's name in the file is "Everyone" in every language; the list shows it translated.
    const std::u16string name = !info.UserName().empty() ? info.UserName()
                                : info.Group() == kEveryoneGroup
                                    ? Str(DialogStringId::DialogEveryone)
                                    : info.Group();
    if (name.empty()) return;
    auto* item = new QListWidgetItem(Q(name), editors_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool granted =
        std::find(current.granted.begin(), current.granted.end(), info) != current.granted.end();
    item->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
    infos_.push_back(info);
  }
  bool Apply() override {
    std::vector<RangePermissionInfo> granted;
    std::vector<RangePermissionInfo> withdrawn;
    for (int row = 0; row < editors_->count(); ++row) {
      const RangePermissionInfo& info = infos_[static_cast<size_t>(row)];
      (editors_->item(row)->checkState() == Qt::Checked ? granted : withdrawn).push_back(info);
    }
    for (const QString& typed : add_users_->text().split(';', Qt::SkipEmptyParts)) {
      RangePermissionInfo user;
      user.SetUserName(U(typed.trimmed()));
      if (!user.UserName().empty() &&
          std::find(granted.begin(), granted.end(), user) == granted.end())
        granted.push_back(user);
    }
    SetSelectionEditors(control_, granted, withdrawn);
    return true;
  }

  IRichEditControl& control_;
  QListWidget* editors_;
  QLineEdit* add_users_;
  std::vector<RangePermissionInfo> infos_;  // of the list's rows
};

// ---- Bookmarks: the active story's bookmarks in document order and a name. Add creates the
// bookmark (replacing one of the same name once the user agrees) and closes the dialog; Delete and
// Go To act on the chosen bookmark and keep it open.

class RichEditBookmarkDialogForm final : public FormDialog {
 public:
  RichEditBookmarkDialogForm(QWidget* parent, BookmarkFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogBookmarkCaption)), control_(p.Control()) {
    name_ = AddText(Rows(), "bookmarkName", Str(DialogStringId::DialogBookmarkName), u"");
    list_ = new QListWidget;
    list_->setObjectName("bookmarks");
    Rows().addRow(list_);
    auto* buttons = findChild<QDialogButtonBox*>("buttons");
    add_ = buttons->button(QDialogButtonBox::Ok);
    add_->setText(Q(Str(DialogStringId::DialogBookmarkAdd)));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q(Str(DialogStringId::DialogBookmarkClose)));
    delete_ = buttons->addButton(Q(Str(DialogStringId::DialogBookmarkDelete)),
                                 QDialogButtonBox::ActionRole);
    delete_->setObjectName("delete");
    go_to_ = buttons->addButton(Q(Str(DialogStringId::DialogBookmarkGoTo)),
                                QDialogButtonBox::ActionRole);
    go_to_->setObjectName("goTo");
    connect(name_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row >= 0) name_->setText(list_->item(row)->text());
      UpdateButtons();
    });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteChosen(); });
    connect(go_to_, &QPushButton::clicked, this, [this] {
      if (Bookmark* bookmark = Chosen()) GoToBookmark(control_, *bookmark);
    });
    Fill();
  }

 private:
  std::vector<Bookmark*> Bookmarks() const {
    IInnerControl* inner = control_.InnerControl();
    if (inner == nullptr) return {};
    return AsPieceTable(inner->GetDocumentModel().ActivePieceTable())->Marks().GetBookmarks(true);
  }
  void Fill() {
    list_->clear();
    for (const Bookmark* bookmark : Bookmarks()) list_->addItem(Q(bookmark->Name()));
    UpdateButtons();
  }
  // The listed bookmark of the chosen row, looked up again: a command may have changed the list.
  Bookmark* Chosen() const {
    const int row = list_->currentRow();
    if (row < 0) return nullptr;
    const std::u16string name = U(list_->item(row)->text());
    for (Bookmark* bookmark : Bookmarks())
      if (bookmark->Name() == name) return bookmark;
    return nullptr;
  }
  void DeleteChosen() {
    if (Bookmark* bookmark = Chosen()) DeleteBookmarkCommand(control_, *bookmark).Execute();
    Fill();
  }
  void UpdateButtons() {
    add_->setEnabled(CanAddBookmark(U(name_->text())));
    const bool chosen = list_->currentRow() >= 0;
    delete_->setEnabled(chosen);
    go_to_->setEnabled(chosen);
  }
  // Declined (the user kept the bookmark of that name): the dialog stays open.
  bool Apply() override {
    return AddBookmarkReplacing(control_, U(name_->text())) == AddBookmarkResult::Added;
  }

  IRichEditControl& control_;
  QLineEdit* name_;
  QListWidget* list_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* go_to_;
};

// ---- Passwords: always masked; a new password is typed twice. Every copy the dialog holds is
// cleared when it closes, accepted or not.

class PasswordDialog final : public FormDialog {
 public:
  PasswordDialog(QWidget* parent, PasswordFormControllerParameters& p, PasswordFormKind kind)
      : FormDialog(parent, Str(Caption(kind))), p_(p) {
    password_ = AddText(Rows(), "password", Str(DialogStringId::DialogPassword), p.Password());
    password_->setEchoMode(QLineEdit::Password);
    if (kind != PasswordFormKind::ProtectionQuery) {
      repeat_ = AddText(Rows(), "repeatPassword", Str(DialogStringId::DialogReenterPassword),
                        p.Password());
      repeat_->setEchoMode(QLineEdit::Password);
    }
  }
  ~PasswordDialog() override { Clear(); }

  void done(int result) override {
    FormDialog::done(result);
    if (result != QDialog::Accepted || ErrorText().isEmpty()) Clear();
  }

 private:
  static DialogStringId Caption(PasswordFormKind kind) {
    switch (kind) {
      case PasswordFormKind::EncryptNewPassword:
        return DialogStringId::DialogEncryptFileContentsCaption;
      case PasswordFormKind::ProtectionNewPassword:
        return DialogStringId::DialogStartEnforcingProtectionCaption;
      case PasswordFormKind::ProtectionQuery:
        break;
    }
    return DialogStringId::DialogUnprotectDocumentCaption;
  }
  bool Apply() override {
    if (repeat_ != nullptr && repeat_->text() != password_->text()) {
      ShowError(Str(DialogStringId::DialogPasswordsDoNotMatch));
      repeat_->clear();
      return false;
    }
    std::u16string typed = U(password_->text());
    PasswordFormControllerParameters::WipePassword(p_.Password());
    p_.Password() = std::move(typed);
    return true;
  }
  void Clear() {
    if (password_ != nullptr) password_->clear();
    if (repeat_ != nullptr) repeat_->clear();
  }

  PasswordFormControllerParameters& p_;
  QPointer<QLineEdit> password_;
  QPointer<QLineEdit> repeat_;
};

// ---- Hyperlink: the address is stored as typed; opening it is the follow command's business.

class RichEditHyperlinkDialogForm final : public FormDialog {
 public:
  RichEditHyperlinkDialogForm(QWidget* parent, HyperlinkFormControllerParameters& p,
                              const std::u16string& title)
      : FormDialog(parent, Str(DialogStringId::DialogHyperlinkCaption)), p_(p) {
    const HyperlinkInfo& info = p.GetHyperlinkInfo();
    text_ = AddText(Rows(), "textToDisplay", Str(DialogStringId::DialogTextToDisplay),
                    p.TextToDisplay());
    address_ = AddText(Rows(), "address", Str(DialogStringId::DialogAddress), info.navigate_uri);
    anchor_ = AddText(Rows(), "bookmark", Str(DialogStringId::DialogPlaceInDocument), info.anchor);
    tip_ = AddText(Rows(), "screenTip", Str(DialogStringId::DialogScreenTip), info.tool_tip);
    // The text shown and the tip are prose: spelling is checked as they are typed.
    qt::MarkEditBox(*text_, qt::kEditBoxKindText);
    qt::MarkEditBox(*tip_, qt::kEditBoxKindText);
    target_ = AddText(Rows(), "targetFrame", Str(DialogStringId::DialogTargetFrame), info.target);
    if (!title.empty()) setWindowTitle(Q(title));
  }

 private:
  bool Apply() override {
    HyperlinkInfo& info = p_.GetHyperlinkInfo();
    info.navigate_uri = U(address_->text());
    info.anchor = U(anchor_->text());
    info.tool_tip = U(tip_->text());
    info.target = U(target_->text());
    const std::u16string text = U(text_->text());
    if (text != p_.TextToDisplay()) {
      p_.SetTextSource(TextToDisplaySource::NewText);
      p_.SetTextToDisplay(text);
    }
    return !info.navigate_uri.empty() || !info.anchor.empty();
  }

  HyperlinkFormControllerParameters& p_;
  QLineEdit* text_;
  QLineEdit* address_;
  QLineEdit* anchor_;
  QLineEdit* tip_;
  QLineEdit* target_;
};

// ---- Symbol: a font and a character code (shown in hexadecimal).

class RichEditSymbolDialogForm final : public FormDialog {
 public:
  RichEditSymbolDialogForm(QWidget* parent, RichEditInsertSymbolControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogSymbolCaption)), p_(p) {
    const SymbolProperties& s = p.GetSymbolProperties();
    font_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), s.font_name);
    // Surrogates are halves of a character, not characters of their own.
    code_ = AddSpin(Rows(), "characterCode", Str(DialogStringId::DialogCharacterCode), 0x20, 0xD7FF,
                    std::clamp<int>(s.unicode_char, 0x20, 0xD7FF));
    code_->setDisplayIntegerBase(16);
    preview_ = new QLabel;
    preview_->setObjectName("preview");
    QFont big = preview_->font();
    big.setPointSize(28);
    preview_->setFont(big);
    Rows().addRow(preview_);
    UpdatePreview();
    connect(code_, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
  }

 private:
  void UpdatePreview() { preview_->setText(QString(QChar(static_cast<char16_t>(code_->value())))); }
  bool Apply() override {
    p_.GetSymbolProperties().unicode_char = static_cast<char16_t>(code_->value());
    p_.GetSymbolProperties().font_name = U(font_->text());
    return true;
  }

  RichEditInsertSymbolControllerParameters& p_;
  QLineEdit* font_;
  QSpinBox* code_;
  QLabel* preview_;
};

// ---- Paragraph and font: a value the selection disagrees on starts as it is and is changed
// only when the user changes its widget.

class RichEditParagraphDialogForm final : public FormDialog {
 public:
  RichEditParagraphDialogForm(QWidget* parent, ParagraphFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogParagraphCaption)), p_(p) {
    const ParagraphFormattingInfo& info = p.ParagraphProperties().Info();
    alignment_ =
        AddCombo(Rows(), "alignment", Str(DialogStringId::DialogAlignment),
                 {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignRight),
                  Str(DialogStringId::DialogAlignCenter), Str(DialogStringId::DialogAlignJustify)},
                 static_cast<int>(info.alignment));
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
    tabs->setAutoDefault(false);
    connect(tabs, &QPushButton::clicked, this, [this] {
      ShowTabsFormCommand(p_.Control()).Execute();
      accept();
    });
  }

 private:
  bool Apply() override {
    ParagraphFormattingInfo info = p_.ParagraphProperties().Info();
    ParagraphFormattingOptions options = p_.ParagraphProperties().Options();
    using O = UsedParagraphFormattingOption;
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
    p_.ParagraphProperties() = MergedParagraphProperties(info, options);
    return true;
  }

  ParagraphFormControllerParameters& p_;
  QComboBox* alignment_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QDoubleSpinBox* before_;
  QDoubleSpinBox* after_;
};

class RichEditFontDialogForm final : public FormDialog {
 public:
  RichEditFontDialogForm(QWidget* parent, FontFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogFontCaption)), p_(p) {
    const CharacterFormattingInfo& info = p.SourceCharacterProperties().Info();
    name_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), info.font_name);
    // Sizes in half points as the model keeps them, shown in points.
    size_ = new CultureNumberBox;
    size_->setObjectName("fontSize");
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setRange(1, CharacterFormattingInfo::kMaxDoubleFontSize / 2.0);
    size_->setValue(info.double_font_size / 2.0);
    Rows().addRow(Q(DialogStringId::DialogSize), size_);
    bold_ = AddCheck(Rows(), "bold", Str(DialogStringId::DialogBold), info.font_bold);
    italic_ = AddCheck(Rows(), "italic", Str(DialogStringId::DialogItalic), info.font_italic);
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
    const std::u16string name = U(name_->text().trimmed());
    if (name != info.font_name && !name.empty()) {
      info.font_name = name;
      options.SetValue(O::UseFontName, true);
    }
    const int half_points = static_cast<int>(std::lround(size_->value() * 2));
    if (half_points != info.double_font_size) {
      info.SetDoubleFontSize(half_points);
      options.SetValue(O::UseDoubleFontSize, true);
    }
    auto set_flag = [&options](bool& field, O option, const QCheckBox& box) {
      if (box.isChecked() == field) return;
      field = box.isChecked();
      options.SetValue(option, true);
    };
    set_flag(info.font_bold, O::UseFontBold, *bold_);
    set_flag(info.font_italic, O::UseFontItalic, *italic_);
    set_flag(info.all_caps, O::UseAllCaps, *caps_);
    set_flag(info.hidden, O::UseHidden, *hidden_);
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
    for (const TabInfo& tab : p.TabInfo().List())
      if (!tab.deleted && !tab.is_default) tabs_.Add(tab);
    position_ = AddLength(Rows(), "tabPosition", Str(DialogStringId::DialogTabStopPosition), 0,
                          kMaxLengthTwips, 0);
    stops_ = new QListWidget;
    stops_->setObjectName("tabStops");
    Rows().addRow(stops_);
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
    for (const auto& [name, text] :
         {std::pair{"setTab", DialogStringId::DialogTabSet},
          std::pair{"clearTab", DialogStringId::DialogTabClear},
          std::pair{"clearAllTabs", DialogStringId::DialogTabClearAll}}) {
      auto* button = new QPushButton(Q(Str(text)));
      button->setObjectName(name);
      button->setAutoDefault(false);
      buttons->addWidget(button);
    }
    Rows().addRow(buttons);
    connect(findChild<QPushButton*>("setTab"), &QPushButton::clicked, this, [this] { SetStop(); });
    connect(findChild<QPushButton*>("clearTab"), &QPushButton::clicked, this, [this] {
      const int row = stops_->currentRow();
      if (row < 0 || row >= tabs_.Count()) return;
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
    connect(stops_, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row < 0 || row >= tabs_.Count()) return;
      const TabInfo& tab = tabs_.GetItem(row);
      position_->setValue(tab.position / 20.0);
      alignment_->setCurrentIndex(static_cast<int>(tab.alignment));
      leader_->setCurrentIndex(static_cast<int>(tab.leader));
    });
    Fill();
  }

 private:
  void SetStop() {
    TabInfo tab(Twips(*position_), static_cast<TabAlignmentType>(alignment_->currentIndex()),
                static_cast<TabLeaderType>(leader_->currentIndex()), {});
    tabs_.Add(tab);
    Fill();
  }
  void Fill() {
    stops_->clear();
    for (const TabInfo& tab : tabs_.List())
      stops_->addItem(QString::number(tab.position / 20.0, 'f', 2) + " pt");
  }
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

class FloatingObjectLayoutDialogForm final : public FormDialog {
 public:
  FloatingObjectLayoutDialogForm(QWidget* parent,
                                 FloatingInlineObjectLayoutOptionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogLayoutCaption)), p_(p) {
    const FloatingObjectLayoutValues& v = p.Values();
    // The order of DrawingObjectTextWrapType.
    wrap_ = AddCombo(Rows(), "wrapType", Str(DialogStringId::DialogWrappingStyle),
                     {Str(DialogStringId::DialogWrapBehindOrInFront),
                      Str(DialogStringId::DialogWrapTopAndBottom),
                      Str(DialogStringId::DialogWrapTight), Str(DialogStringId::DialogWrapThrough),
                      Str(DialogStringId::DialogWrapSquare), Str(DialogStringId::DialogWrapInline)},
                     static_cast<int>(v.text_wrap_type));
    x_ = AddLength(Rows(), "offsetX", Str(DialogStringId::DialogHorizontalPosition),
                   -kMaxLengthTwips, kMaxLengthTwips, v.offset_x);
    y_ = AddLength(Rows(), "offsetY", Str(DialogStringId::DialogVerticalPosition), -kMaxLengthTwips,
                   kMaxLengthTwips, v.offset_y);
    width_ = AddLength(Rows(), "width", Str(DialogStringId::DialogWidth), 1, kMaxLengthTwips,
                       std::max(1, v.width));
    height_ = AddLength(Rows(), "height", Str(DialogStringId::DialogHeight), 1, kMaxLengthTwips,
                        std::max(1, v.height));
    lock_ = AddCheck(Rows(), "lockAspectRatio", Str(DialogStringId::DialogLockAspectRatio),
                     v.lock_aspect_ratio);
  }

 private:
  bool Apply() override {
    FloatingObjectLayoutValues& v = p_.Values();
    v.text_wrap_type = static_cast<DrawingObjectTextWrapType>(wrap_->currentIndex());
    v.offset_x = Twips(*x_);
    v.offset_y = Twips(*y_);
    v.width = Twips(*width_);
    v.height = Twips(*height_);
    v.lock_aspect_ratio = lock_->isChecked();
    return true;
  }

  FloatingInlineObjectLayoutOptionsFormControllerParameters& p_;
  QComboBox* wrap_;
  QDoubleSpinBox* x_;
  QDoubleSpinBox* y_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QCheckBox* lock_;
};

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

class RichEditMergeOptionsDialogForm final : public FormDialog {
 public:
  RichEditMergeOptionsDialogForm(QWidget* parent, MergeOptionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogMergeOptionsCaption)),
        p_(p),
        records_(
            Rows(), "records",
            {Str(DialogStringId::DialogAllRecords), Str(DialogStringId::DialogSelectedRecords)},
            static_cast<int>(p.Parameters().merge_records)),
        destination_(
            Rows(), "destination",
            {Str(DialogStringId::DialogMergeToNewTab), Str(DialogStringId::DialogMergeToFile)},
            static_cast<int>(p.Parameters().merge_destination)) {}

 private:
  bool Apply() override {
    p_.Parameters().merge_records = static_cast<RichEditMergeRecords>(records_.Index());
    p_.Parameters().merge_destination = static_cast<MergeDestination>(destination_.Index());
    return true;
  }

  MergeOptionsFormControllerParameters& p_;
  ChoiceGroup records_;
  ChoiceGroup destination_;
};

// ---- The modeless forms

// Closing a modeless form asks the control's handler, which frees the form it forgets: the
// dialog goes with the next pass of the event loop, after its close event has returned.
class ModelessDialog : public QDialog {
 public:
  ModelessDialog(QWidget* parent, const std::u16string& caption, FormCloseHandler on_close)
      : QDialog(parent), on_close_(std::move(on_close)) {
    setWindowTitle(Q(caption));
    setModal(false);
  }
  void SetForm(IModelessForm* form) { form_ = form; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    CloseAction action = CloseAction::Hide;
    FormCloseHandler handler = on_close_;
    const bool shown_by_form = form_ != nullptr;
    if (handler && shown_by_form) handler(*form_, action);
    if (action == CloseAction::None) {
      event->ignore();
      return;
    }
    QDialog::closeEvent(event);
    // The handler may have let the form go: the dialog itself goes with the next pass of the loop.
    if (shown_by_form) qt::ReturnKeyboardFocus(parentWidget());
  }
  // Closed by the user (Escape rejects, the window's close button closes), the form hands the
  // keys back to the page it was opened over; a form taken away with its control does not.
  void done(int result) override {
    QDialog::done(result);
    if (form_ != nullptr) qt::ReturnKeyboardFocus(parentWidget());
  }

 private:
  FormCloseHandler on_close_;
  IModelessForm* form_ = nullptr;
};

class RichEditSearchTextDialogForm final : public ModelessDialog {
 public:
  using ModelessDialog::ModelessDialog;
};

class RichEditInsertMergeFieldForm final : public ModelessDialog {
 public:
  using ModelessDialog::ModelessDialog;
};

class ModelessForm final : public IModelessForm {
 public:
  ModelessForm(QtDialogForms& forms, ModelessDialog* dialog, QTabWidget* pages)
      : forms_(forms), dialog_(dialog), pages_(pages) {
    dialog->SetForm(this);
  }
  ~ModelessForm() override {
    if (dialog_) {
      dialog_->SetForm(nullptr);
      dialog_->hide();
      dialog_->deleteLater();
    }
  }
  void ShowModeless() override {
    if (!dialog_) return;
    forms_.ShowModeless(*dialog_);
    FocusFirstField();
  }
  void SetActivePage(SearchFormActivePage page) override {
    if (pages_) pages_->setCurrentIndex(page == SearchFormActivePage::Find ? 0 : 1);
    if (dialog_ && dialog_->isVisible()) FocusFirstField();
  }

 private:
  // The keys go to the first text field of the shown page (the search text), all of it selected
  // so that typing replaces it.
  void FocusFirstField() {
    if (!pages_ || pages_->currentWidget() == nullptr) return;
    auto* field = pages_->currentWidget()->findChild<QLineEdit*>();
    if (field == nullptr) return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }

  QtDialogForms& forms_;
  QPointer<ModelessDialog> dialog_;
  QPointer<QTabWidget> pages_;
};

// The search runs through the find and replace commands on the control, over the search
// parameters of its document.
void RunSearch(IRichEditControl& control, SearchAction action, const QString& find,
               const QString& replace, bool match_case, bool whole_word, bool regex) {
  IInnerControl* inner = control.InnerControl();
  if (inner == nullptr || find.isEmpty()) return;
  SearchParameters& search = inner->GetDocumentModel().SearchParameters();
  search.SetSearchString(U(find));
  search.SetReplaceString(U(replace));
  search.SetCaseSensitive(match_case);
  search.SetFindWholeWord(whole_word);
  search.SetUseRegularExpression(regex);
  switch (action) {
    case SearchAction::Replace:
      ReplaceForwardCommand(control).Execute();
      break;
    case SearchAction::ReplaceAll:
      ReplaceAllForwardCommand(control).Execute();
      break;
    default:
      FindAndSelectForwardCommand(control).Execute();
      break;
  }
}

}  // namespace

// ---- FormDialog

FormDialog::FormDialog(QWidget* parent, const std::u16string& caption) : QDialog(parent) {
  setWindowTitle(Q(caption));
  auto* layout = new QVBoxLayout(this);
  rows_ = new QFormLayout;
  layout->addLayout(rows_);
  error_ = new QLabel;
  error_->setObjectName("error");
  error_->setStyleSheet("color: #b00020");
  error_->hide();
  layout->addWidget(error_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName("buttons");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void FormDialog::done(int result) {
  if (result == QDialog::Accepted) {
    error_->clear();
    error_->hide();
    if (!Apply()) return;
  }
  QDialog::done(result);
}

QString FormDialog::ErrorText() const { return error_->text(); }

void FormDialog::ShowError(const std::u16string& message) {
  error_->setText(Q(message));
  error_->show();
}

QSpinBox* FormDialog::AddSpin(QFormLayout& rows, const char* name, const std::u16string& label,
                              int min, int max, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(min, max);
  box->setValue(value);
  rows.addRow(Q(label), box);
  return box;
}

QDoubleSpinBox* FormDialog::AddLength(QFormLayout& rows, const char* name,
                                      const std::u16string& label, int min_twips, int max_twips,
                                      int value_twips) {
  auto* box = new CultureNumberBox;
  box->setObjectName(name);
  box->setDecimals(2);
  box->setSuffix(" pt");
  box->setRange(min_twips / 20.0, max_twips / 20.0);
  box->setValue(std::clamp(value_twips, min_twips, max_twips) / 20.0);
  rows.addRow(Q(label), box);
  return box;
}

QCheckBox* FormDialog::AddCheck(QFormLayout& rows, const char* name, const std::u16string& label,
                                bool value) {
  auto* box = new QCheckBox(Q(label));
  box->setObjectName(name);
  box->setChecked(value);
  rows.addRow(box);
  return box;
}

QLineEdit* FormDialog::AddText(QFormLayout& rows, const char* name, const std::u16string& label,
                               const std::u16string& value) {
  auto* edit = new QLineEdit(Q(value));
  edit->setObjectName(name);
  rows.addRow(Q(label), edit);
  return edit;
}

QComboBox* FormDialog::AddCombo(QFormLayout& rows, const char* name, const std::u16string& label,
                                std::initializer_list<std::u16string> items, int index) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  for (const std::u16string& item : items) box->addItem(Q(item));
  box->setCurrentIndex(index);
  if (label.empty())
    rows.addRow(box);
  else
    rows.addRow(Q(label), box);
  return box;
}

int FormDialog::Twips(const QDoubleSpinBox& box) {
  return static_cast<int>(std::lround(box.value() * 20));
}

// ---- QtDialogForms

bool QtDialogForms::Exec(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

void QtDialogForms::ShowModeless(QDialog& dialog) {
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

DialogResult QtDialogForms::Run(std::unique_ptr<FormDialog> dialog) {
  const bool accepted = Exec(*dialog);
  // The keys go back to the page the dialog was opened over.
  qt::ReturnKeyboardFocus(parent_);
  return accepted ? DialogResult::Ok : DialogResult::Cancel;
}

std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(ColumnsSetupFormControllerParameters& p) {
  return std::make_unique<RichEditColumnsSetupDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(EditStyleFormControllerParameters& p) {
  return std::make_unique<RichEditEditStyleDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(TableStyleFormControllerParameters& p) {
  return std::make_unique<RichEditTableStyleDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(InsertTableFormControllerParameters& p) {
  return std::make_unique<RichEditInsertTableForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    InsertTableCellsFormControllerParameters& p) {
  return std::make_unique<RichEditInsertTableCellsDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    DeleteTableCellsFormControllerParameters& p) {
  return std::make_unique<RichEditDeleteTableCellsDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    SplitTableCellsFormControllerParameters& p) {
  return std::make_unique<RichEditSplitTableCellsDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    RangeEditingPermissionsFormControllerParameters& p) {
  return std::make_unique<RangeEditingPermissionsForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(PasswordFormControllerParameters& p,
                                                        PasswordFormKind kind) {
  return std::make_unique<PasswordDialog>(parent_, p, kind);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(BookmarkFormControllerParameters& p) {
  return std::make_unique<RichEditBookmarkDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(HyperlinkFormControllerParameters& p,
                                                        const std::u16string& title) {
  return std::make_unique<RichEditHyperlinkDialogForm>(parent_, p, title);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    RichEditInsertSymbolControllerParameters& p) {
  return std::make_unique<RichEditSymbolDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(NumberingListFormControllerParameters& p) {
  return std::make_unique<RichEditNumberingListDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(ParagraphFormControllerParameters& p) {
  return std::make_unique<RichEditParagraphDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(FontFormControllerParameters& p) {
  return std::make_unique<RichEditFontDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(TabsFormControllerParameters& p) {
  return std::make_unique<RichEditTabsDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    TablePropertiesFormControllerParameters& p) {
  return std::make_unique<RichEditTablePropertiesDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(
    FloatingInlineObjectLayoutOptionsFormControllerParameters& p) {
  return std::make_unique<FloatingObjectLayoutDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(TableOptionsFormControllerParameters& p) {
  return std::make_unique<RichEditTableOptionsDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(LineNumberingFormControllerParameters& p) {
  return std::make_unique<RichEditLineNumberingDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(PageSetupFormControllerParameters& p) {
  std::optional<RichEditDocumentUnit> unit;
  if (length_unit) unit = length_unit();
  return std::make_unique<RichEditPageSetupDialogForm>(parent_, p, unit);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(MergeOptionsFormControllerParameters& p) {
  return std::make_unique<RichEditMergeOptionsDialogForm>(parent_, p);
}
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(TOCFormControllerParameters& p) {
  return std::make_unique<RichEditTableOfContentsForm>(parent_, p);
}

DialogResult QtDialogForms::ShowColumnsSetupForm(ColumnsSetupFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowEditStyleForm(EditStyleFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowTableStyleForm(TableStyleFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowInsertTableForm(InsertTableFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowInsertTableCellsForm(InsertTableCellsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowDeleteTableCellsForm(DeleteTableCellsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowSplitTableCellsForm(SplitTableCellsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowRangeEditingPermissionsForm(
    RangeEditingPermissionsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowPasswordForm(PasswordFormControllerParameters& p,
                                             PasswordFormKind kind) {
  return Run(CreateDialog(p, kind));
}
DialogResult QtDialogForms::ShowBookmarkForm(BookmarkFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowHyperlinkForm(HyperlinkFormControllerParameters& p,
                                              const std::u16string& title) {
  return Run(CreateDialog(p, title));
}
DialogResult QtDialogForms::ShowSymbolForm(RichEditInsertSymbolControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowNumberingListForm(NumberingListFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowParagraphForm(ParagraphFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowFontForm(FontFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowTabsForm(TabsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowTablePropertiesForm(TablePropertiesFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowFloatingInlineObjectLayoutOptionsForm(
    FloatingInlineObjectLayoutOptionsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowTableOptionsForm(TableOptionsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowLineNumberingForm(LineNumberingFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowPageSetupForm(PageSetupFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowMergeOptionsForm(MergeOptionsFormControllerParameters& p) {
  return Run(CreateDialog(p));
}
DialogResult QtDialogForms::ShowTOCForm(TOCFormControllerParameters& p) {
  return Run(CreateDialog(p));
}

std::unique_ptr<IModelessForm> QtDialogForms::CreateSearchForm(
    const SearchFormControllerParameters& parameters, FormCloseHandler on_close) {
  auto* dialog = new RichEditSearchTextDialogForm(
      parent_, Str(DialogStringId::DialogFindAndReplaceCaption), std::move(on_close));
  dialog->setObjectName("searchForm");
  auto* layout = new QVBoxLayout(dialog);
  auto* pages = new QTabWidget;
  pages->setObjectName("pages");
  layout->addWidget(pages);
  IRichEditControl* control = &parameters.Control();
  // Both pages share the search text and the options; the replace page adds its text.
  auto* find_page = new QWidget;
  auto* find_rows = new QFormLayout(find_page);
  auto* find = new QLineEdit;
  find->setObjectName("findWhat");
  find_rows->addRow(Q(DialogStringId::DialogFindWhat), find);
  auto* replace_page = new QWidget;
  auto* replace_rows = new QFormLayout(replace_page);
  // The replace page asks for the search text too; both fields hold the same text.
  auto* find_on_replace = new QLineEdit;
  find_on_replace->setObjectName("findWhatOnReplacePage");
  replace_rows->addRow(Q(DialogStringId::DialogFindWhat), find_on_replace);
  QObject::connect(find, &QLineEdit::textChanged, find_on_replace, &QLineEdit::setText);
  QObject::connect(find_on_replace, &QLineEdit::textChanged, find, &QLineEdit::setText);
  auto* replace = new QLineEdit;
  replace->setObjectName("replaceWith");
  // The search and replacement texts are checked as they are typed, as prose boxes are.
  for (QLineEdit* box : {find, find_on_replace, replace})
    qt::MarkEditBox(*box, qt::kEditBoxKindText);
  replace_rows->addRow(Q(DialogStringId::DialogReplaceWith), replace);
  pages->addTab(find_page, Q(DialogStringId::DialogFind));
  pages->addTab(replace_page, Q(DialogStringId::DialogReplace));
  auto* match_case = new QCheckBox(Q(DialogStringId::DialogMatchCase));
  match_case->setObjectName("matchCase");
  auto* whole_word = new QCheckBox(Q(DialogStringId::DialogFindWholeWordsOnly));
  whole_word->setObjectName("wholeWord");
  auto* regex = new QCheckBox(Q(DialogStringId::DialogUseRegularExpressions));
  regex->setObjectName("regex");
  layout->addWidget(match_case);
  layout->addWidget(whole_word);
  layout->addWidget(regex);
  auto* buttons = new QDialogButtonBox;
  auto* find_next =
      buttons->addButton(Q(DialogStringId::DialogFindNext), QDialogButtonBox::ActionRole);
  find_next->setObjectName("findNext");
  auto* replace_one =
      buttons->addButton(Q(DialogStringId::DialogReplace), QDialogButtonBox::ActionRole);
  replace_one->setObjectName("replace");
  auto* replace_all =
      buttons->addButton(Q(DialogStringId::DialogReplaceAll), QDialogButtonBox::ActionRole);
  replace_all->setObjectName("replaceAll");
  layout->addWidget(buttons);
  // The replace buttons belong to the replace page.
  auto update_buttons = [pages, replace_one, replace_all] {
    const bool replacing = pages->currentIndex() == 1;
    replace_one->setVisible(replacing);
    replace_all->setVisible(replacing);
  };
  QObject::connect(pages, &QTabWidget::currentChanged, dialog, update_buttons);
  update_buttons();
  auto run = [=](SearchAction action) {
    RunSearch(*control, action, find->text(), replace->text(), match_case->isChecked(),
              whole_word->isChecked(), regex->isChecked());
  };
  QObject::connect(find_next, &QPushButton::clicked, dialog, [run] { run(SearchAction::Find); });
  QObject::connect(replace_one, &QPushButton::clicked, dialog,
                   [run] { run(SearchAction::Replace); });
  QObject::connect(replace_all, &QPushButton::clicked, dialog,
                   [run] { run(SearchAction::ReplaceAll); });
  auto form = std::make_unique<ModelessForm>(*this, dialog, pages);
  form->SetActivePage(parameters.ActivePage());
  return form;
}

std::unique_ptr<IModelessForm> QtDialogForms::CreateInsertMergeFieldForm(
    const InsertMergeFieldFormControllerParameters& parameters, FormCloseHandler on_close) {
  auto* dialog = new RichEditInsertMergeFieldForm(
      parent_, Str(DialogStringId::DialogInsertMergeFieldCaption), std::move(on_close));
  dialog->setObjectName("insertMergeFieldForm");
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel(Q(DialogStringId::DialogFields)));
  // Each row shows a column's display name and keeps the name the field's code takes.
  auto* fields = new QListWidget;
  fields->setObjectName("fields");
  for (const MergeFieldName& field : parameters.FieldNames()) {
    auto* item = new QListWidgetItem(Q(field.DisplayName()), fields);
    item->setData(Qt::UserRole, Q(field.Name()));
  }
  layout->addWidget(fields);
  auto* none = new QLabel(Q(DialogStringId::DialogNoMergeFields));
  none->setObjectName("noFields");
  none->setVisible(parameters.FieldNames().empty());
  layout->addWidget(none);
  auto* buttons = new QDialogButtonBox;
  auto* insert =
      buttons->addButton(Q(DialogStringId::DialogInsertField), QDialogButtonBox::ActionRole);
  insert->setObjectName("insert");
  layout->addWidget(buttons);
  // The form stays open: the user may insert several fields, each at the caret as it is then.
  IRichEditControl* control = &parameters.Control();
  auto insert_current = [control, fields] {
    const QListWidgetItem* item = fields->currentItem();
    if (item == nullptr) return;
    InsertMergeFieldCommand(*control, U(item->data(Qt::UserRole).toString())).Execute();
  };
  insert->setEnabled(false);
  QObject::connect(fields, &QListWidget::currentRowChanged, dialog,
                   [insert](int row) { insert->setEnabled(row >= 0); });
  QObject::connect(insert, &QPushButton::clicked, dialog, insert_current);
  QObject::connect(fields, &QListWidget::itemDoubleClicked, dialog, insert_current);
  return std::make_unique<ModelessForm>(*this, dialog, nullptr);
}

}  // namespace qw
