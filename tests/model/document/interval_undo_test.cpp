// Undo gives every interval of the story back exactly as it was, whatever the edit did to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "followed_intervals.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::DumpIntervals;
using testing_dump::FollowedIntervals;
using testing_dump::IntervalFaults;

// "ab¶cd¶ef¶": three paragraphs of one run each, with nothing in the history.
void BuildThreeParagraphs(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(0, u"abcdef");
  story.InsertParagraph(4);
  story.InsertParagraph(2);
  model.History().Clear();
}

// What went wrong with the interval [start, end] when `length` characters at `from` were
// deleted, undone and redone; empty when nothing did.
std::string DeleteUndoRedo(int32_t start, int32_t end, int32_t from, int32_t length) {
  const std::unique_ptr<DocumentModel> owned_model = DocumentModel::Create();
  DocumentModel& model = *owned_model;
  BuildThreeParagraphs(model);
  FollowedIntervals intervals(*model.MainPieceTable());
  intervals.Add(start, end);
  const DocumentIntervalCollection& collection = intervals.Collection();
  const std::u16string before = DumpIntervals(collection);
  model.MainPieceTable()->DeleteContent(from, length);
  const std::u16string after = DumpIntervals(collection);
  if (std::u16string fault = IntervalFaults(collection); !fault.empty())
    return "after the deletion " + Utf16ToUtf8(fault);
  model.Undo();
  if (DumpIntervals(collection) != before)
    return "undo gave " + Utf16ToUtf8(DumpIntervals(collection)) + " for " + Utf16ToUtf8(before);
  model.Redo();
  if (DumpIntervals(collection) != after)
    return "redo gave " + Utf16ToUtf8(DumpIntervals(collection)) + " for " + Utf16ToUtf8(after);
  return "";
}

// Every interval of "ab¶cd¶ef¶" against every deletion in it: the deletion may empty the
// interval, cut one end, or join its paragraph to another; undo puts both ends back in full (log
// position, paragraph, run and run start) and redo repeats what the deletion did.
TEST(IntervalUndo, UndoingAnyDeletionRestoresEveryIntervalExactly) {
  constexpr int32_t kStoryLength = 9;
  int32_t pairs = 0;
  std::vector<std::string> failures;
  for (int32_t start = 0; start < kStoryLength; ++start) {
    for (int32_t end = start; end < kStoryLength; ++end) {
      for (int32_t from = 0; from < kStoryLength; ++from) {
        for (int32_t length = 1; from + length <= kStoryLength; ++length) {
          ++pairs;
          std::string failure = DeleteUndoRedo(start, end, from, length);
          if (failure.empty()) continue;
          failures.push_back("[" + std::to_string(start) + "," + std::to_string(end) +
                             "] deleting " + std::to_string(length) + " at " +
                             std::to_string(from) + ": " + failure);
        }
      }
    }
  }
  EXPECT_EQ(pairs, 2025);
  const size_t failed = failures.size();
  failures.resize(std::min<size_t>(failed, 5));
  EXPECT_EQ(failed, 0u) << "the first: " << ::testing::PrintToString(failures);
}

enum class Edit { Section, Paragraph, Deletion };

void DoEdit(PieceTable& story, Edit edit, int32_t at) {
  switch (edit) {
    case Edit::Section:
      story.InsertSectionParagraph(at);
      break;
    case Edit::Paragraph:
      story.InsertParagraph(at);
      break;
    case Edit::Deletion:
      story.DeleteContent(at, 2);
      break;
  }
}

// The interval [0, end] of "ab¶cd¶" after `edit` at `at`; with `end_while_undone`, the end is
// set to `end_while_edited` after the edit, the edit undone, the end set to `end` and the edit
// redone.
std::u16string EndAfterEdit(Edit edit, int32_t at, int32_t end,
                            std::optional<int32_t> end_while_edited) {
  const std::unique_ptr<DocumentModel> owned_model = DocumentModel::Create();
  DocumentModel& model = *owned_model;
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(0, u"abcd");
  story.InsertParagraph(2);
  model.History().Clear();
  FollowedIntervals intervals(story);
  intervals.Add(0, 0);
  CustomDocumentInterval& interval = *intervals.Collection().GetItem(0);
  if (!end_while_edited) {
    interval.SetEnd(end);
    DoEdit(story, edit, at);
  } else {
    DoEdit(story, edit, at);
    interval.SetEnd(*end_while_edited);
    model.Undo();
    interval.SetEnd(end);
    model.Redo();
  }
  const std::u16string fault = IntervalFaults(intervals.Collection());
  return fault.empty() ? DumpIntervals(intervals.Collection()) : fault;
}

// An end set anew forgets how the edits before moved it: whatever the end was while the edit was
// undone, the redo moves the end just as the edit moved an end set there before it.
TEST(IntervalUndo, RedoMovesAnEndSetAnewAsTheEditDid) {
  constexpr int32_t kStoryLength = 6;
  std::vector<std::string> failures;
  for (Edit edit : {Edit::Section, Edit::Paragraph, Edit::Deletion}) {
    for (int32_t at = 0; at < kStoryLength - 1; ++at) {
      for (int32_t end = 0; end < kStoryLength; ++end) {
        const std::u16string expected = EndAfterEdit(edit, at, end, std::nullopt);
        for (int32_t earlier = 0; earlier < kStoryLength; ++earlier) {
          const std::u16string got = EndAfterEdit(edit, at, end, earlier);
          if (got == expected) continue;
          failures.push_back("edit " + std::to_string(static_cast<int>(edit)) + " at " +
                             std::to_string(at) + ", end " + std::to_string(earlier) + " then " +
                             std::to_string(end) + ": " + Utf16ToUtf8(got) + " instead of " +
                             Utf16ToUtf8(expected));
        }
      }
    }
  }
  const size_t failed = failures.size();
  failures.resize(std::min<size_t>(failed, 5));
  EXPECT_EQ(failed, 0u) << "the first: " << ::testing::PrintToString(failures);
}

}  // namespace
}  // namespace qw
