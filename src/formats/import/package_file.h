// One part of a ZIP-based document package as a reader holds it after opening the package: the
// part's name and its extracted bytes, with a private rewound copy handed out the first time the
// part is read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/named_containers.h"
#include "base/stream.h"
#include "platform/zip/zip_reader.h"

namespace qw {

// The streams a reader hands out for its parts; it frees them with the reader.
using PackageStreamList = std::vector<std::unique_ptr<Stream>>;
// Streams already handed out, by relation identifier; does not own them.
using PackageStreamTable = NamedOrdinalDictionary<Stream*>;

class PackageFile {
 public:
  // Takes the stream; `stream_length` is its length at creation.
  PackageFile(std::u16string file_name, std::unique_ptr<qw::Stream> stream, int64_t stream_length);
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;

  const std::u16string& FileName() const { return file_name_; }
  qw::Stream& Stream() const { return *stream_; }
  int64_t StreamLength() const { return stream_length_; }
  // Null before the first GetMemoryStream.
  qw::MemoryStream* MemoryStream() const { return memory_stream_; }

  // The part's bytes as a memory stream at position 0: made on the first call (a copy of the
  // whole stream, wherever its position stands) and added to `owner`, the same stream after.
  qw::MemoryStream& GetMemoryStream(PackageStreamList& owner);

 private:
  std::u16string file_name_;
  std::unique_ptr<qw::Stream> stream_;
  int64_t stream_length_;
  qw::MemoryStream* memory_stream_ = nullptr;  // owned by the list given to GetMemoryStream
};

using PackageFileList = std::vector<std::unique_ptr<PackageFile>>;

// Every file entry of the archive, in archive order, as a package file named with slashes for
// backslashes. The limits are checked before anything is extracted; a damaged or oversized
// archive raises ZipException and nothing is kept.
PackageFileList ReadPackageFiles(Stream& archive, const ZipLimits& limits = {});
// The package file of that name (after backslashes became slashes), or null.
PackageFile* FindPackageFile(const PackageFileList& files, std::u16string_view file_name);

}  // namespace qw
