// Tab stops as the document API hands them out: plain value objects in a list the caller owns.
// Nothing in the document changes until the list is given back to the properties it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/formatting/tab_formatting_info.h"

namespace qw {

class NativeSubDocument;

class IRichEditTabInfo {
 public:
  virtual ~IRichEditTabInfo() = default;
  virtual TabAlignmentType Alignment() const = 0;
  virtual bool Deleted() const = 0;
  virtual TabLeaderType Leader() const = 0;
  // In the sub-document's unit.
  virtual float Position() const = 0;
  virtual void SetAlignment(TabAlignmentType value) = 0;
  virtual void SetDeleted(bool value) = 0;
  virtual void SetLeader(TabLeaderType value) = 0;
  virtual void SetPosition(float value) = 0;
};

using TabInfoPtr = std::shared_ptr<IRichEditTabInfo>;

class IRichEditTabInfoCollection {
 public:
  virtual ~IRichEditTabInfoCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual TabInfoPtr GetItem(int32_t index) const = 0;
  virtual int32_t Add(const TabInfoPtr& tab) = 0;
  virtual void Insert(int32_t index, const TabInfoPtr& tab) = 0;
  // The index the stop had, or -1 when it is not in the list.
  virtual int32_t Remove(const TabInfoPtr& tab) = 0;
  virtual void Delete(int32_t index) = 0;
  // Takes the stop out of the list and hands it back; empty when it is not in the list.
  virtual TabInfoPtr Extract(const TabInfoPtr& tab) = 0;
  // A new stop (Left, not deleted, no leader, at 0), not in the list until it is added.
  virtual TabInfoPtr CreateNew() const = 0;
};

using TabInfoCollectionPtr = std::shared_ptr<IRichEditTabInfoCollection>;

class NativeTabInfo final : public IRichEditTabInfo {
 public:
  TabAlignmentType Alignment() const override { return alignment_; }
  bool Deleted() const override { return deleted_; }
  TabLeaderType Leader() const override { return leader_; }
  float Position() const override { return position_; }
  void SetAlignment(TabAlignmentType value) override { alignment_ = value; }
  void SetDeleted(bool value) override { deleted_ = value; }
  void SetLeader(TabLeaderType value) override { leader_ = value; }
  void SetPosition(float value) override { position_ = value; }

 private:
  TabAlignmentType alignment_ = TabAlignmentType::Left;
  bool deleted_ = false;
  TabLeaderType leader_ = TabLeaderType::None;
  float position_ = 0;
};

class NativeTabInfoCollection final : public IRichEditTabInfoCollection {
 public:
  NativeTabInfoCollection() = default;
  // Over the list it was read as: given back unchanged, it writes nothing.
  explicit NativeTabInfoCollection(TabFormattingInfo source) : source_(std::move(source)) {}

  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  TabInfoPtr GetItem(int32_t index) const override;
  int32_t Add(const TabInfoPtr& tab) override;
  void Insert(int32_t index, const TabInfoPtr& tab) override;
  int32_t Remove(const TabInfoPtr& tab) override;
  void Delete(int32_t index) override;
  TabInfoPtr Extract(const TabInfoPtr& tab) override;
  TabInfoPtr CreateNew() const override { return std::make_shared<NativeTabInfo>(); }

  const std::optional<TabFormattingInfo>& Source() const { return source_; }

 private:
  std::vector<TabInfoPtr> items_;
  std::optional<TabFormattingInfo> source_;
};

// The model's stops as API stops in the sub-document's unit (the default-tab mark is not carried).
std::shared_ptr<NativeTabInfoCollection> CreateTabInfoCollection(const NativeSubDocument& document,
                                                                 const TabFormattingInfo& tabs);
// The API's stops as a model list. A collection of another kind raises the ownership error; an
// empty slot in it is skipped.
TabFormattingInfo CreateModelTabInfoCollection(const NativeSubDocument& document,
                                               const IRichEditTabInfoCollection& tabs);
// The list to write for a collection given back, or nothing when it still holds what it was read
// as (so that giving back a mixed range's empty list loses no stop).
std::optional<TabFormattingInfo> ChangedTabs(const NativeSubDocument& document,
                                             const IRichEditTabInfoCollection& tabs);

}  // namespace qw
