// The options of a Word 97-2003 document load.
#pragma once

#include "formats/core/importer_options.h"

namespace qw {

class DocDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Doc; }
  // Copies the DOC settings from another DOC options object, the common ones from any.
  void CopyFrom(const IImporterOptions& source) override;

  // Text that the file marks as deleted is left out.
  bool IgnoreDeletedText() const { return ignore_deleted_text_.Get(); }
  void SetIgnoreDeletedText(bool value) { ignore_deleted_text_.Set(value); }
  // Bookmarks and editable ranges whose text was removed are kept.
  bool KeepBookmarksForRemovedRanges() const { return keep_bookmarks_for_removed_ranges_.Get(); }
  void SetKeepBookmarksForRemovedRanges(bool value) {
    keep_bookmarks_for_removed_ranges_.Set(value);
  }
  bool KeepPermissionsForRemovedRanges() const {
    return keep_permissions_for_removed_ranges_.Get();
  }
  void SetKeepPermissionsForRemovedRanges(bool value) {
    keep_permissions_for_removed_ranges_.Set(value);
  }

 private:
  Option<bool> ignore_deleted_text_{*this, Action::IgnoreDeletedText, true,
                                    OptionUse::ResetSilently};
  Option<bool> keep_bookmarks_for_removed_ranges_{*this, Action::KeepBookmarksForRemovedRanges,
                                                  true, OptionUse::ResetSilently};
  Option<bool> keep_permissions_for_removed_ranges_{*this, Action::KeepPermissionsForRemovedRanges,
                                                    true, OptionUse::ResetSilently};
};

}  // namespace qw
