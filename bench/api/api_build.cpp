// What building a document through the document object costs against building the same document
// with the model's own commands: 500 pages, each a centred bold 14 pt heading and eight body
// paragraphs of 245 characters with a first-line indent, spacing after and one italic phrase
// (about 0.98 M characters in 4,500 paragraphs). Each path starts from an empty document
// and keeps its undo history, as an editing program would.
//
// Through the API a paragraph is AppendText, then the character and paragraph brackets, then
// AppendParagraph; through the model it is the story's InsertPlainText and InsertParagraph and
// one value modifier per property applied by the story's formatting. Besides the time, the
// counters give the peak of the heap during one build and what the built document then holds
// (heap bytes counted by this program's operator new), the history items, and the characters,
// paragraphs and runs, which show that both paths build the same document.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "api/character_properties.h"
#include "api/paragraph_properties.h"
#include "api_test_support.h"
#include "model/document/piece_table.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace {

// The heap as operator new sees it: the bytes in use now and the most in use since the last reset.
std::atomic<int64_t> heap_in_use{0};
std::atomic<int64_t> heap_peak{0};

void* Counted(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  const int64_t now = heap_in_use.fetch_add(static_cast<int64_t>(malloc_usable_size(block))) +
                      static_cast<int64_t>(malloc_usable_size(block));
  int64_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Uncounted(void* block) {
  if (block == nullptr) return;
  heap_in_use.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
  std::free(block);
}

void* AlignedBlock(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
}

constexpr int32_t kPages = 500;
constexpr int32_t kBodyParagraphsPerPage = 8;
constexpr std::u16string_view kSentence =
    u"The committee reviewed the figures for the quarter and agreed on the next steps. ";
constexpr std::u16string_view kItalic = u"the next steps";
// Twips: an 18 pt first-line indent and 12 pt after each body paragraph.
constexpr int32_t kFirstLineIndent = 360;
constexpr int32_t kSpacingAfter = 240;

std::u16string Body() {
  std::u16string body;
  for (int32_t i = 0; i < 3; ++i) body += kSentence;
  body.pop_back();
  return body;
}

std::u16string Heading(int32_t page) {
  std::u16string heading = u"Chapter ";
  for (const char digit : std::to_string(page + 1)) heading += static_cast<char16_t>(digit);
  return heading;
}

void BuildThroughTheApi(qw::IRichEditDocument& api) {
  api.SetUnit(qw::RichEditDocumentUnit::Point);
  const std::u16string body = Body();
  const auto italic_at = static_cast<int32_t>(body.find(kItalic));
  for (int32_t page = 0; page < kPages; ++page) {
    const qw::DocumentRangePtr heading = api.AppendText(Heading(page));
    const auto characters = api.BeginUpdateCharacters(heading);
    characters->SetBold(true);
    characters->SetFontSize(14.0f);
    api.EndUpdateCharacters(characters);
    const auto centred = api.BeginUpdateParagraphs(heading);
    centred->SetAlignment(qw::ParagraphAlignment::Center);
    api.EndUpdateParagraphs(centred);
    api.AppendParagraph();
    for (int32_t i = 0; i < kBodyParagraphsPerPage; ++i) {
      const qw::DocumentRangePtr paragraph = api.AppendText(body);
      const auto phrase = api.BeginUpdateCharacters(paragraph->Start()->ToInt() + italic_at,
                                                    static_cast<int32_t>(kItalic.size()));
      phrase->SetItalic(true);
      api.EndUpdateCharacters(phrase);
      const auto indented = api.BeginUpdateParagraphs(paragraph);
      indented->SetFirstLineIndentType(qw::ParagraphFirstLineIndent::Indented);
      indented->SetFirstLineIndent(18.0f);
      indented->SetSpacingAfter(12.0f);
      api.EndUpdateParagraphs(indented);
      api.AppendParagraph();
    }
  }
}

void BuildThroughTheModel(qw::DocumentModel& model) {
  qw::PieceTable& story = *model.MainPieceTable();
  qw::PieceTableFormatting& formatting = story.Formatting();
  const std::u16string body = Body();
  const auto italic_at = static_cast<int32_t>(body.find(kItalic));
  const auto bold = qw::CreateRunFontBoldModifier(true);
  const auto size = qw::CreateRunFontSizePropertyModifier(14.0f);
  const auto italic = qw::CreateRunFontItalicModifier(true);
  const auto centred = qw::CreateParagraphAlignmentModifier(qw::ParagraphAlignment::Center);
  const auto first_line = qw::CreateParagraphFirstLineIndentModifier(kFirstLineIndent);
  qw::ParagraphValueModifier<qw::paragraph_value::kSpacingAfter> after(kSpacingAfter);
  for (int32_t page = 0; page < kPages; ++page) {
    const std::u16string heading = Heading(page);
    const int32_t start = story.DocumentEndLogPosition();
    model.ResetMerging();
    story.InsertPlainText(start, heading);
    const auto length = static_cast<int32_t>(heading.size());
    formatting.ApplyCharacterFormatting(start, length, *bold);
    formatting.ApplyCharacterFormatting(start, length, *size);
    formatting.ApplyParagraphFormatting(start, length, *centred);
    story.InsertParagraph(story.DocumentEndLogPosition());
    for (int32_t i = 0; i < kBodyParagraphsPerPage; ++i) {
      const int32_t at = story.DocumentEndLogPosition();
      model.ResetMerging();
      story.InsertPlainText(at, body);
      formatting.ApplyCharacterFormatting(at + italic_at, static_cast<int32_t>(kItalic.size()),
                                          *italic);
      const auto body_length = static_cast<int32_t>(body.size());
      formatting.ApplyParagraphFormatting(at, body_length, *first_line);
      formatting.ApplyParagraphFormatting(at, body_length, after);
      story.InsertParagraph(story.DocumentEndLogPosition());
    }
  }
}

// The empty model alone, or the model behind a document object over a bare server.
struct ModelOnly {
  std::unique_ptr<qw::DocumentModel> model = qw::DocumentModel::Create();
};
const qw::DocumentModel& Model(const ModelOnly& document) { return *document.model; }
const qw::DocumentModel& Model(const qw::testing::ApiDocument& document) {
  return document.Model();
}

// Runs one build per iteration on a new empty document; only the build is timed.
template <typename Document, typename Build>
void MeasureBuilds(benchmark::State& state, Build build) {
  int64_t peak = 0;
  int64_t held = 0;
  double history = 0;
  double characters = 0;
  double paragraphs = 0;
  double runs = 0;
  {  // what the program makes once, on first use, is not the document's
    Document warm_up;
    build(warm_up);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<Document>();
    const int64_t before = heap_in_use.load();
    heap_peak.store(before);
    state.ResumeTiming();
    build(*document);
    state.PauseTiming();
    peak = std::max(peak, heap_peak.load() - before);
    held = std::max(held, heap_in_use.load() - before);
    const qw::DocumentModel& model = Model(*document);
    const qw::PieceTable& story = *model.MainPieceTable();
    history = static_cast<double>(model.History().Count());
    characters = story.DocumentEndLogPosition() + 1;
    paragraphs = story.Paragraphs().Count();
    runs = story.Runs().Count();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["peak_heap_mb"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["held_heap_mb"] = static_cast<double>(held) / (1024.0 * 1024.0);
  state.counters["history_items"] = history;
  state.counters["characters"] = characters;
  state.counters["paragraphs"] = paragraphs;
  state.counters["runs"] = runs;
}

void BM_BuildThroughTheApi(benchmark::State& state) {
  MeasureBuilds<qw::testing::ApiDocument>(
      state, [](qw::testing::ApiDocument& document) { BuildThroughTheApi(document.Api()); });
}

void BM_BuildThroughModelCommands(benchmark::State& state) {
  MeasureBuilds<ModelOnly>(state,
                           [](ModelOnly& document) { BuildThroughTheModel(*document.model); });
}

BENCHMARK(BM_BuildThroughTheApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildThroughModelCommands)->Unit(benchmark::kMillisecond);

}  // namespace

// Every allocation of the program goes through the counters above.
void* operator new(std::size_t size) {
  return Counted(std::malloc(std::max<std::size_t>(size, 1)));
}
void* operator new[](std::size_t size) {
  return Counted(std::malloc(std::max<std::size_t>(size, 1)));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Counted(AlignedBlock(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Counted(AlignedBlock(size, alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(std::max<std::size_t>(size, 1));
  return block == nullptr ? nullptr : Counted(block);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(std::max<std::size_t>(size, 1));
  return block == nullptr ? nullptr : Counted(block);
}
void operator delete(void* block) noexcept { Uncounted(block); }
void operator delete[](void* block) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Uncounted(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Uncounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Uncounted(block); }

BENCHMARK_MAIN();
