// The document's protection: enforcing it stores every hash form of the password with a fresh
// salt, and the password (in the form the document's format decides) lifts it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/clock_random.h"
#include "marks_test_model.h"
#include "model/formatting/document_protection_properties.h"
#include "platform/crypto/password_hash_code_calculator.h"

namespace qw {
namespace {

// Hands out 0, 1, 0, 2, ...: every other byte is one a salt must not hold.
class ZeroEveryOtherByte final : public SecureRandomSource {
 public:
  void Fill(std::span<uint8_t> bytes) override {
    for (uint8_t& byte : bytes) byte = (next_++ % 2 == 0) ? 0 : static_cast<uint8_t>(next_);
  }

 private:
  int next_ = 0;
};

class DocumentProtectionTest : public ::testing::Test {
 protected:
  ~DocumentProtectionTest() override { SetCurrentSecureRandom(nullptr); }
  const DocumentProtectionInfo& Info() { return model_.Protection().ProtectionProperties().Info(); }

  std::unique_ptr<testing_support::MarksTestModel> owned_model_ =
      testing_support::MarksTestModel::Create();
  testing_support::MarksTestModel& model_ = *owned_model_;
};

TEST_F(DocumentProtectionTest, EnforcingWithAPasswordStoresEveryHashForm) {
  SetCurrentSecureRandom(std::make_shared<ZeroEveryOtherByte>());
  EXPECT_FALSE(model_.Protection().IsDocumentProtectionEnabled());
  model_.Protection().EnforceDocumentProtection(u"secret");
  EXPECT_TRUE(model_.Protection().IsDocumentProtectionEnabled());
  EXPECT_EQ(Info().hash_algorithm_type, HashAlgorithmType::SHA1);
  EXPECT_EQ(Info().hash_iteration_count, 100000);
  ASSERT_EQ(Info().password_prefix.size(), 16u);
  EXPECT_EQ(std::count(Info().password_prefix.begin(), Info().password_prefix.end(), 0), 0);
  EXPECT_EQ(Info().password_hash,
            PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
                u"secret", Info().password_prefix, 100000, HashAlgorithmType::SHA1));
  EXPECT_EQ(Info().word2003_password_hash,
            PasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"secret"));
  EXPECT_EQ(Info().open_office_password_hash,
            PasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(u"secret"));
}

TEST_F(DocumentProtectionTest, ThePasswordLiftsProtectionInEveryFormat) {
  model_.Protection().EnforceDocumentProtection(u"secret");
  for (auto format : {RichEditDocumentFormat::Undefined, RichEditDocumentFormat::OpenXml,
                      RichEditDocumentFormat::Rtf, RichEditDocumentFormat::Doc}) {
    model_.SetDocumentFormat(format);
    EXPECT_TRUE(model_.Protection().CheckDocumentProtectionPassword(u"secret"))
        << static_cast<int>(format);
    EXPECT_FALSE(model_.Protection().CheckDocumentProtectionPassword(u"Secret"))
        << static_cast<int>(format);
  }
  EXPECT_FALSE(model_.Protection().RemoveDocumentProtection(u"wrong"));
  EXPECT_TRUE(model_.Protection().IsDocumentProtectionEnabled());
  EXPECT_TRUE(model_.Protection().RemoveDocumentProtection(u"secret"));
  EXPECT_FALSE(model_.Protection().IsDocumentProtectionEnabled());
}

TEST_F(DocumentProtectionTest, WithoutPasswordAnyPasswordLiftsIt) {
  model_.Protection().EnforceDocumentProtection(u"first");
  model_.Protection().EnforceDocumentProtection(u"");
  EXPECT_TRUE(model_.Protection().IsDocumentProtectionEnabled());
  EXPECT_EQ(Info().hash_algorithm_type, HashAlgorithmType::None);
  EXPECT_TRUE(Info().password_prefix.empty());
  EXPECT_TRUE(Info().word2003_password_hash.empty());
  EXPECT_TRUE(model_.Protection().RemoveDocumentProtection(u"anything"));
}

TEST_F(DocumentProtectionTest, ForcedRemovalKeepsTheHashesUntilProtectedAgain) {
  model_.Protection().EnforceDocumentProtection(u"secret");
  const std::vector<uint8_t> hash = Info().password_hash;
  model_.Protection().ForceRemoveDocumentProtection();
  EXPECT_FALSE(model_.Protection().IsDocumentProtectionEnabled());
  EXPECT_EQ(Info().password_hash, hash);
  EXPECT_EQ(Info().protection_type, DocumentProtectionType::ReadOnly);
  model_.Protection().EnforceDocumentProtection(u"secret");
  EXPECT_NE(Info().password_hash, hash);  // a new salt
}

// Documents from other programs often carry one hash form only; each is checked against the
// same form of the password, never taken as "no password".
TEST_F(DocumentProtectionTest, ASingleStoredHashFormIsChecked) {
  struct Case {
    RichEditDocumentFormat format;
    void (DocumentProtectionProperties::*set)(std::vector<uint8_t>);
    std::vector<uint8_t> (*hash)(std::u16string_view);
  };
  const Case cases[] = {
      {RichEditDocumentFormat::Rtf, &DocumentProtectionProperties::SetWord2003PasswordHash,
       &PasswordHashCodeCalculator::CalculateLegacyPasswordHash},
      {RichEditDocumentFormat::Undefined, &DocumentProtectionProperties::SetWord2003PasswordHash,
       &PasswordHashCodeCalculator::CalculateLegacyPasswordHash},
      {RichEditDocumentFormat::Undefined, &DocumentProtectionProperties::SetOpenOfficePasswordHash,
       &PasswordHashCodeCalculator::CalculateOpenOfficePasswordHash},
  };
  for (const Case& c : cases) {
    auto owned = testing_support::MarksTestModel::Create();
    testing_support::MarksTestModel& model = *owned;
    model.SetDocumentFormat(c.format);
    DocumentProtectionProperties& properties = model.Protection().ProtectionProperties();
    properties.SetEnforceProtection(true);
    properties.SetProtectionType(DocumentProtectionType::ReadOnly);
    (properties.*c.set)(c.hash(u"secret"));
    EXPECT_FALSE(model.Protection().RemoveDocumentProtection(u"wrong"));
    EXPECT_TRUE(model.Protection().IsDocumentProtectionEnabled());
    EXPECT_TRUE(model.Protection().RemoveDocumentProtection(u"secret"));
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A spin count comes from the file: outside 0 to 10,000,000 it is refused as a wrong password
// instead of being hashed for hours, or used negative.
TEST(DocumentProtectionSpinCount, CountsOutOfRangeAreAWrongPassword) {
  const struct {
    int32_t spin_count;
    bool accepted;
  } cases[] = {{0, true}, {10, true}, {-1, false}, {10'000'001, false}, {INT32_MAX, false}};
  for (const auto& c : cases) {
    auto model = testing_support::MarksTestModel::Create();
    model->SetDocumentFormat(RichEditDocumentFormat::OpenXml);
    DocumentProtectionProperties& properties = model->Protection().ProtectionProperties();
    const std::vector<uint8_t> salt(16, 7);
    const int32_t hashed_spins = c.accepted ? c.spin_count : 0;
    properties.BeginUpdate();
    properties.SetEnforceProtection(true);
    properties.SetProtectionType(DocumentProtectionType::ReadOnly);
    properties.SetHashAlgorithmType(HashAlgorithmType::SHA1);
    properties.SetHashIterationCount(c.spin_count);
    properties.SetPasswordPrefix(salt);
    properties.SetPasswordHash(PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
        u"secret", salt, hashed_spins, HashAlgorithmType::SHA1));
    properties.EndUpdate();
    EXPECT_EQ(model->Protection().RemoveDocumentProtection(u"secret"), c.accepted) << c.spin_count;
    EXPECT_EQ(model->Protection().IsDocumentProtectionEnabled(), !c.accepted) << c.spin_count;
  }
}

}  // namespace
}  // namespace qw
