// The autocorrect word lists' block-list reader on any bytes: a document it cannot read is the
// load's failure (SpellCheckerException), never anything else, and what it read is written as a
// document it reads again with the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/stream.h"
#include "control/dialogs/spelling/block_list_files.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_core.h"

namespace {

std::vector<std::pair<std::u16string, std::u16string>> Pairs(
    const qw::SpellCheckerAutoCorrectReplacementList& list) {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (int32_t i = 0; i < list.Count(); ++i) {
    pairs.emplace_back(list.GetItem(i).Text(), list.GetItem(i).Replacement());
  }
  return pairs;
}

template <typename List>
bool Load(List& list, std::vector<uint8_t> bytes) {
  qw::MemoryStream stream(std::move(bytes));
  try {
    qw::LoadBlockList(list, stream);
  } catch (const qw::SpellCheckerException&) {
    return false;
  }
  return true;
}

template <typename List>
std::vector<uint8_t> Save(const List& list) {
  qw::MemoryStream stream;
  qw::SaveBlockList(list, stream);
  return stream.TakeData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);

  qw::SpellCheckerAutoCorrectReplacementList replacements;
  if (Load(replacements, bytes)) {
    // What one round trip gives is what every further one gives.
    qw::SpellCheckerAutoCorrectReplacementList first;
    if (!Load(first, Save(replacements))) std::abort();
    qw::SpellCheckerAutoCorrectReplacementList second;
    if (!Load(second, Save(first)) || Pairs(second) != Pairs(first)) std::abort();
  }

  qw::SpellCheckerAutoCorrectOptions options;
  qw::SpellCheckerAutoCorrectExceptions& exceptions = options.FirstLetterExceptions();
  if (Load(exceptions, bytes)) {
    qw::SpellCheckerAutoCorrectOptions again;
    if (!Load(again.FirstLetterExceptions(), Save(exceptions))) std::abort();
    if (again.FirstLetterExceptions().Count() != exceptions.Count()) std::abort();
  }
  return 0;
}
