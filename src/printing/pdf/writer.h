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
// Object numbers agree with the cross-reference table only because PSPDFFile numbers the objects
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
class PSPDFCatalog;
class PSPDFCustomObject;
class PSPDFEncryptCustomHelper;
class PSPDFLength;
class PSPDFObjectList;

// The exception of the PDF writer classes.
class PSPDFException : public Exception {
 public:
  using Exception::Exception;
};

enum class PSPDFStreamType : uint8_t {
  None,   // a dictionary only
  Text,   // operators and other data that may be deflated
  Image,  // pixel data, already encoded by the image converter
  JPEG,   // data that already is JPEG
};

enum class PSPDFStreamEncoding : uint8_t { Flate, DCT };

// "/FlateDecode" or "/DCTDecode".
std::string_view StreamEncodingFilterName(PSPDFStreamEncoding encoding);

// How the writer encodes streams.
struct PSPDFWriterOptions {
  bool compress_streams = false;
  bool use_jpeg_compression = false;
  int32_t jpeg_quality = 100;
};

class PSPDFWriter {
 public:
  // Writes the header at once. The file is complete only after Close().
  PSPDFWriter(Stream& stream, PSPDFEncryptCustomHelper& encrypt_helper,
              const CodePageEncoder& encoder, PSPDFWriterOptions options);
  PSPDFWriter(const PSPDFWriter&) = delete;
  PSPDFWriter& operator=(const PSPDFWriter&) = delete;
  ~PSPDFWriter();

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

  static std::string MakeLinkToObject(const PSPDFCustomObject& object);
  // A complete string operand: hex (UTF-16BE with BOM) or literal (code page bytes), encrypted
  // with the current object's number when encryption is on.
  std::string EncodeString(std::u16string_view text, bool hex_array);
  PSPDFStreamEncoding GetStreamEncoding(PSPDFStreamType type) const;

  void BeginObject(PSPDFCustomObject& object);
  void EndObject();
  void BeginStream(PSPDFStreamType type, bool raw);
  void EndStream();
  void WriteStreamFilter(PSPDFStreamType type);

  PSPDFCustomObject* CurrentObject() const { return current_object_; }
  bool InStream() const { return in_stream_; }
  Stream& Target() { return stream_; }
  PSPDFEncryptCustomHelper& EncryptHelper() { return encrypt_helper_; }
  const CodePageEncoder& Encoder() const { return encoder_; }
  bool CompressStreams() const { return compress_streams_; }
  bool UseJPEGCompression() const { return use_jpeg_compression_; }
  int32_t JPEGQuality() const { return jpeg_quality_; }
  const std::vector<int64_t>& ObjectsOffsets() const { return objects_offsets_; }

 private:
  void Put(std::span<const uint8_t> bytes);
  void WriteHeader();
  void WriteXRef();
  void WriteTrailer();

  bool compress_streams_;
  PSPDFCustomObject* current_object_ = nullptr;
  PSPDFEncryptCustomHelper& encrypt_helper_;
  const CodePageEncoder& encoder_;
  int32_t jpeg_quality_;
  std::vector<int64_t> objects_offsets_;
  Stream& stream_;
  std::vector<uint8_t> stream_buffer_;  // the current object's stream data
  bool in_stream_ = false;
  bool compress_current_stream_ = false;
  bool use_jpeg_compression_;
  bool closed_ = false;

  PSPDFCatalog* catalog_ = nullptr;
  PSPDFCustomObject* document_info_ = nullptr;
  PSPDFCustomObject* encrypt_info_ = nullptr;
};

// Every object of the file. Derived classes override the virtual steps; SaveTo runs them in the
// order the file grammar needs.
class PSPDFCustomObject {
 public:
  PSPDFCustomObject();
  virtual ~PSPDFCustomObject();
  PSPDFCustomObject(const PSPDFCustomObject&) = delete;
  PSPDFCustomObject& operator=(const PSPDFCustomObject&) = delete;

  virtual PSPDFStreamType GetStreamType() const { return PSPDFStreamType::None; }
  virtual void BeginStream(PSPDFWriter& writer);
  virtual void BeginObject(PSPDFWriter& writer);
  virtual void EndObject(PSPDFWriter& writer);
  virtual void WriteStreamContent(PSPDFWriter& writer);
  virtual void WriteStreamParams(PSPDFWriter& writer);
  virtual void WriteParams(PSPDFWriter& writer);
  // Appends the object (and, for a stream object, a fresh length object right after it).
  virtual void PopulateExportList(PSPDFObjectList& list);
  virtual void SaveTo(PSPDFWriter& writer);

  // The object number: 0 until the file numbers it.
  int32_t Index() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  PSPDFLength* ContentStreamLength() const { return content_stream_length_.get(); }

 private:
  std::unique_ptr<PSPDFLength> content_stream_length_;
  int32_t index_ = 0;
};

// An object whose dictionary starts with /Type and /Subtype.
class PSPDFObject : public PSPDFCustomObject {
 public:
  void WriteParams(PSPDFWriter& writer) override;
  virtual std::string GetSubType() const { return {}; }
  virtual std::string GetType() const { return {}; }
};

// The indirect length of a stream, written right after its stream once the length is known.
class PSPDFLength final : public PSPDFCustomObject {
 public:
  void SaveTo(PSPDFWriter& writer) override;
  int64_t Length() const { return length_; }
  void SetLength(int64_t length) { length_ = length; }

 private:
  int64_t length_ = 0;
};

// A non-owning list of objects: the export list that numbers and writes the file.
class PSPDFObjectList {
 public:
  void Add(PSPDFCustomObject* object) { items_.push_back(object); }
  bool Contains(const PSPDFCustomObject* object) const;
  size_t Count() const { return items_.size(); }
  PSPDFCustomObject* GetItem(size_t index) const {
    assert(index < items_.size());
    return items_[index];
  }
  void PopulateExportList(PSPDFObjectList& list) const;
  void SaveTo(PSPDFWriter& writer) const;
  const std::vector<PSPDFCustomObject*>& Items() const { return items_; }

 private:
  std::vector<PSPDFCustomObject*> items_;
};

}  // namespace qw::pdf
