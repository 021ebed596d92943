/*
 * Checks the visible text of an edit box on a worker thread and publishes the misspelled words for
 * underlining. Changes on the interface thread ask for a pass at once or after a delay; the worker
 * then has BeginPass run on the interface thread, walks the words itself in RunPass and has
 * EndPass publish there. Word lists and positions are shared under Lock(), which is taken word by
 * word so that the interface thread gets its turn. A generation counter tells a running pass that
 * its controller has changed, and a pass cut short publishes nothing.
 */
#include "spelling/editors/spell_checker_check_as_you_type_mode.h"

#include <algorithm>
#include <chrono>

#include "base/clock_random.h"
#include "base/ui_dispatcher.h"
#include "spelling/core/spell_checker_position.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_adapters.h"
#include "spelling/editors/spell_checker_managers.h"
#include "spelling/editors/spell_checker_painter.h"

namespace qw {
namespace {

int32_t Compare(const SpellCheckerPositionPtr& a, const SpellCheckerPositionPtr& b) {
  return SpellCheckerPositionBase::Compare(a.get(), b.get());
}

// start <= position <= finish.
bool Between(const SpellCheckerPositionPtr& position, const SpellCheckerPositionPtr& start,
             const SpellCheckerPositionPtr& finish) {
  return position && Compare(start, position) <= 0 && Compare(position, finish) <= 0;
}

int64_t TickCount() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             CurrentClock().Now().time_since_epoch())
      .count();
}

// Widens by one on every side: 10, 20, 30, 22 becomes 9, 19, 31, 23. The lists to draw and to
// erase both go through here, so an unchanged underline compares equal in UpdateRegion.
SpellCheckerRect Enlarged(SpellCheckerRect rect) {
  --rect.left;
  --rect.top;
  ++rect.right;
  ++rect.bottom;
  return rect;
}

bool Holds(const std::vector<SpellCheckerRect>& rects, const SpellCheckerRect& rect) {
  return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

}  // namespace

void SpellCheckerCheckAsYouTypeViewInfo::AddToDraw(const SpellCheckerMisspelledWordList& words) {
  for (int32_t i = 0; i < words.Count(); ++i) {
    const SpellCheckerMisspelledWord& word = words.At(i);
    if (!word.ShowSquiggle() || word.Dirty()) continue;
    for (int32_t r = 0; r < word.UnderlineRectCount(); ++r) {
      rects_to_draw_.push_back(Enlarged(word.GetUnderlineRect(r)));
    }
  }
  // The region is cached, so each change to either list has to drop it.
  update_region_.reset();
}

void SpellCheckerCheckAsYouTypeViewInfo::AddToErase(const SpellCheckerMisspelledWordList& words) {
  for (int32_t i = 0; i < words.Count(); ++i) {
    const SpellCheckerMisspelledWord& word = words.At(i);
    // Dirty words count here, unlike in AddToDraw, because BeginPass marks the whole list dirty
    // just before it collects what is on the screen.
    if (!word.ShowSquiggle()) continue;
    for (int32_t r = 0; r < word.UnderlineRectCount(); ++r) {
      rects_to_erase_.push_back(Enlarged(word.GetUnderlineRect(r)));
    }
  }
  update_region_.reset();
}

void SpellCheckerCheckAsYouTypeViewInfo::Clear() {
  rects_to_draw_.clear();
  rects_to_erase_.clear();
  update_region_.reset();
}

// Gives the rectangles found in one list but not in both: erasing A and B and drawing B and C
// leaves A and C. An empty result means the underlines look the same as before, and EndPass then
// skips the repaint.
const std::vector<SpellCheckerRect>& SpellCheckerCheckAsYouTypeViewInfo::UpdateRegion() {
  if (!update_region_) {
    std::vector<SpellCheckerRect> region;
    for (const SpellCheckerRect& rect : rects_to_erase_) {
      if (!Holds(rects_to_draw_, rect)) region.push_back(rect);
    }
    for (const SpellCheckerRect& rect : rects_to_draw_) {
      if (!Holds(rects_to_erase_, rect)) region.push_back(rect);
    }
    update_region_ = std::move(region);
  }
  return *update_region_;
}

// The thread starts running Execute right here, so the members that Execute uses have to be
// constructed before thread_.
SpellCheckerCheckAsYouTypeThread::SpellCheckerCheckAsYouTypeThread(
    SpellCheckerCheckAsYouTypeMode& mode, IUiDispatcher& dispatcher)
    : mode_(mode), dispatcher_(dispatcher), thread_([this] { Execute(); }) {}

SpellCheckerCheckAsYouTypeThread::~SpellCheckerCheckAsYouTypeThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    paused_ = false;
  }
  // Wakes the worker from either of its waits, for a request or for work posted to the interface
  // thread. Without this the join below could block for good, as the posted work cannot run while
  // the interface thread sits here.
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SpellCheckerCheckAsYouTypeThread::RequestPass() {
  {
    std::lock_guard lock(mutex_);
    // Reaches a worker in either state: the changed flag makes a running pass stop and start over,
    // and clearing paused_ wakes a waiting one.
    text_changed_ = true;
    paused_ = false;
  }
  changed_.notify_all();
}

// Returns without waiting: a running pass notices at its next look at MayContinue. No notification
// is needed, since no wait ends because of a pause.
void SpellCheckerCheckAsYouTypeThread::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
  text_changed_ = true;
}

bool SpellCheckerCheckAsYouTypeThread::Paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

bool SpellCheckerCheckAsYouTypeThread::Idle() const {
  std::lock_guard lock(mutex_);
  // Being paused is not enough, as a pass may still be on its way out after Pause.
  return paused_ && !in_pass_;
}

bool SpellCheckerCheckAsYouTypeThread::MayContinue() const {
  std::lock_guard lock(mutex_);
  return !paused_ && !stopping_;
}

// Posts the work to the interface thread and blocks the worker until it is done or the thread is
// stopping. False means that the work threw or that the thread is stopping. The caller must not
// hold mutex_, which is taken here and by the posted call.
bool SpellCheckerCheckAsYouTypeThread::RunOnInterfaceThread(const std::function<void()>& work) {
  struct Call {
    bool done = false;
    bool ok = false;
  };
  // Shared between both threads because the wait may end on a stop while the posted call is still
  // in the queue.
  auto call = std::make_shared<Call>();
  dispatcher_.Post([this, call, work, alive = std::weak_ptr<int>(alive_)] {
    // The thread object goes on the interface thread too: it exists for the whole call or
    // not at all.
    if (alive.expired()) return;
    bool ok = true;
    try {
      // An exception is turned into a result, so that the waiting worker is woken in any case and
      // the dispatcher never sees it.
      work();
    } catch (...) {
      ok = false;
    }
    {
      // The result is set under the mutex that the wait uses; otherwise the notification could
      // fall between the worker's test and its sleep and be lost.
      std::lock_guard lock(mutex_);
      call->done = true;
      call->ok = ok;
    }
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call->done || stopping_.load(); });
  return call->done && call->ok && !stopping_.load();
}

void SpellCheckerCheckAsYouTypeThread::Execute() {
  while (true) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_.load() || !paused_; });
      if (stopping_) return;
      in_pass_ = true;
    }
    bool restart = false;
    bool running = true;
    while (running) {
      // Cleared before the pass reads anything, so a change from here on is still seen when the
      // pass ends and leads to a restart.
      text_changed_ = false;
      if (!RunOnInterfaceThread([this, restart] { mode_.BeginPass(restart); })) return;
      bool ran_out = false;
      try {
        ran_out = mode_.RunPass(*this);
      } catch (...) {
        ran_out = false;
        running = false;
      }
      // Starts over only when the text changed while checking is still wanted. After a Pause the
      // flag is set too, but MayContinue is false, so the worker goes back to waiting.
      restart = running && MayContinue() && text_changed_.load();
      // EndPass is called for an unfinished pass as well, with false, and then publishes nothing.
      const bool complete = ran_out && !restart;
      if (!RunOnInterfaceThread([this, complete] { mode_.EndPass(complete); })) return;
      running = running && restart;
    }
    // Held for the whole decision, so a RequestPass comes either before it and is seen through
    // text_changed_, or after it and clears paused_ again.
    std::lock_guard lock(mutex_);
    // A request that came after the last look starts the next pass at once.
    if (!text_changed_.load() || paused_) paused_ = true;
    in_pass_ = false;
  }
}

SpellCheckerCheckAsYouTypeMode::SpellCheckerCheckAsYouTypeMode(
    SpellCheckerCheckAsYouTypeManager& manager, SpellCheckerAdapterPtr adapter)
    : SpellCheckerCustomCheckMode(manager.SpellChecker(), std::move(adapter)), manager_(manager) {
  const SpellCheckerTimerFactory& factory = SpellChecker().Ui().create_timer;
  // Without a timer factory only delay_timer_enabled_ records that a check is pending.
  if (factory) delay_timer_ = factory(kTimerInterval, [this] { TimerTick(); });
}

SpellCheckerCheckAsYouTypeMode::~SpellCheckerCheckAsYouTypeMode() {
  // The timer goes first so that no tick asks for another pass. The worker calls into this object,
  // so it is joined while the members are still whole.
  delay_timer_.reset();
  check_thread_.reset();
  SpellChecker().ResetCheckModeHelper(this);
}

void SpellCheckerCheckAsYouTypeMode::Start() {
  check_thread_ =
      std::make_unique<SpellCheckerCheckAsYouTypeThread>(*this, SpellChecker().UiDispatcher());
  Refresh(ChangeType::Hard);
}

ISpellCheckerCheckAsYouTypeAdapter* SpellCheckerCheckAsYouTypeMode::CheckAsYouTypeAdapter() const {
  return dynamic_cast<ISpellCheckerCheckAsYouTypeAdapter*>(Adapter().get());
}

SpellCheckerPainter& SpellCheckerCheckAsYouTypeMode::Painter() const { return manager_.Painter(); }

SpellCheckerCheckAsYouTypeCurrentWordInfo SpellCheckerCheckAsYouTypeMode::CurrentWordInfo() {
  std::lock_guard lock(current_word_lock_);
  return current_word_info_;
}

// A light change starts a check at once and keeps the published words until it is done. The others
// mark the words invalid, so that Draw shows none until a pass publishes, and wait for the delay;
// a hard one also forgets the words known to be correct.
void SpellCheckerCheckAsYouTypeMode::Refresh(ChangeType change_type) {
  manager_.SetMisspelledItem(nullptr);
  if (change_type == ChangeType::Light) {
    StartCheck();
    return;
  }
  {
    auto lock = Lock();
    if (change_type == ChangeType::Hard) correct_words_.Clear();
    misspelled_words_.SetValid(false);
    UpdateMeaningfulCharacters();
    RefreshController();
  }
  RequestDelayedCheck();
  Repaint();
}

bool SpellCheckerCheckAsYouTypeMode::CanCheck() {
  // A check needs an editable control with a window, at least one active dictionary and no manual
  // check in progress.
  Control* edit = Adapter()->GetEdit();
  return manager_.ManualCheckCount() == 0 && SpellChecker().ActiveDictionaryCount() > 0 &&
         !Adapter()->GetReadOnly() && edit != nullptr && edit->HandleAllocated();
}

void SpellCheckerCheckAsYouTypeMode::StartCheck() {
  // This check covers whatever delayed request is pending, so the delay ends here.
  if (delay_timer_) delay_timer_->SetEnabled(false);
  delay_timer_enabled_ = false;
  if (!check_thread_) return;
  if (CanCheck()) {
    check_thread_->RequestPass();
    return;
  }
  // The running pass ends at its next word and publishes nothing.
  check_thread_->Pause();
  // Remembered under the lock so that the repaint, made after the lock is released, happens only
  // if there were words to take away.
  bool had_words = false;
  {
    auto lock = Lock();
    had_words = misspelled_words_.Count() > 0;
    misspelled_words_.Clear();
  }
  if (had_words) Repaint();
}

void SpellCheckerCheckAsYouTypeMode::RequestDelayedCheck() {
  // Each request restarts the delay, since the time is counted from the latest one.
  delay_requested_at_ = TickCount();
  delay_timer_enabled_ = true;
  if (delay_timer_) delay_timer_->SetEnabled(true);
}

bool SpellCheckerCheckAsYouTypeMode::DelayTimerEnabled() const {
  return delay_timer_ ? delay_timer_->Enabled() : delay_timer_enabled_;
}

void SpellCheckerCheckAsYouTypeMode::TimerTick() {
  if (!DelayTimerEnabled()) return;
  // The timer only polls: it ticks every kTimerInterval, and the check starts once kCheckDelay
  // milliseconds have passed since the last request. Requests that keep coming push it back.
  if (TickCount() - delay_requested_at_ < kCheckDelay) return;
  StartCheck();
}

void SpellCheckerCheckAsYouTypeMode::Repaint() {
  if (Control* edit = Adapter()->GetEdit()) edit->Invalidate();
}

void SpellCheckerCheckAsYouTypeMode::RefreshController() {
  // Refresh calls this with the lock already held, so Lock() must allow the same thread to take it
  // again.
  auto lock = Lock();
  SpellCheckerCustomCheckMode::RefreshController();
  if (ISpellCheckerCheckAsYouTypeAdapter* adapter = CheckAsYouTypeAdapter()) {
    adapter->GetVisibleRange(visible_start_, visible_finish_);
  }
  // A new generation makes the running pass stop, as its positions belong to the old controller
  // text. A refresh made inside BeginPass prepares the coming pass and must not cancel it.
  if (!in_begin_pass_) ++controller_generation_;
}

void SpellCheckerCheckAsYouTypeMode::TextChanged() {
  {
    auto lock = Lock();
    SpellCheckerPositionPtr start;
    SpellCheckerPositionPtr finish;
    Adapter()->GetSelection(start, finish);
    // AddMisspelledWord compares this with the cursor position to recognise the word still being
    // typed.
    typing_position_ = start;
  }
  Refresh(ChangeType::Light);
}

void SpellCheckerCheckAsYouTypeMode::LayoutChanged() {
  {
    auto lock = Lock();
    manager_.SetMisspelledItem(nullptr);
    // The words stay but their rectangles are out of date: the invalid mark hides them and makes
    // the next pass drop the rectangles.
    misspelled_words_.SetValid(false);
  }
  RequestDelayedCheck();
}

void SpellCheckerCheckAsYouTypeMode::SelectionChanged() {
  SpellCheckerPositionPtr start;
  SpellCheckerPositionPtr finish;
  Adapter()->GetSelection(start, finish);
  bool request = false;
  {
    std::lock_guard lock(current_word_lock_);
    // Only a misspelled word at the cursor may have its underline held back, so without one a move
    // of the caret changes nothing.
    if (!current_word_info_.is_misspelled) return;
    if (Between(start, current_word_info_.position_start, current_word_info_.position_finish)) {
      // Compares with the selection length BeginPass recorded. For a word at 4 to 7, moving a
      // plain caret from 7 to 5 requests nothing, while selecting 4 to 6 (length 2, not 0) or
      // moving to 9 requests a check that can bring up the underline.
      const int32_t old_length =
          selection_finish_ && selection_start_
              ? selection_finish_->ToInteger() - selection_start_->ToInteger()
              : 0;
      request = finish->ToInteger() - start->ToInteger() != old_length;
    } else {
      request = true;
    }
  }
  if (request) RequestDelayedCheck();
}

// Loads the item picked in the manager into the fields that the base class commands work on, which
// otherwise hold the word of the running pass. The caller must hold the lock through the command
// that follows, and without an item that command is not carried out.
bool SpellCheckerCheckAsYouTypeMode::TakeMisspelledItem() {
  const SpellCheckerMisspelledWord* item = manager_.MisspelledItem();
  if (item == nullptr) return false;
  SetMisspellingRange(item->PositionStart(), item->PositionFinish());
  misspelled_word_ = item->Word();
  // The walk's text is about to change: a running pass stops.
  ++controller_generation_;
  return true;
}

bool SpellCheckerCheckAsYouTypeMode::Add() {
  auto lock = Lock();
  return TakeMisspelledItem() && SpellCheckerCustomCheckMode::Add();
}

void SpellCheckerCheckAsYouTypeMode::Change(const std::u16string& word) {
  auto lock = Lock();
  if (TakeMisspelledItem()) SpellCheckerCustomCheckMode::Change(word);
}

void SpellCheckerCheckAsYouTypeMode::Delete() {
  auto lock = Lock();
  if (TakeMisspelledItem()) SpellCheckerCustomCheckMode::Delete();
}

void SpellCheckerCheckAsYouTypeMode::Ignore() {
  auto lock = Lock();
  if (TakeMisspelledItem()) SpellCheckerCustomCheckMode::Ignore();
}

void SpellCheckerCheckAsYouTypeMode::IgnoreAll() {
  auto lock = Lock();
  if (TakeMisspelledItem()) SpellCheckerCustomCheckMode::IgnoreAll();
}

bool SpellCheckerCheckAsYouTypeMode::FindNextWord(std::u16string& word) {
  auto lock = Lock();
  // False also means the end of the text to the caller, and RunPass tells the two apart by asking
  // PassCutShort.
  if (controller_generation_.load() != pass_generation_) return false;
  return SpellCheckerCustomCheckMode::FindNextWord(word);
}

bool SpellCheckerCheckAsYouTypeMode::CheckAndTrimWord(std::u16string& word) {
  auto lock = Lock();
  // True stands for a word without an error, so that nothing is listed from a text that has
  // changed.
  if (controller_generation_.load() != pass_generation_) return true;
  return SpellCheckerCustomCheckMode::CheckAndTrimWord(word);
}

bool SpellCheckerCheckAsYouTypeMode::ShouldSkipWord(const std::u16string& word) {
  if (!IsIgnoredWord(word)) return false;
  auto lock = Lock();
  misspelled_word_ = word;
  // An ignored word joins the correct words with its position, and RunPass then goes straight to
  // the next word.
  correct_words_.AddWord(word, misspelling_start_, misspelling_finish_);
  Skip();
  return true;
}

SpellCheckerSpellingCode SpellCheckerCheckAsYouTypeMode::CheckWord(const std::u16string& word) {
  auto lock = Lock();
  // A word equal to the one before it skips the list and goes to the full check, because the list
  // cannot tell that it is a repeat.
  if (word != prev_word_) {
    if (SpellCheckerSpelledWord* known = correct_words_.FindWord(word, false)) {
      // Cleared so that the entry survives RemoveDirtyItems at the end of the pass.
      known->SetDirty(false);
      misspelled_word_.clear();
      return SpellCheckerSpellingCode::NoError;
    }
  }
  const SpellCheckerSpellingCode code = SpellCheckerCustomCheckMode::CheckWord(word);
  if (code == SpellCheckerSpellingCode::NoError) {
    correct_words_.AddWord(word, misspelling_start_, misspelling_finish_);
  }
  return code;
}

void SpellCheckerCheckAsYouTypeMode::BeginPass(bool restart) {
  auto lock = Lock();
  in_begin_pass_ = true;
  prev_word_.clear();
  InitializeController();
  in_begin_pass_ = false;
  // Read after the controller is set up, so that the pass is tied to the text it is going to walk.
  pass_generation_ = controller_generation_.load();
  if (ISpellCheckerCheckAsYouTypeAdapter* adapter = CheckAsYouTypeAdapter()) {
    adapter->UpdateMetrics();
  }
  Adapter()->GetSelection(selection_start_, selection_finish_);
  {
    std::lock_guard word_lock(current_word_lock_);
    current_word_info_ = {};
  }
  cursor_position_ = selection_start_;
  // Both ends start at the beginning of the area, an empty range from which the first FindNextWord
  // goes on.
  misspelling_start_ = spelling_start_;
  misspelling_finish_ = spelling_start_;
  // Words found again are marked clean during the pass, and EndPass removes those still dirty.
  misspelled_words_.MarkItemsDirty();
  // The pass before a restart published nothing, so the rectangles it collected are still on the
  // screen and have to stay in the list to erase.
  if (!restart) view_info_.Clear();
  view_info_.AddToErase(misspelled_words_);
}

bool SpellCheckerCheckAsYouTypeMode::PassCutShort(
    const SpellCheckerCheckAsYouTypeThread& thread) const {
  return !thread.MayContinue() || thread.TextChanged() ||
         controller_generation_.load() != pass_generation_;
}

bool SpellCheckerCheckAsYouTypeMode::InVisibleArea() const {
  // One end inside is enough, so a word cut by the edge of the visible text is still checked.
  return Between(misspelling_start_, visible_start_, visible_finish_) ||
         Between(misspelling_finish_, visible_start_, visible_finish_);
}

bool SpellCheckerCheckAsYouTypeMode::PastVisibleArea() const {
  return visible_finish_ && Compare(misspelling_start_, visible_finish_) > 0;
}

// Walks the text on the worker thread, where words before the visible range are passed over
// without a check. True means that the walk reached its end, false that it was cut short and its
// findings must not be published.
bool SpellCheckerCheckAsYouTypeMode::RunPass(const SpellCheckerCheckAsYouTypeThread& thread) {
  while (!PassCutShort(thread)) {
    std::u16string word;
    if (!FindNextWord(word)) return !PassCutShort(thread);
    bool visible = false;
    {
      auto lock = Lock();
      // Words after the visible text are never checked: the walk ends there.
      if (PastVisibleArea()) return !PassCutShort(thread);
      visible = InVisibleArea();
    }
    if (visible) {
      // Asked again before each costly step, since the lock is free in between and the text may
      // have changed.
      if (PassCutShort(thread)) return false;
      if (ShouldSkipWord(word)) continue;
      if (!CheckAndTrimWord(word)) {
        if (PassCutShort(thread)) return false;
        AddMisspelledWord(word);
      }
    }
    auto lock = Lock();
    prev_word_ = word;
    // The end of this word becomes the start from which the next one is sought.
    misspelling_start_ = misspelling_finish_;
  }
  return false;
}

void SpellCheckerCheckAsYouTypeMode::AddMisspelledWord(const std::u16string& word) {
  auto lock = Lock();
  const SpellCheckerPositionPtr start = misspelling_start_;
  const SpellCheckerPositionPtr finish = misspelling_finish_;
  const bool at_cursor = Between(cursor_position_, start, finish);
  if (at_cursor) {
    // Has its own lock, through which SelectionChanged reads it on the interface thread.
    std::lock_guard word_lock(current_word_lock_);
    current_word_info_ = {true, finish, start};
  }
  // An entry from an earlier pass is reused where possible, so that its rectangles and its
  // underline state carry over.
  SpellCheckerMisspelledWord* item = misspelled_words_.FindWord(word, true);
  if (item == nullptr) {
    item = &misspelled_words_.AddWord(word, start, finish);
    if (at_cursor && typing_position_ && Compare(typing_position_, cursor_position_) == 0) {
      // The word being typed is not underlined yet, unless it already was.
      bool shown = false;
      for (int32_t i = 0; i < misspelled_words_.Count(); ++i) {
        const SpellCheckerMisspelledWord& other = misspelled_words_.At(i);
        if (&other != item && other.Contains(*start)) {
          shown = other.ShowSquiggle();
          break;
        }
      }
      item->SetShowSquiggle(shown);
    }
  } else if (item->UpdatePosition(start, finish) || !misspelled_words_.Valid()) {
    // The word moved or the layout changed. EndPass asks for rectangles only where a word has
    // none, so old ones would otherwise stay.
    item->DeleteUnderlineRects();
  }
  // A word held back at the cursor stays hidden while there is just a caret in it and appears once
  // a selection is made; a word elsewhere, or one already shown, is underlined.
  if (!item->ShowSquiggle() && at_cursor) {
    item->SetShowSquiggle(Compare(selection_start_, selection_finish_) != 0);
  } else {
    item->SetShowSquiggle(true);
  }
  item->SetSpellingCode(last_code_);
  item->SetDirty(false);
}

void SpellCheckerCheckAsYouTypeMode::EndPass(bool complete) {
  // The pause is tested again because StartCheck may have paused the thread and cleared the words
  // after the walk ended.
  if (!complete || check_thread_ == nullptr || check_thread_->Paused()) return;
  bool repaint = false;
  {
    auto lock = Lock();
    misspelled_words_.RemoveDirtyItems();
    correct_words_.RemoveDirtyItems();
    // The rectangles are asked for here, on the interface thread, for the words that have none.
    if (ISpellCheckerCheckAsYouTypeAdapter* adapter = CheckAsYouTypeAdapter()) {
      for (int32_t i = 0; i < misspelled_words_.Count(); ++i) {
        SpellCheckerMisspelledWord& word = misspelled_words_.At(i);
        if (word.UnderlineRectCount() > 0) continue;
        adapter->GetWordRects(word.PositionStart(), word.PositionFinish(),
                              [&word](const SpellCheckerRect& rect) { word.AddRect(rect); });
      }
    }
    misspelled_words_.SetValid(true);
    // BeginPass filled the list to erase, so the region compares the underlines before this pass
    // with those after it.
    view_info_.AddToDraw(misspelled_words_);
    repaint = !view_info_.UpdateRegion().empty();
  }
  SpellChecker().ResetCheckModeHelper(this);
  ++published_passes_;
  // Done after the lock is released, as is the callback, so neither runs while the word lists are
  // held.
  if (repaint) Repaint();
  if (on_pass_published_) on_pass_published_();
}

void SpellCheckerCheckAsYouTypeMode::Draw(ISpellCheckerUnderlineCanvas& canvas) {
  auto lock = Lock();
  // Between a refresh and the next published pass the rectangles may no longer match the text, so
  // nothing is drawn.
  if (!misspelled_words_.Valid()) return;
  ISpellCheckerCheckAsYouTypeAdapter* adapter = CheckAsYouTypeAdapter();
  const bool line_style_needed = adapter != nullptr && adapter->IsLineDrawStyleNeeded();
  for (int32_t i = misspelled_words_.Count(); i-- > 0;) {
    Painter().DrawWord(canvas, line_style_needed, misspelled_words_.At(i));
  }
}

}  // namespace qw
