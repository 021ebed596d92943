// Custom marks: places in a story that the application pins, each with data of its own, and that
// the painters draw. A mark follows edits as any position anchor does: its story hands every
// text notification to its collection, which passes it to each mark.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/structure_changed_listener.h"
#include "model/intervals/document_intervals.h"

namespace qw {

class CustomMark {
 public:
  // `user_data` is the creator's business; the mark only keeps it.
  CustomMark(const DocumentModelPosition& position, std::any user_data)
      : position_(position), user_data_(std::move(user_data)) {}
  CustomMark(const CustomMark&) = delete;
  CustomMark& operator=(const CustomMark&) = delete;

  const DocumentModelPosition& Position() const { return position_; }
  const std::any& UserData() const { return user_data_; }
  DocumentModelPositionAnchor& Anchor() { return anchor_; }

 private:
  DocumentModelPosition position_;
  DocumentModelPositionAnchor anchor_{position_};  // after the position it moves
  std::any user_data_;
};

// Owns the marks of one story, in the order they were added.
class CustomMarkCollection final : public TextNotificationForwarder {
 public:
  int32_t Count() const { return static_cast<int32_t>(marks_.size()); }
  CustomMark* GetItem(int32_t index) const { return CheckedItem(marks_, index).get(); }
  CustomMark* Add(std::unique_ptr<CustomMark> mark) {
    marks_.push_back(std::move(mark));
    return marks_.back().get();
  }
  void Clear() { marks_.clear(); }

 private:
  // Every mark's anchor follows the text notifications of the story.
  void ForwardTextNotification(const TextNotification& notification) override {
    std::visit(
        [this](const auto& n) {
          for (const auto& mark : marks_) Notify(mark->Anchor(), n);
        },
        notification);
  }

  std::vector<std::unique_ptr<CustomMark>> marks_;
};

}  // namespace qw
