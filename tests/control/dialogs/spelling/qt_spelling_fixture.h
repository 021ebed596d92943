// The spell checker over the system's en_US dictionary (and a user word list in a temporary
// folder) with Qt's hooks installed, real edit boxes in a shown window on the offscreen platform,
// and a way to run a dialog's script on the dialog the checker opens.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "control/dialogs/spelling/qt_spelling_control.h"
#include "control/dialogs/spelling/qt_strings.h"
#include "control/dialogs/spelling/spell_checker_application.h"
#include "control/dialogs/spelling/spell_checker_dialogs.h"
#include "control/dialogs/spelling/spell_checker_edit_adapters.h"
#include "control/window/qt_application_environment.h"
#include "spelling/editors/checker_fixture.h"

namespace qw::testing {

using qt::FromQString;
using qt::ToQString;

class QtSpellingTest : public CheckerTest {
 protected:
  void SetUp() override {
    CheckerTest::SetUp();
    // Qt's hooks, with the fixture's recorders for messages and questions.
    auto information = checker_->Ui().show_information;
    auto confirm = checker_->Ui().confirm;
    qt::InstallSpellCheckerUi(*checker_);
    checker_->Ui().show_information = information;
    checker_->Ui().confirm = confirm;
    qt::RegisterEditAdapters();
    AddHunspell("en_US");
    hook_ = std::make_unique<qt::SpellCheckerApplicationHook>();
    window_ = std::make_unique<QWidget>();
    layout_ = new QVBoxLayout(window_.get());
  }

  void TearDown() override {
    window_.reset();
    hook_.reset();
    qt::CurrentSpellCheckerForms() = qt::DefaultSpellCheckerForms();
    qt::UnregisterEditAdapters();
    CheckerTest::TearDown();
  }

  // Adds the box to the shown window; `focus` gives it the keyboard focus.
  template <typename Widget>
  Widget* Show(std::unique_ptr<Widget> owned, bool focus = true) {
    Widget* widget = owned.release();
    layout_->addWidget(widget);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    if (focus) widget->setFocus();
    QApplication::processEvents();
    return widget;
  }

  // The spelling dialog of the kind the checker opens runs `script` on its form instead of a
  // modal loop and answers the form's result (cancelled when the script did not end it).
  template <typename Form>
  void ScriptSpellingDialog(std::function<void(Form&)> script) {
    auto entry = [script](CustomSpellChecker& checker) -> int32_t {
      Form form(checker);
      script(form);
      return form.result() == 0 ? kModalResultCancel : form.result();
    };
    qt::CurrentSpellCheckerForms().outlook_spelling = entry;
    qt::CurrentSpellCheckerForms().word_spelling = entry;
  }

  std::unique_ptr<qt::SpellCheckerApplicationHook> hook_;
  std::unique_ptr<QWidget> window_;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace qw::testing
