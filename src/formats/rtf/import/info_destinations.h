// The information group ("\info") and the data written as hexadecimal digits: of the document's
// information only the protection password hashes are read ("\password", "\passwordhash").
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/rtf/import/destination_base.h"

namespace qw::rtf {

class InfoDestination : public ClonedDestination<InfoDestination> {
 public:
  using ClonedDestination::ClonedDestination;

  static const KeywordTranslatorTable& InfoKeywordTable();

 protected:
  const KeywordTranslatorTable* KeywordHT() const override { return &InfoKeywordTable(); }
};

// Pairs of hexadecimal digits become bytes (ProcessBinChar); spaces are ignored, any other
// character counts as a digit, an odd digit at the end is lost. Runs of digits arrive whole.
class HexContentDestination : public DestinationBase {
 public:
  using DestinationBase::DestinationBase;
  bool CanAppendText() const override { return true; }
  bool FirstPosition() const { return first_position_; }

 protected:
  void ProcessCharCore(char16_t ch) override;
  void ProcessTextCore(std::u16string_view text) override;
  // The bytes of a run of digits; by default one ProcessBinChar each.
  virtual void ProcessBinBlock(std::span<const uint8_t> bytes);

 private:
  bool first_position_ = true;
  int32_t value_ = 0;
};

// Collects the decoded bytes; a nested group starts with a copy of them.
class HexStreamDestination : public HexContentDestination {
 public:
  using HexContentDestination::HexContentDestination;
  std::unique_ptr<DestinationBase> CreateClone() override;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 protected:
  virtual std::unique_ptr<HexStreamDestination> CreateInstance() = 0;
  void ProcessBinCharCore(uint8_t byte) override { bytes_.push_back(byte); }
  void ProcessBinBlock(std::span<const uint8_t> bytes) override;

 private:
  std::vector<uint8_t> bytes_;
};

// "\password": the four bytes of the legacy protection hash, stored in reverse order.
class LegacyPasswordHashDestination : public HexStreamDestination {
 public:
  using HexStreamDestination::HexStreamDestination;
  void AfterPopRtfState() override;

 protected:
  std::unique_ptr<HexStreamDestination> CreateInstance() override;
};

// "\passwordhash": algorithm, spin count, hash and salt of the protection password.
class PasswordHashDestination : public HexStreamDestination {
 public:
  static constexpr int32_t kMaxLength = 128;
  using HexStreamDestination::HexStreamDestination;
  void AfterPopRtfState() override;

 protected:
  std::unique_ptr<HexStreamDestination> CreateInstance() override;
};

}  // namespace qw::rtf
