// A seeded walk over the table dialogs on a corpus document: each step opens Table Properties on
// a random range of cells or Modify Style on the table's style, changes a few random fields
// through the widgets and accepts. After each step, undo gives back the document's RTF exactly as
// it was before the step, and redo exactly as it was after. QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS
// and QW_RANDOM_STEPS walk other seeds or longer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/finally.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/tables/table_dialog_commands.h"
#include "control/dialogs/qt/qt_dialog_forms.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "fake_control.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "qt_application_environment.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

[[maybe_unused]] const int kOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0);

const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

using testing::FakeControl;

class WalkedForms : public QtDialogForms {
 public:
  WalkedForms() : QtDialogForms(nullptr) {}
  std::function<void(QDialog&)> drive;
  bool Exec(QDialog& dialog) override {
    drive(dialog);
    return dialog.result() == QDialog::Accepted;
  }
};

// Changes `count` fields picked at random among the dialog's choices, checks, numbers and colours
// (never a name): the region or page shown may change between them.
void ChangeRandomFields(QDialog& dialog, std::mt19937& random, int count) {
  std::vector<QWidget*> fields;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    if (!widget->isEnabled() || widget->objectName().isEmpty()) continue;
    const QString name = widget->objectName();
    const bool colour = name.endsWith("Color") || name.endsWith("Shading") || name == "shading";
    if (qobject_cast<QComboBox*>(widget) != nullptr ||
        qobject_cast<QCheckBox*>(widget) != nullptr ||
        qobject_cast<QDoubleSpinBox*>(widget) != nullptr ||
        (colour && qobject_cast<QLineEdit*>(widget) != nullptr))
      fields.push_back(widget);
  }
  ASSERT_FALSE(fields.empty());
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(random);
  };
  for (int i = 0; i < count; ++i) {
    QWidget* field = fields[static_cast<size_t>(below(static_cast<int>(fields.size())))];
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
      combo->setCurrentIndex(below(combo->count()));
    } else if (auto* check = qobject_cast<QCheckBox*>(field)) {
      check->setChecked(!check->isChecked());
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(field)) {
      const double low = number->minimum();
      const double high = std::min(number->maximum(), low + 200.0);
      number->setValue(std::uniform_real_distribution<double>(low, high)(random));
    } else if (auto* text = qobject_cast<QLineEdit*>(field)) {
      const int rgb = std::uniform_int_distribution<int>(0, 0xFFFFFF)(random);
      text->setText(below(4) == 0 ? QString() : QString("#%1").arg(rgb, 6, 16, QChar('0')));
    }
  }
}

// One walk of `steps` dialogs from the seed over the document read from `bytes`.
void WalkTheDialogs(const std::vector<uint8_t>& bytes, uint32_t seed, uint32_t steps) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  auto document = DocumentModel::Create();
  AddDocumentFormatServices(*document);
  InternalAPIOf(*document).SetOpenXmlBytes(bytes);
  FakeControl control(std::move(document));
  DocumentModel& model = control.GetDocumentModel();
  model.History().Clear();
  WalkedForms forms;
  RichEditDialogRequests requests(control, forms);
  const auto rtf = [&model] { return InternalAPIOf(model).GetDocumentRtfContent(); };
  TableCollection& tables = TablesOf(*model.MainPieceTable());
  ASSERT_GT(tables.Count(), 0);
  std::mt19937 random(seed);
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(random);
  };
  int changed_steps = 0;
  for (uint32_t step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    Table& table = *tables.GetTable(below(tables.Count()));
    const std::u16string before = rtf();
    const int32_t steps = model.History().Count();
    forms.drive = [&random](QDialog& dialog) {
      ChangeRandomFields(dialog, random, 1 + static_cast<int>(random() % 4));
      dialog.accept();
      if (dialog.result() != QDialog::Accepted) dialog.reject();  // a refused value: cancelled
    };
    if (step % 2 == 0) {
      TableRow* row = table.Rows().GetItem(below(table.Rows().Count()));
      const int32_t first = below(row->Cells().Count());
      const int32_t last = first + below(row->Cells().Count() - first);
      SelectedCellsCollection cells;
      cells.AddSelectedCells(row, first, last);
      requests.Send(TablePropertiesRequest{cells});
    } else {
      TableStyle* style = DocumentTableStyle(table);
      if (style == nullptr) continue;
      // The dialog's copy, made as the command makes it: not an edit of the document.
      model.History().DisableHistory();
      std::unique_ptr<TableStyle> copy = style->CopyTo(model);
      model.History().EnableHistory();
      requests.Send(TableStyleRequest{std::move(copy)});
    }
    const std::u16string after = rtf();
    if (model.History().Count() == steps) {
      EXPECT_EQ(after, before) << "a change that left no undo step";
      continue;
    }
    EXPECT_EQ(model.History().Count(), steps + 1) << "one undo step per dialog";
    if (after != before) ++changed_steps;
    model.History().Undo();
    EXPECT_EQ(rtf(), before) << "undo";
    model.History().Redo();
    EXPECT_EQ(rtf(), after) << "redo";
  }
  EXPECT_GT(changed_steps, static_cast<int>(steps * 3 / 10)) << "the walk changed the document";
}

TEST(TableDialogsWalkTest, UndoAndRedoGiveBackTheDocumentExactlyAfterEachStep) {
  InitializeDocumentEngine();
  std::ifstream file(kTables, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(bytes.empty());
  const testing::WalkRange range = testing::WalkFromEnvironment(79, 1, 40);
  for (const uint32_t seed : range.Seeds()) WalkTheDialogs(bytes, seed, range.steps);
}

// Seeds past the default one that once found faults: 81 and 82 gave a region (the first column,
// the last row) its first formatting in Modify Style, and undo left the region in the style.
TEST(TableDialogsWalkTest, SeedsThatFoundFaultsPass) {
  InitializeDocumentEngine();
  std::ifstream file(kTables, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(bytes.empty());
  for (const uint32_t seed : {81u, 82u}) WalkTheDialogs(bytes, seed, 40);
}

}  // namespace
}  // namespace qw
