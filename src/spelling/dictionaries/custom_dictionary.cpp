/*
 * Runs the life cycle of a spell-checker dictionary, keeps the registry of dictionary classes by
 * name, and implements the collection whose items create their dictionaries from that registry.
 * Load leads to LoadDirect or to a DictionaryLoadThread; both ask DoLoading first, call
 * LoadContent when no handler took the load over, set loaded_ and then run LoadingComplete. With a
 * host, the end of a threaded load comes back to the interface thread as LoadThreadTerminated.
 * HasWord, Unload and LoadThreadTerminated take content_mutex_ before they touch the content.
 */
#include "spelling/dictionaries/custom_dictionary.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/utf.h"

#include "spelling/dictionaries/suggestions.h"
#include "spelling/text/text_utils.h"

namespace qw {

namespace {

// Read once in each dictionary's constructor, so a later change affects only dictionaries made
// after it.
std::atomic<uint32_t> g_system_default_language{1033};

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    // Only A to Z change, whatever the locale; other bytes, such as those of UTF-8 sequences, pass
    // through.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// Dictionary classes by lower-case class name.
struct TypeRegistry {
  std::mutex mutex;
  std::map<std::string, SpellCheckerDictionaryType> types;
};

TypeRegistry& Registry();

}  // namespace

// Registers the dictionary classes of this library; defined beside them.
void RegisterBuiltInSpellCheckerDictionaryTypes(
    std::map<std::string, SpellCheckerDictionaryType>& types);

namespace {

// The built-in classes go straight into the map, without the mutex: initialization of a local
// static runs once and other callers wait for it. Going through RegisterSpellCheckerDictionaryType
// here would enter Registry() again during that initialization, which is undefined behaviour.
TypeRegistry& Registry() {
  static TypeRegistry registry;
  static const bool kBuiltIn = [] {
    RegisterBuiltInSpellCheckerDictionaryTypes(registry.types);
    return true;
  }();
  (void)kBuiltIn;
  return registry;
}

}  // namespace

uint32_t SystemDefaultLanguageId() { return g_system_default_language.load(); }
void SetSystemDefaultLanguageId(uint32_t language) { g_system_default_language.store(language); }

// --- load thread -------------------------------------------------------------------------------

DictionaryLoadThread::DictionaryLoadThread(CustomSpellCheckerDictionary& dictionary,
                                           uint64_t generation)
    : dictionary_(dictionary), alive_(dictionary.self_), generation_(generation) {
  // Started in the body, when all members that Execute reads are initialized.
  thread_ = std::thread([this] { Execute(); });
}

DictionaryLoadThread::~DictionaryLoadThread() { TerminateAndWait(); }

bool DictionaryLoadThread::IsLoadComplete() const { return !Terminated() && dictionary_.Loaded(); }

void DictionaryLoadThread::TerminateAndWait() {
  Terminate();
  // Already joined by an earlier call: FreeLoadThread waits explicitly, and the destructor then
  // comes here again.
  if (!thread_.joinable()) return;
  // The thread may be waiting for a call on this (the interface) thread; run such calls while
  // waiting, or neither side would ever go on.
  ISpellCheckerDictionaryHost* host = dictionary_.SpellChecker();
  while (!Finished()) {
    // Without a host there is nothing to run, because RunOnInterfaceThread then makes its calls on
    // the load thread itself.
    if (host != nullptr) host->UiDispatcher().RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  thread_.join();
}

void DictionaryLoadThread::Execute() {
  CustomSpellCheckerDictionary& d = dictionary_;
  try {
    bool loaded = false;
    // The lambda writes to a local of this thread by reference, so Send must not return before the
    // call has run.
    d.RunOnInterfaceThread([&] { loaded = d.DoLoading(); });
    if (loaded) d.loaded_.store(true, std::memory_order_release);
    if (!loaded) {
      try {
        // A load told to terminate counts as not loaded even if LoadContent returned true;
        // LoadingComplete is then skipped and LoadThreadTerminated clears the content.
        loaded = d.LoadContent() && !Terminated();
      } catch (...) {
        d.loaded_.store(false, std::memory_order_release);
        throw;
      }
      // Published only now: the content is complete.
      d.loaded_.store(loaded, std::memory_order_release);
    }
    if (loaded) d.RunOnInterfaceThread([&] { d.LoadingComplete(); });
  } catch (const std::exception& error) {
    if (ISpellCheckerDictionaryHost* host = d.SpellChecker()) {
      d.RunOnInterfaceThread([&] { host->ReportError(d, error); });
    }
  } catch (...) {
    // Anything else is a silent abort.
  }
  // Copied before finished_ is set, so that the posted handler refers to neither this thread
  // object nor the dictionary directly.
  std::weak_ptr<CustomSpellCheckerDictionary*> alive = alive_;
  ISpellCheckerDictionaryHost* host = d.SpellChecker();
  uint64_t generation = generation_;
  finished_.store(true, std::memory_order_release);
  // From here on the dictionary may be gone, or may have started another load by the time the
  // handler runs; the handler checks both.
  auto terminated = [alive, generation] {
    // The lock yields null once ShutDown has reset self_, and the handler then does nothing.
    if (auto self = alive.lock()) (*self)->LoadThreadTerminated(generation);
  };
  // Posted, not sent: once finished_ is set, TerminateAndWait leaves its loop and joins without
  // running further calls, so waiting for the interface thread here could block both threads.
  if (host != nullptr) host->UiDispatcher().Post(terminated);
}

// --- dictionary ----------------------------------------------------------------------------------

CustomSpellCheckerDictionary::CustomSpellCheckerDictionary(
    ISpellCheckerDictionaryHost* spell_checker)
    : SpellCheckerPersistent(spell_checker),
      language_(SystemDefaultLanguageId()),
      self_(std::make_shared<CustomSpellCheckerDictionary*>(this)) {}

CustomSpellCheckerDictionary::~CustomSpellCheckerDictionary() = default;

// The load thread must be gone before Unload. Otherwise Unload would leave the clearing to
// LoadThreadTerminated, which can no longer be reached once self_ is reset.
void CustomSpellCheckerDictionary::ShutDown() {
  if (shut_down_) return;
  shut_down_ = true;
  self_.reset();  // queued handlers of a load thread no longer reach this object
  // Lets a load that polls LoadCanceled end early, which shortens the wait in FreeLoadThread.
  StopLoading();
  FreeLoadThread();
  try {
    Unload();
  } catch (const std::exception& error) {
    // A destructor cannot pass the error on; the spell checker shows it.
    if (SpellChecker() != nullptr) SpellChecker()->ReportError(*this, error);
  }
  // Outside the try block, so the content is freed even when Unload reported an error.
  FreeContent();
}

void CustomSpellCheckerDictionary::FreeLoadThread() {
  if (load_thread_) load_thread_->TerminateAndWait();
  load_thread_.reset();
}

// Without a host the call runs on whichever thread asks, which may be the load thread.
void CustomSpellCheckerDictionary::RunOnInterfaceThread(const std::function<void()>& call) {
  if (SpellChecker() != nullptr) {
    SpellChecker()->UiDispatcher().Send(call);
  } else {
    call();
  }
}

// Writes the members directly, so no reload or notification follows. The words, the load state,
// the event handlers and the clock of the target stay as they are.
void CustomSpellCheckerDictionary::Assign(const CustomSpellCheckerDictionary& source) {
  if (&source == this) return;
  alphabet_ = source.alphabet_;
  code_page_ = source.code_page_;
  enabled_.store(source.Enabled());
  language_.store(source.Language());
  time_out_ = source.time_out_;
}

void CustomSpellCheckerDictionary::Load(SpellCheckerDictionaryLoadMode mode) {
  // DirectLoad stays direct even when the host prefers threads; the host is asked only for
  // Default.
  bool threaded = mode == SpellCheckerDictionaryLoadMode::ThreadedLoad ||
                  (mode == SpellCheckerDictionaryLoadMode::Default && SpellChecker() != nullptr &&
                   SpellChecker()->UseThreadedLoad());
  if (threaded) {
    LoadThreaded();
  } else {
    LoadDirect();
  }
}

void CustomSpellCheckerDictionary::LoadDirect() {
  if (!CanLoad()) return;
  // Clears a stop request left from before; otherwise LoadCanceled would be true from the start of
  // this load.
  stop_.store(false, std::memory_order_release);
  ISpellCheckerDictionaryHost* host = SpellChecker();
  if (host != nullptr) host->ShowBusyCursor();
  // Hides the cursor on every way out, exceptions included, so that shows and hides stay paired.
  struct BusyCursor {
    ISpellCheckerDictionaryHost* host;
    ~BusyCursor() {
      if (host != nullptr) host->HideBusyCursor();
    }
  } busy{host};
  bool loaded = false;
  try {
    // A handler that sets handled has supplied the content itself, and LoadContent is not called.
    loaded = DoLoading() || LoadContent();
  } catch (...) {
    // Unlike a threaded load, which reports to the host, a direct load passes the error to its
    // caller.
    loaded_.store(false, std::memory_order_release);
    throw;
  }
  loaded_.store(loaded, std::memory_order_release);
  // Comes after loaded_ is set, so that the loaded event and the host already find the words
  // readable.
  if (loaded) LoadingComplete();
}

void CustomSpellCheckerDictionary::LoadThreaded() {
  if (!CanLoad()) return;
  // CanLoad let through only a finished thread, so this joins without waiting for a load.
  FreeLoadThread();
  stop_.store(false, std::memory_order_release);
  // The new number makes a handler still queued from the previous load harmless: if load 1 has
  // posted its end and load 2 starts first, the handler arrives with 1, finds 2 and returns.
  load_thread_ = std::make_unique<DictionaryLoadThread>(*this, ++load_generation_);
}

void CustomSpellCheckerDictionary::LoadThreadTerminated(uint64_t generation) {
  // The end of an earlier load, reported after a newer one started, concerns nothing now.
  if (!load_thread_ || load_thread_->Generation() != generation) return;
  if (load_thread_->IsLoadComplete()) {
    if (SpellChecker() != nullptr) SpellChecker()->ThreadedLoadFinished(*this);
    return;
  }
  // Told to stop (or failed): whatever was loaded goes, and the dictionary is not loaded, even if
  // the thread finished its content just as it was told to stop.
  std::unique_lock lock(content_mutex_);
  loaded_.store(false, std::memory_order_release);
  ClearContent();
}

// A finished thread that has not been freed yet does not block a new load. When this is false,
// LoadDirect and LoadThreaded return silently.
bool CustomSpellCheckerDictionary::CanLoad() const {
  return !Loaded() && (!load_thread_ || load_thread_->Finished());
}

bool CustomSpellCheckerDictionary::LoadContent() {
  BeginLoad();
  // EndLoad runs after DoLoad whether that succeeds, fails or throws, but not when BeginLoad
  // throws. It must not throw itself, since it is called from a destructor, which is noexcept.
  struct EndLoadGuard {
    CustomSpellCheckerDictionary* dictionary;
    ~EndLoadGuard() { dictionary->EndLoad(); }
  } end_load{this};
  return DoLoad();
}

bool CustomSpellCheckerDictionary::DoLoading() {
  // Stays false without a handler, so the load goes on to LoadContent.
  bool handled = false;
  if (on_loading_) on_loading_(*this, handled);
  return handled;
}

void CustomSpellCheckerDictionary::DoLoaded() {
  if (on_loaded_) on_loaded_(*this);
}

void CustomSpellCheckerDictionary::LoadingComplete() {
  // The event comes first, so the notification that follows also covers words its handler adds.
  DoLoaded();
  DictionaryChanged();
}

void CustomSpellCheckerDictionary::DoActivate() {
  // A threaded load may still be running when SetEnabled is called; SetEnabled then notifies
  // nobody, and LoadingComplete does so later.
  Load(SpellCheckerDictionaryLoadMode::Default);
  SetEnabled(true);
}

void CustomSpellCheckerDictionary::Unload() {
  // Taken before Terminate and used for the whole call. A running load is only told to stop, not
  // waited for.
  bool loading = load_thread_ && !load_thread_->Finished();
  if (load_thread_) load_thread_->Terminate();
  if (!loading) {
    // Readers (checks, suggestion searches) finish before the content goes.
    std::unique_lock lock(content_mutex_);
    bool loaded = Loaded();
    if (loaded) {
      // A DoUnload that returns false keeps the dictionary: loaded becomes true again and the
      // content is not cleared.
      loaded = !DoUnload();
      loaded_.store(loaded, std::memory_order_release);
    }
    // Also reached when nothing was loaded, so ClearContent must accept empty content.
    if (!loaded) ClearContent();
  }
  // A load still running clears its own content when it ends (LoadThreadTerminated).
  DictionaryChanged();
}

void CustomSpellCheckerDictionary::Clear() {
  SetEnabled(false);
  Unload();
}

void CustomSpellCheckerDictionary::Reload() {
  // Settings changed before the first load are just stored. If DoUnload refuses below, Load finds
  // the dictionary still loaded and the old content stays.
  if (!Loaded()) return;
  Unload();
  Load(SpellCheckerDictionaryLoadMode::Default);
  DictionaryChanged();
}

bool CustomSpellCheckerDictionary::LoadCanceled() const {
  // stop_ is the only flag a direct load has; Unload sets the thread's own flag instead.
  return stop_.load(std::memory_order_acquire) || (load_thread_ && load_thread_->Terminated());
}

bool CustomSpellCheckerDictionary::HasWord(std::u16string_view word) {
  std::shared_lock lock(content_mutex_);
  // Content that is still being loaded (on a load thread) is never read.
  if (!Loaded()) return false;
  return HasWordLocked(word);
}

bool CustomSpellCheckerDictionary::HasWordLocked(std::u16string_view) { return false; }

void CustomSpellCheckerDictionary::SetCodePage(uint32_t code_page) {
  if (code_page == code_page_) return;
  // Stored before Reload, so that the new load already sees it.
  code_page_ = code_page;
  Reload();
}

void CustomSpellCheckerDictionary::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  enabled_.store(enabled, std::memory_order_release);
  // The words of a dictionary that is not loaded do not count, so enabling it changes nothing for
  // the host.
  if (Loaded()) DictionaryChanged();
}

void CustomSpellCheckerDictionary::SetLanguage(uint32_t language) {
  if (language == Language()) return;
  language_.store(language, std::memory_order_release);
  // Nothing is reloaded or notified here; a derived class that depends on the language does that
  // in LanguageChanged.
  LanguageChanged();
}

std::unique_ptr<SpellCheckerSuggestionBuilder>
CustomSpellCheckerDictionary::CreateSuggestionBuilder() {
  return std::make_unique<NearMissStrategy>(*this);
}

std::u16string CustomSpellCheckerDictionary::GetActiveAlphabet() const {
  // An alphabet set explicitly wins over the one derived from the code page.
  if (!alphabet_.empty()) return alphabet_;
  return GetAlphabet(code_page_, false);
}

std::u16string DisplayNameWithFile(std::u16string name, std::u16string_view word_file_path) {
  const std::u16string file =
      Utf8ToUtf16(std::filesystem::path(Utf16ToUtf8(word_file_path)).filename().string());
  if (file.empty()) return name;
  return name + u" (" + file + u")";
}

std::u16string CustomSpellCheckerDictionary::GetDisplayName() const {
  return SpellCheckerDictionaryTypeDescription(ClassName());
}

void CustomSpellCheckerDictionary::AddCapitalizationSuggestion(SpellCheckerSuggestionBuilder&,
                                                               std::u16string_view) {}

void CustomSpellCheckerDictionary::SuggestByMetaphone(SpellCheckerSuggestionBuilder&,
                                                      std::u16string_view) {}

void CustomSpellCheckerDictionary::AppendMeaningfulCharacters(std::u16string&) const {}

void CustomSpellCheckerDictionary::DictionaryChanged() {
  if (SpellChecker() != nullptr) SpellChecker()->DictionaryChanged(*this);
}

std::chrono::steady_clock::time_point CustomSpellCheckerDictionary::SteadyNow() const {
  return steady_clock_ ? steady_clock_() : std::chrono::steady_clock::now();
}

// --- registry ------------------------------------------------------------------------------------

void RegisterSpellCheckerDictionaryType(SpellCheckerDictionaryType type) {
  TypeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  // Made before type is moved from. Names that differ only in case share a key, so registering
  // "ISPELL" replaces "ispell".
  std::string key = LowerAscii(type.class_name);
  registry.types.insert_or_assign(std::move(key), std::move(type));
}

void UnregisterSpellCheckerDictionaryType(std::string_view class_name) {
  TypeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  // Ends the validity of pointers that FindSpellCheckerDictionaryType returned for this class.
  registry.types.erase(LowerAscii(class_name));
}

const SpellCheckerDictionaryType* FindSpellCheckerDictionaryType(std::string_view class_name) {
  TypeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.types.find(LowerAscii(class_name));
  // The pointer outlives the lock. Map entries do not move when others are added, but registering
  // the same name again overwrites the entry in place.
  return it == registry.types.end() ? nullptr : &it->second;
}

std::u16string SpellCheckerDictionaryTypeDescription(std::string_view class_name) {
  if (const SpellCheckerDictionaryType* type = FindSpellCheckerDictionaryType(class_name)) {
    return SpellCheckerStr(type->description);
  }
  // Widens each char to one UTF-16 unit, which keeps ASCII names unchanged.
  return std::u16string(class_name.begin(), class_name.end());
}

std::vector<std::string> RegisteredSpellCheckerDictionaryTypes() {
  TypeRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> names;
  // Sorted by lower-case key, but returned in the spelling used at registration.
  for (const auto& [key, type] : registry.types) names.push_back(type.class_name);
  return names;
}

// --- collection ----------------------------------------------------------------------------------

void SpellCheckerDictionaryItem::SetDictionaryType(const CustomSpellCheckerDictionary* source) {
  // Copies settings only; with no dictionary on either side nothing happens.
  if (dictionary_ && source != nullptr) dictionary_->Assign(*source);
}

std::string SpellCheckerDictionaryItem::DictionaryTypeClassName() const {
  return dictionary_ ? dictionary_->ClassName() : std::string();
}

void SpellCheckerDictionaryItem::SetDictionaryTypeClassName(std::string_view class_name) {
  if (dictionary_ && LowerAscii(dictionary_->ClassName()) == LowerAscii(class_name)) return;
  // The old dictionary goes before the lookup, so an unknown name leaves the item empty.
  // Destroying one made by MakeDictionary waits for its load thread and unloads it.
  dictionary_.reset();
  if (const SpellCheckerDictionaryType* type = FindSpellCheckerDictionaryType(class_name)) {
    dictionary_ = type->create(collection_.SpellChecker());
  }
}

void SpellCheckerDictionaryItem::Assign(const SpellCheckerDictionaryItem& source) {
  if (&source == this) return;
  // The class comes first, because SetDictionaryType copies only into an existing dictionary. A
  // newly created one still has to be loaded.
  SetDictionaryTypeClassName(source.DictionaryTypeClassName());
  SetDictionaryType(source.DictionaryType());
}

std::u16string SpellCheckerDictionaryItem::DisplayName() const {
  return dictionary_ ? dictionary_->GetDisplayName() : std::u16string();
}

SpellCheckerDictionaryItem& SpellCheckerDictionaries::Add() {
  // Items are held by pointer, so the returned reference stays valid while the vector grows, until
  // the item is deleted.
  items_.push_back(std::make_unique<SpellCheckerDictionaryItem>(*this));
  return *items_.back();
}

void SpellCheckerDictionaries::Delete(int32_t index) {
  // Called only to check the index; erase does no check of its own.
  CheckedItem(items_, index);
  // Destroys the item with its dictionary; later items move down by one index.
  items_.erase(items_.begin() + index);
}

}  // namespace qw
