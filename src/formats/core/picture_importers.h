// The picture importers (one per picture format a user can insert) and the picture formats
// manager that holds them for the insert-picture command's dialog.
#pragma once

#include <memory>

#include "formats/core/import_manager_service.h"
#include "model/images/office_image.h"

namespace qw {

using PictureImporterResult = std::unique_ptr<OfficeImageReference>;
using IPictureImporter = IImporter<OfficeImageFormat, PictureImporterResult>;

// What a picture import is told; pictures take no settings beyond their source.
class PictureImporterOptions : public IImporterOptions {
 public:
  void CopyFrom(const IImporterOptions&) override {}
  const std::u16string& SourceUri() const override { return source_uri_; }
  void SetSourceUri(std::u16string value) override { source_uri_ = std::move(value); }

 private:
  std::u16string source_uri_;
};

class BitmapPictureImporterOptions final : public PictureImporterOptions {};
class JPEGPictureImporterOptions final : public PictureImporterOptions {};
class PNGPictureImporterOptions final : public PictureImporterOptions {};
class GifPictureImporterOptions final : public PictureImporterOptions {};
class TiffPictureImporterOptions final : public PictureImporterOptions {};
class EmfPictureImporterOptions final : public PictureImporterOptions {};
class WmfPictureImporterOptions final : public PictureImporterOptions {};

// Reads the stream whole into a picture of the document (shared with an equal one it holds).
class PictureImporter : public IPictureImporter {
 public:
  PictureImporterResult LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                     IImporterOptions& options) override;
};

// The dialog filter of one of the seven picture formats below; it lives as long as the program,
// as registered importers hand out references to it.
const FileDialogFilter& PictureImporterFilter(OfficeImageFormat format);

// The importer of one picture format, with that format's options.
template <OfficeImageFormat kFormat, typename Options>
class FormatPictureImporter final : public PictureImporter {
 public:
  const FileDialogFilter& Filter() const override { return PictureImporterFilter(kFormat); }
  OfficeImageFormat Format() const override { return kFormat; }
  std::unique_ptr<IImporterOptions> SetupLoading() const override {
    return std::make_unique<Options>();
  }
};

using BitmapPictureImporter =
    FormatPictureImporter<OfficeImageFormat::Bmp, BitmapPictureImporterOptions>;
using JPEGPictureImporter =
    FormatPictureImporter<OfficeImageFormat::Jpeg, JPEGPictureImporterOptions>;
using PNGPictureImporter = FormatPictureImporter<OfficeImageFormat::Png, PNGPictureImporterOptions>;
using GifPictureImporter = FormatPictureImporter<OfficeImageFormat::Gif, GifPictureImporterOptions>;
using TiffPictureImporter =
    FormatPictureImporter<OfficeImageFormat::Tiff, TiffPictureImporterOptions>;
using EmfPictureImporter = FormatPictureImporter<OfficeImageFormat::Emf, EmfPictureImporterOptions>;
using WmfPictureImporter = FormatPictureImporter<OfficeImageFormat::Wmf, WmfPictureImporterOptions>;

// The seven picture importers, registered Bmp, Jpeg, Png, Gif, Tiff, Emf, Wmf; listed in the
// order of the format table.
class PictureFormatsManagerService final
    : public ImportManagerService<OfficeImageFormat, PictureImporterResult> {
 public:
  static std::shared_ptr<PictureFormatsManagerService> Create();
  void RegisterNativeFormats();
};

}  // namespace qw
