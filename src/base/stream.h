// A small seekable byte stream, with implementations over memory and over files, and the safe way
// to replace a file.
//
// Readers take a Stream so that the same code reads a file, a clipboard buffer or a string, and
// format detection can look at the first bytes and go back. Positions and sizes are 64-bit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "base/exception.h"

namespace qw {

// A stream operation failed: a file could not be opened, read or written. The message is UTF-8.
class StreamException : public Exception {
 public:
  using Exception::Exception;
};

class Stream {
 public:
  virtual ~Stream() = default;

  // Reads up to buffer.size() bytes at the position and advances it; returns how many were read
  // (fewer only at the end of the stream).
  virtual size_t Read(std::span<uint8_t> buffer) = 0;
  // Writes every byte at the position and advances it, growing the stream when needed.
  virtual void Write(std::span<const uint8_t> data) = 0;
  virtual int64_t Position() const = 0;
  // Any position from 0 on; reading past the end reads nothing.
  virtual void SetPosition(int64_t position) = 0;
  virtual int64_t Size() const = 0;

  // Every byte from the position to the end.
  std::vector<uint8_t> ReadToEnd();
  void Write(std::string_view bytes) {
    Write(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
};

class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}
  explicit MemoryStream(std::string_view bytes) : data_(bytes.begin(), bytes.end()) {}

  size_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<const uint8_t> data) override;
  using Stream::Write;
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override;
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }

  const std::vector<uint8_t>& Data() const { return data_; }
  std::vector<uint8_t> TakeData() {
    position_ = 0;
    return std::move(data_);
  }

 private:
  std::vector<uint8_t> data_;
  int64_t position_ = 0;
};

class FileStream final : public Stream {
 public:
  enum class Mode : uint8_t { Read, Create };

  // Opens a regular file; throws StreamException naming the file when it cannot, and for
  // folders, devices and pipes, which are no documents. Create truncates. Messages name
  // `shown_name` where it is given (a temporary file written in place of a document).
  FileStream(std::filesystem::path file_name, Mode mode, std::filesystem::path shown_name = {});
  // Takes over an open descriptor of a regular file written from its start (a file that has no
  // name yet); messages name `shown_name`.
  FileStream(int fd, std::filesystem::path shown_name);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  size_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<const uint8_t> data) override;
  using Stream::Write;
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override;
  int64_t Size() const override;

  const std::filesystem::path& FileName() const { return file_name_; }
  // Flushes the file to the disk; throws StreamException when the system reports an error.
  void Sync();

 private:
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path file_name_;
  std::filesystem::path shown_name_;
  int fd_ = -1;
  int64_t position_ = 0;
};

// Writes a file so that a failure never damages an existing one: `write` fills a new file in the
// same folder, which then replaces `fileName` in one rename. When `write` throws or the file
// cannot be completed, the temporary file is removed, `fileName` is left as it was and the error
// passes to the caller. An existing file's permissions are kept.
//
// The new file has no name while it is written (O_TMPFILE), so a save that is killed leaves
// nothing; it gets a short hidden name (".qw-save-" and six characters, whatever the length of
// the document's name) only for the moment between its completion and the rename, and is written
// under that name throughout on a file system without unnamed files. Every save removes such
// names that a killed save of this user left in the folder, and the older hidden temporaries
// (".<name>.XXXXXX") of the same name.
void SaveFileAtomically(const std::filesystem::path& file_name,
                        const std::function<void(Stream&)>& write);

// The short hidden name's first characters.
inline constexpr std::string_view kSaveTemporaryPrefix = ".qw-save-";

namespace detail {

// How the new file is written: unnamed where the file system allows it, or named throughout (as
// on a file system without unnamed files; for tests).
enum class SaveTemporary : uint8_t { Unnamed, Named };

void SaveFileAtomically(const std::filesystem::path& file_name,
                        const std::function<void(Stream&)>& write, SaveTemporary temporary);

}  // namespace detail

}  // namespace qw
