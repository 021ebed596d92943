// One document model for every input of a reader's fuzz target. A load begins by clearing the
// model it fills (the formatting cache, styles, stories, sections, lists and history), as opening
// a file in an open window does, so that making a model per input, with its default styles and
// caches, is not paid again for every input: that was the larger part of a small input's time.
//
// The replay build (the one CTest runs over the saved inputs) reads each input into a fresh model
// as well and stops when the two models write different RTF: a clear that left something of the
// previous input behind.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"

namespace qw::fuzzing {

// Makes a model ready for the target's reader (its services, a password).
using MakeModel = std::unique_ptr<DocumentModel> (*)();
// Reads the input into the model and checks what it filled; the reader's refusals end inside.
using ReadInput = void (*)(DocumentModel& model, const uint8_t* data, size_t size);

#ifdef QW_FUZZ_REPLAY
// What the model writes as RTF, or the writer's message when it refuses. A model's services list
// the writers registered when it was made: the writer is registered before the first model. The
// numbers of \listid and \leveltemplateid are left out: a list or level without one
// draws it at random.
inline std::string WrittenAsRtf(DocumentModel& model) {
  MemoryStream written;
  try {
    SaveDocument(model, written, RichEditDocumentFormat::Rtf, u"");
  } catch (const Exception& e) {
    return std::string("refused: ") + e.what();
  }
  const std::vector<uint8_t> bytes = written.TakeData();
  std::string text(bytes.begin(), bytes.end());
  for (const std::string_view word : {"\\listid", "\\leveltemplateid"}) {
    for (size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + word.size())) {
      const size_t digits = at + word.size();
      size_t end = digits;
      while (end < text.size() && (text[end] == '-' || (text[end] >= '0' && text[end] <= '9')))
        ++end;
      text.erase(digits, end - digits);
    }
  }
  return text;
}
#endif

// How a target uses the model between inputs.
struct ReusePolicy {
  // Bytes of an input the fuzzer reads at most (0: all), so that the work per input stays
  // bounded: mutations of a large saved input (one RTF list table is 31 KB, some 65 ms to read
  // under the sanitizers) would otherwise fill the run with inputs of that size. The replay reads
  // every saved input whole.
  size_t bytes_read = 0;
  // Empty the model again once the input is read. The fuzzer takes an input that allocates more
  // than it frees for a possible leak and runs it a second time with a leak scan of the whole
  // heap; content kept until the next input sends most inputs there. Emptying costs a clear per
  // input (the next read then skips its own), cheaper than those scans where the content is made
  // of many small allocations (RTF), dearer where it is not (DOCX).
  bool empty_after = false;
};

// For a target's LLVMFuzzerInitialize, which libFuzzer calls before it reads its flags: makes the
// inputs the fuzzer makes up no longer than the `bytes` the target reads (ReusePolicy::bytes_read),
// unless the command line sets -max_len itself. Without it the bound is the largest saved input's
// size (31 KB for RTF), and the mutants of a large input all cost a full read while their bytes
// past the bound only change what a later crossover copies in: a ten-minute RTF run made 260
// inputs a second with that bound, 405 with 4 KB. libFuzzer cuts longer saved inputs to the bound.
inline void BoundMadeInputs(int* argc, char*** argv, size_t bytes) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with("-max_len=")) return;
  static std::string flag;
  static std::vector<char*> args;
  flag = "-max_len=" + std::to_string(bytes);
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, flag.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

inline int ReadIntoReusedModel(const uint8_t* data, size_t size, MakeModel make, ReadInput read,
                               ReusePolicy policy) {
#ifdef QW_FUZZ_REPLAY
  static const bool kRegistered = [] {
    RegisterRtfExportFormat();
    return true;
  }();
  (void)kRegistered;
#endif
  static const std::unique_ptr<DocumentModel> kReused = make();
#ifndef QW_FUZZ_REPLAY
  if (policy.bytes_read != 0) size = std::min(size, policy.bytes_read);
#endif
  read(*kReused, data, size);
#ifdef QW_FUZZ_REPLAY
  const std::unique_ptr<DocumentModel> fresh = make();
  read(*fresh, data, size);
  if (WrittenAsRtf(*kReused) != WrittenAsRtf(*fresh)) {
    std::fprintf(stderr, "a reused model read this input unlike a fresh one\n");
    std::abort();
  }
#endif
  if (policy.empty_after) EmptyContent(*kReused, DocumentModelChangeType::LoadNewDocument);
  return 0;
}

}  // namespace qw::fuzzing
