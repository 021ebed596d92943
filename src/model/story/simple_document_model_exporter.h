// What a document writer offers the runs it walks: each run hands itself over, and the writer
// tells the kinds of run apart. The writers of every format implement it.
#pragma once

namespace qw {

class TextRunBase;

class ISimpleDocumentModelExporter {
 public:
  virtual void Export(const TextRunBase& run) = 0;

 protected:
  ~ISimpleDocumentModelExporter() = default;
};

}  // namespace qw
