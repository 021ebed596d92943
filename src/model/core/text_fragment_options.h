// How a part of a story is copied out as text or content (for the clipboard, drag and drop and
// the document API).
#pragma once

namespace qw {

struct RichEditTextFragmentOptions {
  // False: ranges that cut a field are trimmed so that no field code reaches the copy.
  bool allow_extending_document_range = true;
  // List numbers are copied as text.
  bool preserve_original_numbering = false;
};

}  // namespace qw
