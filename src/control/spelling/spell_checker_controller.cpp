/*
 * Checks the visible, fully laid out pages of a control and underlines what is wrong on them. The
 * page walk sets the current story and layout, then hands a range of positions to CheckRange,
 * which the spell-checking and syntax-check controllers implement differently. The spell checker's
 * version sends the story's unchecked intervals to the checker, records errors as misspelled
 * intervals in the story, and then turns those into error boxes. Resets and changes to the ignore
 * list run inside a formatter document update, because checking may be going on in the formatter's
 * worker. The last part picks a controller for a control and registers that choice with the
 * process.
 */
#include "control/spelling/spell_checker_controller.h"

#include <algorithm>
#include <limits>

#include "base/exception.h"
#include "base/finally.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/spelling/document_position.h"
#include "control/spelling/rich_edit_auto_correct_service.h"
#include "control/spelling/rich_edit_text_controller.h"
#include "control/spelling/spell_checker_error_box_calculator.h"
#include "control/spelling/spell_checker_rich_edit_control_adapter.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/core/custom_document_model.h"
#include "model/core/service_manager.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/simple_document_model.h"
#include "spelling/core/spell_checker_options.h"
#include "spelling/core/spell_checker_registries.h"
#include "view/core/rich_edit_view.h"
#include "view/painting/spelling_underline_settings.h"

namespace qw {

namespace {

// End run index for a reset that should reach a story's last run, however many runs it has.
constexpr int32_t kAllRuns = std::numeric_limits<int32_t>::max();

// The constructor keeps the result. With no active view it is null, and CanCheck then refuses,
// which keeps CheckPages away from the code that dereferences the layout.
DocumentLayout* ActiveLayout(InnerRichEditControl& control) {
  RichEditView* view = control.ActiveView();
  return view != nullptr ? &view->DocumentLayout() : nullptr;
}

}  // namespace

// ---- Custom controller

SpellCheckerCustomController::SpellCheckerCustomController(InnerRichEditControl& control)
    : control_(control),
      piece_table_(AsPieceTable(control.GetSimpleDocumentModel().MainPieceTable())),
      document_layout_(ActiveLayout(control)) {}

SpellCheckerCustomController::~SpellCheckerCustomController() = default;

// Setting the same story again does nothing, which spares the text controller's cached word
// iterator. On a real change the member is written before the hook runs, since the hook reads the
// current story from this controller.
void SpellCheckerCustomController::SetPieceTable(PieceTable& value) {
  if (piece_table_ == &value) return;
  piece_table_ = &value;
  OnPieceTableChanged();
}

bool SpellCheckerCustomController::CanCheck() {
  return document_layout_ != nullptr && control_.IsEditable();
}

// Built anew for each use from the current layout and story, so both must already be set for the
// range being drawn. The layout must not be null.
std::unique_ptr<SpellCheckerErrorBoxCalculator>
SpellCheckerCustomController::GetErrorBoxCalculator() {
  return std::make_unique<SpellCheckerErrorBoxCalculator>(
      *document_layout_, document_layout_->Measurer(), *piece_table_);
}

// The page index passed in is not used; the range comes from the layout's visible pages. It is
// clamped to the pages that exist: first -1 and last 4 with three pages visits 0, 1 and 2.
void SpellCheckerCustomController::CheckPages(int32_t /*first_page_index*/) {
  if (!CanCheck()) return;
  const int32_t first = document_layout_->FirstVisiblePageIndex();
  const int32_t last = document_layout_->LastVisiblePageIndex();
  if (last < first || last < 0) return;
  PageCollection& pages = document_layout_->Pages();
  for (int32_t index = std::max(first, 0); index <= last && index < pages.Count(); ++index) {
    Page& page = *pages.GetItem(index);
    // A page layout is still filling (one an edit emptied, before its first row, say) stays
    // unchecked: its rows are not yet the text's, and marked checked now it would never be
    // checked with them. The pass after the page is finished checks it.
    if (page.CheckSpellingComplete() || !page.PrimaryFormattingComplete()) continue;
    CheckPage(page, index);
    // Set after CheckPage returns, so a page whose check threw is not marked as done.
    page.SetCheckSpellingComplete(true);
  }
}

// Header and footer come first, each with its own story made current, because CheckPageArea asks
// the area for positions in the current story. The main story comes last and therefore stays
// current when the page is finished.
void SpellCheckerCustomController::CheckPage(Page& page, int32_t page_index) {
  if (PageArea* header = page.Header()) {
    if (auto* story = static_cast<PieceTable*>(header->PieceTable())) {
      SetPieceTable(*story);
      CheckPageArea(*header, page_index);
    }
  }
  if (PageArea* footer = page.Footer()) {
    if (auto* story = static_cast<PieceTable*>(footer->PieceTable())) {
      SetPieceTable(*story);
      CheckPageArea(*footer, page_index);
    }
  }
  CheckTextBoxes(page);
  // Fetched from the model again, as the current story may by now be the header's or footer's.
  PieceTable& main = *AsPieceTable(control_.GetSimpleDocumentModel().MainPieceTable());
  SetPieceTable(main);
  CheckRange(page.GetFirstPosition(main), page.GetLastPosition(main), page_index);
}

// Every text box of the page, whichever story anchors it: its own layout, its whole story.
void SpellCheckerCustomController::CheckTextBoxes(Page& page) {
  std::vector<FloatingObjectBox*> boxes;
  if (FloatingObjectBoxList* background = page.InnerBackgroundFloatingObjects())
    for (int32_t i = 0; i < background->Count(); ++i) boxes.push_back(background->GetItem(i));
  // The sorted list is a temporary; the box pointers copied out of it are what the loop below
  // works with.
  if (std::unique_ptr<FloatingObjectBoxList> others = page.GetSortedNonBackgroundFloatingObjects())
    for (int32_t i = 0; i < others->Count(); ++i) boxes.push_back(others->GetItem(i));
  for (FloatingObjectBox* box : boxes) {
    DocumentLayout* own_layout = box->GetDocumentLayout();
    CustomPieceTable* anchor_story = box->PieceTable();
    // A box without a layout of its own, or whose anchor holds no text box, has no story to check
    // here.
    if (own_layout == nullptr || anchor_story == nullptr) continue;
    const auto* anchor =
        RunAs<FloatingObjectAnchorRun>(anchor_story->Runs()[box->StartPos().run_index]);
    if (anchor == nullptr) continue;
    TextBoxContentType* text_box = anchor->Content().TextBox();
    if (text_box == nullptr) continue;
    DocumentLayout* saved_layout = document_layout_;
    PieceTable* saved_story = piece_table_;
    // Puts the page's layout and story back at the end of each pass of the loop, also when
    // CheckRange throws. Otherwise the next box and the page's main text would be drawn into this
    // box's layout.
    Finally restore([&] {
      document_layout_ = saved_layout;
      SetPieceTable(*saved_story);
    });
    // The error box calculator is built on document_layout_, so the box's own layout has to be in
    // place before CheckRange runs.
    document_layout_ = own_layout;
    PieceTable& story = text_box->PieceTable();
    SetPieceTable(story);
    // The page index is 0 because it counts pages in the box's own layout, not in the document.
    CheckRange(DocumentModelPosition::FromLogPosition(&story, story.DocumentStartLogPosition()),
               DocumentModelPosition::FromDocumentEnd(&story), 0);
  }
}

void SpellCheckerCustomController::CheckPageArea(PageArea& area, int32_t page_index) {
  CheckRange(area.GetFirstPosition(*piece_table_), area.GetLastPosition(*piece_table_), page_index);
}

// ---- Spell-checking controller

SpellCheckerController::SpellCheckerController(InnerRichEditControl& control,
                                               ISpellChecker3& spell_checker)
    : SpellCheckerCustomController(control),
      spell_checker_(spell_checker),
      control_key_(control),
      ignore_list_manager_(std::make_shared<IgnoreListManager>(
          control.GetSimpleDocumentModel(),
          [this](const std::function<void()>& action) { WithFormatterToken(action); })),
      text_controller_(std::make_shared<CheckAsYouTypeTextController>(control)) {
  // Clears whatever list is registered under this key before adding the new one.
  spell_checker_.UnregisterIgnoreList(&control_key_);
  spell_checker_.RegisterIgnoreList(&control_key_, ignore_list_manager_);
  SubscribeToEvents();
  if (ServiceManager* services = control.GetSimpleDocumentModel().Services()) {
    auto_correct_service_ = std::make_shared<AutoCorrectService>(control, control_key_);
    // In place of a controller's before it, which leaves ours when it goes.
    services->RemoveService<IAutoCorrectService>();
    services->AddService<IAutoCorrectService>(auto_correct_service_);
    // The key lives as long as this controller, which takes the service away again.
    services->RemoveService<ISpellCheckedEditorService>();
    // Aliasing an empty shared_ptr gives a pointer without an owner, so the service manager can
    // hand out the key but never deletes this member.
    services->AddService<ISpellCheckedEditorService>(
        std::shared_ptr<ISpellCheckedEditorService>(std::shared_ptr<void>(), &control_key_));
    // Without it the menu over a misspelling offers no suggestions and the spelling commands
    // stay disabled.
    checker_service_ = std::shared_ptr<ISpellChecker3>(std::make_shared<char>(), &spell_checker_);
    services->RemoveService<ISpellChecker3>();
    services->AddService<ISpellChecker3>(checker_service_);
  }
}

// Takes back a service only if the one registered is still this controller's, because a newer
// controller may have put its own in place. The event handlers capture this, so they have to be
// removed before the object is gone.
SpellCheckerController::~SpellCheckerController() {
  if (ServiceManager* services = Control().GetSimpleDocumentModel().Services()) {
    if (auto_correct_service_ &&
        services->GetService<IAutoCorrectService>().get() == auto_correct_service_.get())
      services->RemoveService<IAutoCorrectService>();
    if (services->GetService<ISpellCheckedEditorService>().get() == &control_key_)
      services->RemoveService<ISpellCheckedEditorService>();
    // Controllers sharing one checker would register the same address, so comparing addresses
    // could not tell whose entry this is. The comparison is by owner instead: the char allocated
    // in the constructor gives this controller's pointer a control block of its own, and two
    // pointers share an owner when neither is ordered before the other.
    if (const std::shared_ptr<ISpellChecker3> checker = services->GetService<ISpellChecker3>();
        checker_service_ && !checker.owner_before(checker_service_) &&
        !checker_service_.owner_before(checker))
      services->RemoveService<ISpellChecker3>();
  }
  UnsubscribeToEvents();
  spell_checker_.UnregisterIgnoreList(&control_key_);
  ReleaseTypedWords();
}

// A story's manager listens to the selection while a typed word waits for the caret to leave
// it; left to the model's teardown, that listener would be taken off a half-destroyed model.
void SpellCheckerController::ReleaseTypedWords() {
  for (CustomPieceTable* story : Control().GetSimpleDocumentModel().GetPieceTables(false))
    static_cast<PieceTable*>(story)->SpellCheckerManager().ResetModifiedWord();
}

// Runs the action at once on the calling thread, between the formatter's begin and end of a
// document update. The update is ended even if the action throws. Without a formatter the action
// runs directly.
template <typename Action>
void SpellCheckerController::WithFormatterToken(Action action) {
  BackgroundFormatter* formatter = Control().Formatter();
  if (formatter == nullptr) {
    action();
    return;
  }
  formatter->BeginDocumentUpdate();
  Finally end([formatter] { formatter->EndDocumentUpdate(); });
  action();
}

void SpellCheckerController::SubscribeToEvents() {
  spelling_options_token_ =
      spell_checker_.AddSpellingOptionsChangedHandler([this] { OnSpellCheckerChanged(); });
  // The check-as-you-type options may be missing, and they keep their own list of handlers,
  // separate from the checker's.
  if (SpellCheckerCheckAsYouTypeOptions* options = spell_checker_.GetCheckAsYouTypeOptions())
    check_as_you_type_options_token_ =
        options->AddChangedHandler([this] { OnSpellCheckerChanged(); });
  dialog_check_mode_token_ =
      spell_checker_.AddDialogCheckModeChangedHandler([this] { OnDialogCheckModeChanged(); });
}

void SpellCheckerController::UnsubscribeToEvents() {
  spell_checker_.RemoveSpellingOptionsChangedHandler(spelling_options_token_);
  if (SpellCheckerCheckAsYouTypeOptions* options = spell_checker_.GetCheckAsYouTypeOptions())
    options->RemoveChangedHandler(check_as_you_type_options_token_);
  spell_checker_.RemoveDialogCheckModeChangedHandler(dialog_check_mode_token_);
}

// Calls the model directly instead of ResetRange, which leaves the model alone while dialog mode
// is on. The reset therefore happens both on entering the mode and on leaving it.
void SpellCheckerController::OnDialogCheckModeChanged() {
  WithFormatterToken(
      [this] { Control().GetSimpleDocumentModel().ResetSpellCheck(0, kAllRuns, true); });
}

void SpellCheckerController::OnSpellCheckerChanged() {
  WithFormatterToken([this] { ResetRange(0, kAllRuns); });
}

// Takes no formatter token itself; both callers already hold it. In dialog mode the model keeps
// its state, but the text controller's word iterator is dropped either way, and as a whole, since
// it ignores the run indexes.
void SpellCheckerController::ResetRange(int32_t start_run_index, int32_t end_run_index) {
  if (!spell_checker_.IsDialogCheckMode())
    Control().GetSimpleDocumentModel().ResetSpellCheck(start_run_index, end_run_index, false);
  text_controller_->ResetSpellCheck(start_run_index, end_run_index);
}

void SpellCheckerController::ResetCore() { text_controller_->Reset(); }

void SpellCheckerController::Reset() {
  // Asked on the interface thread (a change of the document's protection) while the worker may
  // be checking pages with the same text controller and intervals.
  WithFormatterToken([this] {
    ReleaseTypedWords();
    ResetCore();
    ResetRange(0, kAllRuns);
  });
}

// While the dialog check runs, CheckPages returns before it marks pages, so they remain to be
// checked afterwards.
bool SpellCheckerController::CanCheck() {
  return SpellCheckerCustomController::CanCheck() && !spell_checker_.IsDialogCheckMode();
}

// Besides switching the story, this drops the text controller's word iterator, which belongs to
// the previous one.
void SpellCheckerController::OnPieceTableChanged() {
  text_controller_->SetPieceTable(GetPieceTable());
}

// Counts the story's whole collection, including errors from earlier ranges, and not just those of
// the current check. A count equal to the limit still passes.
bool SpellCheckerController::IsTooManyErrors() const {
  return GetPieceTable().SpellCheckerManager().MisspelledIntervals().Count() >
         kStopMisspelledIntervals;
}

// The ignore list is asked with both the range and the word, and a hit leaves no interval behind,
// so nothing is underlined later.
void SpellCheckerController::AddMisspelling(const DocumentModelPosition& start,
                                            const DocumentModelPosition& end,
                                            const std::u16string& word, SpellingError error_type) {
  RichEditSpellCheckerManager& manager = GetPieceTable().SpellCheckerManager();
  if (manager.IgnoredList().Contains(start.LogPosition(), end.LogPosition(), word)) return;
  manager.CreateMisspelledInterval(start, end, error_type);
}

// Expects the story of start and end to be current already. Above the upper limit of misspellings
// it returns before doing anything, so neither new checks nor new error boxes are made for the
// range.
void SpellCheckerController::CheckRange(const DocumentModelPosition& start,
                                        const DocumentModelPosition& end, int32_t page_index) {
  PieceTable& piece_table = GetPieceTable();
  RichEditSpellCheckerManager& manager = piece_table.SpellCheckerManager();
  if (manager.MisspelledIntervals().Count() > kMaxMisspelledIntervals) return;
  SpellCheckerWordIterator words(&piece_table, piece_table.GetVisibleTextFilter());
  // Widened to whole words, so that a word cut by a page boundary is checked in one piece.
  const DocumentModelPosition from =
      words.IsStartOfDocument(start) ? start : words.MoveToWordStart(start, false);
  DocumentModelPosition to = end;
  if (!words.IsEndOfDocument(end)) {
    const DocumentModelPosition word_end = words.MoveToWordEnd(end);
    const DocumentModelPosition next = DocumentModelPosition::MoveForward(end);
    // end is treated as the last character of the range, while an interval's end is exclusive, so
    // the result must lie at least one past it. With end at 10, a word end of 10 gives 11 and a
    // word end of 14 gives 14.
    to = std::max(word_end, next);
  }
  // Stays true when nothing is left to check, so a page that was laid out again still gets boxes
  // for misspellings found earlier.
  bool checked = true;
  std::vector<std::unique_ptr<UncheckedInterval>> intervals =
      manager.PopUncheckedIntervals(from, to);
  if (!intervals.empty()) {
    text_controller_->Reset();
    for (const std::unique_ptr<UncheckedInterval>& interval : intervals) {
      // Old results go first; otherwise a word since corrected would keep its underline.
      manager.RemoveMisspelledIntervals(interval->Start(), interval->End());
      if (!CheckInterval(*interval)) {
        checked = false;
        break;
      }
    }
  }
  // When a check reports false, no boxes are drawn, and existing ones are cleared from the start
  // of the story up to the end of this range, not just on this page.
  if (checked)
    CalculateErrorBoxes(start, end, page_index);
  else
    ClearErrorBoxesInRange(0, end.LogPosition());
}

// The checker calls back for each error it finds, and the callback stores it in the current story.
// Errors in ranges that cannot be edited are passed over. The callback's result tells the checker
// whether to go on, and it turns false once the story holds too many errors.
bool SpellCheckerController::CheckInterval(const UncheckedInterval& interval) {
  PieceTable& piece_table = GetPieceTable();
  SpellCheckerPositionPtr start = DocumentPosition::Make(interval.Interval().Start());
  SpellCheckerPositionPtr finish = DocumentPosition::Make(interval.Interval().End());
  return spell_checker_.CheckRange(
      &control_key_, text_controller_, start, finish,
      [&](const SpellingErrorInfoPtr& error) {
        const DocumentPosition* word_start = DocumentPosition::From(error->GetWordStartPosition());
        const DocumentPosition* word_end = DocumentPosition::From(error->GetWordEndPosition());
        if (word_start != nullptr && word_end != nullptr &&
            piece_table.CanEditRange(word_start->GetLogPosition(), word_end->GetLogPosition()))
          AddMisspelling(word_start->Position(), word_end->Position(), error->GetWord(),
                         error->GetError());
        return !IsTooManyErrors();
      },
      std::u16string());
}

void SpellCheckerController::CalculateErrorBoxes(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 int32_t page_index) {
  MisspelledIntervalCollection& misspelled =
      GetPieceTable().SpellCheckerManager().MisspelledIntervals();
  const std::vector<MisspelledInterval*> intervals =
      misspelled.GetIntervals(start.LogPosition(), end.LogPosition());
  // Most ranges of correct text leave here, before a calculator is built.
  if (intervals.empty()) return;
  std::unique_ptr<SpellCheckerErrorBoxCalculator> calculator = GetErrorBoxCalculator();
  CustomPieceTable* story = &GetPieceTable();
  for (const MisspelledInterval* interval : intervals) {
    // The part on the page: up to the interval's last character.
    const int32_t first = std::max(start.LogPosition(), interval->Start());
    // Turns the exclusive end into the last character. An interval from 5 to 10 gives 5 to 7 on a
    // page covering 0 to 7, and 8 to 9 on the page that starts at 8. On a page starting at 10 it
    // would give 10 to 9, which the next test drops.
    const int32_t last = std::min(end.LogPosition(), interval->End() - 1);
    if (last < first) continue;
    // A layout that cannot place the interval leaves it without underline; the worker goes on.
    try {
      calculator->Calculate(page_index, DocumentModelPosition::FromLogPosition(story, first),
                            DocumentModelPosition::FromLogPosition(story, last),
                            interval->ErrorType());
    } catch (const Exception&) {
    }
  }
}

// Failing to clear is swallowed just as failing to draw is, so that it does not end the pass over
// the pages.
void SpellCheckerController::ClearErrorBoxesInRange(int32_t start, int32_t end) {
  try {
    GetErrorBoxCalculator()->ClearErrorBoxes(start, end);
  } catch (const Exception&) {
  }
}

// ---- Syntax-check controller

void SyntaxCheckController::CheckRange(const DocumentModelPosition& start,
                                       const DocumentModelPosition& end, int32_t page_index) {
  // The service is asked afresh for each range, and its intervals go straight to the calculator;
  // no unchecked or misspelled intervals are kept in the story.
  const std::vector<ISyntaxCheckService::Interval> intervals = syntax_checker_->Check(start, end);
  if (intervals.empty()) return;
  std::unique_ptr<SpellCheckerErrorBoxCalculator> calculator = GetErrorBoxCalculator();
  for (const ISyntaxCheckService::Interval& interval : intervals)
    calculator->Calculate(page_index, interval.start, interval.end, SpellingError::Syntax);
}

// ---- Ignore list

PieceTable& IgnoreListManager::GetPieceTable() const {
  // Asked of the model on each call, so the lists used below are those of the story active at that
  // moment.
  return static_cast<PieceTable&>(*document_model_.ActivePieceTable());
}

qw::IgnoredList& IgnoreListManager::IgnoredList() const {
  return GetPieceTable().SpellCheckerManager().IgnoredList();
}

MisspelledIntervalCollection& IgnoreListManager::MisspelledIntervals() const {
  return GetPieceTable().SpellCheckerManager().MisspelledIntervals();
}

// An exact match in the misspelled list is moved over, ownership included, and so no longer yields
// error boxes. Any other range becomes a new entry: with 5 to 10 misspelled, ignoring 5 to 8 adds
// an entry and leaves the misspelling where it was. The bounds are compared because the found
// interval may differ from the one asked for.
void IgnoreListManager::IgnoreInterval(int32_t start, int32_t end) {
  guard_([&] {
    MisspelledIntervalCollection& misspelled = MisspelledIntervals();
    if (MisspelledInterval* found = misspelled.FindInterval(start, end);
        found != nullptr && found->Start() == start && found->End() == end) {
      IgnoredList().Add(misspelled.Extract(found));
      return;
    }
    PieceTable& story = GetPieceTable();
    IgnoredList().Add(DocumentModelPosition::FromLogPosition(&story, start),
                      DocumentModelPosition::FromLogPosition(&story, end));
  });
}

// The reverse move, for an exact match alone; any other range changes nothing. The interval
// becomes a misspelling again without a new check, unless the list already has it.
void IgnoreListManager::UnignoreInterval(int32_t start, int32_t end) {
  guard_([&] {
    qw::IgnoredList& ignored = IgnoredList();
    if (MisspelledInterval* found = ignored.FindInterval(start, end);
        found != nullptr && found->Start() == start && found->End() == end)
      MisspelledIntervals().AddIfNotExists(ignored.Extract(found));
  });
}

namespace {

// Fails if either position is not a DocumentPosition, leaving the outputs untouched. Add and
// Remove then do nothing, and Contains answers false.
bool LogRange(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
              int32_t& from, int32_t& to) {
  const DocumentPosition* s = DocumentPosition::From(start);
  const DocumentPosition* e = DocumentPosition::From(end);
  if (s == nullptr || e == nullptr) return false;
  from = s->GetLogPosition();
  to = e->GetLogPosition();
  return true;
}

}  // namespace

// Ignores this one occurrence by its position; the word itself plays no part.
void IgnoreListManager::Add(const SpellCheckerPositionPtr& start,
                            const SpellCheckerPositionPtr& end, const std::u16string& /*word*/) {
  int32_t from = 0;
  int32_t to = 0;
  if (LogRange(start, end, from, to)) IgnoreInterval(from, to);
}

void IgnoreListManager::Remove(const SpellCheckerPositionPtr& start,
                               const SpellCheckerPositionPtr& end, const std::u16string& /*word*/) {
  int32_t from = 0;
  int32_t to = 0;
  if (LogRange(start, end, from, to)) UnignoreInterval(from, to);
}

bool IgnoreListManager::Contains(const SpellCheckerPositionPtr& start,
                                 const SpellCheckerPositionPtr& end, const std::u16string& word) {
  int32_t from = 0;
  int32_t to = 0;
  if (!LogRange(start, end, from, to)) return false;
  // Asked by the checker on the formatter's worker, which holds the token already; the lists
  // change only under the token.
  return IgnoredList().Contains(from, to, word);
}

void IgnoreListManager::Add(const std::u16string& word) {
  guard_([&] {
    // A word already in the list returns early, which avoids checking the story again for nothing.
    if (IgnoredList().Contains(word)) return;
    IgnoredList().Add(word);
    // Misspellings already recorded for the word are not removed here. They go when the story is
    // checked again: CheckRange removes the old intervals, and AddMisspelling then consults the
    // ignore list.
    GetPieceTable().SpellCheckerManager().InitializeUncheckedInterval();
  });
}

void IgnoreListManager::Remove(const std::u16string& word) {
  guard_([&] {
    // A new check is needed only if the word was in the list, since its occurrences may now count
    // as errors.
    if (IgnoredList().Remove(word))
      GetPieceTable().SpellCheckerManager().InitializeUncheckedInterval();
  });
}

bool IgnoreListManager::Contains(const std::u16string& word) {
  return IgnoredList().Contains(word);
}

void IgnoreListManager::Clear() {
  guard_([&] { IgnoredList().Clear(); });
}

// ---- Choosing the controller

std::unique_ptr<SpellCheckerControllerBase> CreateSpellCheckerControllerFor(
    InnerRichEditControl& control) {
  // A syntax service registered with the document wins over the process-wide spell checker, and it
  // is used even when the control is not editable.
  if (ServiceManager* services = control.GetSimpleDocumentModel().Services()) {
    if (std::shared_ptr<ISyntaxCheckService> syntax = services->GetService<ISyntaxCheckService>())
      return std::make_unique<SyntaxCheckController>(control, std::move(syntax));
  }
  ISpellChecker3* checker = SpellCheckerInstance::SpellChecker3();
  // Editability is tested here, when the controller is chosen, and again by CanCheck on each pass.
  if (checker != nullptr && control.IsEditable())
    return std::make_unique<SpellCheckerController>(control, *checker);
  // Gives a controller that stands for no checking, so the caller gets an object in every case.
  return std::make_unique<EmptySpellCheckerController>();
}

void RegisterSpellCheckerControllers() {
  InnerRichEditControl::SetSpellCheckerControllerFactory(CreateSpellCheckerControllerFor);
  RegisterSpellCheckerRichEditControlAdapter();
  // The screen draws misspellings in the registered checker's colour and style.
  SetSpellingUnderlineSettingsSource([]() -> std::optional<SpellingUnderlineSettings> {
    // Looked up on each call, so a checker registered later or a changed colour is picked up.
    // Without a checker or its options the result is empty.
    ISpellChecker3* checker = SpellCheckerInstance::SpellChecker3();
    SpellCheckerCheckAsYouTypeOptions* options =
        checker != nullptr ? checker->GetCheckAsYouTypeOptions() : nullptr;
    if (options == nullptr) return std::nullopt;
    // The options hold 0x00BBGGRR; the screen's pens take 0xAARRGGBB, made opaque.
    const uint32_t bgr = options->UnderlineColor();
    // Swaps the red and blue bytes and keeps green in place: 0x00123456 becomes 0xFF563412. The
    // top byte of the source is dropped.
    return SpellingUnderlineSettings{
        0xFF000000U | ((bgr & 0xFFU) << 16) | (bgr & 0xFF00U) | ((bgr >> 16) & 0xFFU),
        options->UnderlineStyle() == SpellCheckerUnderlineStyle::Line};
  });
}

}  // namespace qw
