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

class Page;

// A signing certificate with its private key (GnuTLS underneath).
class X509Certificate {
 public:
  virtual ~X509Certificate();
  X509Certificate(const X509Certificate&) = delete;
  X509Certificate& operator=(const X509Certificate&) = delete;

  // PEM certificate and PEM private key (PKCS#8 or PKCS#1). Throws Exception.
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

class SignatureOptions {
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

  void Assign(const pdf::SignatureOptions& source) { *this = source; }

 private:
  bool enabled_ = false;
  std::u16string location_;
  std::u16string reason_;
  std::u16string contact_info_;
  std::shared_ptr<const X509Certificate> certificate_;
};

class CustomAnnotation : public Object {
 public:
  std::string GetType() const override { return "/Annot"; }
};

class CustomField : public Object {
 public:
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  virtual void WriteFieldParams(Writer& writer) = 0;

 private:
  std::u16string name_;
};

class Signature;

// A widget's normal appearance: an empty form as large as the widget. Readers expect every
// widget to have one, also an invisible signature's.
class WidgetAppearance final : public Object {
 public:
  std::string GetType() const override { return "/XObject"; }
  std::string GetSubType() const override { return "/Form"; }
  StreamType GetStreamType() const override { return StreamType::Text; }
  void WriteParams(Writer& writer) override;
  // Nothing is drawn.
  void WriteStreamContent(Writer&) override {}
};

class WidgetAnnotation final : public CustomAnnotation {
 public:
  WidgetAnnotation(pdf::Page& page, std::unique_ptr<CustomField> field);
  ~WidgetAnnotation() override;

  CustomField& Field() const { return *field_; }
  pdf::Page& Page() const { return page_; }
  std::string GetSubType() const override { return "/Widget"; }
  void PopulateExportList(ObjectList& list) override;
  void WriteParams(Writer& writer) override;

 private:
  std::unique_ptr<CustomField> field_;
  pdf::Page& page_;
  WidgetAppearance appearance_;
};

// A reserved run of bytes in the file, filled in after the file is written.
struct PlaceHolder {
  int64_t length = 0;
  int64_t offset = -1;
  bool IsValid() const { return offset >= 0 && length > 0; }
  // Writes the name, then `length` filler bytes straight to the target, remembering where.
  void Write(Writer& writer, std::string_view name, int64_t length_bytes, char filler);
};

class Signature {
 public:
  explicit Signature(const class pdf::SignatureOptions& options) : options_(options) {}

  // A certificate is assigned and it names a signature algorithm.
  bool CanSign() const;
  // The signature dictionary entries after "/Type /Sig".
  void WriteParams(Writer& writer);
  // Fills both placeholders into the finished file. Throws when signing fails or the message does
  // not fit its placeholder.
  void Write(Writer& writer);

 private:
  PlaceHolder byte_range_;
  PlaceHolder content_;
  const class pdf::SignatureOptions& options_;
};

class SignatureField final : public CustomField {
 public:
  explicit SignatureField(const pdf::SignatureOptions& options);
  pdf::Signature& Signature() { return signature_; }
  std::string GetType() const override { return "/Sig"; }
  void WriteFieldParams(Writer& writer) override;
  void WriteParams(Writer& writer) override;

 private:
  pdf::Signature signature_;
};

class AcroForm final : public Object {
 public:
  // The widgets are owned by their pages; the form lists them.
  void AddField(WidgetAnnotation& widget) { fields_.push_back(&widget); }
  void ClearFields() { fields_.clear(); }
  void WriteParams(Writer& writer) override;

 private:
  std::vector<WidgetAnnotation*> fields_;
};

}  // namespace qw::pdf
