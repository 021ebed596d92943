/*
 * Checks which picture importers a new manager holds, in what order it lists them, and how they
 * load pictures into a document. The expected order is written out and also computed by
 * TableOrder, so a mismatch tells whether the list or the model of the hash table has changed.
 * Loading goes from the manager to an importer, then through its options into the document's image
 * cache.
 */
#include "formats/core/picture_importers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/stream.h"
#include "model/document/document_model.h"

namespace qw {
namespace {

// The format table's order worked out again: FNV-1a of the format's byte, plus 1, sign bit
// cleared, masked by the length, linear probing; length 4, doubled at three quarters full and
// filled again in slot order.
std::vector<OfficeImageFormat> TableOrder(const std::vector<OfficeImageFormat>& registered) {
  auto hash = [](OfficeImageFormat format) {
    uint32_t h = 2166136261u;
    h = (h ^ static_cast<uint8_t>(format)) * 16777619u;
    return (h + 1) & 0x7FFFFFFFu;
  };
  std::vector<std::optional<OfficeImageFormat>> slots(4);
  auto place = [&](std::vector<std::optional<OfficeImageFormat>>& table, OfficeImageFormat f) {
    // The mask works as a modulo because the length is a power of two. The probe ends because the
    // table grows before it can fill up, so a free slot remains.
    size_t i = hash(f) & (table.size() - 1);
    while (table[i]) i = (i + 1) & (table.size() - 1);
    table[i] = f;
  };
  size_t count = 0;
  for (OfficeImageFormat format : registered) {
    // The check comes before the insert: the fourth format finds 3 of 4 slots taken and doubles
    // the table to 8, and the seventh finds 6 of 8 taken and doubles it to 16.
    if (count >= slots.size() * 3 / 4) {
      std::vector<std::optional<OfficeImageFormat>> grown(slots.size() * 2);
      // Slot order matters here: when two formats want the same slot, the one placed first gets
      // it, so refilling in registration order could give another listing.
      for (const auto& slot : slots) {
        if (slot) place(grown, *slot);
      }
      slots = std::move(grown);
    }
    place(slots, format);
    ++count;
  }
  std::vector<OfficeImageFormat> order;
  for (const auto& slot : slots) {
    if (slot) order.push_back(*slot);
  }
  return order;
}

TEST(PictureFormatsManager, ListsTheSevenImportersInTableOrderWithTheirFilters) {
  auto manager = PictureFormatsManagerService::Create();
  using F = OfficeImageFormat;
  const std::vector<F> expected = {F::Gif, F::Tiff, F::Emf, F::Png, F::Jpeg, F::Bmp, F::Wmf};
  EXPECT_EQ(TableOrder({F::Bmp, F::Jpeg, F::Png, F::Gif, F::Tiff, F::Emf, F::Wmf}), expected);
  std::vector<F> listed;
  for (const auto& importer : manager->GetImporters()) listed.push_back(importer->Format());
  EXPECT_EQ(listed, expected);

  struct Case {
    F format;
    const char16_t* description;
    std::vector<std::u16string> extensions;
  };
  const Case cases[] = {
      {F::Bmp, u"Windows Bitmap", {u"bmp", u"dib"}},
      {F::Jpeg, u"JPEG File Interchange Format", {u"jpg", u"jpeg"}},
      {F::Png, u"Portable Network Graphics", {u"png"}},
      {F::Gif, u"Graphics Interchange Format", {u"gif"}},
      {F::Tiff, u"Tag Image File Format", {u"tif", u"tiff"}},
      {F::Emf, u"Microsoft Enhanced Metafile", {u"emf"}},
      {F::Wmf, u"Windows Metafile", {u"wmf"}},
  };
  for (const Case& c : cases) {
    auto importer = manager->GetImporter(c.format);
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->Filter().Description(), c.description);
    EXPECT_EQ(importer->Filter().Extensions(), c.extensions);
    EXPECT_NE(dynamic_cast<PictureImporterOptions*>(importer->SetupLoading().get()), nullptr);
  }
  try {
    // This is a new object, so the refusal cannot rest on the same pointer being registered twice.
    // The message is compared too, which EXPECT_THROW alone would not do.
    manager->RegisterImporter(std::make_shared<PNGPictureImporter>());
    ADD_FAILURE() << "a second PNG importer was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Duplicates not allowed");
  }
}

TEST(PictureFormatsManager, ImportersMakeSharedPicturesOfTheDocument) {
  auto model = DocumentModel::Create();
  auto manager = PictureFormatsManagerService::Create();
  Bitmap bitmap = Bitmap::Create(3, 2, PixelFormat::Rgb24);
  MemoryStream stream(EncodePng(bitmap));
  // Loading has to work from any position: the first load starts in the middle of the data, the
  // second wherever the first one left the stream.
  stream.SetPosition(5);
  auto importer = manager->GetImporter(OfficeImageFormat::Png);
  auto options = importer->SetupLoading();
  auto first = importer->LoadDocument(*model, stream, *options);
  auto second = importer->LoadDocument(*model, stream, *options);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SizeInPixels(), (Size{3, 2}));
  // Both loads end in one cached image, so a picture repeated in a document is held once.
  EXPECT_EQ(&first->Image(), &second->Image());
  EXPECT_EQ(model->ImageCache().Count(), 1u);
}

}  // namespace
}  // namespace qw
