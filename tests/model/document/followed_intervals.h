// Intervals of the main story held the way bookmarks and permissions hold theirs: in a collection
// that hears every structure notification of the story.
#pragma once

#include <cstdint>
#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"

namespace qw::testing_dump {

class FollowedInterval : public DocumentInterval {
 public:
  using DocumentInterval::DocumentInterval;

 protected:
  void OnChangedCore() override {}
};

class FollowedIntervals {
 public:
  explicit FollowedIntervals(PieceTable& piece_table)
      : collection_(&piece_table), subscription_(piece_table.AddStructureListener(collection_)) {}

  // Adds [start, end] (log positions); the collection keeps them sorted.
  void Add(int32_t start, int32_t end) {
    auto interval = std::make_unique<FollowedInterval>(collection_.PieceTable());
    interval->SetStart(start);
    interval->SetEnd(end);
    collection_.Add(std::move(interval));
  }
  const DocumentIntervalCollection& Collection() const { return collection_; }

 private:
  DocumentIntervalCollection collection_;
  StructureChangedSubscription subscription_;
};

}  // namespace qw::testing_dump
