// The paragraph and run style indexes of a story, as style changes and their undo items reach
// them (model/formatting/styles.h).
#pragma once
#include <cstdint>

namespace qw {

// What style changes ask of a story: the tier that owns paragraphs and runs implements it on its
// piece table. The setters change the index only (no undo item): the undo items call them.
class IStyleReferenceOwner {
 public:
  virtual int32_t StyleParagraphCount() const = 0;
  virtual int32_t GetParagraphStyleIndex(int32_t paragraph_index) const = 0;
  // Set…Core store an index without history: the undo items that change a style call them.
  virtual void SetParagraphStyleIndexCore(int32_t paragraph_index, int32_t style_index) = 0;
  virtual int32_t StyleRunCount() const = 0;
  // -1 for a run that carries no character style.
  virtual int32_t GetCharacterStyleIndex(int32_t run_index) const = 0;
  virtual void SetCharacterStyleIndexCore(int32_t run_index, int32_t style_index) = 0;

 protected:
  ~IStyleReferenceOwner() = default;
};

}  // namespace qw
