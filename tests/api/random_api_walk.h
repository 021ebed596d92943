// Drives a document through the document API at random: inserts, appends, single lines, RTF,
// copies of ranges, paragraphs, deletions, replacements, replace-all and the character and
// paragraph formatting brackets at positions and lengths in and out of the story, with undo and
// redo among them. After every step the story's text must equal a plain reference kept beside it,
// the story must hold its invariants, an undo must give back the model's dump from before the
// undone step and a redo the dump from after it, and a refused call must leave the model as it was.
// The choices come from a seed (the test) or from fuzz input (the fuzz target).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qw::testing {

class ApiWalk {
 public:
  // A number in [0, bound); `bound` is at least 1.
  using Choose = std::function<uint32_t(uint32_t bound)>;
  explicit ApiWalk(Choose choose);
  ~ApiWalk();
  ApiWalk(const ApiWalk&) = delete;
  ApiWalk& operator=(const ApiWalk&) = delete;

  // One step; what went wrong, or empty.
  std::string Step();
  const std::string& LastStep() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qw::testing
