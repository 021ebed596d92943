#include "base/stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace qw {

std::vector<uint8_t> Stream::ReadToEnd() {
  std::vector<uint8_t> bytes;
  const int64_t remaining = Size() - Position();
  if (remaining > 0) bytes.reserve(static_cast<size_t>(remaining));
  uint8_t buffer[64 * 1024];
  for (;;) {
    const size_t read = Read(buffer);
    if (read == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + read);
  }
  return bytes;
}

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
  if (position_ >= Size()) return 0;
  const size_t count = std::min(buffer.size(), static_cast<size_t>(Size() - position_));
  std::memcpy(buffer.data(), data_.data() + position_, count);
  position_ += static_cast<int64_t>(count);
  return count;
}

void MemoryStream::Write(std::span<const uint8_t> data) {
  if (data.empty()) return;
  const size_t end = static_cast<size_t>(position_) + data.size();
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, data.data(), data.size());
  position_ = static_cast<int64_t>(end);
}

void MemoryStream::SetPosition(int64_t position) {
  if (position < 0) throw StreamException("Stream position cannot be negative");
  position_ = position;
}

FileStream::FileStream(std::filesystem::path file_name, Mode mode, std::filesystem::path shown_name)
    : file_name_(std::move(file_name)), shown_name_(std::move(shown_name)) {
  // Non-blocking, so that opening a pipe without a writer cannot hang; only regular files are
  // documents (a device such as /dev/zero would never end).
  const int flags = mode == Mode::Read ? O_RDONLY | O_NONBLOCK : O_WRONLY | O_CREAT | O_TRUNC;
  do {
    fd_ = ::open(file_name_.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail("Cannot open file");
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail("Cannot open file");
  if (!S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    Fail("Cannot open file");
  }
  if (mode == Mode::Read) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileStream::FileStream(int fd, std::filesystem::path shown_name)
    : file_name_(shown_name), shown_name_(std::move(shown_name)), fd_(fd) {}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// What went wrong with which file, and the system's reason (errno).
[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& name) {
  throw StreamException(std::string(what) + " \"" + name.string() + "\". " + std::strerror(errno));
}

}  // namespace

void FileStream::Fail(const char* what) const {
  ThrowFileError(what, shown_name_.empty() ? file_name_ : shown_name_);
}

size_t FileStream::Read(std::span<uint8_t> buffer) {
  size_t total = 0;
  while (total < buffer.size()) {
    const ssize_t read = ::pread(fd_, buffer.data() + total, buffer.size() - total,
                                 static_cast<off_t>(position_ + static_cast<int64_t>(total)));
    if (read < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file");
    }
    if (read == 0) break;
    total += static_cast<size_t>(read);
  }
  position_ += static_cast<int64_t>(total);
  return total;
}

void FileStream::Write(std::span<const uint8_t> data) {
  size_t total = 0;
  while (total < data.size()) {
    const ssize_t written = ::pwrite(fd_, data.data() + total, data.size() - total,
                                     static_cast<off_t>(position_ + static_cast<int64_t>(total)));
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file");
    }
    total += static_cast<size_t>(written);
  }
  position_ += static_cast<int64_t>(total);
}

void FileStream::SetPosition(int64_t position) {
  if (position < 0) throw StreamException("Stream position cannot be negative");
  position_ = position;
}

int64_t FileStream::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail("Cannot read file");
  return static_cast<int64_t>(info.st_size);
}

void FileStream::Sync() {
  if (::fsync(fd_) != 0) Fail("Cannot write file");
}

namespace {

// A document named through a symbolic link is saved to the file the link names: renaming over the
// link itself would replace it with a regular file and leave the user's real file as it was.
std::filesystem::path FollowLinks(std::filesystem::path file_name) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(file_name, error)) return file_name;
    std::filesystem::path target = std::filesystem::read_symlink(file_name, error);
    if (error) return file_name;
    file_name = target.is_absolute() ? target : file_name.parent_path() / target;
  }
  errno = ELOOP;
  ThrowFileError("Cannot write file", file_name);
}

std::string TemporaryPrefix(const std::filesystem::path& file_name) {
  return "." + file_name.filename().string() + ".";
}

constexpr size_t kRandomLength = 6;

// A short hidden name beside the document that no other file has yet; its length does not
// depend on the document's name, so that a name of the longest length can still be saved.
std::string RandomTemporaryName() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937_64 generator{std::random_device{}() ^
                                                static_cast<uint64_t>(::getpid())};
  std::string name(kSaveTemporaryPrefix);
  for (size_t i = 0; i < kRandomLength; ++i) name += kLetters[generator() % kLetters.size()];
  return name;
}

bool IsOurTemporaryName(const std::string& name, const std::string& old_prefix) {
  if (name.size() == kSaveTemporaryPrefix.size() + kRandomLength &&
      name.starts_with(kSaveTemporaryPrefix))
    return true;
  return name.size() == old_prefix.size() + kRandomLength && name.starts_with(old_prefix);
}

// A save that was killed may leave its named temporary behind: the short one of any document of
// the folder, or the older kind named after the document. Every save holds a lock on its own
// temporary while it writes, so one that can be locked is such a leftover and not another
// process's save in progress; only this user's files are removed.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::filesystem::path& file_name) {
  const std::string old_prefix = TemporaryPrefix(file_name);
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!IsOurTemporaryName(it->path().filename().string(), old_prefix)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// Makes the rename itself durable; a folder that cannot be synced has still been written.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The permissions the saved file gets: those of the file it replaces, or the usual ones of a new
// file.
mode_t SavedMode(const std::filesystem::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Fills the descriptor's file through `write` and flushes it to the disk.
void WriteAndSync(int fd, const std::filesystem::path& file_name,
                  const std::function<void(Stream&)>& write) {
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) ThrowFileError("Cannot write file", file_name);
  FileStream stream(own, file_name);
  write(stream);
  stream.Sync();
}

// Gives the unnamed file `fd` a short hidden name in the folder; false when the system cannot
// name it (no /proc and no right to name a descriptor), with errno set.
bool NameUnnamedFile(int fd, const std::filesystem::path& folder,
                     std::filesystem::path& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / RandomTemporaryName();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno == EEXIST) continue;
    if (errno != ENOENT && errno != EPERM && errno != EACCES) return false;
    // Without /proc: the descriptor itself, which needs a right not every user has.
    if (::linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// The temporary named `temporary` replaces the target; on failure it is removed.
void ReplaceTarget(const std::filesystem::path& temporary, const std::filesystem::path& target,
                   const std::filesystem::path& file_name) {
  if (::rename(temporary.c_str(), target.c_str()) == 0) return;
  const int error = errno;
  ::unlink(temporary.c_str());
  errno = error;
  ThrowFileError("Cannot write file", file_name);
}

// Writes through an unnamed file; false (nothing written, nothing thrown) when the folder's file
// system has none.
bool SaveThroughUnnamedFile(const std::filesystem::path& file_name,
                            const std::filesystem::path& target,
                            const std::filesystem::path& folder,
                            const std::function<void(Stream&)>& write) {
  const mode_t mode = SavedMode(target);
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // The file system or the system has no unnamed files: a named temporary serves.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    ThrowFileError("Cannot write file", file_name);
  }
  try {
    // Held until the rename, so that no other save takes the named file for a leftover.
    ::flock(fd, LOCK_EX);
    if (::fchmod(fd, mode) != 0) ThrowFileError("Cannot write file", file_name);
    WriteAndSync(fd, file_name, write);
    std::filesystem::path temporary;
    if (!NameUnnamedFile(fd, folder, temporary)) ThrowFileError("Cannot write file", file_name);
    ReplaceTarget(temporary, target, file_name);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return true;
}

// Writes through a short hidden name, removed when the save fails.
void SaveThroughNamedFile(const std::filesystem::path& file_name,
                          const std::filesystem::path& target, const std::filesystem::path& folder,
                          const std::function<void(Stream&)>& write) {
  const mode_t mode = SavedMode(target);
  std::string pattern =
      (folder / (std::string(kSaveTemporaryPrefix) + std::string(kRandomLength, 'X'))).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) ThrowFileError("Cannot write file", file_name);
  ::flock(fd, LOCK_EX);
  const std::filesystem::path temporary(pattern);
  try {
    if (::fchmod(fd, mode) != 0) ThrowFileError("Cannot write file", file_name);
    WriteAndSync(fd, file_name, write);
    ReplaceTarget(temporary, target, file_name);
  } catch (...) {
    ::unlink(temporary.c_str());
    ::close(fd);
    throw;
  }
  ::close(fd);
}

}  // namespace

namespace detail {

void SaveFileAtomically(const std::filesystem::path& file_name,
                        const std::function<void(Stream&)>& write, SaveTemporary temporary) {
  // Messages name the document the user chose, never the temporary beside it.
  const std::filesystem::path target = FollowLinks(file_name);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  RemoveLeftoverTemporaries(folder, target);
  // The new file goes beside the target, so that the rename stays inside one file system.
  if (temporary != SaveTemporary::Unnamed ||
      !SaveThroughUnnamedFile(file_name, target, folder, write))
    SaveThroughNamedFile(file_name, target, folder, write);
  SyncFolder(folder);
}

}  // namespace detail

void SaveFileAtomically(const std::filesystem::path& file_name,
                        const std::function<void(Stream&)>& write) {
  detail::SaveFileAtomically(file_name, write, detail::SaveTemporary::Unnamed);
}

}  // namespace qw
