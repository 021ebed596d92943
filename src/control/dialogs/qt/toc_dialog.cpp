#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QSpinBox>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "commands/structure/field_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_controller.h"
#include "model/fields/toc_field.h"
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
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

using namespace form_widgets;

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
    std::u16string key = u"\\";
    key += name;
    const auto intervals = switches.SwitchIntervals().find(key);
    const auto arguments = switches.Switches().find(key);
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

}  // namespace

void RegisterTableOfContentsForms(QtDialogForms& forms) {
  forms.Register<TOCFormControllerParameters, RichEditTableOfContentsForm>();
}

}  // namespace qw
