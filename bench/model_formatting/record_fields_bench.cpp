// Finding a record in a unique-items cache costs the same whichever field tells the records
// apart. Each case fills a cache with 2,000 or 20,000 records that are equal except for one
// field, then looks existing records up in a scattered order: a field the hash ignores or lets
// cancel out would put them all in one bucket and make every look-up a scan of the cache.
// `hash_collisions` counts the records whose hash another record already had: it stays 0 while
// every look-up walks a chain of one. What remains between 2,000 and 20,000 records is where the
// records live: 2,000 fit the core's second-level cache, 20,000 do not, so each look-up waits for
// memory a few times (the looked-up record, the hash slot, the cached copy).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"

namespace qw {
namespace {

template <typename Record>
struct Field {
  const char* name;
  void (*set)(Record& record, int32_t i);
};

AlphaColor ColorOf(int32_t i) { return 0xFF000000u | static_cast<uint32_t>(i); }

const Field<CharacterFormattingInfo> kCharacterFields[] = {
    {"FontName",
     [](CharacterFormattingInfo& r, int32_t i) {
       std::u16string name = u"Font ";
       for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
       r.font_name = std::move(name);
     }},
    {"DoubleFontSize", [](CharacterFormattingInfo& r, int32_t i) { r.SetDoubleFontSize(i + 1); }},
    {"ForeColor", [](CharacterFormattingInfo& r, int32_t i) { r.fore_color = ColorOf(i); }},
    {"BackColor", [](CharacterFormattingInfo& r, int32_t i) { r.back_color = ColorOf(i); }},
    {"UnderlineColor",
     [](CharacterFormattingInfo& r, int32_t i) { r.underline_color = ColorOf(i); }},
    {"StrikeoutColor",
     [](CharacterFormattingInfo& r, int32_t i) { r.strikeout_color = ColorOf(i); }},
};

BorderInfo BorderOf(int32_t i) { return {BorderLineStyle::Single, ColorOf(i), 10}; }

const Field<ParagraphFormattingInfo> kParagraphFields[] = {
    {"LeftIndent", [](ParagraphFormattingInfo& r, int32_t i) { r.left_indent = i; }},
    {"RightIndent", [](ParagraphFormattingInfo& r, int32_t i) { r.right_indent = i; }},
    {"SpacingBefore", [](ParagraphFormattingInfo& r, int32_t i) { r.SetSpacingBefore(i); }},
    {"SpacingAfter", [](ParagraphFormattingInfo& r, int32_t i) { r.SetSpacingAfter(i); }},
    {"FirstLineIndent", [](ParagraphFormattingInfo& r, int32_t i) { r.SetFirstLineIndent(i); }},
    {"LineSpacing", [](ParagraphFormattingInfo& r,
                       int32_t i) { r.SetLineSpacing(1.0f + static_cast<float>(i) / 64.0f); }},
    {"BackColor", [](ParagraphFormattingInfo& r, int32_t i) { r.back_color = ColorOf(i); }},
    {"LeftBorder", [](ParagraphFormattingInfo& r, int32_t i) { r.left_border = BorderOf(i); }},
    {"RightBorder", [](ParagraphFormattingInfo& r, int32_t i) { r.right_border = BorderOf(i); }},
    {"TopBorder", [](ParagraphFormattingInfo& r, int32_t i) { r.top_border = BorderOf(i); }},
    {"BottomBorder", [](ParagraphFormattingInfo& r, int32_t i) { r.bottom_border = BorderOf(i); }},
    {"BorderWidth",
     [](ParagraphFormattingInfo& r, int32_t i) {
       r.top_border = BorderInfo{BorderLineStyle::Single, 0xFF000000u, i};
     }},
};

template <typename Cache, typename Record>
void LookupRecordsDifferingInOneField(benchmark::State& state, Cache& cache,
                                      const Field<Record>& field) {
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<Record> records(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    field.set(records[static_cast<size_t>(i)], i + 1);
    cache.GetItemIndex(records[static_cast<size_t>(i)]);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.GetItemIndex(records[next]));
    next = (next + 7919) % records.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cache_items"] = cache.Count();
  std::unordered_set<size_t> hashes;
  for (const Record& record : records) hashes.insert(record.Hash());
  state.counters["hash_collisions"] = static_cast<double>(records.size() - hashes.size());
}

const bool kRegistered = [] {
  for (const auto& field : kCharacterFields) {
    benchmark::RegisterBenchmark((std::string("BM_CharacterRecordLookup/") + field.name).c_str(),
                                 [&field](benchmark::State& state) {
                                   CharacterFormattingInfoCache cache;
                                   LookupRecordsDifferingInOneField(state, cache, field);
                                 })
        ->Arg(2000)
        ->Arg(20000);
  }
  for (const auto& field : kParagraphFields) {
    benchmark::RegisterBenchmark((std::string("BM_ParagraphRecordLookup/") + field.name).c_str(),
                                 [&field](benchmark::State& state) {
                                   ParagraphFormattingInfoCache cache(200);
                                   LookupRecordsDifferingInOneField(state, cache, field);
                                 })
        ->Arg(2000)
        ->Arg(20000);
  }
  return true;
}();

}  // namespace
}  // namespace qw
