// Dumps of the main story for tests that compare a model before and after an edit, its undo and
// its redo.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/document/document_model.h"
#include "model/document/text_runs.h"

namespace qw::testing_dump {

inline std::u16string Number(int32_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The main story as its runs and paragraphs hold it: runs separated by "|", paragraph marks as
// "¶", section marks as "§".
inline std::u16string Dump(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  std::u16string out;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const TextRunBase* run = main.Run(i);
    if (i) out += u"|";
    if (dynamic_cast<const SectionRun*>(run)) {
      out += u"\u00A7";
    } else if (dynamic_cast<const ParagraphRun*>(run)) {
      out += u"\u00B6";
    } else {
      out += run->GetRawText(main.TextBuffer());
    }
  }
  out += u" paragraphs=" + Number(main.Paragraphs().Count());
  return out;
}

// Dump plus every paragraph's first run, last run, position and length, and the sections'
// paragraph ranges: what an undo must restore besides the text.
inline std::u16string DumpWithStructure(const DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  std::u16string out = Dump(model);
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const SimpleParagraph* paragraph = main.Paragraphs()[p];
    out += u" [" + Number(paragraph->FirstRunIndex()) + u"-" + Number(paragraph->LastRunIndex()) +
           u"@" + Number(paragraph->LogPosition()) + u"+" + Number(paragraph->Length()) + u"]";
  }
  out += u" sections";
  const SectionCollection& sections = model.Sections();
  for (int32_t s = 0; s < sections.Count(); ++s)
    out += u" " + Number(sections.GetItem(s)->FirstParagraphIndex()) + u"-" +
           Number(sections.GetItem(s)->LastParagraphIndex());
  return out;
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
