// The story the bookmark and permission tests share, over the marks' test model or the full
// document: 40 characters in one paragraph, the ends of marks, a permission for a user, and
// protection without a password.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/document/piece_table.h"
#include "model/formatting/range_permission_properties.h"
#include "model/intervals/document_intervals.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"

namespace qw::testing_support {

inline RangePermissionInfo User(std::u16string user_name, std::u16string group = {}) {
  RangePermissionInfo info;
  info.SetUserName(std::move(user_name));
  info.SetGroup(std::move(group));
  return info;
}

template <typename Model>
class BookmarksFixture : public ::testing::Test {
 protected:
  // "0123456789012345678901234567890123456789¶": 40 characters in one paragraph.
  BookmarksFixture() {
    story_.InsertText(0, u"0123456789012345678901234567890123456789");
    model_.History().Clear();
  }
  std::pair<int32_t, int32_t> Ends(const CustomDocumentInterval& interval) const {
    return {interval.Start(), interval.End()};
  }
  std::vector<std::pair<int32_t, int32_t>> Permissions() const {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (int32_t i = 0; i < story_.Marks().RangePermissions().Count(); ++i)
      result.push_back(Ends(*story_.Marks().RangePermissions().GetItem(i)));
    std::ranges::sort(result);
    return result;
  }
  void Protect() {
    model_.Protection().EnforceDocumentProtection(u"");
    model_.History().Clear();
  }

  std::unique_ptr<Model> owned_model_ = Model::Create();
  Model& model_ = *owned_model_;
  std::remove_pointer_t<decltype(std::declval<Model&>().MainPieceTable())>& story_ =
      *model_.MainPieceTable();
};

}  // namespace qw::testing_support
