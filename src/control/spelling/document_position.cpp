/*
 * Arithmetic on spell-checker positions is done on the log positions of one story. A document
 * position first checks the kind of its argument; AtLogPosition then checks the target against the
 * story and builds a new position sharing the guard. A position marked invalid is found again when
 * Position() is next read, so const methods may rewrite position_ and is_valid_. Two document
 * positions differ by a PositionOffset, whose own arithmetic knows no story and wraps at 32 bits.
 */
#include "control/spelling/document_position.h"

#include <limits>
#include <optional>

#include "base/exception.h"
#include "model/core/custom_piece_table.h"
#include "model/story/simple_piece_table.h"
#include "model/story/visible_text_filter.h"

namespace qw {

namespace {

constexpr std::u16string_view kPositionArgument = u"position";

// What a position of a foreign kind reads as in the error message.
std::u16string ClassText(const ISpellCheckerPosition& position) {
  // Tested before its base class DocumentPosition, whose cast would match it too.
  if (dynamic_cast<const EmptyDocumentPosition*>(&position) != nullptr)
    return u"EmptyDocumentPosition";
  if (dynamic_cast<const DocumentPosition*>(&position) != nullptr) return u"DocumentPosition";
  if (dynamic_cast<const PositionOffset*>(&position) != nullptr) return u"PositionOffset";
  if (dynamic_cast<const SpellCheckerIntegerPosition*>(&position) != nullptr)
    return u"SpellCheckerIntegerPosition";
  return u"SpellCheckerPosition";
}

[[noreturn]] void ThrowInvalidPosition(const ISpellCheckerPosition& position) {
  ThrowArgumentExceptionForObjectValue(kPositionArgument,
                                       std::optional<std::u16string>(ClassText(position)));
}

const PositionOffset& RequireOffset(const ISpellCheckerPosition& position) {
  const auto* offset = dynamic_cast<const PositionOffset*>(&position);
  if (offset == nullptr) ThrowInvalidPosition(position);
  return *offset;
}

}  // namespace

DocumentPosition::DocumentPosition(CustomPieceTable* piece_table)
    : position_(DocumentModelPosition::FromLogPosition(piece_table,
                                                       piece_table->DocumentStartLogPosition())) {}

SpellCheckerPositionPtr DocumentPosition::GetZeroPosition() const {
  return EmptyDocumentPosition::Instance();
}

const DocumentModelPosition& DocumentPosition::Position() const {
  // When the log position no longer lies in the story, the stored position is returned as it is,
  // and the next read tries again.
  if (!IsValid()) UpdatePosition();
  return position_;
}

bool DocumentPosition::UpdatePosition() const {
  // MoveForward and others already hold the guard when an invalid position gets here, so Lock must
  // allow a second entry on the same thread.
  const StoryReadScope read(guard_.get());
  CustomPieceTable* piece_table = position_.PieceTable();
  const int32_t log_position = position_.LogPosition();
  // The end position itself counts as inside. The null test comes first because the bounds are
  // read through the pointer.
  is_valid_ = piece_table != nullptr && log_position >= piece_table->DocumentStartLogPosition() &&
              log_position <= piece_table->DocumentEndLogPosition();
  if (is_valid_) position_.Update();
  return is_valid_;
}

std::u16string DocumentPosition::ToString() const {
  const std::string digits = std::to_string(GetLogPosition());
  return {digits.begin(), digits.end()};
}

SpellCheckerPositionPtr DocumentPosition::Clone() const { return Make(Position(), guard_); }

int32_t DocumentPosition::Compare(const ISpellCheckerPosition* position) const {
  if (position == nullptr) return 1;
  const auto* other = dynamic_cast<const DocumentPosition*>(position);
  // The null position passes this test and compares as log position 0.
  if (other == nullptr) ThrowInvalidPosition(*position);
  // Log positions are non-negative, so the difference fits.
  return GetLogPosition() - other->GetLogPosition();
}

SpellCheckerPositionPtr DocumentPosition::MoveBackward() const {
  const StoryReadScope read(guard_.get());
  return Make(DocumentModelPosition::MoveBackward(Position()), guard_);
}

SpellCheckerPositionPtr DocumentPosition::MoveForward() const {
  const StoryReadScope read(guard_.get());
  return Make(DocumentModelPosition::MoveForward(Position()), guard_);
}

// Takes the target in 64 bits so that a sum past the 32-bit range is refused instead of wrapping:
// 10 + 2147483647 gives 2147483657, beyond the end. The error names the caller's offset, not the
// target.
SpellCheckerPositionPtr DocumentPosition::AtLogPosition(int64_t log_position,
                                                        int32_t offset) const {
  const StoryReadScope read(guard_.get());
  CustomPieceTable* piece_table = PieceTable();
  if (log_position < piece_table->DocumentStartLogPosition() ||
      log_position > piece_table->DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(kPositionArgument, offset);
  return Make(
      DocumentModelPosition::FromLogPosition(piece_table, static_cast<int32_t>(log_position)),
      guard_);
}

SpellCheckerPositionPtr DocumentPosition::Add(const ISpellCheckerPosition& position) const {
  const int32_t offset = RequireOffset(position).ToInteger();
  return AtLogPosition(int64_t{GetLogPosition()} + offset, offset);
}

SpellCheckerPositionPtr DocumentPosition::Subtract(const ISpellCheckerPosition& position) const {
  // Position minus position is a distance, 15 - 10 giving offset 5. Position minus offset is a
  // position again and needs the range check.
  if (const auto* other = dynamic_cast<const DocumentPosition*>(&position))
    return PositionOffset::Make(GetLogPosition() - other->GetLogPosition());
  const int32_t offset = RequireOffset(position).ToInteger();
  return AtLogPosition(int64_t{GetLogPosition()} - offset, offset);
}

// ---- The null position

const SpellCheckerPositionPtr& EmptyDocumentPosition::Instance() {
  static const SpellCheckerPositionPtr kInstance = std::make_shared<EmptyDocumentPosition>();
  return kInstance;
}

SpellCheckerPositionPtr EmptyDocumentPosition::Add(const ISpellCheckerPosition& /*p*/) const {
  ThrowInternalException();
}

SpellCheckerPositionPtr EmptyDocumentPosition::MoveBackward() const { ThrowInternalException(); }

SpellCheckerPositionPtr EmptyDocumentPosition::MoveForward() const { ThrowInternalException(); }

SpellCheckerPositionPtr EmptyDocumentPosition::Subtract(const ISpellCheckerPosition& /*p*/) const {
  ThrowInternalException();
}

// Makes a new object, so a null position has to be recognised by its type, not by comparing with
// Instance().
SpellCheckerPositionPtr EmptyDocumentPosition::Clone() const {
  return std::make_shared<EmptyDocumentPosition>();
}

// ---- Offsets

namespace {

// Offsets are 32-bit numbers; sums wrap as 32-bit values do instead of overflowing.
int32_t Wrap(int64_t value) {
  // Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

SpellCheckerPositionPtr PositionOffset::Add(const ISpellCheckerPosition& position) const {
  return Make(Wrap(int64_t{value_} + position.ToInteger()));
}

SpellCheckerPositionPtr PositionOffset::Subtract(const ISpellCheckerPosition& position) const {
  return Make(Wrap(int64_t{value_} - position.ToInteger()));
}

int32_t PositionOffset::Compare(const ISpellCheckerPosition* position) const {
  if (position == nullptr) return 1;
  const int64_t difference = int64_t{value_} - position->ToInteger();
  // Clamped, not wrapped, because callers need the sign: 2147483647 against -1 differs by
  // 2147483648, which would wrap to a negative number.
  if (difference > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (difference < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(difference);
}

// Both end runs are cut at their offsets and the runs between are taken whole. From run 2, offset
// 3, to run 4, offset 1, this gives run 2 from its fourth character on, all of run 3 and the first
// character of run 4. It takes no read guard itself.
std::u16string VisibleText(const SimplePieceTable& story, const DocumentModelPosition& from,
                           const DocumentModelPosition& to) {
  std::u16string result;
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  for (int32_t run = from.RunIndex(); run <= to.RunIndex(); ++run) {
    if (!filter.IsRunVisible(run)) continue;
    const std::u16string text = story.GetRunText(run);
    const int32_t first = run == from.RunIndex() ? from.GetRunOffset() : 0;
    const int32_t last =
        run == to.RunIndex() ? to.GetRunOffset() : static_cast<int32_t>(text.size());
    // Fails for an empty slice, and for a range within one run whose end precedes its start, where
    // the subtraction would turn into a huge count.
    if (last > first)
      result.append(text, static_cast<size_t>(first), static_cast<size_t>(last - first));
  }
  return result;
}

}  // namespace qw
