#include "formats/core/picture_importers.h"

#include "base/stream.h"
#include "model/story/simple_document_model.h"

namespace qw {

PictureImporterResult PictureImporter::LoadDocument(CustomDocumentModel& document_model,
                                                    Stream& stream, IImporterOptions&) {
  stream.SetPosition(0);
  const std::vector<uint8_t> bytes = stream.ReadToEnd();
  return static_cast<SimpleDocumentModel&>(document_model).CreateImage(bytes);
}

// The filters live as long as the program: registered importers hand out references to them.
const FileDialogFilter& BitmapPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"Windows Bitmap", {u"bmp", u"dib"});
  return kFilter;
}

const FileDialogFilter& JPEGPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"JPEG File Interchange Format", {u"jpg", u"jpeg"});
  return kFilter;
}

const FileDialogFilter& PNGPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"Portable Network Graphics", {u"png"});
  return kFilter;
}

const FileDialogFilter& GifPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"Graphics Interchange Format", {u"gif"});
  return kFilter;
}

const FileDialogFilter& TiffPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"Tag Image File Format", {u"tif", u"tiff"});
  return kFilter;
}

const FileDialogFilter& EmfPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"Microsoft Enhanced Metafile", {u"emf"});
  return kFilter;
}

const FileDialogFilter& WmfPictureImporter::Filter() const {
  static const FileDialogFilter kFilter(u"Windows Metafile", {u"wmf"});
  return kFilter;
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
