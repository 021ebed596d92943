// Tab stops of a paragraph: a list kept sorted by position, with at most one stop per position.
// A paragraph's own list is a difference to its style's: a deleted stop removes the parent's stop
// at that position.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "base/hash.h"
#include "base/nullable.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;

enum class TabAlignmentType : uint8_t { Left, Center, Right, Decimal };
enum class TabLeaderType : uint8_t {
  None,
  Dots,
  MiddleDots,
  Hyphens,
  Underline,
  ThickLine,
  EqualSign
};

// The two marks of a tab stop beside its position, alignment and leader.
struct TabFlags {
  bool deleted = false;     // removes the parent's stop at this position
  bool is_default = false;  // made by layout at the default tab width
};

struct TabInfo {
  TabAlignmentType alignment = TabAlignmentType::Left;
  bool deleted = false;
  TabLeaderType leader = TabLeaderType::None;
  int32_t position = 0;
  bool is_default = false;  // made by layout at the default tab width; never stored

  TabInfo() = default;
  explicit TabInfo(int32_t pos) : position(pos) {}
  TabInfo(int32_t pos, TabAlignmentType align) : alignment(align), position(pos) {}
  TabInfo(int32_t pos, TabLeaderType lead) : leader(lead), position(pos) {}
  TabInfo(int32_t pos, TabAlignmentType align, TabLeaderType lead, TabFlags flags)
      : alignment(align),
        deleted(flags.deleted),
        leader(lead),
        position(pos),
        is_default(flags.is_default) {}
  static TabInfo CreateDefault(int32_t pos) {
    return TabInfo(pos, TabAlignmentType::Left, TabLeaderType::None, {.is_default = true});
  }

  int32_t GetLayoutPosition(const DocumentModelUnitToLayoutUnitConverter& converter) const;

  // Record equality: the default flag is not compared.
  friend bool operator==(const TabInfo& a, const TabInfo& b) {
    return a.position == b.position && a.alignment == b.alignment && a.leader == b.leader &&
           a.deleted == b.deleted;
  }
  // Consistent with operator==: the default flag takes no part.
  size_t Hash() const { return HashFields(position, alignment, leader, deleted); }
  // All five fields: what IndexOf, Contains and Remove compare.
  bool SameAs(const TabInfo& o) const { return *this == o && is_default == o.is_default; }
};

// Orders stops by position without the overflow of a subtraction.
int CompareTabInfos(const TabInfo& a, const TabInfo& b);

class TabFormattingInfoWithoutSort;

class TabFormattingInfo {
 public:
  TabFormattingInfo() = default;
  virtual ~TabFormattingInfo() = default;
  TabFormattingInfo(const TabFormattingInfo&) = default;
  TabFormattingInfo& operator=(const TabFormattingInfo&) = default;
  // Takes the records as they are, without sorting.
  explicit TabFormattingInfo(std::vector<TabInfo> tabs) : tabs_(std::move(tabs)) {}

  void CopyFrom(const TabFormattingInfo& source);
  // Stops compare without their default flag, in order.
  bool operator==(const TabFormattingInfo& other) const { return tabs_ == other.tabs_; }
  size_t Hash() const;

  const std::vector<TabInfo>& List() const { return tabs_; }
  int32_t Count() const { return static_cast<int32_t>(tabs_.size()); }
  const TabInfo& GetItem(int32_t index) const { return CheckedItem(tabs_, index); }

  // Replaces the stop at the same position in place, or appends and sorts.
  int32_t Add(const TabInfo& tab);
  void AddRange(const TabFormattingInfo& other);
  void AddRange(const std::vector<TabInfo>& tabs);
  void SetItem(int32_t index, const TabInfo& tab);
  void Remove(const TabInfo& tab);
  void Clear() { tabs_.clear(); }
  bool Contains(const TabInfo& tab) const { return IndexOf(tab) >= 0; }
  int32_t IndexOf(const TabInfo& tab) const;
  int32_t FindTabItemIndexByPosition(int32_t position) const;
  Nullable<TabInfo> FindNextTab(int32_t position) const;

  // This list over `parent`: deleted stops remove the parent's, own stops override; sorted.
  std::unique_ptr<TabFormattingInfoWithoutSort> Merge(const TabFormattingInfo& parent) const;
  // This absolute list as a difference to `parent`; null when the parent has no stop.
  std::unique_ptr<TabFormattingInfo> NormalizeTabs(const TabFormattingInfo& parent) const;

 protected:
  virtual void OnChanged();

 private:
  std::vector<TabInfo> tabs_;
};

// A working list that sorts once at the end of a batch of additions.
class TabFormattingInfoWithoutSort : public TabFormattingInfo {
 public:
  using TabFormattingInfo::CopyFrom;
  void BeginUpdate() { ++update_depth_; }
  void EndUpdate();
  // A cancelled batch leaves the list unsorted.
  void CancelUpdate() {
    if (update_depth_ > 0) --update_depth_;
  }
  bool IsUpdateLocked() const { return update_depth_ > 0; }

 protected:
  void OnChanged() override;

 private:
  int32_t update_depth_ = 0;
};

}  // namespace qw
