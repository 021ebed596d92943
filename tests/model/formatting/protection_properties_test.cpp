// Document protection and range permission properties inside a document model: equal values do
// nothing, changed values are one undoable index change, equal records share one cache item.
#include <gtest/gtest.h>

#include "model/formatting/document_cache.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/range_permission_properties.h"
#include "platform/crypto/password_hash_code_calculator.h"
#include "section_test_model.h"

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

  std::unique_ptr<testing_support::SectionTestModel> owned_model_ =
      testing_support::SectionTestModel::Create();
  testing_support::SectionTestModel& model_ = *owned_model_;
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

}  // namespace
}  // namespace qw
