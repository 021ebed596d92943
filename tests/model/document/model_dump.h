// Dumps of the main story for tests that compare a model before and after an edit, its undo and
// its redo.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <iterator>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/intervals/document_intervals.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::testing_dump {

inline std::u16string Number(int32_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Appends the number's digits, with no string made for them on the way: the dumps of a large
// story write millions.
inline void AppendNumber(std::u16string& out, int32_t value) {
  char digits[12];
  char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

// A story's runs: separated by "|", paragraph marks as "¶", section marks as "§", and with
// `star_bold` a "*" before every bold run.
inline std::u16string RunsDump(const PieceTable& story, bool star_bold = false) {
  std::u16string out;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (i) out += u"|";
    if (dynamic_cast<const SectionRun*>(run)) {
      out += u"\u00A7";
    } else if (dynamic_cast<const ParagraphRun*>(run)) {
      out += u"\u00B6";
    } else {
      if (star_bold && run->FontBold()) out += u"*";
      out += run->GetRawText(story.TextBuffer());
    }
  }
  return out;
}

// The main story as its runs and paragraphs hold it.
inline std::u16string Dump(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  return RunsDump(main) + u" paragraphs=" + Number(main.Paragraphs().Count());
}

// Dump plus every paragraph's first run, last run, position and length, and the sections'
// paragraph ranges: what an undo must restore besides the text.
inline std::u16string DumpWithStructure(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  std::u16string out = Dump(model);
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const SimpleParagraph* paragraph = main.Paragraphs()[p];
    out += u" [";
    AppendNumber(out, paragraph->FirstRunIndex());
    out += u'-';
    AppendNumber(out, paragraph->LastRunIndex());
    out += u'@';
    AppendNumber(out, paragraph->LogPosition());
    out += u'+';
    AppendNumber(out, paragraph->Length());
    out += u']';
  }
  out += u" sections";
  const SectionCollection& sections = model.Sections();
  for (int32_t s = 0; s < sections.Count(); ++s) {
    out += u' ';
    AppendNumber(out, sections.GetItem(s)->FirstParagraphIndex());
    out += u'-';
    AppendNumber(out, sections.GetItem(s)->LastParagraphIndex());
  }
  return out;
}

// The formatting that the story's runs, paragraphs and sections hold, as the indexes of their
// property records (equal records share an index) and styles: "c" runs, "p" paragraphs, "s"
// sections (margins, columns, page, general settings).
inline std::u16string DumpFormatting(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  std::u16string out = u"c";
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const TextRunBase& run = *main.Run(i);
    out += u' ';
    AppendNumber(out, run.CharacterProperties().Index());
    out += u'/';
    AppendNumber(out, run.CharacterStyleIndex());
  }
  out += u" p";
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const SimpleParagraph& paragraph = *main.Paragraphs()[p];
    out += u' ';
    AppendNumber(out, paragraph.ParagraphProperties().Index());
    out += u'/';
    AppendNumber(out, paragraph.ParagraphStyleIndex());
  }
  out += u" s";
  const SectionCollection& sections = model.Sections();
  for (int32_t s = 0; s < sections.Count(); ++s) {
    const Section& section = *sections.GetItem(s);
    out += u" " + Number(section.Margins().Index()) + u"." + Number(section.Columns().Index()) +
           u"." + Number(section.Page().Index()) + u"." + Number(section.GeneralSettings().Index());
  }
  return out;
}

// A model position as all of its parts: log position, paragraph, run and the run's start.
inline std::u16string DumpPosition(const DocumentModelPosition& position) {
  return Number(position.LogPosition()) + u"(p" + Number(position.ParagraphIndex()) + u" r" +
         Number(position.RunIndex()) + u"@" + Number(position.RunStartLogPosition()) + u")";
}

// Every interval of the collection in its order, both ends in full.
inline std::u16string DumpIntervals(const DocumentIntervalCollection& intervals) {
  std::u16string out;
  for (int32_t i = 0; i < intervals.Count(); ++i) {
    const RunInfo& ends = intervals.GetItem(i)->Interval();
    out += u"[" + DumpPosition(ends.Start()) + u"," + DumpPosition(ends.End()) + u"]";
  }
  return out;
}

// Empty when the position agrees with its story: its run lies in its paragraph, starts at its
// run start and holds its log position; otherwise what disagrees.
inline std::u16string PositionFault(const DocumentModelPosition& position) {
  const auto& story = *static_cast<const PieceTable*>(position.PieceTable());
  const int32_t run_index = position.RunIndex();
  if (run_index < 0 || run_index >= story.Runs().Count()) return u"run out of range";
  const TextRunBase& run = *story.Run(run_index);
  if (run.Paragraph()->Index() != position.ParagraphIndex())
    return u"run in paragraph " + Number(run.Paragraph()->Index());
  if (story.GetRunLogPosition(run_index) != position.RunStartLogPosition())
    return u"run starts at " + Number(story.GetRunLogPosition(run_index));
  if (position.GetRunOffset() < 0 || position.GetRunOffset() >= run.Length())
    return u"outside its run";
  return u"";
}

// The first interval end that disagrees with the story, or empty.
inline std::u16string IntervalFaults(const DocumentIntervalCollection& intervals) {
  for (int32_t i = 0; i < intervals.Count(); ++i) {
    const RunInfo& ends = intervals.GetItem(i)->Interval();
    for (const DocumentModelPosition* end : {&ends.Start(), &ends.End()}) {
      std::u16string fault = PositionFault(*end);
      if (!fault.empty())
        return u"interval " + Number(i) + u" at " + DumpPosition(*end) + u": " + fault;
    }
  }
  return u"";
}

// The change made since `before` is one undo step: undo gives `before` back, redo the change.
inline void ExpectOneUndoStep(DocumentModel& model, const std::u16string& before) {
  const std::u16string after = DumpWithStructure(model);
  ASSERT_EQ(model.History().Count(), 1);
  model.Undo();
  EXPECT_EQ(DumpWithStructure(model), before);
  model.Redo();
  EXPECT_EQ(DumpWithStructure(model), after);
}

}  // namespace qw::testing_dump
