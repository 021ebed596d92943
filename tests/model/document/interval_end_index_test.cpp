// A collection moves only the intervals with an end at an edit and lets the others take their
// shift when read. Whatever the edits, the removals and the ends set in between, every interval
// must end up exactly where an interval that hears every notification itself ends up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/utf.h"
#include "followed_intervals.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::DumpPosition;
using testing_dump::FollowedInterval;

// An interval of the collection and its twin, which hears the story's notifications alone.
struct Twin {
  CustomDocumentInterval* kept = nullptr;
  std::unique_ptr<FollowedInterval> alone;
  StructureChangedSubscription subscription;
};

class IntervalEndIndexWalk {
 public:
  explicit IntervalEndIndexWalk(uint32_t seed)
      : model_(DocumentModel::Create()),
        collection_(Story()),
        subscription_(Story()->AddStructureListener(collection_)),
        random_(seed) {
    Story()->InsertText(0, u"abcdefghijklmnopqrstuvwxyz");
    for (int32_t at : {20, 15, 10, 5}) Story()->InsertParagraph(at);
    model_->History().Clear();
    for (int i = 0; i < 24; ++i) AddInterval();
  }

  // One random step; the text of the first difference found after it, or empty.
  std::string Step() {
    const int32_t end = Story()->DocumentEndLogPosition();
    std::string step;
    switch (Pick(9)) {
      case 0:
      case 1:
        step = "insert text";
        Story()->InsertText(Pick(end + 1), u"xy");
        break;
      case 2:
        step = "insert paragraph";
        Story()->InsertParagraph(Pick(end + 1));
        break;
      case 3:
      case 4:
        if (end < 2) return {};
        step = "delete";
        {
          const int32_t at = Pick(end - 1);
          Story()->DeleteContent(at, 1 + Pick(std::min(6, end - 1 - at)));
        }
        break;
      case 5:
        step = "undo/redo";
        if (Pick(3) == 0 && model_->History().CanRedo()) {
          model_->Redo();
        } else if (model_->History().CanUndo()) {
          model_->Undo();
        }
        break;
      case 6:
        step = "add";
        AddInterval();
        break;
      case 7:
        if (twins_.empty()) return {};
        step = "remove";
        {
          const auto at = static_cast<size_t>(Pick(static_cast<int32_t>(twins_.size())));
          collection_.Delete(collection_.IndexOf(twins_[at]->kept));
          twins_.erase(twins_.begin() + static_cast<ptrdiff_t>(at));
        }
        break;
      default:
        if (twins_.empty()) return {};
        step = "set an end";
        {
          Twin& twin = *twins_[static_cast<size_t>(Pick(static_cast<int32_t>(twins_.size())))];
          const int32_t value = Pick(end + 1);
          if (Pick(2) == 0) {
            twin.kept->SetStart(value);
            twin.alone->SetStart(value);
          } else {
            twin.kept->SetEnd(value);
            twin.alone->SetEnd(value);
          }
        }
        break;
    }
    return Difference(step);
  }

 private:
  PieceTable* Story() const { return model_->MainPieceTable(); }
  int32_t Pick(int32_t count) {
    return static_cast<int32_t>(random_() % static_cast<uint32_t>(std::max(count, 1)));
  }

  void AddInterval() {
    const int32_t end = Story()->DocumentEndLogPosition();
    const int32_t start = Pick(end + 1);
    const int32_t stop = start + Pick(std::min(end - start, 8) + 1);
    auto twin = std::make_unique<Twin>();
    twin->alone = std::make_unique<FollowedInterval>(Story());
    auto kept = std::make_unique<FollowedInterval>(Story());
    for (CustomDocumentInterval* interval : {twin->alone.get(), kept.get()}) {
      interval->SetStart(start);
      interval->SetEnd(stop);
    }
    twin->subscription = Story()->AddStructureListener(*twin->alone);
    twin->kept = kept.get();
    collection_.Add(std::move(kept));
    twins_.push_back(std::move(twin));
  }

  std::string Difference(const std::string& step) {
    for (const auto& twin : twins_) {
      const RunInfo& kept = twin->kept->Interval();
      const RunInfo& alone = twin->alone->Interval();
      for (auto [a, b] : {std::pair{&kept.Start(), &alone.Start()}, {&kept.End(), &alone.End()}}) {
        if (DumpPosition(*a) == DumpPosition(*b)) continue;
        return "after " + step + ": " + Utf16ToUtf8(DumpPosition(*a)) + " instead of " +
               Utf16ToUtf8(DumpPosition(*b));
      }
    }
    // The intervals with an end in a stretch of runs are found, and only those.
    const int32_t first_run = Pick(8);
    const int32_t last_run = first_run + Pick(4);
    std::set<const CustomDocumentInterval*> expected;
    for (const auto& twin : twins_) {
      const RunInfo& ends = twin->kept->Interval();
      for (const DocumentModelPosition* end : {&ends.Start(), &ends.End()})
        if (end->RunIndex() >= first_run && end->RunIndex() <= last_run)
          expected.insert(twin->kept);
    }
    const std::vector<CustomDocumentInterval*> found =
        collection_.WithEndInRuns(first_run, last_run);
    const std::set<const CustomDocumentInterval*> found_set(found.begin(), found.end());
    if (found_set != expected || found.size() != found_set.size())
      return "after " + step + ": " + std::to_string(found.size()) + " intervals in runs " +
             std::to_string(first_run) + ".." + std::to_string(last_run) + " instead of " +
             std::to_string(expected.size());
    return {};
  }

  std::unique_ptr<DocumentModel> model_;
  DocumentIntervalCollection collection_;
  StructureChangedSubscription subscription_;
  std::minstd_rand random_;
  std::vector<std::unique_ptr<Twin>> twins_;
};

TEST(IntervalEndIndex, IntervalsInACollectionMoveAsIntervalsThatHearEveryEdit) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    IntervalEndIndexWalk walk(seed);
    for (int step = 0; step < 300; ++step) {
      const std::string difference = walk.Step();
      ASSERT_EQ(difference, "") << "seed " << seed << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace qw
