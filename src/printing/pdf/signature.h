// One invisible digital signature on the first page: a signature field merged with its widget
// (whose appearance is an empty form of its size), the interactive form that lists it, and the
// signature dictionary with two placeholders (the signature's hex string and the byte range)
// filled in after the whole file is written.
//
// The signature is a detached PKCS#7 (CMS) message over the signed byte ranges with a SHA-256
// digest, which current readers verify (/SubFilter /adbe.pkcs7.detached). A file is never written
// unsigned when a signature was asked for: every failure to sign is an exception, and the final
// message must fit its placeholder or the save fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "printing/pdf/writer.h"

namespace qw::pdf {

class PSPDFPage;

// A signing certificate with its private key (GnuTLS underneath).
class X509Certificate {
 public:
  virtual ~X509Certificate();
  X509Certificate(const X509Certificate&) = delete;
  X509Certificate& operator=(const X509Certificate&) = delete;

  // PEM certificate and PEM private key (PKCS#8 or PKCS#1). Throws PSPDFException.
  static std::shared_ptr<X509Certificate> LoadFromPem(std::span<const uint8_t> certificate_pem,
                                                      std::span<const uint8_t> key_pem);
  static std::shared_ptr<X509Certificate> LoadFromPemFiles(const std::filesystem::path& cert,
                                                           const std::filesystem::path& key);

  // The certificate's signature algorithm ("RSA-SHA256", ...); empty when unknown.
  virtual std::string SignatureAlgorithmName() const;
  virtual std::string SubjectName() const;
  // A detached PKCS#7 signedData over `data` with the certificate included; throws on failure.
  virtual std::vector<uint8_t> SignDetached(std::span<const uint8_t> data) const;

 protected:
  X509Certificate();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class PSPDFSignatureOptions {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  const std::u16string& Location() const { return location_; }
  void SetLocation(std::u16string v) { location_ = std::move(v); }
  const std::u16string& Reason() const { return reason_; }
  void SetReason(std::u16string v) { reason_ = std::move(v); }
  const std::u16string& ContactInfo() const { return contact_info_; }
  void SetContactInfo(std::u16string v) { contact_info_ = std::move(v); }
  const std::shared_ptr<const X509Certificate>& Certificate() const { return certificate_; }
  void SetCertificate(std::shared_ptr<const X509Certificate> v) { certificate_ = std::move(v); }

  void Assign(const PSPDFSignatureOptions& source) { *this = source; }

 private:
  bool enabled_ = false;
  std::u16string location_;
  std::u16string reason_;
  std::u16string contact_info_;
  std::shared_ptr<const X509Certificate> certificate_;
};

class PSPDFCustomAnnotation : public PSPDFObject {
 public:
  std::string GetType() const override { return "/Annot"; }
};

class PSPDFCustomField : public PSPDFObject {
 public:
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  virtual void WriteFieldParams(PSPDFWriter& writer) = 0;

 private:
  std::u16string name_;
};

class PSPDFSignature;

// A widget's normal appearance: an empty form as large as the widget. Readers expect every
// widget to have one, also an invisible signature's.
class PSPDFWidgetAppearance final : public PSPDFObject {
 public:
  std::string GetType() const override { return "/XObject"; }
  std::string GetSubType() const override { return "/Form"; }
  PSPDFStreamType GetStreamType() const override { return PSPDFStreamType::Text; }
  void WriteParams(PSPDFWriter& writer) override;
  // Nothing is drawn.
  void WriteStreamContent(PSPDFWriter&) override {}
};

class PSPDFWidgetAnnotation final : public PSPDFCustomAnnotation {
 public:
  PSPDFWidgetAnnotation(PSPDFPage& page, std::unique_ptr<PSPDFCustomField> field);
  ~PSPDFWidgetAnnotation() override;

  PSPDFCustomField& Field() const { return *field_; }
  PSPDFPage& Page() const { return page_; }
  std::string GetSubType() const override { return "/Widget"; }
  void PopulateExportList(PSPDFObjectList& list) override;
  void WriteParams(PSPDFWriter& writer) override;

 private:
  std::unique_ptr<PSPDFCustomField> field_;
  PSPDFPage& page_;
  PSPDFWidgetAppearance appearance_;
};

// A reserved run of bytes in the file, filled in after the file is written.
struct PlaceHolder {
  int64_t length = 0;
  int64_t offset = -1;
  bool IsValid() const { return offset >= 0 && length > 0; }
  // Writes the name, then `length` filler bytes straight to the target, remembering where.
  void Write(PSPDFWriter& writer, std::string_view name, int64_t length_bytes, char filler);
};

class PSPDFSignature {
 public:
  explicit PSPDFSignature(const class PSPDFSignatureOptions& options) : options_(options) {}

  // A certificate is assigned and it names a signature algorithm.
  bool CanSign() const;
  // The signature dictionary entries after "/Type /Sig".
  void WriteParams(PSPDFWriter& writer);
  // Fills both placeholders into the finished file. Throws when signing fails or the message does
  // not fit its placeholder.
  void Write(PSPDFWriter& writer);
  const PlaceHolder& ContentPlaceHolder() const { return content_; }
  const PlaceHolder& ByteRangePlaceHolder() const { return byte_range_; }

 private:
  PlaceHolder byte_range_;
  PlaceHolder content_;
  const class PSPDFSignatureOptions& options_;
};

class PSPDFSignatureField final : public PSPDFCustomField {
 public:
  explicit PSPDFSignatureField(const PSPDFSignatureOptions& options);
  PSPDFSignature& Signature() { return signature_; }
  std::string GetType() const override { return "/Sig"; }
  void WriteFieldParams(PSPDFWriter& writer) override;
  void WriteParams(PSPDFWriter& writer) override;

 private:
  PSPDFSignature signature_;
};

class PSPDFAcroForm final : public PSPDFObject {
 public:
  // The widgets are owned by their pages; the form lists them.
  void AddField(PSPDFWidgetAnnotation& widget) { fields_.push_back(&widget); }
  void ClearFields() { fields_.clear(); }
  size_t FieldCount() const { return fields_.size(); }
  void WriteParams(PSPDFWriter& writer) override;

 private:
  std::vector<PSPDFWidgetAnnotation*> fields_;
};

}  // namespace qw::pdf
