// The runs of a story, all of them text runs of some kind, typed as such. Kept apart from the run
// kinds so that the story's header can name it without them.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/run_base.h"

namespace qw {

class TextRunBase;

class TextRunCollection : public RunCollection {
 public:
  TextRunBase* GetItem(int32_t index) const;
  TextRunBase* operator[](int32_t index) const { return GetItem(index); }
  TextRunBase* First() const;
  TextRunBase* Last() const;
  std::unique_ptr<TextRunBase> Extract(int32_t index);
  void SetItem(int32_t index, std::unique_ptr<TextRunBase> run);
};

}  // namespace qw
