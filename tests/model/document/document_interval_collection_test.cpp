// The sorted interval collection: its order, its search and the events it raises.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"

namespace qw {
namespace {

// An interval with given ends that ignores change notices, as the tests look only at the
// collection's order and events.
class PlainInterval : public DocumentInterval {
 public:
  PlainInterval(CustomPieceTable* piece_table, int32_t start, int32_t end)
      : DocumentInterval(piece_table) {
    SetStart(start);
    SetEnd(end);
  }

 protected:
  void OnChangedCore() override {}
};

class DocumentIntervalCollectionTest : public ::testing::Test {
 protected:
  // The story gets ten characters so that the positions 0 to 9 used below all exist in it. Both
  // handlers write to one list, which therefore also records the order of insertions against
  // deletions.
  DocumentIntervalCollectionTest() : model_(DocumentModel::Create()), collection_(Story()) {
    Story()->InsertText(0, u"abcdefghij");
    inserted_token_ = collection_.Inserted().Add(
        [this](DocumentIntervalCollection* sender, const DocumentIntervalEventArgs& args) {
          EXPECT_EQ(sender, &collection_);
          events_.push_back({'+', args.Index()});
        });
    removed_token_ = collection_.Removed().Add(
        [this](DocumentIntervalCollection* sender, const DocumentIntervalEventArgs& args) {
          EXPECT_EQ(sender, &collection_);
          events_.push_back({'-', args.Index()});
        });
  }

  PieceTable* Story() const { return model_->MainPieceTable(); }
  // The caller owns the interval until it moves it into the collection.
  std::unique_ptr<PlainInterval> Make(int32_t start, int32_t end) const {
    return std::make_unique<PlainInterval>(Story(), start, end);
  }
  // The collection's intervals as (start, end) pairs in index order.
  std::vector<std::pair<int32_t, int32_t>> Ends() const {
    std::vector<std::pair<int32_t, int32_t>> ends;
    collection_.ForEach(
        [&](CustomDocumentInterval& item) { ends.emplace_back(item.Start(), item.End()); });
    return ends;
  }

  // Must stay declared before the collection: members are initialised in this order, and the
  // collection's initialiser reads the main story through the model.
  std::unique_ptr<DocumentModel> model_;
  DocumentIntervalCollection collection_;
  EventToken inserted_token_ = 0;
  EventToken removed_token_ = 0;
  std::vector<std::pair<char, int32_t>> events_;
};

using Pairs = std::vector<std::pair<int32_t, int32_t>>;
using Events = std::vector<std::pair<char, int32_t>>;

// Sorted by start, then end; an interval equal to others goes after them, so three equal ones
// keep the order they came in.
TEST_F(DocumentIntervalCollectionTest, AddKeepsStartThenEndOrderAndEqualOnesInArrivalOrder) {
  // The returned index holds only at the time of the call. This interval enters at 0 and has moved
  // to 2 once (2, 3) and (0, 9) stand before it.
  const int32_t first_equal = collection_.Add(Make(2, 5));
  EXPECT_EQ(collection_.Add(Make(4, 4)), 1);
  // The starts are equal, so the smaller end 3 puts it before (2, 5). For (0, 9) the start decides
  // alone, however large the end.
  EXPECT_EQ(collection_.Add(Make(2, 3)), 0);
  EXPECT_EQ(collection_.Add(Make(0, 9)), 0);
  auto second = Make(2, 5);
  auto third = Make(2, 5);
  // Taken before the move, which leaves the smart pointers empty.
  const CustomDocumentInterval* second_raw = second.get();
  const CustomDocumentInterval* third_raw = third.get();
  EXPECT_EQ(first_equal, 0);
  // The list is (0, 9), (2, 3), (2, 5), (4, 4) here, so the place after the equal one is 3, and 4
  // for the next.
  EXPECT_EQ(collection_.Add(std::move(second)), 3);
  EXPECT_EQ(collection_.Add(std::move(third)), 4);

  EXPECT_EQ(Ends(), (Pairs{{0, 9}, {2, 3}, {2, 5}, {2, 5}, {2, 5}, {4, 4}}));
  // The look-up goes by identity: a search by ends could stop at index 2, where an equal interval
  // stands.
  EXPECT_EQ(collection_.IndexOf(second_raw), 3);
  EXPECT_EQ(collection_.IndexOf(third_raw), 4);
  EXPECT_EQ(collection_.IndexOf(nullptr), -1);
  EXPECT_EQ(collection_.InnerList().size(), 6u);
}

// Every insertion and deletion raises its event with the index it happened at; a deletion that
// does not free hands the interval back.
TEST_F(DocumentIntervalCollectionTest, EventsCarryTheIndexOfTheChange) {
  collection_.Add(Make(3, 4));
  collection_.Add(Make(1, 2));
  collection_.Add(Make(5, 6));
  // Insert takes the caller's index instead of searching for one. The list is now (1, 2), (2, 2),
  // (3, 4), (5, 6), so the deletion at 2 takes out (3, 4).
  collection_.Insert(1, Make(2, 2));
  std::unique_ptr<CustomDocumentInterval> kept = collection_.Delete(2, false);
  std::unique_ptr<CustomDocumentInterval> freed = collection_.Delete(0);

  EXPECT_EQ(events_, (Events{{'+', 0}, {'+', 0}, {'+', 2}, {'+', 1}, {'-', 2}, {'-', 0}}));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Start(), 3);
  // By default the deleted interval is freed, and the result is null.
  EXPECT_EQ(freed, nullptr);
  EXPECT_EQ(Ends(), (Pairs{{2, 2}, {5, 6}}));
}

TEST_F(DocumentIntervalCollectionTest, BadIndexesAreRefusedAndChangeNothing) {
  collection_.Add(Make(1, 2));
  // With one interval held, 2 is beyond even the place after the last, and 1 is no index to delete
  // at.
  EXPECT_THROW(collection_.Insert(2, Make(3, 3)), Exception);
  EXPECT_THROW(collection_.Insert(-1, Make(3, 3)), Exception);
  EXPECT_THROW(collection_.Insert(0, nullptr), Exception);
  EXPECT_THROW(collection_.Delete(1), Exception);
  EXPECT_EQ(Ends(), (Pairs{{1, 2}}));
  // Just the first insertion's event is there, so a refused call raises nothing.
  EXPECT_EQ(events_, (Events{{'+', 0}}));
}

// The found index, or the complement of the place where the wanted interval would go.
TEST_F(DocumentIntervalCollectionTest, BinarySearchAnswersTheComplementOfTheInsertionIndex) {
  // The starts 1, 3, 5, 7 take the indexes 0 to 3. Wanting 4 ends between 3 and 5, at insertion
  // index 2, and gives ~2, which is -3. The complement keeps "goes at 0" (-1) apart from "found at
  // 0".
  for (int32_t start : {1, 3, 5, 7}) collection_.Add(Make(start, start + 1));
  const auto search = [&](int32_t wanted) {
    // The sign tells where the item lies relative to the wanted start: negative when it comes
    // before, so the search goes on to its right. Swapping the signs would send it the wrong way.
    return collection_.BinarySearch([wanted](const CustomDocumentInterval& item) {
      return item.Start() < wanted ? -1 : item.Start() > wanted ? 1 : 0;
    });
  };
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {1, 0}, {7, 3}, {0, ~0}, {4, ~2}, {9, ~4}};
  for (const auto& [wanted, expected] : cases) EXPECT_EQ(search(wanted), expected) << wanted;

  // Even a comparison that accepts everything finds nothing in an empty collection.
  DocumentIntervalCollection empty(Story());
  EXPECT_EQ(empty.BinarySearch([](const CustomDocumentInterval&) { return 0; }), ~0);
}

// The notifier routines hand the record to the listener unchanged.
TEST(StructureNotifiers, CallTheListenersHandlerWithTheRecord) {
  struct Recorder : IDocumentModelStructureChangedListener {
    void OnRunJoined(const RunJoined& n) override { joined.push_back(n.tail_run_length); }
    void OnEndMultipleRunSplit(const EndMultipleRunSplit&) override { ++ends; }
    std::vector<int32_t> joined;
    int ends = 0;
  } recorder;
  recorder.OnRunJoined({.joined_run_index = 1, .tail_run_length = 7});
  recorder.OnEndMultipleRunSplit({});
  // The recorder does not override this handler; the interface's own takes the record, and neither
  // result below changes.
  recorder.OnRunSplit({.run_index = 2});
  EXPECT_EQ(recorder.joined, std::vector<int32_t>{7});
  EXPECT_EQ(recorder.ends, 1);
}

}  // namespace
}  // namespace qw
