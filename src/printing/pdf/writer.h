// The low-level PDF 1.4 writer and the object protocol every PDF object class follows.
//
// File grammar, as this writer produces it (every line ends with CR LF):
//   "%PDF-1.4" / "%" + four fixed bytes above 127 (marks the file as binary)
//   per object, in export-list order, numbered 1..n with generation 0:
//     "<n> 0 obj" / "<<" / own entries / ["/Length <m> 0 R" / ["/Filter ..."] / ">>" /
//     "stream" / bytes / "" / "endstream"] | ">>" / "endobj" / ""
//   a stream object's length object follows it at once: "<m> 0 obj" / decimal / "endobj" / ""
//   "xref" / "0 <n+1>" / one 20-byte entry per object / "trailer" / "<<" / /Size /Root /Info
//   [/Encrypt /ID] / ">>" / "startxref" / offset / "%%EOF" (no line end)
// Object numbers agree with the cross-reference table only because File numbers the objects
// in the order it then writes them; the writer never reorders.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"

namespace qw::pdf {

class CodePageEncoder;
class Catalog;
class CustomObject;
class EncryptCustomHelper;
class StreamLength;
class ObjectList;

// The exception of the PDF writer classes.
class Exception : public qw::Exception {
 public:
  using qw::Exception::Exception;
};

enum class StreamType : uint8_t {
  None,   // a dictionary only
  Text,   // operators and other data that may be deflated
  Image,  // pixel data, already encoded by the image converter
  JPEG,   // data that already is JPEG
};

enum class StreamEncoding : uint8_t { Flate, DCT };

// "/FlateDecode" or "/DCTDecode".
std::string_view StreamEncodingFilterName(StreamEncoding encoding);

// How the writer encodes streams.
struct WriterOptions {
  bool compress_streams = false;
  bool use_jpeg_compression = false;
  int32_t jpeg_quality = 100;
};

class Writer {
 public:
  // Writes the header at once. The file is complete only after Close().
  Writer(Stream& stream, EncryptCustomHelper& encrypt_helper, const CodePageEncoder& encoder,
         WriterOptions options);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer();

  // Writes the cross-reference table, the trailer and "%%EOF", then lets the catalog complete a
  // pending signature. Throws when that fails; the bytes written so far stay in the target.
  void Close();

  // Bytes (ASCII operators and entries, or bytes already encoded) to the current stream.
  void WriteString(std::string_view bytes, bool write_crlf = true);
  // Text through the writer's code page.
  void WriteText(std::u16string_view text, bool write_crlf = true);
  void WriteBytes(std::span<const uint8_t> bytes);
  void BeginParamsSet(bool write_crlf = true);
  void EndParamsSet();

  static std::string MakeLinkToObject(const pdf::CustomObject& object);
  // A complete string operand: hex (UTF-16BE with BOM) or literal (code page bytes), encrypted
  // with the current object's number when encryption is on.
  std::string EncodeString(std::u16string_view text, bool hex_array);
  StreamEncoding GetStreamEncoding(StreamType type) const;

  void BeginObject(pdf::CustomObject& object);
  void EndObject();
  void BeginStream(StreamType type, bool raw);
  void EndStream();
  void WriteStreamFilter(StreamType type);

  // Hands the bytes gathered so far to the target. The writer gathers the bytes outside streams
  // and passes them on in blocks; Close() and Target() flush too.
  void Flush();

  pdf::CustomObject* CurrentObject() const { return current_object_; }
  // The target with every byte written so far in it.
  Stream& Target() {
    Flush();
    return stream_;
  }
  EncryptCustomHelper& EncryptHelper() { return encrypt_helper_; }
  const CodePageEncoder& Encoder() const { return encoder_; }
  bool CompressStreams() const { return compress_streams_; }
  bool UseJPEGCompression() const { return use_jpeg_compression_; }
  int32_t JPEGQuality() const { return jpeg_quality_; }

 private:
  void Put(std::span<const uint8_t> bytes);
  // Bytes outside a stream, towards the target.
  void Emit(std::span<const uint8_t> bytes);
  // Where the next byte lands in the target.
  int64_t Position() const { return stream_.Position() + static_cast<int64_t>(pending_.size()); }
  void WriteHeader();
  void WriteXRef();
  void WriteTrailer();

  bool compress_streams_;
  pdf::CustomObject* current_object_ = nullptr;
  EncryptCustomHelper& encrypt_helper_;
  const CodePageEncoder& encoder_;
  int32_t jpeg_quality_;
  std::vector<int64_t> objects_offsets_;
  Stream& stream_;
  std::vector<uint8_t> stream_buffer_;  // the current object's stream data
  std::vector<uint8_t> pending_;        // bytes not yet handed to the target
  bool in_stream_ = false;
  bool compress_current_stream_ = false;
  bool use_jpeg_compression_;
  bool closed_ = false;

  pdf::Catalog* catalog_ = nullptr;
  pdf::CustomObject* document_info_ = nullptr;
  pdf::CustomObject* encrypt_info_ = nullptr;
};

// Every object of the file. Derived classes override the virtual steps; SaveTo runs them in the
// order the file grammar needs.
class CustomObject {
 public:
  CustomObject();
  virtual ~CustomObject();
  CustomObject(const pdf::CustomObject&) = delete;
  pdf::CustomObject& operator=(const pdf::CustomObject&) = delete;

  virtual StreamType GetStreamType() const { return StreamType::None; }
  virtual void BeginStream(Writer& writer);
  virtual void BeginObject(Writer& writer);
  virtual void EndObject(Writer& writer);
  virtual void WriteStreamContent(Writer& writer);
  virtual void WriteStreamParams(Writer& writer);
  virtual void WriteParams(Writer& writer);
  // Appends the object (and, for a stream object, a fresh length object right after it).
  virtual void PopulateExportList(ObjectList& list);
  virtual void SaveTo(Writer& writer);

  // The object number: 0 until the file numbers it.
  int32_t Index() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  pdf::StreamLength* ContentStreamLength() const { return content_stream_length_.get(); }

 private:
  std::unique_ptr<pdf::StreamLength> content_stream_length_;
  int32_t index_ = 0;
};

// An object whose dictionary starts with /Type and /Subtype.
class Object : public CustomObject {
 public:
  void WriteParams(Writer& writer) override;
  virtual std::string GetSubType() const { return {}; }
  virtual std::string GetType() const { return {}; }
};

// The indirect length of a stream, written right after its stream once the length is known.
class StreamLength final : public CustomObject {
 public:
  void SaveTo(Writer& writer) override;
  int64_t Length() const { return length_; }
  void SetLength(int64_t length) { length_ = length; }

 private:
  int64_t length_ = 0;
};

// A non-owning list of objects: the export list that numbers and writes the file.
class ObjectList {
 public:
  void Add(pdf::CustomObject* object) { items_.push_back(object); }
  bool Contains(const pdf::CustomObject* object) const;
  size_t Count() const { return items_.size(); }
  pdf::CustomObject* GetItem(size_t index) const {
    assert(index < items_.size());
    return items_[index];
  }
  void PopulateExportList(ObjectList& list) const;
  void SaveTo(Writer& writer) const;
  const std::vector<pdf::CustomObject*>& Items() const { return items_; }

 private:
  std::vector<pdf::CustomObject*> items_;
};

}  // namespace qw::pdf
