// The switches of one HTML load or paste.
#pragma once

#include "base/text_encoding.h"
#include "formats/core/importer_options.h"
#include "model/core/control_options.h"

namespace qw {

class HtmlDocumentImporterOptions final : public DocumentImporterOptions {
 public:
  // Pages without a byte-order mark or a declared character set are read as UTF-8 by default.
  HtmlDocumentImporterOptions() { SetActualEncoding(kCodePageUtf8); }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  void CopyFrom(const IImporterOptions& source) override {
    DocumentImporterOptions::CopyFrom(source);
    if (const auto* other = dynamic_cast<const HtmlDocumentImporterOptions*>(&source)) {
      auto_detect_encoding_ = other->auto_detect_encoding_;
      ignore_meta_charset_ = other->ignore_meta_charset_;
      non_breaking_spaces_in_pre_ = other->non_breaking_spaces_in_pre_;
      async_image_loading_ = other->async_image_loading_;
      line_break_substitute_ = other->line_break_substitute_;
    }
  }

  // Whether the encoding is still the default one (UTF-8), which detection may replace.
  bool IsDefaultEncoding() const { return ActualEncoding() == kCodePageUtf8; }
  bool AutoDetectEncoding() const { return auto_detect_encoding_; }
  void SetAutoDetectEncoding(bool value) { auto_detect_encoding_ = value; }
  bool IgnoreMetaCharset() const { return ignore_meta_charset_; }
  void SetIgnoreMetaCharset(bool value) { ignore_meta_charset_ = value; }
  bool ReplaceSpaceWithNonBreakingSpaceInsidePre() const { return non_breaking_spaces_in_pre_; }
  void SetReplaceSpaceWithNonBreakingSpaceInsidePre(bool value) {
    non_breaking_spaces_in_pre_ = value;
  }
  bool AsyncImageLoading() const { return async_image_loading_; }
  void SetAsyncImageLoading(bool value) { async_image_loading_ = value; }
  qw::LineBreakSubstitute LineBreakSubstitute() const { return line_break_substitute_; }
  void SetLineBreakSubstitute(qw::LineBreakSubstitute value) { line_break_substitute_ = value; }

 private:
  bool auto_detect_encoding_ = true;
  bool ignore_meta_charset_ = false;
  bool non_breaking_spaces_in_pre_ = false;
  bool async_image_loading_ = true;
  qw::LineBreakSubstitute line_break_substitute_ = qw::LineBreakSubstitute::None;
};

}  // namespace qw
