// Positions in checked text, the error record of a range check, and the base of text controllers
// over a plain string.
//
// The checker never indexes text itself: it moves through text with positions that the text's
// owner creates. Every kind of position derives from SpellCheckerPosition<T>, whose value of type T
// lives in the derived class; plain strings use SpellCheckerIntegerPosition (a 0-based offset).
// Positions never change after creation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "spelling/core/spell_checker_core.h"

namespace qw {

class SpellCheckerPositionBase : public ISpellCheckerPosition {
 public:
  // Comparisons of two positions, either of which may be none; none is before every position.
  static int32_t Compare(const ISpellCheckerPosition* position1,
                         const ISpellCheckerPosition* position2);
  static bool IsGreater(const ISpellCheckerPosition* position1,
                        const ISpellCheckerPosition* position2);
  static bool IsGreaterOrEqual(const ISpellCheckerPosition* position1,
                               const ISpellCheckerPosition* position2);
  static bool IsLess(const ISpellCheckerPosition* position1,
                     const ISpellCheckerPosition* position2);
  static bool IsLessOrEqual(const ISpellCheckerPosition* position1,
                            const ISpellCheckerPosition* position2);

  using ISpellCheckerPosition::Compare;

  // True for this very object, or for a position that compares equal.
  bool Equals(const ISpellCheckerObject* object) const final;
  int32_t GetHashCode() const { return GetPositionHashCode(); }

  virtual int32_t GetPositionHashCode() const = 0;
  // A position of the same kind with number 0.
  virtual SpellCheckerPositionPtr GetZeroPosition() const { return Subtract(*this); }
  virtual SpellCheckerPositionPtr Clone() const = 0;

  bool IsZero() const;
  bool IsNegative() const;
  bool IsPositive() const;
};

template <typename T>
class SpellCheckerPosition : public SpellCheckerPositionBase {
 public:
  virtual T GetActualPosition() const = 0;
  virtual void SetActualPosition(const T& value) = 0;
};

class SpellCheckerIntegerPosition final : public SpellCheckerPosition<int32_t> {
 public:
  explicit SpellCheckerIntegerPosition(int32_t value) : value_(value) {}

  static SpellCheckerPositionPtr Make(int32_t value) {
    return std::make_shared<SpellCheckerIntegerPosition>(value);
  }

  int32_t GetActualPosition() const override { return value_; }
  void SetActualPosition(const int32_t& value) override { value_ = value; }
  int32_t GetPositionHashCode() const override { return value_; }

  SpellCheckerPositionPtr Add(const ISpellCheckerPosition& position) const override;
  // Own number minus the other's; 1 when the other is none.
  int32_t Compare(const ISpellCheckerPosition* position) const override;
  SpellCheckerPositionPtr MoveBackward() const override;
  SpellCheckerPositionPtr MoveForward() const override;
  SpellCheckerPositionPtr Subtract(const ISpellCheckerPosition& position) const override;
  SpellCheckerPositionPtr Clone() const override { return Make(value_); }
  int32_t ToInteger() const override { return value_; }

 private:
  int32_t value_;
};

class SpellingErrorInfo final : public ISpellingErrorInfo {
 public:
  SpellingErrorInfo(std::u16string word, SpellCheckerPositionPtr start, SpellCheckerPositionPtr end,
                    SpellingError error)
      : error_(error),
        word_(std::move(word)),
        word_end_position_(std::move(end)),
        word_start_position_(std::move(start)) {}

  SpellingError GetError() const override { return error_; }
  std::u16string GetWord() const override { return word_; }
  SpellCheckerPositionPtr GetWordEndPosition() const override { return word_end_position_; }
  SpellCheckerPositionPtr GetWordStartPosition() const override { return word_start_position_; }

 private:
  SpellingError error_;
  std::u16string word_;
  SpellCheckerPositionPtr word_end_position_;
  SpellCheckerPositionPtr word_start_position_;
};

// Base of the text controllers over a string. Positions are 0-based offsets; the spelling area is
// kept as 1-based string indexes. Finding words and sentences is left to the derived controller.
class SpellCheckCustomSimpleTextController : public ISpellCheckTextController {
 public:
  explicit SpellCheckCustomSimpleTextController(std::u16string text) : text_(std::move(text)) {}

  const std::u16string& Text() const { return text_; }
  void SetText(std::u16string text) { text_ = std::move(text); }

  SpellCheckerPositionPtr CreatePosition(int32_t index) override;
  // The finish position is exclusive; an inverted or negative range gives the empty string.
  std::u16string GetWord(const SpellCheckerPositionPtr& start,
                         const SpellCheckerPositionPtr& finish) override;
  bool IsRangeEditable(const SpellCheckerPositionPtr& start,
                       const SpellCheckerPositionPtr& finish) override;
  void SetSpellingArea(const SpellCheckerPositionPtr& start,
                       const SpellCheckerPositionPtr& finish) override;

  // A position's 1-based string index; 1 for none.
  static int32_t PositionToStringIndex(const SpellCheckerPositionPtr& position);
  static SpellCheckerPositionPtr StringIndexToPosition(int32_t index);
  // False when the range starts before the text or ends before it starts.
  static bool GetStringRange(const SpellCheckerPositionPtr& start,
                             const SpellCheckerPositionPtr& finish, int32_t& index,
                             int32_t& length);

  int32_t SpellingAreaStart() const { return spelling_area_start_; }
  int32_t SpellingAreaFinish() const { return spelling_area_finish_; }

 protected:
  int32_t spelling_area_finish_ = 0;
  int32_t spelling_area_start_ = 0;
  std::u16string text_;
};

}  // namespace qw
