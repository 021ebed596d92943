// Undo gives every interval of the story back exactly as it was, whatever the edit did to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf.h"
#include "followed_intervals.h"
#include "model/document/document_model.h"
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

}  // namespace
}  // namespace qw
