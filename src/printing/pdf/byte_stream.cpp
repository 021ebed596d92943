/*
 * Keeps a file's bytes in a growable buffer with one position shared by reads and writes, and
 * saves finished bytes to disk. Saving fills a temporary file, sets its permissions, flushes it
 * and only then renames it over the target.
 */
#include "printing/pdf/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qw::pdf {

void MemoryStream::Write(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  const size_t end = position_ + bytes.size();
  // Writing 4 bytes at position 8 of 10 overwrites two and grows the data to 12. After a seek past
  // the end, the gap is filled with zeros.
  if (end > data_.size()) data_.resize(end);
  std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<ptrdiff_t>(position_));
  position_ = end;
}

size_t MemoryStream::Read(std::span<uint8_t> bytes) {
  const size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
  const size_t count = std::min(available, bytes.size());
  std::copy_n(data_.begin() + static_cast<ptrdiff_t>(position_), count, bytes.begin());
  position_ += count;
  return count;
}

void MemoryStream::Seek(int64_t position) {
  if (position < 0) throw std::out_of_range("Negative stream position");
  position_ = static_cast<size_t>(position);
}

void MemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
  throw std::runtime_error(what + " '" + path.string() + "': " + std::strerror(errno));
}

}  // namespace

void SaveBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // For report.pdf the pattern is .report.pdf.XXXXXX, and mkstemp writes the real name into it.
  // The same folder matters because rename cannot cross file systems.
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) ThrowErrno("Cannot create a temporary file beside", path);
  const std::filesystem::path temp(pattern);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may be partial, so the loop goes on from done; zero counts as failure, or it could
    // spin forever.
    if (n <= 0) {
      // Closing and unlinking may change errno, which ThrowErrno reads.
      const int saved = errno;
      ::close(fd);
      ::unlink(pattern.c_str());
      errno = saved;
      ThrowErrno("Cannot write", temp);
    }
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file private: a replaced file keeps its permissions, a new one gets the
  // usual ones.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
  } else {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  // The flush precedes the rename, so the contents reach the disk before they take the target's
  // name.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(pattern.c_str());
    ThrowErrno("Cannot write", temp);
  }
  if (std::rename(pattern.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(pattern.c_str());
    errno = saved;
    ThrowErrno("Cannot replace", path);
  }
}

}  // namespace qw::pdf
