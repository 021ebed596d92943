// Document protection and range permission properties inside a document with marks: equal values do
// nothing, changed values are one undoable index change, equal records share one cache item.
#include <gtest/gtest.h>

#include "base/clock_random.h"
#include "marks_test_model.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/range_permission_properties.h"
#include "platform/crypto/password_hash_code_calculator.h"

namespace qw {
namespace {

using Bytes = std::vector<uint8_t>;

class ProtectionPropertiesTest : public ::testing::Test {
 protected:
  int32_t HistoryCount() { return model_.History().Count(); }
  // What the model stores when it enforces protection with `password` and `salt`.
  void Protect(DocumentProtectionProperties& properties, std::u16string_view password,
               const Bytes& salt) {
    properties.BeginUpdate();
    properties.SetEnforceProtection(true);
    properties.SetProtectionType(DocumentProtectionType::ReadOnly);
    properties.SetHashAlgorithmType(HashAlgorithmType::SHA1);
    properties.SetHashIterationCount(1000);
    properties.SetPasswordPrefix(salt);
    properties.SetPasswordHash(PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
        password, salt, 1000, HashAlgorithmType::SHA1));
    properties.SetWord2003PasswordHash(
        PasswordHashCodeCalculator::CalculateLegacyPasswordHash(password));
    properties.SetOpenOfficePasswordHash(
        PasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(password));
    properties.EndUpdate();
  }

  std::unique_ptr<testing_support::MarksTestModel> owned_model_ =
      testing_support::MarksTestModel::Create();
  testing_support::MarksTestModel& model_ = *owned_model_;
};

TEST_F(ProtectionPropertiesTest, ANewDocumentIsUnprotectedWithoutPassword) {
  DocumentProtectionProperties properties(model_);
  EXPECT_EQ(properties.Index(), 0);
  EXPECT_FALSE(properties.EnforceProtection());
  EXPECT_EQ(properties.ProtectionType(), DocumentProtectionType::None);
  EXPECT_EQ(properties.HashAlgorithmType(), HashAlgorithmType::None);
  EXPECT_EQ(properties.HashIterationCount(), 0);
  EXPECT_TRUE(properties.PasswordHash().empty());
  EXPECT_TRUE(properties.OpenOfficePasswordHash().empty());
}

TEST_F(ProtectionPropertiesTest, EqualValuesAddNoHistoryAndChangesUndo) {
  DocumentProtectionProperties properties(model_);
  const int32_t before = HistoryCount();
  properties.SetPasswordHash({});
  properties.SetEnforceProtection(false);
  EXPECT_EQ(HistoryCount(), before);

  properties.SetPasswordHash({1, 2, 3});
  EXPECT_EQ(HistoryCount(), before + 1);
  properties.SetPasswordHash(Bytes{1, 2, 3});  // the same bytes in another array
  EXPECT_EQ(HistoryCount(), before + 1);

  properties.SetEnforceProtection(true);
  model_.History().Undo();
  EXPECT_FALSE(properties.EnforceProtection());
  EXPECT_EQ(properties.PasswordHash(), (Bytes{1, 2, 3}));
  model_.History().Undo();
  EXPECT_TRUE(properties.PasswordHash().empty());
  model_.History().Redo();
  EXPECT_EQ(properties.PasswordHash(), (Bytes{1, 2, 3}));
}

TEST_F(ProtectionPropertiesTest, OneBatchIsOneHistoryItem) {
  DocumentProtectionProperties properties(model_);
  const int32_t before = HistoryCount();
  Protect(properties, u"secret", {7, 7, 7});
  EXPECT_EQ(HistoryCount(), before + 1);
  EXPECT_TRUE(properties.EnforceProtection());
  EXPECT_EQ(properties.Word2003PasswordHash(),
            PasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"secret"));
  model_.History().Undo();
  EXPECT_EQ(properties.Index(), 0);
}

TEST_F(ProtectionPropertiesTest, SamePasswordSharesARecordOnlyWithTheSameSalt) {
  DocumentProtectionProperties first(model_);
  DocumentProtectionProperties second(model_);
  DocumentProtectionProperties third(model_);
  Protect(first, u"secret", {1, 2, 3, 4});
  Protect(second, u"secret", {1, 2, 3, 4});
  Protect(third, u"secret", {4, 3, 2, 1});
  EXPECT_EQ(first.Index(), second.Index());
  EXPECT_NE(first.Index(), third.Index());
  EXPECT_EQ(model_.Cache().DocumentProtectionInfoCache().Count(), 3);
}

TEST_F(ProtectionPropertiesTest, RangePermissionNamesCompareExactly) {
  RangePermissionProperties alice(model_.MainPieceTable());
  RangePermissionProperties other(model_.MainPieceTable());
  EXPECT_TRUE(alice.UserName().empty());
  EXPECT_TRUE(alice.Group().empty());

  alice.SetUserName(u"Alice");
  other.SetUserName(u"Alice");
  EXPECT_EQ(alice.Index(), other.Index());

  const int32_t before = HistoryCount();
  other.SetUserName(u"Alice");
  EXPECT_EQ(HistoryCount(), before);
  other.SetUserName(u"alice");
  EXPECT_EQ(HistoryCount(), before + 1);
  EXPECT_NE(alice.Index(), other.Index());

  other.SetGroup(u"Everyone");
  model_.History().Undo();
  EXPECT_TRUE(other.Group().empty());
  EXPECT_EQ(other.UserName(), u"alice");
}

// Hands out 0, 1, 0, 2, ...: every other byte is one a salt must not hold.
class ZeroEveryOtherByte final : public SecureRandomSource {
 public:
  void Fill(std::span<uint8_t> bytes) override {
    for (uint8_t& byte : bytes) byte = (next_++ % 2 == 0) ? 0 : static_cast<uint8_t>(next_);
  }

 private:
  int next_ = 0;
};

class DocumentProtectionTest : public ProtectionPropertiesTest {
 protected:
  ~DocumentProtectionTest() override { SetCurrentSecureRandom(nullptr); }
  const DocumentProtectionInfo& Info() { return model_.Protection().ProtectionProperties().Info(); }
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
