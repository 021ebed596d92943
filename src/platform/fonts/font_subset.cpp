/*
 * Wraps a font program held in memory in a HarfBuzz face and takes from it either a subset program
 * or a single table. Both public functions open the face over the caller's bytes, get a blob from
 * HarfBuzz and copy it into a vector. That copy lets the result outlive the HarfBuzz objects,
 * which their smart pointers release on every return path.
 */
#include "platform/fonts/font_subset.h"

#include <hb-subset.h>
#include <hb.h>

#include <memory>

namespace qw {
namespace {

struct BlobDeleter {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputDeleter {
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, BlobDeleter>;
using FacePtr = std::unique_ptr<hb_face_t, FaceDeleter>;
using InputPtr = std::unique_ptr<hb_subset_input_t, InputDeleter>;

// HarfBuzz reads the bytes in place: the caller's span outlives every object made here.
FacePtr FaceOf(std::span<const uint8_t> program) {
  BlobPtr blob(hb_blob_create(reinterpret_cast<const char*>(program.data()),
                              static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                              nullptr, nullptr));
  // The face takes its own reference to the blob, so the local one can be dropped here.
  return FacePtr(hb_face_create(blob.get(), 0));
}

std::vector<uint8_t> BytesOf(hb_blob_t* blob) {
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  if (data == nullptr || length == 0) return {};
  return std::vector<uint8_t>(data, data + length);
}

}  // namespace

std::optional<std::vector<uint8_t>> SubsetFontProgram(std::span<const uint8_t> program,
                                                      std::span<const uint32_t> glyphs) {
  const FacePtr face = FaceOf(program);
  // Unreadable bytes still give a face, not null; having no glyphs is what marks it.
  if (hb_face_get_glyph_count(face.get()) == 0) return std::nullopt;
  const InputPtr input(hb_subset_input_create_or_fail());
  if (!input) return std::nullopt;
  hb_set_t* kept = hb_subset_input_glyph_set(input.get());
  hb_set_add(kept, 0);
  for (uint32_t glyph : glyphs) hb_set_add(kept, glyph);
  // Glyph indexes are what the page content names; names and layout tables are not needed.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  // With indexes retained, glyphs 5 and 9 stay 5 and 9 instead of being packed to 1 and 2 behind
  // glyph 0.
  const FacePtr subset(hb_subset_or_fail(face.get(), input.get()));
  if (!subset) return std::nullopt;
  const BlobPtr blob(hb_face_reference_blob(subset.get()));
  std::vector<uint8_t> bytes = BytesOf(blob.get());
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> FontProgramTable(std::span<const uint8_t> program,
                                                     std::string_view tag) {
  if (tag.size() != 4) return std::nullopt;
  const FacePtr face = FaceOf(program);
  // A missing table comes back as an empty blob, so absent and zero-length tables both end as
  // nullopt.
  const BlobPtr table(hb_face_reference_table(face.get(), HB_TAG(tag[0], tag[1], tag[2], tag[3])));
  std::vector<uint8_t> bytes = BytesOf(table.get());
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace qw
