// An editing control with the program's spell-checking controller over the system's en_US Hunspell
// dictionary. The worker lays the document out; the test shows pages and runs the controller's
// check while it holds the formatter's token, as the worker would at the end of a layout pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../server/recording_control.h"
#include "base/ui_dispatcher.h"
#include "control/spelling/spell_checker_controller.h"
#include "control/spelling/spell_checker_error_box_calculator.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"
#include "view/core/background_formatter.h"

namespace qw::testing {

class SpellingControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    hunspell::RegisterHunspellDictionaryType();
    RegisterSpellCheckerControllers();
    checker_ = MakeChecker();
    SpellCheckerDictionaryItem& item = checker_->DictionaryItems().Add();
    item.SetDictionaryTypeClassName("Hunspell");
    auto& dictionary = dynamic_cast<hunspell::HunspellDictionary&>(*item.DictionaryType());
    dictionary.SetGrammarPath(u"/usr/share/hunspell/en_US.aff");
    dictionary.SetDictionaryPath(u"/usr/share/hunspell/en_US.dic");
    dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
    checker_->CheckAsYouTypeOptions().SetActive(true);
    control_ = std::make_unique<RecordingControl>();
  }
  void TearDown() override {
    control_.reset();
    checker_.reset();
    dispatcher_.RunPending();
    InnerRichEditControl::SetSpellCheckerControllerFactory({});
  }

  // A suite that watches the checker gives a checker of its own.
  virtual std::unique_ptr<CustomSpellChecker> MakeChecker() {
    return std::make_unique<SpellChecker>(dispatcher_);
  }

  InnerRichEditControl& Inner() { return *control_->inner; }
  DocumentModel& Model() { return Inner().GetDocumentModel(); }
  PieceTable& Main() { return *Model().MainPieceTable(); }
  BackgroundFormatter& Formatter() { return *Inner().Formatter(); }
  DocumentLayout& Layout() { return Inner().ActiveView()->DocumentLayout(); }
  SpellCheckerController* Controller() {
    return dynamic_cast<SpellCheckerController*>(&Formatter().SpellCheckerController());
  }

  // The main story's text replaced by `text` (paragraphs at "\r"), laid out to the end. The
  // story's sections stay: replacing the whole content under a finished layout is left to the
  // layout's own tests.
  void Load(std::u16string_view text) {
    Render();
    Formatter().BeginDocumentUpdate();
    Model().BeginUpdate();
    const int32_t length = Main().DocumentEndLogPosition();
    if (length > 0) Main().DeleteContent(0, length);
    Main().InsertPlainText(0, text);
    Model().EndUpdate();
    control_->Pump();
    // Checked anew as a loaded document is: the story's edits queued only what they touched.
    Main().SpellCheckerManager().InitializeUncheckedInterval();
    Formatter().EndDocumentUpdate();
    LayOutAgain();
    // What the control's own display of the new text checked is forgotten as well: the tests
    // show the pages they check themselves.
    Formatter().BeginDocumentUpdate();
    Main().SpellCheckerManager().ClearIntervals();
    Main().SpellCheckerManager().InitializeUncheckedInterval();
    Formatter().EndDocumentUpdate();
  }
  // Everything laid out anew and to the end.
  void LayOutAgain() {
    Inner().ActiveView()->NotifyWholeDocumentChanged(DocumentLayoutResetType::AllPrimaryLayout);
    Render();
    Formatter().WaitForPrimaryLayoutComplete();
    Render();
    // Freshly laid out, as the worker leaves pages it has not shown.
    Formatter().BeginDocumentUpdate();
    for (int32_t i = 0; i < Layout().Pages().Count(); ++i)
      Layout().Pages().GetItem(i)->SetCheckSpellingComplete(false);
    Formatter().EndDocumentUpdate();
  }
  void Render() {
    Formatter().BeginDocumentRendering(nullptr);
    Formatter().EndDocumentRendering();
  }
  // Shows pages first..last and checks them, as the next end of a layout pass would.
  void ShowAndCheck(int32_t first, int32_t last) {
    Formatter().BeginDocumentUpdate();
    Layout().SetFirstVisiblePageIndex(first);
    Layout().SetLastVisiblePageIndex(last);
    Formatter().SpellCheckerController().CheckPages(first);
    Formatter().EndDocumentUpdate();
  }
  // The misspelled words of the main story, in order.
  std::vector<std::u16string> Misspelled() {
    std::vector<std::u16string> words;
    MisspelledIntervalCollection& intervals = Main().SpellCheckerManager().MisspelledIntervals();
    const std::u16string text = Inner().Text();
    for (int32_t i = 0; i < intervals.Count(); ++i) {
      const MisspelledInterval* interval = intervals.GetItem(i);
      words.push_back(Main().GetPlainText(interval->Start(), interval->End() - interval->Start()));
    }
    return words;
  }
  // Every error box on the page's rows.
  std::vector<ErrorBox*> ErrorBoxes(int32_t page_index) {
    std::vector<ErrorBox*> boxes;
    for (Row* row :
         SpellCheckerErrorBoxCalculator::PageRows(*Layout().Pages().GetItem(page_index))) {
      ErrorBoxCollection* errors = row->InnerErrors();
      if (errors == nullptr) continue;
      for (int32_t i = 0; i < errors->Count(); ++i) boxes.push_back(errors->GetItem(i));
    }
    return boxes;
  }

  QueueUiDispatcher dispatcher_;
  std::unique_ptr<CustomSpellChecker> checker_;
  std::unique_ptr<RecordingControl> control_;
};

}  // namespace qw::testing
