/*
 * Loads a PEM certificate and key through GnuTLS, turns bytes into detached PKCS#7 messages, and
 * writes the PDF objects that carry one such message. Signing takes two passes that share the
 * offsets and lengths kept in two PlaceHolder members. While the signature dictionary is written,
 * a trial message gives the size and blank room is reserved for /Contents and /ByteRange. Once the
 * whole file is in the target, pdf::Signature::Write fills in the byte range, reads back
 * everything outside /Contents, signs it and overwrites the blank room in place. The file length
 * must not change in that second pass, because the cross-reference offsets are already written.
 */
#include "printing/pdf/signature.h"

#include <gnutls/abstract.h>
#include <gnutls/gnutls.h>
#include <gnutls/pkcs7.h>
#include <gnutls/x509.h>

#include <fstream>
#include <iterator>

#include "base/clock_random.h"
#include "printing/pdf/document.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {

namespace {

// Room for a message a little longer than the trial one (a different signing time encoding, a
// longer length prefix); the final message is still checked against the placeholder.
constexpr int64_t kSignatureHeadroom = 64;
// The brackets, spaces and leading 0 of the range text take 7 characters, which leaves 29 digits
// for its three numbers together.
constexpr int64_t kByteRangeLength = 36;

// Borrows the bytes without copying, so they must outlive the GnuTLS call. The cast is needed
// because gnutls_datum_t has no const form; the calls here only read through it.
gnutls_datum_t Datum(std::span<const uint8_t> bytes) {
  return {const_cast<unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size())};
}

[[noreturn]] void ThrowGnuTls(const std::string& what, int rc) {
  throw Exception(what + ": " + gnutls_strerror(rc));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception("Cannot read '" + path.string() + "'");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Handles stay null until their init call succeeds, so the destructor also cleans up a certificate
// whose loading stopped halfway.
struct X509Certificate::Impl {
  gnutls_x509_crt_t crt = nullptr;
  gnutls_privkey_t key = nullptr;
  ~Impl() {
    if (crt != nullptr) gnutls_x509_crt_deinit(crt);
    if (key != nullptr) gnutls_privkey_deinit(key);
  }
};

X509Certificate::X509Certificate() : impl_(std::make_unique<Impl>()) {}
X509Certificate::~X509Certificate() = default;

std::shared_ptr<X509Certificate> X509Certificate::LoadFromPem(
    std::span<const uint8_t> certificate_pem, std::span<const uint8_t> key_pem) {
  // The constructor is protected, so make_shared cannot reach it. From here on the pointer owns
  // both handles, and every throw below releases them.
  std::shared_ptr<X509Certificate> cert(new X509Certificate());
  Impl& impl = *cert->impl_;
  int rc = gnutls_x509_crt_init(&impl.crt);
  if (rc < 0) ThrowGnuTls("Cannot prepare the certificate", rc);
  const gnutls_datum_t crt_data = Datum(certificate_pem);
  rc = gnutls_x509_crt_import(impl.crt, &crt_data, GNUTLS_X509_FMT_PEM);
  if (rc < 0) ThrowGnuTls("Cannot read the certificate", rc);
  rc = gnutls_privkey_init(&impl.key);
  if (rc < 0) ThrowGnuTls("Cannot prepare the private key", rc);
  const gnutls_datum_t key_data = Datum(key_pem);
  // No password is passed, so the PEM key has to be unencrypted.
  rc = gnutls_privkey_import_x509_raw(impl.key, &key_data, GNUTLS_X509_FMT_PEM, nullptr, 0);
  if (rc < 0) ThrowGnuTls("Cannot read the private key", rc);
  return cert;
}

std::shared_ptr<X509Certificate> X509Certificate::LoadFromPemFiles(
    const std::filesystem::path& cert, const std::filesystem::path& key) {
  const std::vector<uint8_t> cert_bytes = ReadFile(cert);
  // Not const, unlike the certificate bytes, because the private key text is wiped on both the
  // normal and the failing path. GnuTLS keeps its own parsed copy in Impl.
  std::vector<uint8_t> key_bytes = ReadFile(key);
  std::shared_ptr<X509Certificate> result;
  try {
    result = LoadFromPem(cert_bytes, key_bytes);
  } catch (...) {
    WipeMemory(key_bytes.data(), key_bytes.size());
    throw;
  }
  WipeMemory(key_bytes.data(), key_bytes.size());
  return result;
}

// Both an error code and an algorithm without a name give an empty string, which CanSign takes as
// unable to sign.
std::string X509Certificate::SignatureAlgorithmName() const {
  const int algorithm = gnutls_x509_crt_get_signature_algorithm(impl_->crt);
  if (algorithm < 0) return {};
  const char* name = gnutls_sign_get_name(static_cast<gnutls_sign_algorithm_t>(algorithm));
  return name != nullptr ? name : "";
}

std::string X509Certificate::SubjectName() const {
  gnutls_datum_t dn{};
  if (gnutls_x509_crt_get_dn2(impl_->crt, &dn) < 0) return {};
  std::string s(reinterpret_cast<const char*>(dn.data), dn.size);
  // GnuTLS allocated this buffer, so it is released with the library's own function after the
  // copy.
  gnutls_free(dn.data);
  return s;
}

std::vector<uint8_t> X509Certificate::SignDetached(std::span<const uint8_t> data) const {
  gnutls_pkcs7_t pkcs7 = nullptr;
  int rc = gnutls_pkcs7_init(&pkcs7);
  if (rc < 0) ThrowGnuTls("Cannot prepare the signature", rc);
  std::vector<uint8_t> result;
  gnutls_datum_t out{};
  const gnutls_datum_t content = Datum(data);
  // The flags do not ask for the data to be embedded, which makes the message detached. The
  // included signing time means two calls over the same data can differ.
  rc = gnutls_pkcs7_sign(pkcs7, impl_->crt, impl_->key, &content, nullptr, nullptr,
                         GNUTLS_DIG_SHA256, GNUTLS_PKCS7_INCLUDE_CERT | GNUTLS_PKCS7_INCLUDE_TIME);
  if (rc >= 0) rc = gnutls_pkcs7_export2(pkcs7, GNUTLS_X509_FMT_DER, &out);
  // Released before the check, so a failure of either step above does not leak the structure.
  gnutls_pkcs7_deinit(pkcs7);
  if (rc < 0) ThrowGnuTls("The file could not be signed", rc);
  result.assign(out.data, out.data + out.size);
  gnutls_free(out.data);
  if (result.empty()) throw Exception("The file could not be signed: empty signature");
  return result;
}

// Takes ownership of the field but only refers to the page, which must outlive the widget.
WidgetAnnotation::WidgetAnnotation(pdf::Page& page, std::unique_ptr<CustomField> field)
    : field_(std::move(field)), page_(page) {}

WidgetAnnotation::~WidgetAnnotation() = default;

void WidgetAppearance::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  // The widget's own rectangle, which is empty: the signature is invisible.
  writer.WriteString("/BBox [0 0 0 0]");
}

// The field and the appearance become objects of their own, because WriteParams links to both by
// number. The checks keep an object from being listed twice, which would end in BeginObject's
// duplicate error.
void WidgetAnnotation::PopulateExportList(ObjectList& list) {
  CustomAnnotation::PopulateExportList(list);
  if (!list.Contains(field_.get())) field_->PopulateExportList(list);
  if (!list.Contains(&appearance_)) appearance_.PopulateExportList(list);
}

void WidgetAnnotation::WriteParams(Writer& writer) {
  CustomAnnotation::WriteParams(writer);
  writer.WriteString("/F 132 /Rect [0 0 0 0 ]");
  writer.WriteString("/AP << /N " + Writer::MakeLinkToObject(appearance_) + " >>");
  writer.WriteString("/H /N");
  writer.WriteString("/V " + Writer::MakeLinkToObject(*field_));
  writer.WriteString("/P " + Writer::MakeLinkToObject(page_));
  // Puts the field's /FT and /T into the widget's own dictionary, which merges the two. The field
  // object that /V points to holds the signature dictionary instead.
  field_->WriteFieldParams(writer);
}

// Target() flushes the writer first, so the position is the real file offset of the first filler
// byte. Must not be called inside a stream, where the bytes would go to the stream buffer.
void PlaceHolder::Write(Writer& writer, std::string_view name, int64_t length_bytes, char filler) {
  writer.WriteString(name, false);
  offset = writer.Target().Position();
  length = length_bytes;
  writer.WriteString(std::string(static_cast<size_t>(length_bytes), filler), false);
}

bool pdf::Signature::CanSign() const {
  return options_.Certificate() != nullptr &&
         !options_.Certificate()->SignatureAlgorithmName().empty();
}

// Needs a certificate, since the room for the message is measured by really signing something.
void pdf::Signature::WriteParams(Writer& writer) {
  writer.WriteString("/Filter /Adobe.PPKMS");
  writer.WriteString("/SubFilter /adbe.pkcs7.detached");
  // The size of a real message over a trial input; the signed data's length does not change it.
  const uint8_t trial[20] = {};
  const int64_t trial_size =
      static_cast<int64_t>(options_.Certificate()->SignDetached(trial).size());
  // Two hex digits per byte plus the angle brackets: a trial of 2000 bytes reserves 2 * (2000 +
  // 64) + 2 = 4130. Both placeholders bypass EncodeString and so are never encrypted.
  content_.Write(writer, "/Contents", 2 * (trial_size + kSignatureHeadroom) + 2, ' ');
  byte_range_.Write(writer, "/ByteRange", kByteRangeLength, ' ');
  writer.WriteString("");
  const std::pair<const char*, const std::u16string*> texts[] = {
      {"/Location ", &options_.Location()},
      {"/Reason ", &options_.Reason()},
      {"/ContactInfo ", &options_.ContactInfo()}};
  for (const auto& [key, value] : texts) {
    if (!value->empty()) writer.WriteString(key + writer.EncodeString(*value, true));
  }
  const std::string date = PDFDateTimeToStr(DateTime::NowUtc(), true);
  writer.WriteString("/M " + writer.EncodeString(std::u16string(date.begin(), date.end()), false));
}

// Runs after the last byte of the file is written; anything appended later would lie outside the
// signed ranges.
void pdf::Signature::Write(Writer& writer) {
  if (!content_.IsValid() || !byte_range_.IsValid()) {
    throw Exception("The signature placeholders were not written");
  }
  Stream& target = writer.Target();
  const int64_t saved = target.Position();
  const int64_t size = target.Size();
  const int64_t c = content_.offset;
  const int64_t l = content_.length;
  // Offset and length of the parts before and after /Contents. With c = 1000, l = 4130 and size =
  // 9000 this is "[ 0 1000 5130 3870]".
  const std::string range = "[ 0 " + std::to_string(c) + " " + std::to_string(c + l) + " " +
                            std::to_string(size - c - l) + "]";
  if (static_cast<int64_t>(range.size()) > byte_range_.length) {
    throw Exception("The file is too large for its signature byte range");
  }
  // Must be written before the read-back, because /ByteRange lies in the signed part. Unused room
  // after the bracket stays blank.
  target.SetPosition(byte_range_.offset);
  target.Write(range);

  // Both parts back to back without the /Contents gap; 4870 bytes in the example above.
  std::vector<uint8_t> signed_bytes(static_cast<size_t>(size - l));
  target.SetPosition(0);
  const size_t first = target.Read(std::span(signed_bytes.data(), static_cast<size_t>(c)));
  target.SetPosition(c + l);
  const size_t second =
      target.Read(std::span(signed_bytes.data() + c, static_cast<size_t>(size - c - l)));
  if (first + second != signed_bytes.size()) {
    target.SetPosition(saved);
    throw Exception("The written file could not be read back for signing");
  }
  const std::vector<uint8_t> message = options_.Certificate()->SignDetached(signed_bytes);
  const std::string hex = PDFBytesToHex(message);
  // The real message may be longer than the trial one; l - 2 is the room between the angle
  // brackets.
  if (static_cast<int64_t>(hex.size()) > l - 2) {
    target.SetPosition(saved);
    throw Exception("The signature is larger than the room reserved for it");
  }
  // Trailing zero digits after the DER message are ignored by readers.
  std::string buffer = "<" + hex + std::string(static_cast<size_t>(l - 2) - hex.size(), '0') + ">";
  target.SetPosition(c);
  target.Write(buffer);
  target.SetPosition(saved);
}

// The signature keeps a reference to the options, which must outlive this field. The random GUID
// serves as the field's /T name.
SignatureField::SignatureField(const pdf::SignatureOptions& options) : signature_(options) {
  const std::string guid = NewGuidText(false);
  SetName(std::u16string(guid.begin(), guid.end()));
}

void SignatureField::WriteFieldParams(Writer& writer) {
  writer.WriteString("/FT /Sig");
  writer.WriteString("/T " + writer.EncodeString(Name(), true));
}

void SignatureField::WriteParams(Writer& writer) {
  CustomField::WriteParams(writer);
  signature_.WriteParams(writer);
}

// Lists the widgets themselves, since each one also carries its field's entries. They must be
// numbered before this runs.
void pdf::AcroForm::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  writer.WriteString("/Q 0");
  writer.WriteString("/DR null");
  writer.WriteString("/SigFlags 3");
  std::string fields = "/Fields [";
  for (const WidgetAnnotation* widget : fields_) {
    fields += Writer::MakeLinkToObject(*widget) + " ";
  }
  fields += "]";
  writer.WriteString(fields);
}

}  // namespace qw::pdf
