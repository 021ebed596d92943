// The base of every word source of the spell checker, and the collection that holds them.
//
// A dictionary owns its life cycle: loading on the calling thread or on a load thread, the loading
// and loaded events, enabling, its language, code page and alphabet, unloading, and telling the
// spell checker that its word set changed. Concrete dictionaries supply only the content
// operations (DoLoad, DoUnload, HasWordLocked, ClearContent, FreeContent, the suggestion hooks).
//
// Threads. Checks may run on a worker thread while the interface thread loads, unloads, changes
// words or asks for suggestions. The rules that keep that safe:
// - `Loaded` is an atomic flag that is set only after the content is complete, and content is
//   read only while it is set;
// - HasWord and suggestion searches hold the content lock shared; Unload and the end of a load
//   hold it exclusively, so content is never freed under a reader. Derived classes override
//   HasWordLocked, which runs with the lock held, and must not take the lock again;
// - the stop flag and a load thread's flags are atomics.
//
// Life cycle: virtual calls do not reach a derived class from a constructor or destructor. Each
// dictionary class therefore creates its own content in its constructor, and dictionaries are
// made as CompleteDictionary<T>, whose destructor shuts the dictionary down (waits for a load
// thread, unloads and frees the content) while every tier is still alive. Dictionary classes keep
// their destructors protected, so that no other form can be made; each tier's destructor then
// frees only its own members.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/ui_dispatcher.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/text/text_utils.h"

namespace qw {

class CustomSpellCheckerDictionary;
class SpellCheckerSuggestionBuilder;
class StringSimilarityCalculator;

// The spell checker's metaphone distance when a dictionary has no spell checker.
inline constexpr int32_t kDefaultMetaphoneDistance = 3;

// What a dictionary needs of the spell checker that owns it. A dictionary made without one uses
// the defaults given here: direct loads, no notifications, and interface-thread calls made on the
// calling thread.
class ISpellCheckerDictionaryHost {
 public:
  virtual ~ISpellCheckerDictionaryHost() = default;
  virtual bool UseThreadedLoad() const = 0;
  virtual int32_t MetaphoneDistance() const = 0;
  virtual const StringSimilarityCalculator& Similarity() const = 0;
  // The dictionary's words changed: drop the rule set and the suggestion cache, refresh checking.
  virtual void DictionaryChanged(CustomSpellCheckerDictionary& dictionary) = 0;
  // A threaded load ended with the content complete.
  virtual void ThreadedLoadFinished(CustomSpellCheckerDictionary& dictionary) = 0;
  // An error that has no caller to reach (a threaded load, a save at shutdown): show or log it.
  virtual void ReportError(CustomSpellCheckerDictionary& dictionary,
                           const std::exception& error) = 0;
  // Where load threads hand work to the interface thread.
  virtual IUiDispatcher& UiDispatcher() = 0;
  // A counted busy cursor around direct loads.
  virtual void ShowBusyCursor() {}
  virtual void HideBusyCursor() {}
};

// The system's default language identifier (a Windows language identifier). English (1033)
// unless the application sets another one.
uint32_t SystemDefaultLanguageId();
void SetSystemDefaultLanguageId(uint32_t language);

class SpellCheckerPersistent {
 public:
  explicit SpellCheckerPersistent(ISpellCheckerDictionaryHost* spell_checker)
      : spell_checker_(spell_checker) {}
  virtual ~SpellCheckerPersistent() = default;
  SpellCheckerPersistent(const SpellCheckerPersistent&) = delete;
  SpellCheckerPersistent& operator=(const SpellCheckerPersistent&) = delete;

  // Not owned; may be null.
  ISpellCheckerDictionaryHost* SpellChecker() const { return spell_checker_; }

 private:
  ISpellCheckerDictionaryHost* spell_checker_;
};

enum class SpellCheckerDictionaryLoadMode : uint8_t { Default, DirectLoad, ThreadedLoad };

// The worker of a threaded load. Its owner, the dictionary, joins it before freeing it.
class DictionaryLoadThread {
 public:
  DictionaryLoadThread(CustomSpellCheckerDictionary& dictionary, uint64_t generation);
  ~DictionaryLoadThread();
  DictionaryLoadThread(const DictionaryLoadThread&) = delete;
  DictionaryLoadThread& operator=(const DictionaryLoadThread&) = delete;

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  void Terminate() { terminated_.store(true, std::memory_order_release); }
  bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
  // Which of the dictionary's loads this thread runs.
  uint64_t Generation() const { return generation_; }
  // Not told to terminate, and the dictionary is loaded.
  bool IsLoadComplete() const;
  // Tells the thread to stop and waits for it, running interface-thread calls it waits for.
  void TerminateAndWait();

 private:
  void Execute();

  CustomSpellCheckerDictionary& dictionary_;
  // Taken on the interface thread at creation; the dictionary clears its end when it goes.
  std::weak_ptr<CustomSpellCheckerDictionary*> alive_;
  uint64_t generation_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> terminated_{false};
  std::thread thread_;
};

class CustomSpellCheckerDictionary : public SpellCheckerPersistent {
 public:
  using LoadingHandler = std::function<void(CustomSpellCheckerDictionary& sender, bool& handled)>;
  using LoadedHandler = std::function<void(CustomSpellCheckerDictionary& sender)>;

  static constexpr std::chrono::milliseconds kDefaultTimeOut{250};

  explicit CustomSpellCheckerDictionary(ISpellCheckerDictionaryHost* spell_checker);
  // Frees only this tier's members: CompleteDictionary has shut the dictionary down.
  ~CustomSpellCheckerDictionary() override;

  // The name the class is registered under (and created from).
  virtual std::string ClassName() const = 0;

  // Copies Alphabet, CodePage, Enabled, Language and the time-out, without the setters' effects.
  virtual void Assign(const CustomSpellCheckerDictionary& source);

  void Load(SpellCheckerDictionaryLoadMode mode = SpellCheckerDictionaryLoadMode::Default);
  void Unload();
  void Activate() { DoActivate(); }
  void Clear();
  void Reload();
  void StopLoading() { stop_.store(true, std::memory_order_release); }
  // The stop flag is set or the load thread was told to terminate; long loads poll it.
  bool LoadCanceled() const;

  // Whether the word is in the dictionary. False while the dictionary is not loaded.
  bool HasWord(std::u16string_view word);

  bool Loaded() const { return loaded_.load(std::memory_order_acquire); }
  bool Active() const { return Loaded() && Enabled(); }
  bool IsEnglish() const { return (Language() & 0x3FF) == 9; }

  const std::u16string& Alphabet() const { return alphabet_; }
  void SetAlphabet(std::u16string alphabet) { alphabet_ = std::move(alphabet); }
  uint32_t CodePage() const { return code_page_; }
  void SetCodePage(uint32_t code_page);
  bool Enabled() const { return enabled_.load(std::memory_order_acquire); }
  void SetEnabled(bool enabled);
  uint32_t Language() const { return language_.load(std::memory_order_acquire); }
  void SetLanguage(uint32_t language);
  std::chrono::milliseconds TimeOut() const { return time_out_; }

  void SetOnLoading(LoadingHandler handler) { on_loading_ = std::move(handler); }
  void SetOnLoaded(LoadedHandler handler) { on_loaded_ = std::move(handler); }

  virtual bool CanLoad() const;
  virtual bool UsesMetaphoneSuggestions() const { return false; }
  // A new suggestion builder for one search; the caller owns it.
  virtual std::unique_ptr<SpellCheckerSuggestionBuilder> CreateSuggestionBuilder();
  virtual std::u16string GetActiveAlphabet() const;
  virtual std::u16string GetDisplayName() const;
  virtual void AddCapitalizationSuggestion(SpellCheckerSuggestionBuilder& builder,
                                           std::u16string_view word);
  virtual void SuggestByMetaphone(SpellCheckerSuggestionBuilder& builder, std::u16string_view word);
  virtual void UpdateUseDoubleMetaphone() {}
  // Appends characters this dictionary counts as parts of words to `chars`.
  virtual void AppendMeaningfulCharacters(std::u16string& chars) const;

  // The lock a suggestion search holds (shared) while it asks the content. HasWord takes it
  // itself; code that already holds it calls HasWordLocked.
  std::shared_mutex& ContentMutex() const { return content_mutex_; }
  // The unlocked check; only with ContentMutex held (or on the loading thread).
  virtual bool HasWordLocked(std::u16string_view word);

  // Clock of suggestion time budgets; steady, so elapsed time is always measured correctly.
  using SteadyClockFunction = std::function<std::chrono::steady_clock::time_point()>;
  std::chrono::steady_clock::time_point SteadyNow() const;
  void SetSteadyClock(SteadyClockFunction clock) { steady_clock_ = std::move(clock); }

  // Tells the spell checker that this dictionary's words changed.
  virtual void DictionaryChanged();

 protected:
  virtual void EndLoad() {}
  virtual void BeginLoad() {}
  virtual void ClearContent() {}
  virtual void LoadDirect();
  // Do…: the steps of Load and Unload a kind of dictionary changes: DoLoading and DoLoaded raise
  // the loading events, DoLoad reads the content between BeginLoad and EndLoad.
  virtual void DoActivate();
  virtual bool DoLoad() { return false; }
  virtual void DoLoaded();
  virtual bool DoLoading();
  virtual bool DoUnload() { return true; }
  virtual bool LoadContent();
  virtual void FreeContent() {}
  virtual void LanguageChanged() {}
  virtual void LoadingComplete();
  virtual void LoadThreaded();
  // Runs on the interface thread after the load thread of `generation` has ended.
  virtual void LoadThreadTerminated(uint64_t generation);

  void SetTimeOut(std::chrono::milliseconds time_out) { time_out_ = time_out; }
  // Waits for a load thread, unloads and frees the content; CompleteDictionary's destructor calls
  // it while the whole object is alive. Runs once.
  void ShutDown();

 private:
  friend class DictionaryLoadThread;

  void FreeLoadThread();
  void RunOnInterfaceThread(const std::function<void()>& call);

  std::u16string alphabet_;
  uint32_t code_page_ = 0;
  std::atomic<bool> enabled_{true};
  std::atomic<uint32_t> language_{0};
  std::unique_ptr<DictionaryLoadThread> load_thread_;
  uint64_t load_generation_ = 0;
  std::atomic<bool> stop_{false};
  std::chrono::milliseconds time_out_ = kDefaultTimeOut;
  LoadingHandler on_loading_;
  LoadedHandler on_loaded_;
  std::atomic<bool> loaded_{false};
  mutable std::shared_mutex content_mutex_;
  SteadyClockFunction steady_clock_;
  bool shut_down_ = false;
  // Set while the object is alive; queued interface-thread calls check it.
  std::shared_ptr<CustomSpellCheckerDictionary*> self_;
};

// A dictionary of class T as it is used: destroying it shuts the dictionary down first, whatever
// tiers T has (see the life cycle above).
template <typename T>
class CompleteDictionary final : public T {
 public:
  using T::T;
  ~CompleteDictionary() override { this->ShutDown(); }
};

template <typename T, typename... Args>
std::unique_ptr<CompleteDictionary<T>> MakeDictionary(Args&&... args) {
  return std::make_unique<CompleteDictionary<T>>(std::forward<Args>(args)...);
}

// A dictionary's display name with the file name of its word file: "name (file.dic)", or the name
// alone when the path has no file name.
std::u16string DisplayNameWithFile(std::u16string name, std::u16string_view word_file_path);

// The dictionary classes that can be created by name.
struct SpellCheckerDictionaryType {
  std::string class_name;
  SpellCheckerStringId description;
  std::function<std::unique_ptr<CustomSpellCheckerDictionary>(ISpellCheckerDictionaryHost*)> create;
};

// Registers (or replaces) a dictionary class. The user dictionary is registered from the start;
// other libraries register theirs from the application's start-up.
void RegisterSpellCheckerDictionaryType(SpellCheckerDictionaryType type);
void UnregisterSpellCheckerDictionaryType(std::string_view class_name);
// Case-insensitive lookup by class name; null when not registered.
const SpellCheckerDictionaryType* FindSpellCheckerDictionaryType(std::string_view class_name);
// The description registered for a class, or the class name itself.
std::u16string SpellCheckerDictionaryTypeDescription(std::string_view class_name);
std::vector<std::string> RegisteredSpellCheckerDictionaryTypes();

class SpellCheckerDictionaries;

// One entry of the dictionary collection: it creates and owns the dictionary of its class.
class SpellCheckerDictionaryItem {
 public:
  explicit SpellCheckerDictionaryItem(SpellCheckerDictionaries& collection)
      : collection_(collection) {}

  CustomSpellCheckerDictionary* DictionaryType() const { return dictionary_.get(); }
  // Assigns from `source` when both exist; the object itself is never replaced.
  void SetDictionaryType(const CustomSpellCheckerDictionary* source);
  // Empty when there is no dictionary.
  std::string DictionaryTypeClassName() const;
  // The same name in any letter case keeps the dictionary; an unknown name leaves the item empty.
  void SetDictionaryTypeClassName(std::string_view class_name);
  void Assign(const SpellCheckerDictionaryItem& source);
  std::u16string DisplayName() const;
  SpellCheckerDictionaries& Collection() const { return collection_; }

 private:
  SpellCheckerDictionaries& collection_;
  std::unique_ptr<CustomSpellCheckerDictionary> dictionary_;
};

class SpellCheckerDictionaries {
 public:
  explicit SpellCheckerDictionaries(ISpellCheckerDictionaryHost* spell_checker,
                                    std::u16string owner_name = {})
      : spell_checker_(spell_checker), owner_name_(std::move(owner_name)) {}

  SpellCheckerDictionaryItem& Add();
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  SpellCheckerDictionaryItem& GetItem(int32_t index) const { return *CheckedItem(items_, index); }
  void SetItem(int32_t index, const SpellCheckerDictionaryItem& value) {
    CheckedItem(items_, index)->Assign(value);
  }
  void Delete(int32_t index);
  ISpellCheckerDictionaryHost* SpellChecker() const { return spell_checker_; }
  // The owner's name, "." and "Items".
  std::u16string NamePath() const { return owner_name_ + u".Items"; }

 private:
  ISpellCheckerDictionaryHost* spell_checker_;
  std::u16string owner_name_;
  std::vector<std::unique_ptr<SpellCheckerDictionaryItem>> items_;
};

}  // namespace qw
