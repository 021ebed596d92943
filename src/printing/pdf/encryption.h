// The standard security handler: RC4 with a 40-bit key (/V 1 /R 2) or a 128-bit key (/V 2 /R 3),
// MD5 key derivation as PDF 1.4 prescribes.
//
// A handler lives for one save. It computes the file identifier, /O, /U, /P and the file key when
// it is created, adds the encryption dictionary as the last object of the file, and encrypts every
// stream and text string with the number of the object being written. A disabled handler changes
// nothing. Passwords are turned into bytes through the file's code page; a password that the code
// page cannot hold exactly is refused, since a replaced character would lock the user out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/enum_set.h"
#include "base/secret_text.h"
#include "printing/pdf/writer.h"

namespace qw::pdf {

enum class DocumentAction : uint8_t {
  Print,
  ContentCopy,
  ContentEdit,
  Comment,
  PrintHighResolution,
  DocumentAssemble,
};
using DocumentActions = EnumSet<DocumentAction, 8>;

inline constexpr DocumentActions kAllDocumentActions =
    DocumentActions::Range(DocumentAction::Print, DocumentAction::DocumentAssemble);

enum class EncryptKeyLength : uint8_t { Bits40, Bits128 };

class SecurityOptions {
 public:
  DocumentActions AllowActions() const { return allow_actions_; }
  void SetAllowActions(DocumentActions v) { allow_actions_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  EncryptKeyLength KeyLength() const { return key_length_; }
  void SetKeyLength(EncryptKeyLength v) { key_length_ = v; }
  const SecretText& OwnerPassword() const { return owner_password_; }
  void SetOwnerPassword(const SecretText& v) { owner_password_ = v; }
  const SecretText& UserPassword() const { return user_password_; }
  void SetUserPassword(const SecretText& v) { user_password_ = v; }

  void Assign(const pdf::SecurityOptions& source) { *this = source; }

 private:
  DocumentActions allow_actions_ = kAllDocumentActions;
  bool enabled_ = false;
  EncryptKeyLength key_length_ = EncryptKeyLength::Bits128;
  SecretText owner_password_;
  SecretText user_password_;
};

// The standard 32-byte padding string of the password algorithms.
extern const std::array<uint8_t, 32> kPDFPasswordPadding;

// The first 32 bytes of the password, padded with the standard string.
std::array<uint8_t, 32> PDFPadPassword(std::string_view password_bytes);

// The bytes of a password in the code page; throws Exception naming the problem when a
// character has no exact byte form.
SecretBytes EncodePassword(const SecretText& password, const CodePageEncoder& encoder);

class EncryptCustomInfo;

class EncryptCustomHelper {
 public:
  virtual ~EncryptCustomHelper();
  EncryptCustomHelper(const EncryptCustomHelper&) = delete;
  EncryptCustomHelper& operator=(const EncryptCustomHelper&) = delete;

  bool Enabled() const { return enabled_; }
  int32_t EncryptionFlags() const { return encryption_flags_; }
  const std::string& FileID() const { return file_id_; }
  const std::array<uint8_t, 16>& FileKey() const { return file_key_; }
  const std::array<uint8_t, 32>& OwnerKey() const { return owner_key_; }
  const std::array<uint8_t, 32>& UserKey() const { return user_key_; }
  virtual int32_t Version() const = 0;   // /V
  virtual int32_t Revision() const = 0;  // /R
  virtual std::span<const uint8_t> Key() const = 0;

  // Encrypts in place for the object with that number (generation 0); nothing when disabled.
  void EncryptBuffer(std::span<uint8_t> buffer, int32_t object_index) const;
  void EncryptStream(std::vector<uint8_t>& data, int32_t object_index) const {
    EncryptBuffer(data, object_index);
  }
  void PopulateExportList(ObjectList& list);

 protected:
  EncryptCustomHelper() = default;
  // Runs the calculations in the order the values depend on each other: the key needs /O, and /U
  // needs the key.
  void Initialize(const pdf::SecurityOptions& options, const CodePageEncoder& encoder);

  virtual int32_t CalculateEncryptionFlags(DocumentActions allow) const = 0;
  virtual std::array<uint8_t, 32> CalculateOwnerKey(std::string_view user,
                                                    std::string_view owner) const = 0;
  virtual void CalculateKey(std::string_view user) = 0;
  virtual std::array<uint8_t, 32> CalculateUserKey() const = 0;
  virtual std::unique_ptr<EncryptCustomInfo> CreateInfo();
  // The object key length used for RC4 on data: 10 bytes (40-bit) or 16 (128-bit).
  virtual size_t ObjectKeyLength() const = 0;

  // MD5 over the padded user password, /O, /P (low byte first) and the file key.
  std::array<uint8_t, 16> CalculateKeyDigest(std::string_view user) const;

 private:
  void CalculateFileID();

  bool enabled_ = false;
  int32_t encryption_flags_ = 0;
  std::string file_id_;
  std::array<uint8_t, 16> file_key_{};
  std::unique_ptr<EncryptCustomInfo> info_;
  std::array<uint8_t, 32> owner_key_{};
  std::array<uint8_t, 32> user_key_{};

  friend std::unique_ptr<EncryptCustomHelper> CreateEncryptHelper(const pdf::SecurityOptions&,
                                                                  const CodePageEncoder&);
};

class Encrypt40Helper final : public EncryptCustomHelper {
 public:
  int32_t Version() const override { return 1; }
  int32_t Revision() const override { return 2; }
  std::span<const uint8_t> Key() const override { return key_; }

 protected:
  int32_t CalculateEncryptionFlags(DocumentActions allow) const override;
  std::array<uint8_t, 32> CalculateOwnerKey(std::string_view user,
                                            std::string_view owner) const override;
  void CalculateKey(std::string_view user) override;
  std::array<uint8_t, 32> CalculateUserKey() const override;
  size_t ObjectKeyLength() const override { return 10; }

 private:
  std::array<uint8_t, 5> key_{};
};

class Encrypt128Helper final : public EncryptCustomHelper {
 public:
  int32_t Version() const override { return 2; }
  int32_t Revision() const override { return 3; }
  std::span<const uint8_t> Key() const override { return key_; }

 protected:
  int32_t CalculateEncryptionFlags(DocumentActions allow) const override;
  std::array<uint8_t, 32> CalculateOwnerKey(std::string_view user,
                                            std::string_view owner) const override;
  void CalculateKey(std::string_view user) override;
  std::array<uint8_t, 32> CalculateUserKey() const override;
  size_t ObjectKeyLength() const override { return 16; }

 private:
  std::array<uint8_t, 16> key_{};
};

// A 40-bit or 128-bit handler for the options; throws Exception for a password the code page
// cannot hold.
std::unique_ptr<EncryptCustomHelper> CreateEncryptHelper(const pdf::SecurityOptions& options,
                                                         const CodePageEncoder& encoder);

// The encryption dictionary (no /Type).
class EncryptCustomInfo : public CustomObject {
 public:
  explicit EncryptCustomInfo(EncryptCustomHelper& helper) : helper_(helper) {}
  EncryptCustomHelper& EncryptHelper() const { return helper_; }
  void WriteParams(Writer& writer) override;

 private:
  EncryptCustomHelper& helper_;
};

}  // namespace qw::pdf
