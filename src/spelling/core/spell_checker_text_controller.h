// Words and sentences of a plain string, for the edit-box adapters and the string check. Word
// characters that are also delimiters (the apostrophe, the dictionaries' word characters) are
// handed in as the meaningful characters.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "spelling/core/spell_checker_position.h"

namespace qw {

// A text controller that takes the characters the active dictionaries count as parts of words.
class ISpellCheckerMeaningfulCharacters : public virtual ISpellCheckerObject {
 public:
  virtual void UpdateMeaningfulCharacters(const std::u16string& chars) = 0;
};

// The platform's white-space test: the C0 separators, the space, NEL, no-break space and every
// Unicode space separator.
bool IsSpellingWhiteSpace(char16_t c);

class SpellCheckerTextController final : public SpellCheckCustomSimpleTextController,
                                         public ISpellCheckerMeaningfulCharacters {
 public:
  explicit SpellCheckerTextController(std::u16string text);

  const std::u16string& Delimiters() const { return delimiters_; }
  const std::u16string& MeaningfulCharacters() const { return meaningful_characters_; }
  const std::u16string& UrlDelimiters() const { return url_delimiters_; }
  void UpdateMeaningfulCharacters(const std::u16string& chars) override {
    meaningful_characters_ = chars;
  }

  bool GetNextWord(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) override;
  SpellCheckerPositionPtr GetSentenceFinishPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetSentenceStartPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetWordFinishPosition(const SpellCheckerPositionPtr& pos) override;
  SpellCheckerPositionPtr GetWordStartPosition(const SpellCheckerPositionPtr& pos) override;

 private:
  struct Candidate {
    int32_t first = 0;  // 1-based index of its first character
    int32_t last = -1;  // 1-based index of its last character; last < first when empty
    bool Empty() const { return last < first; }
  };

  // The area's last index, also when the text was shortened after the area was set.
  int32_t AreaEnd() const {
    return std::min(spelling_area_finish_, static_cast<int32_t>(text_.size()));
  }
  // 1-based access.
  char16_t At(int32_t index) const { return text_[static_cast<size_t>(index - 1)]; }
  std::u16string_view Slice(int32_t first, int32_t last) const;
  bool IsDelimiter(char16_t c) const { return delimiters_.find(c) != std::u16string::npos; }
  bool IsMeaningful(char16_t c) const {
    return meaningful_characters_.find(c) != std::u16string::npos;
  }
  bool IsUrlDelimiter(char16_t c) const { return url_delimiters_.find(c) != std::u16string::npos; }
  bool AllDelimiters(std::u16string_view text) const;
  // The word candidate at `q`; leading delimiters are appended to `before`.
  Candidate Extract(int32_t q, std::u16string& before) const;

  std::u16string delimiters_;
  std::u16string meaningful_characters_;
  std::u16string url_delimiters_;
};

}  // namespace qw
