// Adding fields to a story, one after another and each around the one before; scanning field
// codes; formatting numbers and dates with pictures; calculating formulas; updating fields;
// pasting links into a story of links, with undo and redo. Adding must stay linear in the number
// of fields: where a field goes and which fields it takes in are found by binary search, not by
// walking the collection.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/culture.h"
#include "base/utf.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"
#include "model/document/piece_table.h"
#include "model/editing/copy_fields_operation.h"
#include "model/fields/date_time_field_formatter.h"
#include "model/fields/document_field_iterator.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_scanner.h"
#include "model/fields/field_updater.h"
#include "model/fields/mathematical_calculator.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"

namespace {

std::unique_ptr<qw::DocumentModel> StoryWithText(int32_t length) {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  model->MainPieceTable()->InsertText(0, std::u16string(static_cast<size_t>(length), u'x'));
  return model;
}

// Times one update of every field of a story that `fill` sets up, untimed, for `count` fields.
template <typename Fill>
void TimeFieldUpdate(benchmark::State& state, const Fill& fill) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = StoryWithText(0);
    qw::AddFieldServices(*model);
    qw::PieceTable& story = *model->MainPieceTable();
    fill(*model, story, count);
    state.ResumeTiming();
    qw::FieldUpdater(story).UpdateFields(qw::UpdateFieldOperationType::Normal);
    benchmark::DoNotOptimize(story.DocumentEndLogPosition());
  }
  state.SetComplexityN(state.range(0));
}

// Times `edit` on a model that `prepare` makes, untimed, for `count` fields.
template <typename Prepare, typename Edit>
void TimeStoryEdit(benchmark::State& state, const Prepare& prepare, const Edit& edit) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<qw::DocumentModel> model = prepare(count);
    state.ResumeTiming();
    edit(*model, *model->MainPieceTable(), count);
    benchmark::DoNotOptimize(model->MainPieceTable()->Fields().Count());
  }
  state.SetComplexityN(state.range(0));
}

// Each field takes one character and adds three marks; one character stays between them.
std::unique_ptr<qw::DocumentModel> TextForFields(int32_t count) {
  return StoryWithText(5 * count + 1);
}

// Fields side by side: each new one goes after the last.
void BM_AddFieldsInARow(benchmark::State& state) {
  TimeStoryEdit(state, TextForFields, [](qw::DocumentModel&, qw::PieceTable& story, int32_t count) {
    for (int32_t i = 0; i < count; ++i) story.CreateField(i * 5, 1);
  });
}
BENCHMARK(BM_AddFieldsInARow)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

// Fields side by side in the code of one big field: each finds its parent by search.
void BM_AddFieldsInsideOneField(benchmark::State& state) {
  TimeStoryEdit(
      state,
      [](int32_t count) {
        auto model = StoryWithText(5 * count + 2);
        model->MainPieceTable()->CreateField(0, 5 * count + 1);
        return model;
      },
      [](qw::DocumentModel&, qw::PieceTable& story, int32_t count) {
        for (int32_t i = 0; i < count; ++i) story.CreateField(1 + i * 5, 1);
      });
}
BENCHMARK(BM_AddFieldsInsideOneField)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Fields side by side, each new one before the last.
void BM_AddFieldsFromTheEndBack(benchmark::State& state) {
  TimeStoryEdit(state, TextForFields, [](qw::DocumentModel&, qw::PieceTable& story, int32_t count) {
    for (int32_t i = count - 1; i >= 0; --i) story.CreateField(i * 5, 1);
  });
}
BENCHMARK(BM_AddFieldsFromTheEndBack)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Every field of a story deleted at once, and the deletion undone.
void BM_DeleteAllFieldsAndUndo(benchmark::State& state) {
  TimeStoryEdit(
      state,
      [](int32_t count) {
        auto model = TextForFields(count);
        for (int32_t i = 0; i < count; ++i) model->MainPieceTable()->CreateField(i * 8, 1);
        model->SwitchToNormalHistory(true);
        return model;
      },
      [](qw::DocumentModel& model, qw::PieceTable& story, int32_t) {
        story.DeleteContent(0, story.DocumentEndLogPosition());
        model.History().Undo();
      });
}
BENCHMARK(BM_DeleteAllFieldsAndUndo)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_NumericPictures(benchmark::State& state) {
  const qw::NumericFieldFormatter formatter(qw::Culture::Create("en-US"));
  double value = 1234.567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatter.Format(value, u"#,##0.00", true));
    value += 1.25;
  }
}
BENCHMARK(BM_NumericPictures)->Iterations(1000000);

// A story of `count` fields side by side, their codes taken in turn from a few typical ones.
std::unique_ptr<qw::DocumentModel> StoryWithFieldCodes(int32_t count) {
  static const std::u16string kCodes[] = {u" PAGE \\* MERGEFORMAT ", u"=2+3*4/(1-5)^2",
                                          u"HYPERLINK \"http://example.com/a\" \\o \"tip\"",
                                          u"DATE \\@ \"dd.MM.yyyy\"",
                                          u"SEQ Figure \\r 10 \\* ROMAN"};
  std::u16string text;
  std::vector<std::pair<int32_t, int32_t>> codes;
  for (int32_t i = 0; i < count; ++i) {
    const std::u16string& code = kCodes[static_cast<size_t>(i) % std::size(kCodes)];
    codes.emplace_back(static_cast<int32_t>(text.size()), static_cast<int32_t>(code.size()));
    text += code + u" ";
  }
  auto model = StoryWithText(0);
  qw::PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, text);
  // Each field before a code moves it by its three marks.
  int32_t marks = 0;
  for (const auto& [start, length] : codes) {
    story.CreateField(start + marks, length);
    marks += 3;
  }
  return model;
}

void BM_ScanFieldCodes(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  auto model = StoryWithFieldCodes(count);
  qw::PieceTable& story = *model->MainPieceTable();
  for (auto _ : state) {
    int64_t tokens = 0;
    for (int32_t i = 0; i < story.Fields().Count(); ++i) {
      const qw::Field& field = *story.Fields().GetItem(i);
      qw::DocumentFieldIterator iterator(story, field.Code().Start(), field.Code().End());
      qw::FieldScanner scanner(iterator);
      while (scanner.Scan()->Kind() != qw::TokenKind::Eof) ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ScanFieldCodes)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DatePictures(benchmark::State& state) {
  const qw::DateTimeFieldFormatter formatter(qw::Culture::Create("en-US"));
  qw::DateTimeValue value{45000.3};
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatter.Format(value, u"dddd, d MMMM yyyy h:mm:ss am/pm", true));
    value.days += 0.37;
  }
}
BENCHMARK(BM_DatePictures)->Iterations(1000000);

void BM_Formulas(benchmark::State& state) {
  const auto culture = qw::Culture::Create("en-US");
  qw::MathematicalCalculator calculator;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculator.Calculate(u"(12.5+3*4)/2^3-7%", culture));
  }
}
BENCHMARK(BM_Formulas)->Iterations(100000);

// `count` groups of three DOCVARIABLE fields, each inside the code of the next: updating reads
// every inner result before the field around it.
void BM_UpdateNestedFields(benchmark::State& state) {
  TimeFieldUpdate(state, [](qw::DocumentModel& model, qw::PieceTable& story, int32_t count) {
    model.Variables().Add(u"a", std::u16string(u"b"));
    model.Variables().Add(u"b", std::u16string(u"c"));
    model.Variables().Add(u"c", std::u16string(u"value"));
    const std::u16string group = u"DOCVARIABLE DOCVARIABLE DOCVARIABLE a ";
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) text += group;
    story.InsertText(0, text);
    const auto size = static_cast<int32_t>(group.size());
    for (int32_t i = count - 1; i >= 0; --i) {
      story.CreateField(i * size + 24, 13);
      story.CreateField(i * size + 12, 12 + 16);
      story.CreateField(i * size, 12 + 31);
    }
  });
}
BENCHMARK(BM_UpdateNestedFields)->Arg(5000)->Unit(benchmark::kMillisecond);

// SEQ fields are counted from the last one counted on, not from the start of the story. All of
// them stand in one paragraph here: the positions the story looks up come from the run start
// sums it keeps up to the first run changed, not from summing the paragraph's runs each time,
// and a result replaced moves the run indexes of the fields after it only when they are read.
void BM_UpdateSequenceFields(benchmark::State& state) {
  TimeFieldUpdate(state, [](qw::DocumentModel&, qw::PieceTable& story, int32_t count) {
    const std::u16string code = u"SEQ Figure ";
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) text += code;
    story.InsertText(0, text);
    const auto size = static_cast<int32_t>(code.size());
    for (int32_t i = count - 1; i >= 0; --i) story.CreateField(i * size, size - 1);
  });
}
BENCHMARK(BM_UpdateSequenceFields)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// `count` SEQ fields, one per paragraph, updated once (untimed) and then again (timed) and again
// in the first run: the second update of a finished document, the usual case, replaces every
// result with the same number and must stay linear as the first.
void BM_UpdateSequenceFieldsFirstAndAgain(benchmark::State& state, bool again) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = StoryWithText(0);
    qw::AddFieldServices(*model);
    qw::PieceTable& story = *model->MainPieceTable();
    const std::u16string code = u"SEQ fig";
    const auto paragraph_length = static_cast<int32_t>(code.size()) + 1;
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) text += code + u"\r\n";
    story.InsertPlainText(0, text);
    for (int32_t i = 0; i < count; ++i)
      story.CreateField(i * (paragraph_length + 3), paragraph_length - 1);
    if (again) qw::FieldUpdater(story).UpdateFields(qw::UpdateFieldOperationType::Normal);
    state.ResumeTiming();
    qw::FieldUpdater(story).UpdateFields(qw::UpdateFieldOperationType::Normal);
    benchmark::DoNotOptimize(story.DocumentEndLogPosition());
  }
  state.SetComplexityN(state.range(0));
}
void BM_UpdateSequenceFieldsFirst(benchmark::State& state) {
  BM_UpdateSequenceFieldsFirstAndAgain(state, false);
}
void BM_UpdateSequenceFieldsAgain(benchmark::State& state) {
  BM_UpdateSequenceFieldsFirstAndAgain(state, true);
}
BENCHMARK(BM_UpdateSequenceFieldsFirst)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateSequenceFieldsAgain)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Numbered captions: one SEQ field per paragraph, as figures and tables are numbered. The fields'
// own work (counting, reading codes, replacing results) is linear in their number.
void BM_UpdateSequenceCaptions(benchmark::State& state) {
  TimeFieldUpdate(state, [](qw::DocumentModel&, qw::PieceTable& story, int32_t count) {
    const std::u16string code = u"SEQ Figure";
    const auto paragraph_length = static_cast<int32_t>(code.size()) + 1;
    for (int32_t i = 0; i < count; ++i) {
      story.InsertText(story.DocumentEndLogPosition(), code);
      story.InsertParagraph(story.DocumentEndLogPosition());
    }
    for (int32_t i = count - 1; i >= 0; --i)
      story.CreateField(i * paragraph_length, paragraph_length - 1);
  });
}
BENCHMARK(BM_UpdateSequenceCaptions)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// An IF whose chosen text holds many fields: the text is copied once with the fields in it, so
// the update grows with the text.
void BM_UpdateIfShowingFields(benchmark::State& state) {
  TimeFieldUpdate(state, [](qw::DocumentModel& model, qw::PieceTable& story, int32_t count) {
    model.Variables().Add(u"a", std::u16string(u"value"));
    const std::u16string group = u"DOCVARIABLE ax ";
    std::u16string text = u"IF 1 = 1 \"";
    for (int32_t i = 0; i < count; ++i) text += group;
    text += u"\" \"no\"old";
    story.InsertText(0, text);
    const auto size = static_cast<int32_t>(group.size());
    // Each inner field: the code "DOCVARIABLE a" and the result "x"; from the last one back, so
    // that the marks added do not move the codes still to come.
    for (int32_t i = count - 1; i >= 0; --i)
      story.CreateFieldWithResult(10 + i * size, 23 + i * size, 1);
    const auto code_length = static_cast<int32_t>(text.size()) - 3 + 3 * count;
    story.CreateFieldWithResult(0, code_length, 3);
  });
}
BENCHMARK(BM_UpdateIfShowingFields)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A table of contents over many headings: the walk collects them, every heading gets its bookmark
// and every entry its page reference, all in one update.
void BM_UpdateTableOfContents(benchmark::State& state) {
  TimeFieldUpdate(state, [](qw::DocumentModel& model, qw::PieceTable& story, int32_t count) {
    const int32_t heading = model.ParagraphStyles().GetHeadingParagraphStyle(1);
    for (int32_t i = 0; i < count; ++i) {
      story.InsertText(story.DocumentEndLogPosition(), u"Heading");
      story.InsertParagraph(story.DocumentEndLogPosition());
      story.Paragraphs().GetItem(i)->SetParagraphStyleIndex(heading);
    }
    story.InsertParagraph(0);
    story.InsertText(0, u"TOC \\h");
    story.CreateField(0, 6);
  });
}
BENCHMARK(BM_UpdateTableOfContents)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A story of `count` hyperlinks in paragraphs of four, each "see " before it, its code and its text
// "link i" as result; the model keeps its history from here on.
std::unique_ptr<qw::DocumentModel> StoryWithLinks(int32_t count) {
  auto model = StoryWithText(0);
  qw::AddFieldServices(*model);
  qw::PieceTable& story = *model->MainPieceTable();
  struct Link {
    int32_t start;
    int32_t code;
    int32_t result;
  };
  std::vector<Link> links;
  for (int32_t i = 0; i < count; ++i) {
    const std::u16string number = qw::Utf8ToUtf16(std::to_string(i));
    const std::u16string code = u"HYPERLINK \"http://example.com/" + number + u"\"";
    const std::u16string result = u"link " + number;
    story.InsertText(story.DocumentEndLogPosition(), u"see ");
    links.push_back({story.DocumentEndLogPosition(), static_cast<int32_t>(code.size()),
                     static_cast<int32_t>(result.size())});
    story.InsertText(story.DocumentEndLogPosition(), code + result + u" ");
    if (i % 4 == 3) story.InsertParagraph(story.DocumentEndLogPosition());
  }
  // From the end back, so that the marks of one field do not move the text of the next.
  for (auto link = links.rbegin(); link != links.rend(); ++link)
    story.CreateFieldWithResult(link->start, link->start + link->code, link->result);
  for (int32_t i = 0; i < count; ++i) {
    qw::HyperlinkInfo info;
    info.navigate_uri = u"http://example.com/" + qw::Utf8ToUtf16(std::to_string(i));
    story.InsertHyperlinkInfo(i, info);
  }
  model->SwitchToNormalHistory(true);
  return model;
}

// `count` links pasted into the middle of a story of `count` links, the paste undone and done
// again: each inserted run costs the same whatever the sizes (flat "ns_per_run" counters), as
// the fields it moves take their shifts lazily and each copied field finds its place by search.
void BM_PasteLinksIntoLinks(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto count = static_cast<int32_t>(state.range(0));
  double paste = 0;
  double undo = 0;
  double redo = 0;
  double runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<qw::DocumentModel> target = StoryWithLinks(count);
    qw::PieceTable& story = *target->MainPieceTable();
    auto clip = qw::DocumentModel::Create();
    qw::DocumentModelCopyOptions options(0, story.DocumentEndLogPosition());
    qw::DocumentModelCopyCommand copy(story, *clip, options);
    copy.SetSuppressFieldsUpdate(true);
    copy.Execute();
    // Just before the middle link's "see ".
    const int32_t middle = story.GetRunLogPosition(story.Fields()[count / 2]->FirstRunIndex()) - 4;
    const int32_t runs_before = story.Runs().Count();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    qw::PieceTableInsertContentConvertedToDocumentModelCommand command(
        story, *clip, middle, qw::RichEditInsertOptions::KeepSourceFormatting, false);
    command.Execute();
    const Clock::time_point pasted = Clock::now();
    target->History().Undo();
    const Clock::time_point undone = Clock::now();
    target->History().Redo();
    const Clock::time_point redone = Clock::now();
    runs += story.Runs().Count() - runs_before;
    paste += std::chrono::duration<double, std::nano>(pasted - start).count();
    undo += std::chrono::duration<double, std::nano>(undone - pasted).count();
    redo += std::chrono::duration<double, std::nano>(redone - undone).count();
    if (story.Fields().Count() != 2 * count) state.SkipWithError("the links were not pasted");
  }
  state.counters["runs_pasted"] = runs / static_cast<double>(state.iterations());
  state.counters["paste_ns_per_run"] = paste / runs;
  state.counters["undo_ns_per_run"] = undo / runs;
  state.counters["redo_ns_per_run"] = redo / runs;
}
BENCHMARK(BM_PasteLinksIntoLinks)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
