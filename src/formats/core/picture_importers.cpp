/*
 * Loads pictures of every registered format through one routine, and holds what differs between
 * formats: the dialog filters and the list of importers. LoadDocument does not look at the
 * importer's format or options; the model gets just the bytes. Create makes the manager and
 * registers the importers on it before handing it out.
 */
#include "formats/core/picture_importers.h"

#include "base/stream.h"
#include "model/story/simple_document_model.h"

namespace qw {

PictureImporterResult PictureImporter::LoadDocument(CustomDocumentModel& document_model,
                                                    Stream& stream, IImporterOptions&) {
  // Rewinds first, so a stream that was already partly read still gives the whole picture.
  stream.SetPosition(0);
  const std::vector<uint8_t> bytes = stream.ReadToEnd();
  // The cast is unchecked: the caller must pass a model that really is a SimpleDocumentModel.
  return static_cast<SimpleDocumentModel&>(document_model).CreateImage(bytes);
}

const FileDialogFilter& PictureImporterFilter(OfficeImageFormat format) {
  using F = OfficeImageFormat;
  static const std::pair<F, FileDialogFilter> kFilters[] = {
      {F::Bmp, {u"Windows Bitmap", {u"bmp", u"dib"}}},
      {F::Jpeg, {u"JPEG File Interchange Format", {u"jpg", u"jpeg"}}},
      {F::Png, {u"Portable Network Graphics", {u"png"}}},
      {F::Gif, {u"Graphics Interchange Format", {u"gif"}}},
      {F::Tiff, {u"Tag Image File Format", {u"tif", u"tiff"}}},
      {F::Emf, {u"Microsoft Enhanced Metafile", {u"emf"}}},
      {F::Wmf, {u"Windows Metafile", {u"wmf"}}}};
  for (const auto& [known, filter] : kFilters)
    if (known == format) return filter;
  // A format without an entry gets the first one, the Bmp filter.
  return kFilters[0].second;
}

std::shared_ptr<PictureFormatsManagerService> PictureFormatsManagerService::Create() {
  auto manager = std::make_shared<PictureFormatsManagerService>();
  manager->RegisterNativeFormats();
  return manager;
}

void PictureFormatsManagerService::RegisterNativeFormats() {
  RegisterImporter(std::make_shared<BitmapPictureImporter>());
  RegisterImporter(std::make_shared<JPEGPictureImporter>());
  RegisterImporter(std::make_shared<PNGPictureImporter>());
  RegisterImporter(std::make_shared<GifPictureImporter>());
  RegisterImporter(std::make_shared<TiffPictureImporter>());
  RegisterImporter(std::make_shared<EmfPictureImporter>());
  RegisterImporter(std::make_shared<WmfPictureImporter>());
}

}  // namespace qw
