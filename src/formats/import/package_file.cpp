/*
 * Extracts the file entries of a ZIP archive into memory and finds them again by name. Each part
 * keeps its own stream, and the first request for a memory stream copies that into a second one,
 * which the caller's list owns. Names are stored and looked up with forward slashes, so either
 * kind of slash finds a part.
 */
#include "formats/import/package_file.h"

#include <algorithm>

#include "base/utf.h"

namespace qw {

namespace {

constexpr size_t kCopyBlockSize = 1048576;

std::u16string ToSlashes(std::u16string name) {
  std::replace(name.begin(), name.end(), u'\\', u'/');
  return name;
}

}  // namespace

PackageFile::PackageFile(std::u16string file_name, std::unique_ptr<qw::Stream> stream,
                         int64_t stream_length)
    : file_name_(std::move(file_name)), stream_(std::move(stream)), stream_length_(stream_length) {}

qw::MemoryStream& PackageFile::GetMemoryStream(PackageStreamList& owner) {
  if (memory_stream_) return *memory_stream_;
  // Copied from the start whatever the stream's position, so that a part read before is still
  // handed out whole; the length is the one the part had when it was extracted.
  auto copy = std::make_unique<qw::MemoryStream>();
  const int64_t saved = stream_->Position();
  stream_->SetPosition(0);
  std::vector<uint8_t> block;
  int64_t left = std::max<int64_t>(stream_length_, 0);
  while (left > 0) {
    // Sized to what is left: a part of 2621440 bytes is copied in blocks of 1048576, 1048576 and
    // 524288.
    block.resize(static_cast<size_t>(std::min<int64_t>(left, kCopyBlockSize)));
    const size_t read = stream_->Read(block);
    // Ends the loop when the stream holds less than the recorded length; the copy is then shorter.
    if (read == 0) break;
    copy->Write(std::span<const uint8_t>(block.data(), read));
    left -= static_cast<int64_t>(read);
  }
  stream_->SetPosition(saved);
  copy->SetPosition(0);
  // Only a plain pointer is kept, so the list must outlive its use. Later calls return this stream
  // and ignore the list they are given.
  memory_stream_ = copy.get();
  owner.push_back(std::move(copy));
  return *memory_stream_;
}

PackageFileList ReadPackageFiles(Stream& archive, const ZipLimits& limits) {
  auto reader = ZipReader::Open(archive, limits);
  PackageFileList files;
  for (int32_t i = 0; i < reader->EntryCount(); ++i) {
    const ZipEntryInfo& entry = reader->Entry(i);
    if (entry.is_directory) continue;
    auto bytes = reader->ReadEntry(i);
    // Taken before the bytes are moved into the stream, since the order in which arguments are
    // evaluated is not fixed.
    const auto length = static_cast<int64_t>(bytes.size());
    files.push_back(std::make_unique<PackageFile>(ToSlashes(Utf8ToUtf16(entry.name)),
                                                  std::make_unique<MemoryStream>(std::move(bytes)),
                                                  length));
  }
  return files;
}

PackageFile* FindPackageFile(const PackageFileList& files, std::u16string_view file_name) {
  const std::u16string wanted = ToSlashes(std::u16string(file_name));
  for (const auto& file : files) {
    // The comparison is exact and the first match wins: "docs\a.xml" finds "docs/a.xml",
    // "Docs/a.xml" does not.
    if (file->FileName() == wanted) return file.get();
  }
  return nullptr;
}

}  // namespace qw
