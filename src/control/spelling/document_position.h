// The document as the spell checker sees it: positions over a story's model positions, the one
// null position, and the offset that two document positions differ by.
//
// Every operation checks the kind of the other position and both ends of the story, so that a
// position never leaves its story: arithmetic that would raises "'%s' is not a valid value for
// 'position'", arithmetic on the null position "An internal error occurred".
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "model/core/document_model_position.h"
#include "spelling/core/spell_checker_position.h"

namespace qw {

class CustomPieceTable;
class SimplePieceTable;

// Held around a position's reads of its story. Reading a story fills the story's own caches, so
// positions that the interface thread reads while the formatter's worker lays the same story out
// take the worker's token through one of these; positions without one read unguarded.
class IStoryReadGuard {
 public:
  virtual ~IStoryReadGuard() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

using StoryReadGuardPtr = std::shared_ptr<IStoryReadGuard>;

// Holds a guard (or none) for its lifetime.
class StoryReadScope {
 public:
  explicit StoryReadScope(IStoryReadGuard* guard) : guard_(guard) {
    if (guard_ != nullptr) guard_->Lock();
  }
  ~StoryReadScope() {
    if (guard_ != nullptr) guard_->Unlock();
  }
  StoryReadScope(const StoryReadScope&) = delete;
  StoryReadScope& operator=(const StoryReadScope&) = delete;

 private:
  IStoryReadGuard* guard_;
};

class DocumentPosition : public SpellCheckerPosition<DocumentModelPosition> {
 public:
  explicit DocumentPosition(const DocumentModelPosition& position, StoryReadGuardPtr guard = {})
      : position_(position), guard_(std::move(guard)) {}
  // At the start of the story.
  explicit DocumentPosition(CustomPieceTable* piece_table);

  // The positions an operation returns share the guard of the one it was asked of.
  static std::shared_ptr<DocumentPosition> Make(const DocumentModelPosition& position,
                                                StoryReadGuardPtr guard = {}) {
    return std::make_shared<DocumentPosition>(position, std::move(guard));
  }
  // The document position behind a spell-checker position; null for none or another kind.
  static DocumentPosition* From(const SpellCheckerPositionPtr& position) {
    return dynamic_cast<DocumentPosition*>(position.get());
  }

  DocumentModelPosition GetActualPosition() const override { return Position(); }
  void SetActualPosition(const DocumentModelPosition& value) override { position_ = value; }
  int32_t GetPositionHashCode() const override { return position_.GetHashCode(); }
  SpellCheckerPositionPtr GetZeroPosition() const override;

  // Brought up to date first when the position was marked invalid.
  const DocumentModelPosition& Position() const;
  virtual bool IsValid() const { return is_valid_; }
  // After the text controller changed the text under the position.
  void MarkInvalid() { is_valid_ = false; }
  // Finds paragraph and run again when the log position still lies in the story; else the
  // position stays invalid (and keeps its stored model position).
  virtual bool UpdatePosition() const;
  virtual int32_t GetLogPosition() const { return Position().LogPosition(); }
  CustomPieceTable* PieceTable() const { return Position().PieceTable(); }
  std::u16string ToString() const;
  const StoryReadGuardPtr& Guard() const { return guard_; }

  SpellCheckerPositionPtr Add(const ISpellCheckerPosition& position) const override;
  // 1 for none; only document positions compare.
  int32_t Compare(const ISpellCheckerPosition* position) const override;
  SpellCheckerPositionPtr MoveBackward() const override;
  SpellCheckerPositionPtr MoveForward() const override;
  SpellCheckerPositionPtr Subtract(const ISpellCheckerPosition& position) const override;
  SpellCheckerPositionPtr Clone() const override;
  int32_t ToInteger() const override { return GetLogPosition(); }

 protected:
  DocumentPosition() = default;

 private:
  SpellCheckerPositionPtr AtLogPosition(int64_t log_position, int32_t offset) const;

  // Mutable: reading an invalid position brings it up to date.
  mutable DocumentModelPosition position_;
  mutable bool is_valid_ = true;
  StoryReadGuardPtr guard_;
};

// The null position: log position 0, no story; arithmetic on it is an internal error.
class EmptyDocumentPosition final : public DocumentPosition {
 public:
  EmptyDocumentPosition() = default;
  // The one shared null position.
  static const SpellCheckerPositionPtr& Instance();

  DocumentModelPosition GetActualPosition() const override { return DocumentModelPosition::Null(); }
  void SetActualPosition(const DocumentModelPosition& /*value*/) override {}
  bool IsValid() const override { return true; }
  bool UpdatePosition() const override { return true; }
  int32_t GetLogPosition() const override { return 0; }
  SpellCheckerPositionPtr Add(const ISpellCheckerPosition& position) const override;
  SpellCheckerPositionPtr MoveBackward() const override;
  SpellCheckerPositionPtr MoveForward() const override;
  SpellCheckerPositionPtr Subtract(const ISpellCheckerPosition& position) const override;
  SpellCheckerPositionPtr Clone() const override;
};

// A signed number of characters between two document positions.
class PositionOffset final : public SpellCheckerPosition<int32_t> {
 public:
  explicit PositionOffset(int32_t value) : value_(value) {}
  static std::shared_ptr<PositionOffset> Make(int32_t value) {
    return std::make_shared<PositionOffset>(value);
  }

  int32_t GetActualPosition() const override { return value_; }
  void SetActualPosition(const int32_t& value) override { value_ = value; }
  int32_t GetPositionHashCode() const override { return value_; }
  SpellCheckerPositionPtr Add(const ISpellCheckerPosition& position) const override;
  int32_t Compare(const ISpellCheckerPosition* position) const override;
  SpellCheckerPositionPtr MoveBackward() const override { return Make(value_ - 1); }
  SpellCheckerPositionPtr MoveForward() const override { return Make(value_ + 1); }
  SpellCheckerPositionPtr Subtract(const ISpellCheckerPosition& position) const override;
  SpellCheckerPositionPtr Clone() const override { return Make(value_); }
  int32_t ToInteger() const override { return value_; }

 private:
  int32_t value_;
};

// The text of the story's visible runs from `from` to `to`: what a reader sees of the range.
std::u16string VisibleText(const SimplePieceTable& story, const DocumentModelPosition& from,
                           const DocumentModelPosition& to);

}  // namespace qw
