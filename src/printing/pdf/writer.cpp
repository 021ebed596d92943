/*
 * Turns a list of numbered objects into a PDF file, recording where each object starts for the
 * cross-reference table. CustomObject::SaveTo drives the Writer through dictionary, stream and end
 * of each object. Bytes take one of two paths: outside a stream they gather in a block buffer on
 * their way to the target, while stream content is held back until EndStream can deflate, encrypt
 * and measure it. Numbers must be assigned before anything is written, because links and
 * encryption both use them. Close comes last and hands the finished target to the catalog for
 * signing.
 */
#include "printing/pdf/writer.h"

#include <algorithm>
#include <cstdio>

#include "base/finally.h"
#include "printing/pdf/document.h"
#include "printing/pdf/encryption.h"
#include "printing/pdf/images/bitmap_data_converter.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr size_t kCopyBlock = 1 << 20;
// The bytes outside streams reach the target in blocks of up to this size: a write per line
// would cost a file a system call per line.
constexpr size_t kWriteBlock = 64 * 1024;
// No real offset is negative, so this marks a number that has no object yet.
constexpr int64_t kNotWritten = -1;

std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::string_view StreamEncodingFilterName(StreamEncoding encoding) {
  return encoding == StreamEncoding::DCT ? "/DCTDecode" : "/FlateDecode";
}

// The stream, the encryption helper and the encoder are held by reference and must outlive the
// writer. The reserve only saves reallocations; the table grows past 1024 objects.
Writer::Writer(Stream& stream, EncryptCustomHelper& encrypt_helper, const CodePageEncoder& encoder,
               WriterOptions options)
    : compress_streams_(options.compress_streams),
      encrypt_helper_(encrypt_helper),
      encoder_(encoder),
      jpeg_quality_(options.jpeg_quality),
      stream_(stream),
      use_jpeg_compression_(options.use_jpeg_compression) {
  objects_offsets_.reserve(1024);
  WriteHeader();
}

Writer::~Writer() = default;

void Writer::Put(std::span<const uint8_t> bytes) {
  if (in_stream_) {
    stream_buffer_.insert(stream_buffer_.end(), bytes.begin(), bytes.end());
  } else {
    Emit(bytes);
  }
}

// Gathered bytes go out before new ones that do not fit, which keeps the file order. With 60,000
// bytes pending, 10,000 more exceed 65,536: the 60,000 are written and the 10,000 start a new
// block. A piece of a whole block or more then skips the buffer.
void Writer::Emit(std::span<const uint8_t> bytes) {
  if (pending_.size() + bytes.size() > kWriteBlock) {
    Flush();
    if (bytes.size() >= kWriteBlock) {
      stream_.Write(bytes);
      return;
    }
  }
  if (pending_.capacity() < kWriteBlock) pending_.reserve(kWriteBlock);
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

void Writer::Flush() {
  if (pending_.empty()) return;
  stream_.Write(pending_);
  pending_.clear();
}

void Writer::WriteString(std::string_view bytes, bool write_crlf) {
  Put(AsBytes(bytes));
  if (write_crlf) Put(AsBytes(kCrLf));
}

void Writer::WriteText(std::u16string_view text, bool write_crlf) {
  WriteString(encoder_.Encode(text), write_crlf);
}

void Writer::WriteBytes(std::span<const uint8_t> bytes) { Put(bytes); }

void Writer::BeginParamsSet(bool write_crlf) { WriteString("<<", write_crlf); }

void Writer::EndParamsSet() { WriteString(">>"); }

// Reads the number at the time of the call, so an object not yet numbered would give "0 0 R".
std::string Writer::MakeLinkToObject(const pdf::CustomObject& object) {
  return std::to_string(object.Index()) + " 0 R";
}

// When encryption is on, the result is tied to the object being written, so it must be made
// between BeginObject and EndObject and not reused in another object. Empty text returns early and
// is never encrypted.
std::string Writer::EncodeString(std::u16string_view text, bool hex_array) {
  if (text.empty()) return "()";
  const bool encrypt = encrypt_helper_.Enabled();
  const int32_t object_index = current_object_ != nullptr ? current_object_->Index() : 0;
  if (hex_array) {
    std::u16string with_bom = u"\uFEFF";
    with_bom += text;
    if (!encrypt) return "<" + PDFTextToHex(with_bom) + ">";
    std::vector<uint8_t> bytes;
    bytes.reserve(with_bom.size() * 2);
    // High byte first, as UTF-16BE needs: "A" after the mark becomes FE FF 00 41. The mark is
    // encrypted along with the text.
    for (char16_t c : with_bom) {
      bytes.push_back(static_cast<uint8_t>(c >> 8));
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    }
    encrypt_helper_.EncryptBuffer(bytes, object_index);
    return "<" + PDFBytesToHex(bytes) + ">";
  }
  std::string bytes = encoder_.Encode(text);
  if (encrypt) {
    encrypt_helper_.EncryptBuffer(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()),
                                  object_index);
  }
  // Escaping comes after encryption, since encrypted bytes can happen to be parentheses or
  // backslashes.
  return "(" + PDFEscapeText(bytes) + ")";
}

// JPEG data is always DCT, while image data is DCT only when the writer's JPEG option is on.
StreamEncoding Writer::GetStreamEncoding(StreamType type) const {
  if (type == StreamType::JPEG || (type == StreamType::Image && use_jpeg_compression_)) {
    return StreamEncoding::DCT;
  }
  return StreamEncoding::Flate;
}

void Writer::WriteHeader() {
  WriteString("%PDF-1.4");
  // Four bytes above 127 tell transfer programs that the file is binary. They are fixed bytes:
  // passed through a code page they would change with the user's language.
  static constexpr uint8_t kBinaryComment[] = {'%', 0xE2, 0xE3, 0xCF, 0xD3, '\r', '\n'};
  Put(kBinaryComment);
}

void Writer::BeginObject(pdf::CustomObject& object) {
  // The first catalog, document information and encryption object to pass through are remembered
  // for the trailer; the catalog also completes the signature in Close.
  if (catalog_ == nullptr) catalog_ = dynamic_cast<pdf::Catalog*>(&object);
  if (document_info_ == nullptr && dynamic_cast<pdf::DocumentInfo*>(&object) != nullptr) {
    document_info_ = &object;
  }
  if (encrypt_info_ == nullptr && dynamic_cast<EncryptCustomInfo*>(&object) != nullptr) {
    encrypt_info_ = &object;
  }
  // The cross-reference table is indexed by object number, so objects may be written in any
  // order once numbered.
  const int32_t index = object.Index();
  if (index <= 0) throw Exception("An object was written before it was numbered");
  if (static_cast<size_t>(index) > objects_offsets_.size()) {
    // Fills the gap with the marker: if object 5 comes first, slots 0 to 3 stay unwritten and slot
    // 4 gets its offset below.
    objects_offsets_.resize(static_cast<size_t>(index), kNotWritten);
  }
  if (objects_offsets_[static_cast<size_t>(index) - 1] != kNotWritten) {
    throw Exception("Object " + std::to_string(index) + " was written twice");
  }
  // Taken before the "obj" line is written, because the table must point at the first digit of the
  // object number.
  objects_offsets_[static_cast<size_t>(index) - 1] = Position();
  current_object_ = &object;
  WriteString(std::to_string(index) + " 0 obj");
}

void Writer::EndObject() {
  current_object_ = nullptr;
  WriteString("endobj");
  WriteString("");
}

// The keyword is written before in_stream_ is set, or it would land in the stream's own data.
// WriteStreamFilter knows nothing of `raw`, so with compression on, raw content under a Flate
// filter must already be deflated.
void Writer::BeginStream(StreamType type, bool raw) {
  WriteString("stream");
  stream_buffer_.clear();
  in_stream_ = true;
  compress_current_stream_ =
      compress_streams_ && GetStreamEncoding(type) == StreamEncoding::Flate && !raw;
}

// Deflating comes before encryption because encrypted data hardly compresses. The length is taken
// last, as it must count the bytes that really reach the file.
void Writer::EndStream() {
  in_stream_ = false;
  std::vector<uint8_t> data =
      compress_current_stream_ ? DeflateData(stream_buffer_) : std::move(stream_buffer_);
  // A moved-from vector has no specified content, so it is emptied explicitly.
  stream_buffer_ = {};
  if (current_object_ != nullptr) {
    encrypt_helper_.EncryptStream(data, current_object_->Index());
    // The length object is written after this one and picks up the value then.
    if (pdf::StreamLength* length = current_object_->ContentStreamLength()) {
      length->SetLength(static_cast<int64_t>(data.size()));
    }
  }
  // Data of 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB; empty data writes nothing.
  for (size_t done = 0; done < data.size(); done += kCopyBlock) {
    const size_t n = std::min(kCopyBlock, data.size() - done);
    Emit(std::span<const uint8_t>(data.data() + done, n));
  }
  // This line break separates the data from the keyword and is not part of the recorded length.
  WriteString("");
  WriteString("endstream");
}

void Writer::WriteStreamFilter(StreamType type) {
  const StreamEncoding e = GetStreamEncoding(type);
  // Without compression, Flate-type data is stored plain and must not name a filter; DCT data is
  // JPEG either way and always needs one.
  if (compress_streams_ || e == StreamEncoding::DCT) {
    WriteString("/Filter " + std::string(StreamEncodingFilterName(e)));
  }
}

void Writer::WriteXRef() {
  WriteString("xref");
  // One more than the objects written, because entry 0 is the head of the free list. Slot i holds
  // object i + 1.
  WriteString("0 " + std::to_string(objects_offsets_.size() + 1));
  WriteString("0000000000 65535 f");
  char entry[32];
  for (size_t i = 0; i < objects_offsets_.size(); ++i) {
    const int64_t offset = objects_offsets_[i];
    // A number given out but never written would point readers at nothing.
    if (offset == kNotWritten)
      throw Exception("Object " + std::to_string(i + 1) + " was never written");
    // Entries have a fixed width so that readers can jump to one: offset 1234 gives "0000001234
    // 00000 n", 18 characters, and the line end makes 20.
    std::snprintf(entry, sizeof(entry), "%010lld 00000 n", static_cast<long long>(offset));
    WriteString(entry);
  }
}

void Writer::WriteTrailer() {
  WriteString("trailer");
  WriteString("<<");
  WriteString("/Size " + std::to_string(objects_offsets_.size() + 1));
  if (catalog_ != nullptr) WriteString("/Root " + MakeLinkToObject(*catalog_));
  if (document_info_ != nullptr) WriteString("/Info " + MakeLinkToObject(*document_info_));
  if (encrypt_info_ != nullptr) {
    WriteString("/Encrypt " + MakeLinkToObject(*encrypt_info_));
    const std::string& id = encrypt_helper_.FileID();
    // The same identifier is given twice, and only for an encrypted file.
    WriteString("/ID [<" + id + "><" + id + ">]");
  }
  WriteString(">>");
}

void Writer::Close() {
  if (closed_) return;
  // Set before any work, so a call after a failed one returns at once instead of appending a
  // second table.
  closed_ = true;
  // Must be read before the table is written, since startxref gives the table's first byte.
  const int64_t xref_position = Position();
  WriteXRef();
  WriteTrailer();
  WriteString("startxref");
  WriteString(std::to_string(xref_position));
  WriteString("%%EOF", false);
  // Signing reads the file back from the target, so nothing may remain in the buffer.
  Flush();
  if (catalog_ != nullptr) catalog_->CompleteSignature(*this);
}

CustomObject::CustomObject() = default;
pdf::CustomObject::~CustomObject() = default;

void pdf::CustomObject::BeginStream(Writer& writer) { writer.BeginStream(GetStreamType(), false); }

void pdf::CustomObject::BeginObject(Writer& writer) { writer.BeginObject(*this); }

void pdf::CustomObject::EndObject(Writer& writer) { writer.EndObject(); }

void pdf::CustomObject::WriteStreamContent(Writer&) {}

void pdf::CustomObject::WriteStreamParams(Writer& writer) {
  writer.WriteStreamFilter(GetStreamType());
}

void pdf::CustomObject::WriteParams(Writer&) {}

// Each call replaces the length object, which leaves a dangling pointer in a list filled by an
// earlier call; use only the newest list.
void pdf::CustomObject::PopulateExportList(ObjectList& list) {
  list.Add(this);
  if (GetStreamType() != StreamType::None) {
    content_stream_length_ = std::make_unique<pdf::StreamLength>();
    list.Add(content_stream_length_.get());
  }
}

void pdf::CustomObject::SaveTo(Writer& writer) {
  BeginObject(writer);
  // Closes the object when the function is left, after the last line of either branch below.
  Finally end_object([this, &writer] { EndObject(writer); });
  writer.BeginParamsSet(true);
  WriteParams(writer);
  if (GetStreamType() != StreamType::None) {
    if (content_stream_length_ == nullptr) {
      throw Exception("A stream object was written without its length object");
    }
    // The length is a link because the dictionary precedes the data, whose final size is known
    // only in EndStream.
    writer.WriteString("/Length " + Writer::MakeLinkToObject(*content_stream_length_));
    WriteStreamParams(writer);
    writer.EndParamsSet();
    BeginStream(writer);
    WriteStreamContent(writer);
    writer.EndStream();
  } else {
    writer.EndParamsSet();
  }
}

void Object::WriteParams(Writer& writer) {
  if (const std::string type = GetType(); !type.empty()) writer.WriteString("/Type " + type);
  if (const std::string sub = GetSubType(); !sub.empty()) writer.WriteString("/Subtype " + sub);
}

// A bare number without a dictionary. It has to be saved after its stream, or it would still write
// 0.
void pdf::StreamLength::SaveTo(Writer& writer) {
  BeginObject(writer);
  writer.WriteString(std::to_string(length_));
  EndObject(writer);
}

bool ObjectList::Contains(const pdf::CustomObject* object) const {
  return std::find(items_.begin(), items_.end(), object) != items_.end();
}

// `list` must be another list, because appending to this one would invalidate the loop.
void ObjectList::PopulateExportList(ObjectList& list) const {
  for (pdf::CustomObject* item : items_) item->PopulateExportList(list);
}

// Follows list order, which puts each length object after the stream that sets it.
void ObjectList::SaveTo(Writer& writer) const {
  for (pdf::CustomObject* item : items_) item->SaveTo(writer);
}

}  // namespace qw::pdf
