// The switches of one HTML load or paste.
#pragma once

#include <cstdint>

#include "base/text_encoding.h"
#include "formats/core/importer_options.h"
#include "model/core/control_options.h"

namespace qw {

class HtmlDocumentImporterOptions : public DocumentImporterOptions {
 public:
  // Pages without a byte-order mark or a declared character set are read as UTF-8 by default.
  HtmlDocumentImporterOptions() { StoreActualEncoding(kCodePageUtf8); }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  void CopyFrom(const IImporterOptions& source) override;

  // Whether the encoding is still the default one (UTF-8), which detection may replace.
  bool IsDefaultEncoding() const override { return ActualEncoding() == kCodePageUtf8; }
  int32_t Encoding() const { return ActualEncoding(); }
  void SetEncoding(int32_t code_page) { SetActualEncoding(code_page); }
  bool AutoDetectEncoding() const { return auto_detect_encoding_.Get(); }
  void SetAutoDetectEncoding(bool value) { auto_detect_encoding_.Set(value); }
  bool IgnoreMetaCharset() const { return ignore_meta_charset_.Get(); }
  void SetIgnoreMetaCharset(bool value) { ignore_meta_charset_.Set(value); }
  bool ReplaceSpaceWithNonBreakingSpaceInsidePre() const {
    return non_breaking_spaces_in_pre_.Get();
  }
  void SetReplaceSpaceWithNonBreakingSpaceInsidePre(bool value) {
    non_breaking_spaces_in_pre_.Set(value);
  }
  bool IgnoreFloatProperty() const { return ignore_float_property_.Get(); }
  void SetIgnoreFloatProperty(bool value) { ignore_float_property_.Set(value); }
  // Chooses between a background and a blocking fetch of remote pictures, once the user has
  // allowed fetching at all.
  bool AsyncImageLoading() const { return async_image_loading_.Get(); }
  void SetAsyncImageLoading(bool value) { async_image_loading_.Set(value); }
  // Milliseconds a picture fetch may take.
  uint32_t ExternalResourceTimeout() const { return external_resource_timeout_.Get(); }
  void SetExternalResourceTimeout(uint32_t value) { external_resource_timeout_.Set(value); }
  // What a server's options put into AsyncImageLoading; reports nothing and is not reset.
  bool DefaultAsyncImageLoading() const { return default_async_image_loading_.Get(); }
  void SetDefaultAsyncImageLoading(bool value) { default_async_image_loading_.Set(value); }
  // Twips; applied to HTML tables when positive. Reset without a report.
  int32_t DefaultTableCellSpacing() const { return default_table_cell_spacing_.Get(); }
  void SetDefaultTableCellSpacing(int32_t value) { default_table_cell_spacing_.Set(value); }
  int32_t DefaultTableCellMargin() const { return default_table_cell_margin_.Get(); }
  void SetDefaultTableCellMargin(int32_t value) { default_table_cell_margin_.Set(value); }

 protected:
  int32_t DefaultActualEncoding() const override { return kCodePageUtf8; }

 private:
  Option<bool> async_image_loading_{*this, Action::AsyncImageLoading, true};
  Option<uint32_t> external_resource_timeout_{*this, Action::ExternalResourceTimeout, 5000};
  Option<bool> auto_detect_encoding_{*this, Action::AutoDetectEncoding, true};
  Option<bool> ignore_float_property_{*this, Action::IgnoreFloatProperty, false};
  Option<bool> ignore_meta_charset_{*this, Action::IgnoreMetaCharset, false};
  Option<bool> non_breaking_spaces_in_pre_{*this, Action::ReplaceSpaceWithNonBreakingSpaceInsidePre,
                                           false};
  Option<bool> default_async_image_loading_{*this, std::nullopt, false, OptionUse::Kept};
  Option<int32_t> default_table_cell_spacing_{*this, Action::DefaultTableCellSpacing, 15,
                                              OptionUse::ResetSilently};
  Option<int32_t> default_table_cell_margin_{*this, Action::DefaultTableCellMargin, 15,
                                             OptionUse::ResetSilently};
};

// A format this program has no reader for: the options exist for settings only.
class MhtDocumentImporterOptions final : public HtmlDocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override;
};

}  // namespace qw
