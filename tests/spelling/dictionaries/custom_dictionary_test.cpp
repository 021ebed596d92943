#include "spelling/dictionaries/custom_dictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "test_dictionary.h"
#include "test_host.h"

namespace qw {
namespace {

using testing::SetDictionary;
using testing::SetDictionaryBase;
using testing::TestHost;
using Mode = SpellCheckerDictionaryLoadMode;

TEST(CustomSpellCheckerDictionary, DirectLoadPublishesContentAndNotifies) {
  TestHost host;
  SetDictionary d(&host, {u"cat"});
  int loaded_events = 0;
  d.SetOnLoaded([&](CustomSpellCheckerDictionary&) { ++loaded_events; });
  EXPECT_FALSE(d.HasWord(u"cat"));
  d.Load();
  EXPECT_TRUE(d.Loaded());
  EXPECT_TRUE(d.Active());
  EXPECT_TRUE(d.HasWord(u"cat"));
  EXPECT_EQ(loaded_events, 1);
  EXPECT_EQ(host.changed, 1);
  d.Load();  // already loaded: nothing
  EXPECT_EQ(d.loads, 1);

  d.Unload();
  EXPECT_FALSE(d.Loaded());
  EXPECT_FALSE(d.HasWord(u"cat"));
  EXPECT_EQ(host.changed, 2);
}

TEST(CustomSpellCheckerDictionary, FailedOrRefusedLoadLeavesItNotLoaded) {
  TestHost host;
  SetDictionary refused(&host, {u"cat"});
  refused.on_do_load = [] { return false; };
  refused.Load();
  EXPECT_FALSE(refused.Loaded());
  EXPECT_EQ(host.changed, 0);  // no error, no event

  SetDictionary failing(&host, {u"cat"});
  failing.on_do_load = []() -> bool { throw std::runtime_error("broken file"); };
  EXPECT_THROW(failing.Load(Mode::DirectLoad), std::runtime_error);
  EXPECT_FALSE(failing.Loaded());
  EXPECT_FALSE(failing.HasWord(u"cat"));
}

TEST(CustomSpellCheckerDictionary, HandledLoadingSkipsTheContentButStillCompletes) {
  TestHost host;
  SetDictionary d(&host, {u"cat"});
  int loaded_events = 0;
  d.SetOnLoading([](CustomSpellCheckerDictionary&, bool& handled) { handled = true; });
  d.SetOnLoaded([&](CustomSpellCheckerDictionary&) { ++loaded_events; });
  d.Load();
  EXPECT_TRUE(d.Loaded());
  EXPECT_EQ(d.loads, 0);
  EXPECT_EQ(loaded_events, 1);
}

TEST(CustomSpellCheckerDictionary, ThreadedLoadReturnsAtOnceAndCompletesOnTheInterfaceThread) {
  TestHost host;
  host.use_threaded_load = true;
  SetDictionary d(&host, {u"cat"});
  std::atomic<bool> release{false};
  d.on_do_load = [&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  };
  std::thread::id loaded_on;
  d.SetOnLoaded([&](CustomSpellCheckerDictionary&) { loaded_on = std::this_thread::get_id(); });
  d.Load();
  EXPECT_FALSE(d.Loaded());
  EXPECT_FALSE(d.CanLoad());  // a load is running
  release = true;
  ASSERT_TRUE(host.PumpUntil([&] { return host.threaded_finished == 1; }));
  EXPECT_TRUE(d.Loaded());
  EXPECT_TRUE(d.HasWord(u"cat"));
  EXPECT_EQ(loaded_on, std::this_thread::get_id());
}

TEST(CustomSpellCheckerDictionary, UnloadDuringThreadedLoadEndsNotLoadedAndEmpty) {
  TestHost host;
  SetDictionary d(&host, {u"cat"});
  std::atomic<bool> release{false};
  d.on_do_load = [&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  };
  d.Load(Mode::ThreadedLoad);
  ASSERT_TRUE(host.PumpUntil([&] { return d.loads == 1; }));
  d.Unload();
  EXPECT_TRUE(d.LoadCanceled());
  release = true;
  ASSERT_TRUE(host.PumpUntil([&] { return d.CanLoad(); }));
  host.Pump();  // the thread's end handler
  EXPECT_FALSE(d.Loaded());
  EXPECT_FALSE(d.HasWord(u"cat"));
  EXPECT_EQ(host.threaded_finished, 0);
}

// The end of a finished load is reported later, on the interface thread; by then a new load may
// have started, whose result that report must leave alone.
TEST(CustomSpellCheckerDictionary, LateEndOfAnEarlierLoadLeavesTheNextLoadAlone) {
  TestHost host;
  std::vector<std::u16string> words;
  for (int i = 0; i < 200; ++i) words.push_back(u"w" + std::u16string(1, char16_t(0x100 + i)));
  SetDictionary d(&host, words);
  d.Load(Mode::ThreadedLoad);
  // Run the loaded notice (the thread waits for it), but not yet the thread's end handler.
  ASSERT_TRUE(host.StepUntil([&] { return host.changed == 1; }));
  ASSERT_TRUE(d.Loaded());
  ASSERT_TRUE(host.WaitForQueuedCall());  // the first thread has ended and queued its end handler
  d.Unload();
  d.fill_slowly = true;
  d.Load(Mode::ThreadedLoad);
  ASSERT_TRUE(host.PumpUntil([&] { return host.threaded_finished == 1; }));
  EXPECT_TRUE(d.Loaded());
  EXPECT_TRUE(d.HasWord(words.back()));
}

TEST(CustomSpellCheckerDictionary, DestroyingDuringThreadedLoadWaitsForTheThread) {
  TestHost host;
  auto d = MakeDictionary<SetDictionaryBase>(&host, std::vector<std::u16string>{u"cat"});
  std::atomic<bool> started{false};
  d->on_do_load = [&] {
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
  };
  d->Load(Mode::ThreadedLoad);
  ASSERT_TRUE(host.PumpUntil([&] { return started.load(); }));
  d.reset();    // joins the thread
  host.Pump();  // its queued end handler must not reach the freed dictionary
}

// Checks run on a worker while the interface thread unloads and reloads: a check never reads
// content that is being freed (the address sanitizer would report it).
TEST(CustomSpellCheckerDictionary, ChecksOnAnotherThreadSurviveUnloadAndReload) {
  TestHost host;
  SetDictionary d(&host, {u"cat", u"dog"});
  d.Load();
  std::atomic<bool> stop{false};
  std::atomic<int> found{0};
  std::thread checker([&] {
    while (!stop) {
      if (d.HasWord(u"cat")) ++found;
    }
  });
  for (int i = 0; i < 200; ++i) {
    d.Unload();
    d.Load();
  }
  stop = true;
  checker.join();
  EXPECT_TRUE(d.HasWord(u"dog"));
}

// A checker that sees the dictionary loaded finds all of its words: Loaded is published only
// after the load thread has finished the content, and content being built is never read.
TEST(CustomSpellCheckerDictionary, LoadedIsPublishedOnlyWithCompleteContent) {
  TestHost host;
  std::vector<std::u16string> words;
  for (int i = 0; i < 200; ++i) words.push_back(u"w" + std::u16string(1, char16_t(0x100 + i)));
  SetDictionary d(&host, words);
  d.fill_slowly = true;
  std::atomic<bool> stop{false};
  std::atomic<int> incomplete{0};
  std::thread checker([&] {
    while (!stop) {
      bool loaded = d.Loaded();
      bool has_last = d.HasWord(words.back());
      if (loaded && !has_last) ++incomplete;
    }
  });
  d.Load(Mode::ThreadedLoad);
  EXPECT_TRUE(host.PumpUntil([&] { return host.threaded_finished == 1; }));
  stop = true;
  checker.join();
  EXPECT_EQ(incomplete, 0);
  EXPECT_TRUE(d.HasWord(words.front()));
}

TEST(CustomSpellCheckerDictionary, PropertySettersReloadOrNotifyOnlyWhenNeeded) {
  TestHost host;
  SetDictionary d(&host);
  d.SetEnabled(false);  // not loaded: no notice
  EXPECT_EQ(host.changed, 0);
  d.SetCodePage(1250);  // not loaded: only stored
  EXPECT_EQ(d.loads, 0);
  EXPECT_EQ(d.CodePage(), 1250u);

  d.Load();
  int loads = d.loads;
  d.SetCodePage(1250);  // same value: nothing
  EXPECT_EQ(d.loads, loads);
  d.SetCodePage(1252);  // reloads
  EXPECT_EQ(d.loads, loads + 1);
  EXPECT_TRUE(d.Loaded());
  int changed = host.changed;
  d.SetEnabled(true);
  EXPECT_EQ(host.changed, changed + 1);
}

TEST(CustomSpellCheckerDictionary, EnglishIsThePrimaryLanguageNine) {
  SetDictionary d(nullptr);
  struct Case {
    uint32_t language;
    bool english;
  };
  for (Case c : {Case{1033, true}, Case{2057, true}, Case{1029, false}, Case{9, true}}) {
    d.SetLanguage(c.language);
    EXPECT_EQ(d.IsEnglish(), c.english) << c.language;
  }
}

TEST(SpellCheckerDictionaryItem, CreatesDictionariesByRegisteredClassName) {
  RegisterSpellCheckerDictionaryType(
      {"SetDictionary", SpellCheckerStringId::SpellCheckerISpellDictionary,
       [](ISpellCheckerDictionaryHost* host) { return MakeDictionary<SetDictionaryBase>(host); }});
  TestHost host;
  SpellCheckerDictionaries dictionaries(&host, u"SpellChecker");
  SpellCheckerDictionaryItem& item = dictionaries.Add();
  EXPECT_EQ(item.DictionaryType(), nullptr);
  EXPECT_EQ(item.DictionaryTypeClassName(), "");

  item.SetDictionaryTypeClassName("SetDictionary");
  CustomSpellCheckerDictionary* created = item.DictionaryType();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(item.DisplayName(), u"ISpell");
  item.SetDictionaryTypeClassName("SETDICTIONARY");  // same class: same object
  EXPECT_EQ(item.DictionaryType(), created);

  created->SetCodePage(1250);
  SpellCheckerDictionaryItem& copy = dictionaries.Add();
  copy.Assign(item);
  ASSERT_NE(copy.DictionaryType(), nullptr);
  EXPECT_NE(copy.DictionaryType(), created);
  EXPECT_EQ(copy.DictionaryType()->CodePage(), 1250u);

  item.SetDictionaryTypeClassName("NoSuchDictionary");
  EXPECT_EQ(item.DictionaryType(), nullptr);
  EXPECT_EQ(dictionaries.NamePath(), u"SpellChecker.Items");
  UnregisterSpellCheckerDictionaryType("SetDictionary");

  SetDictionary unregistered(nullptr);
  EXPECT_EQ(unregistered.GetDisplayName(), u"SetDictionary");
}

}  // namespace
}  // namespace qw
