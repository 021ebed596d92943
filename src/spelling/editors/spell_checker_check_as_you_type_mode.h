// Checking as you type in an edit box: the mode the check-as-you-type manager makes for the
// focused box. A worker thread walks the visible words of a copy of the box's text and keeps the
// misspelled ones, with their underline rectangles, for the box to draw; a delay timer starts a
// pass 200 ms after the last layout change or caret move, typing starts one at once.
//
// Threads: the worker runs the walk; the start and the end of every pass run on the interface
// thread (posted through the checker's dispatcher) while the worker waits for them, so the text
// copy and the published results never race with the walk. The interface thread never waits for
// the worker: the underline rectangles are computed on the interface thread when a pass ends, a
// pass is cut short by a flag, and the worker is joined only once it has left its pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "spelling/editors/spell_checker_check_as_you_type_words.h"
#include "spelling/editors/spell_checker_check_modes.h"

namespace qw {

class IUiDispatcher;
class ISpellCheckerCheckAsYouTypeAdapter;
class ISpellCheckerUnderlineCanvas;
class SpellCheckerCheckAsYouTypeManager;
class SpellCheckerPainter;

// A timer on the interface thread that calls its handler every interval while enabled.
class ISpellCheckerTimer {
 public:
  virtual ~ISpellCheckerTimer() = default;
  virtual void SetEnabled(bool value) = 0;
  virtual bool Enabled() const = 0;
};
using SpellCheckerTimerFactory = std::function<std::unique_ptr<ISpellCheckerTimer>(
    int32_t interval_ms, std::function<void()> on_tick)>;

// What the screen needs repainting for after a pass: the underlines that went and those that
// came, each band enlarged by a pixel on every side.
class SpellCheckerCheckAsYouTypeViewInfo {
 public:
  // The bands of the words that are shown and not dirty.
  void AddToDraw(const SpellCheckerMisspelledWordList& words);
  // The bands of the words that are shown.
  void AddToErase(const SpellCheckerMisspelledWordList& words);
  void Clear();
  const std::vector<SpellCheckerRect>& RectsToDraw() const { return rects_to_draw_; }
  const std::vector<SpellCheckerRect>& RectsToErase() const { return rects_to_erase_; }
  // The erase rectangles not drawn again and the drawn ones not erased (compared exactly); built
  // once until the lists change.
  const std::vector<SpellCheckerRect>& UpdateRegion();

 private:
  std::vector<SpellCheckerRect> rects_to_draw_;
  std::vector<SpellCheckerRect> rects_to_erase_;
  std::optional<std::vector<SpellCheckerRect>> update_region_;
};

// The misspelled word that holds the caret, as the last pass found it.
struct SpellCheckerCheckAsYouTypeCurrentWordInfo {
  bool is_misspelled = false;
  SpellCheckerPositionPtr position_finish;
  SpellCheckerPositionPtr position_start;
};

class SpellCheckerCheckAsYouTypeMode;

// The worker: paused between passes; a pass runs while it may continue and the text has not
// changed since the pass began, and the last of overlapping passes publishes.
class SpellCheckerCheckAsYouTypeThread {
 public:
  SpellCheckerCheckAsYouTypeThread(SpellCheckerCheckAsYouTypeMode& mode, IUiDispatcher& dispatcher);
  // Stops and joins: the worker leaves its pass (or its wait for the interface thread) first.
  ~SpellCheckerCheckAsYouTypeThread();
  SpellCheckerCheckAsYouTypeThread(const SpellCheckerCheckAsYouTypeThread&) = delete;
  SpellCheckerCheckAsYouTypeThread& operator=(const SpellCheckerCheckAsYouTypeThread&) = delete;

  // A new pass is wanted: the running one ends early and another runs.
  void RequestPass();
  // No pass is wanted; the running one ends early and publishes nothing. Returns at once.
  void Pause();
  bool Paused() const;
  bool TextChanged() const { return text_changed_.load(); }
  // Not paused and not stopping.
  bool MayContinue() const;
  bool Stopping() const { return stopping_.load(); }
  // Paused and outside every pass.
  bool Idle() const;

 private:
  void Execute();
  // Runs the work on the interface thread and waits for it; false when stopping came first or
  // the work threw.
  bool RunOnInterfaceThread(const std::function<void()>& work);

  SpellCheckerCheckAsYouTypeMode& mode_;
  IUiDispatcher& dispatcher_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool paused_ = true;
  bool in_pass_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> text_changed_{false};
  // Work posted to the interface thread runs only while the thread object exists.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::thread thread_;
};

class SpellCheckerCheckAsYouTypeMode final : public SpellCheckerCustomCheckMode {
 public:
  static constexpr int32_t kTimerInterval = 100;  // ms
  static constexpr int32_t kCheckDelay = 200;     // ms since the last request

  // Call Initialize, then Start, once made.
  SpellCheckerCheckAsYouTypeMode(SpellCheckerCheckAsYouTypeManager& manager,
                                 SpellCheckerAdapterPtr adapter);
  ~SpellCheckerCheckAsYouTypeMode() override;

  // Starts the worker and refreshes everything.
  void Start();

  void Refresh(ChangeType change_type);
  // No manual check runs, a dictionary is active, the box is editable and has a window.
  bool CanCheck();
  void StartCheck();

  // The mode lock; re-entrant, since the actions refresh the controller under it.
  std::unique_lock<std::recursive_mutex> Lock() {
    return std::unique_lock<std::recursive_mutex>(mode_lock_);
  }
  // Draws every shown underline, the last word first.
  void Draw(ISpellCheckerUnderlineCanvas& canvas);
  ISpellCheckerCheckAsYouTypeAdapter* CheckAsYouTypeAdapter() const;
  SpellCheckerPainter& Painter() const;

  // The manager's notifications.
  void TextChanged();
  void LayoutChanged();
  void SelectionChanged();

  // The context menu's actions on the manager's misspelled item.
  bool Add() override;
  void Change(const std::u16string& word) override;
  void Delete() override;
  void Ignore() override;
  void IgnoreAll() override;
  void DictionariesChanged() override { Refresh(ChangeType::Light); }

  // The delay timer's handler: a requested check starts once 200 ms have passed.
  void TimerTick();
  bool DelayTimerEnabled() const;

  // Under the mode lock.
  SpellCheckerMisspelledWordList& MisspelledWords() { return misspelled_words_; }
  SpellCheckerSpelledWordList& CorrectWords() { return correct_words_; }
  SpellCheckerCheckAsYouTypeViewInfo& ViewInfo() { return view_info_; }
  SpellCheckerCheckAsYouTypeCurrentWordInfo CurrentWordInfo();
  SpellCheckerCheckAsYouTypeThread* CheckThread() const { return check_thread_.get(); }
  // No pass is wanted or running.
  bool Idle() const { return check_thread_ == nullptr || check_thread_->Idle(); }
  // The passes that ran to their end and published their words.
  int32_t PublishedPassCount() const { return published_passes_.load(); }
  // Called on the interface thread after each published pass.
  void SetOnPassPublished(std::function<void()> handler) {
    on_pass_published_ = std::move(handler);
  }

 protected:
  bool FindNextWord(std::u16string& word) override;
  bool CheckAndTrimWord(std::u16string& word) override;
  bool ShouldSkipWord(const std::u16string& word) override;
  SpellCheckerSpellingCode CheckWord(const std::u16string& word) override;
  void RefreshController() override;

 private:
  friend class SpellCheckerCheckAsYouTypeThread;

  // The worker's side: begin (interface thread), the walk (worker), end (interface thread).
  void BeginPass(bool restart);
  // True when the walk ran out of words, false when it was cut short.
  bool RunPass(const SpellCheckerCheckAsYouTypeThread& thread);
  void EndPass(bool complete);

  void AddMisspelledWord(const std::u16string& word);
  bool PassCutShort(const SpellCheckerCheckAsYouTypeThread& thread) const;
  bool InVisibleArea() const;
  bool PastVisibleArea() const;
  void RequestDelayedCheck();
  void Repaint();
  // Takes the manager's misspelled item as the misspelling; false without one.
  bool TakeMisspelledItem();

  std::recursive_mutex mode_lock_;  // first: the walk's state below is read under it
  std::unique_ptr<SpellCheckerCheckAsYouTypeThread> check_thread_;
  SpellCheckerSpelledWordList correct_words_;
  SpellCheckerCheckAsYouTypeCurrentWordInfo current_word_info_;
  std::mutex current_word_lock_;
  SpellCheckerPositionPtr cursor_position_;
  std::unique_ptr<ISpellCheckerTimer> delay_timer_;
  bool delay_timer_enabled_ = false;  // the timer without a factory
  int64_t delay_requested_at_ = 0;    // ms, the clock's
  SpellCheckerCheckAsYouTypeManager& manager_;
  SpellCheckerMisspelledWordList misspelled_words_;
  SpellCheckerPositionPtr selection_finish_;
  SpellCheckerPositionPtr selection_start_;
  SpellCheckerPositionPtr typing_position_;
  SpellCheckerCheckAsYouTypeViewInfo view_info_;
  SpellCheckerPositionPtr visible_finish_;
  SpellCheckerPositionPtr visible_start_;
  // Bumped whenever the controller's text is taken again; a pass that began on another text
  // stops at its next word.
  std::atomic<uint64_t> controller_generation_{0};
  uint64_t pass_generation_ = 0;
  bool in_begin_pass_ = false;
  std::atomic<int32_t> published_passes_{0};
  std::function<void()> on_pass_published_;
};

}  // namespace qw
