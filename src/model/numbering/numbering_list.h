// Numbering lists: abstract lists (nine level definitions) and the list instances that paragraphs
// and paragraph styles refer to by index, their collections, identifier providers, the list
// operations of the list commands and readers, and the undo items that add lists.
//
// A list instance refers to its abstract list by index and holds nine levels of its own: each a
// reference to the abstract list's level of that index (with an optional start override) or an
// override level. Instances of one abstract list continue one numbering sequence. The document's
// collections are only appended to (an undone addition takes the last list out again), so an index
// stays valid while anything refers to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/exception.h"
#include "model/core/history.h"
#include "model/numbering/numbering_list_level.h"

namespace qw {

class DocumentNumbering;
class NumberingListStyle;
class SimpleDocumentModel;

enum class NumberingType : uint8_t { MultiLevel, Simple, Bullet };

inline constexpr int32_t kListLevelCount = 9;

// Expands a level's display pattern, which comes from documents and is never a printf pattern:
// "%N:s" stands for level_texts[N] and "%%" for one '%'. Any other '%', and a level beyond the
// texts, makes the pattern malformed: nothing is answered.
[[nodiscard]] std::optional<std::u16string> ExpandDisplayFormat(
    std::u16string_view pattern, std::span<const std::u16string> level_texts);
// True when the pattern, expanded with a number for every level, stays as it is.
bool DisplayFormatShowsNoNumber(std::u16string_view pattern);

// Owns the levels of one list; index 0 is the top level.
class ListLevelCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(levels_.size()); }
  // The list-index error outside 0 .. Count() - 1.
  AbstractListLevel& GetItem(int32_t index) const { return *CheckedItem(levels_, index); }
  AbstractListLevel& operator[](int32_t index) const { return GetItem(index); }
  // Frees the level it replaces.
  void SetItem(int32_t index, std::unique_ptr<AbstractListLevel> level);
  void Add(std::unique_ptr<AbstractListLevel> level) { levels_.push_back(std::move(level)); }

 private:
  std::vector<std::unique_ptr<AbstractListLevel>> levels_;
};

class NumberingListBaseImpl {
 public:
  virtual ~NumberingListBaseImpl() = default;
  NumberingListBaseImpl(const NumberingListBaseImpl&) = delete;
  NumberingListBaseImpl& operator=(const NumberingListBaseImpl&) = delete;

  DocumentNumbering& Numbering() const { return *numbering_; }
  // The levels shown: an abstract list that uses a style's levels shows those.
  virtual const ListLevelCollection& Levels() const { return levels_; }
  const ListLevelCollection& OwnLevels() const { return levels_; }
  // Replaces the level; the old one is freed.
  void SetLevel(int32_t level_index, std::unique_ptr<AbstractListLevel> level);

  // Assigns an identifier from the document's provider on first read.
  int32_t Id();
  // The stored identifier; -1 while none is assigned.
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }

  // The source's identifier (assigned first when it had none) and its own stored levels.
  void CopyFrom(NumberingListBaseImpl& source);
  bool IsEqual(const NumberingListBaseImpl& other) const { return EqualsLevels(other.levels_); }
  // Each full level of this list equals the level of the same index; reference levels count as
  // equal.
  bool EqualsLevels(const ListLevelCollection& levels) const;

 protected:
  explicit NumberingListBaseImpl(DocumentNumbering& numbering) : numbering_(&numbering) {}
  // Called by each concrete constructor, once the factory below can run.
  void InitLevels(int32_t level_count);
  virtual std::unique_ptr<AbstractListLevel> CreateLevel(int32_t level_index) const = 0;
  virtual int32_t GenerateNewId() = 0;
  virtual void CopyLevelsFrom(const ListLevelCollection& source_levels) = 0;
  ListLevelCollection& MutableLevels() { return levels_; }

 private:
  int32_t id_ = -1;
  DocumentNumbering* numbering_;  // not owned
  ListLevelCollection levels_;
};

class AbstractNumberingList : public NumberingListBaseImpl {
 public:
  // Every abstract list carries this template code; the per-level codes are separate.
  static constexpr int32_t kTemplateCode = 67698717;

  explicit AbstractNumberingList(DocumentNumbering& numbering);
  // A list of the given levels, one for each of its kListLevelCount levels, in place of the
  // default ones: a reader that sets every level up before the list exists hands them over. The
  // argument error for another number of levels.
  AbstractNumberingList(DocumentNumbering& numbering,
                        std::vector<std::unique_ptr<ListLevel>> levels);
  const ListLevelCollection& Levels() const override;
  ListLevel& Level(int32_t index) const { return static_cast<ListLevel&>(Levels().GetItem(index)); }

  bool Deleted() const { return deleted_; }
  void SetDeleted(bool value) { deleted_ = value; }
  int32_t NumberingStyleReferenceIndex() const { return numbering_style_reference_index_; }
  void SetNumberingStyleReferenceIndex(int32_t value) { numbering_style_reference_index_ = value; }
  int32_t StyleLinkIndex() const { return style_link_index_; }
  void SetStyleLinkIndex(int32_t value) { style_link_index_ = value; }
  // Null while the index is negative.
  NumberingListStyle* NumberingStyleReference() const;
  NumberingListStyle* StyleLink() const;
  bool UseStyleLevels() const {
    return style_link_index_ < 0 && numbering_style_reference_index_ >= 0;
  }
  int32_t TemplateCode() const { return kTemplateCode; }

  virtual std::unique_ptr<AbstractNumberingList> CreateNumberingList() const;
  // The same identifier and copied levels; style indexes and Deleted are not copied.
  std::unique_ptr<AbstractNumberingList> Clone();

 protected:
  std::unique_ptr<AbstractListLevel> CreateLevel(int32_t level_index) const override;
  int32_t GenerateNewId() override;
  // Raises the invalid-cast error for a source level that is not a full level.
  void CopyLevelsFrom(const ListLevelCollection& source_levels) override;

 private:
  bool deleted_ = false;
  int32_t numbering_style_reference_index_ = -1;
  int32_t style_link_index_ = -1;
};

class NumberingList : public NumberingListBaseImpl {
 public:
  // Raises "'<index>' is not a valid value for 'abstractNumberingListIndex'" unless the index is
  // one of the document's abstract lists.
  NumberingList(DocumentNumbering& numbering, int32_t abstract_numbering_list_index,
                int32_t level_count = kListLevelCount);
  int32_t AbstractNumberingListIndex() const { return abstract_numbering_list_index_; }
  qw::AbstractNumberingList& AbstractNumberingList() const;
  NumberingType GetLevelType(int32_t level_index) const;

  void OnParagraphAdded() { ++referring_paragraphs_count_; }
  void OnParagraphRemoved() { --referring_paragraphs_count_; }
  bool CanRemove() const { return referring_paragraphs_count_ <= 0; }

  std::unique_ptr<NumberingList> Clone();

 protected:
  std::unique_ptr<AbstractListLevel> CreateLevel(int32_t level_index) const override;
  int32_t GenerateNewId() override;
  // Override levels are copied as override levels; references keep their start overrides.
  void CopyLevelsFrom(const ListLevelCollection& source_levels) override;

 private:
  int32_t referring_paragraphs_count_ = 0;
  int32_t abstract_numbering_list_index_ = -1;
};

template <typename List>
class OwningListCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(lists_.size()); }
  List* GetItem(int32_t index) const { return CheckedItem(lists_, index).get(); }
  List* operator[](int32_t index) const { return GetItem(index); }
  List* First() const { return lists_.empty() ? nullptr : lists_.front().get(); }
  List* Last() const { return lists_.empty() ? nullptr : lists_.back().get(); }
  void Add(std::unique_ptr<List> list) { lists_.push_back(std::move(list)); }
  // Takes the list out; null when it is not held.
  std::unique_ptr<List> Extract(const List* list);
  int32_t IndexOf(const List* list) const;
  void Clear() { lists_.clear(); }

 private:
  std::vector<std::unique_ptr<List>> lists_;
};

class AbstractNumberingListCollection : public OwningListCollection<AbstractNumberingList> {
 public:
  bool HasListOfType(NumberingType type) const;
  // Raises "'<ordinal>' is not a valid value for 'type'" when there is none.
  int32_t GetIndexOfListOfType(NumberingType type) const;
  AbstractNumberingList* GetListOfType(NumberingType type) const {
    return GetItem(GetIndexOfListOfType(type));
  }
};

using NumberingListCollection = OwningListCollection<NumberingList>;

template <typename List>
std::unique_ptr<List> OwningListCollection<List>::Extract(const List* list) {
  const int32_t index = IndexOf(list);
  if (index < 0) return nullptr;
  std::unique_ptr<List> taken = std::move(lists_[static_cast<size_t>(index)]);
  lists_.erase(lists_.begin() + index);
  return taken;
}

template <typename List>
int32_t OwningListCollection<List>::IndexOf(const List* list) const {
  for (size_t i = 0; i < lists_.size(); ++i)
    if (lists_[i].get() == list) return static_cast<int32_t>(i);
  return -1;
}

class ListIdProviderBase {
 public:
  explicit ListIdProviderBase(DocumentNumbering& numbering) : numbering_(&numbering) {}
  virtual ~ListIdProviderBase() = default;
  DocumentNumbering& Numbering() const { return *numbering_; }
  virtual int32_t GetNextId() = 0;
  virtual void Reset() = 0;

 private:
  DocumentNumbering* numbering_;  // not owned
};

// Random identifiers from 0 up to (not including) 2147483647, unused among the abstract lists.
class AbstractNumberingListIdProvider : public ListIdProviderBase {
 public:
  using ListIdProviderBase::ListIdProviderBase;
  int32_t GetNextId() override;
  void Reset() override {}
  // No abstract list of the document holds it.
  bool IsNewId(int32_t id) const;
};

// Increasing identifiers above every identifier of the document's lists; after the largest
// identifier a file can hold, the lowest unused positive one.
class NumberingListIdProvider : public ListIdProviderBase {
 public:
  explicit NumberingListIdProvider(DocumentNumbering& numbering) : ListIdProviderBase(numbering) {}
  int32_t GetNextId() override;
  void Reset() override { last_id_ = 0; }
  // Above every identifier of the document's lists.
  bool IsNewId(int64_t id) const;

 private:
  int64_t LargestId() const;
  int32_t last_id_ = 0;
};

// Which template codes the document's list level records use. The record cache only grows, so
// each question reads only the records added since the last one.
class TemplateCodeIndex {
 public:
  bool Contains(SimpleDocumentModel& document_model, int32_t code);

 private:
  const void* cache_ =
      nullptr;  // the record cache read so far; DocumentNumbering::Clear forgets it
  std::unordered_set<int32_t> codes_;
  int32_t records_seen_ = 0;
};

// The list operations of the list commands and the readers.
class NumberingListHelper {
 public:
  static NumberingType GetListType(const NumberingListBaseImpl& list);
  static bool IsHybridList(const NumberingListBaseImpl& list);
  // Also true for a pattern of several characters without a placeholder.
  static bool IsBulletLevel(const AbstractListLevel& level);
  static int32_t GenerateNewTemplateCode(DocumentNumbering& numbering);
  static bool IsTemplateCodeUnique(DocumentNumbering& numbering, int32_t code);
  // For every level: the action runs on its list level properties when the predicate holds, inside
  // one batch that ends also when the action fails.
  static void UpdateListLevelProperties(
      const NumberingListBaseImpl& list,
      const std::function<bool(const ListLevelProperties&)>& predicate,
      const std::function<void(ListLevelProperties&)>& action);
  static void SetHybridListType(const NumberingListBaseImpl& list);
  static void SetSimpleListType(const NumberingListBaseImpl& list);
  static void SetListLevelsFormat(const NumberingListBaseImpl& list, NumberingFormat format);
  static void SetListType(const NumberingListBaseImpl& list, NumberingType type);
};

// Adds a list to the document on its active story; owns the list exactly while the addition stands
// undone. Undoing an abstract list's addition also marks it Deleted.
template <typename List>
class AddListHistoryItem : public HistoryItem {
 public:
  AddListHistoryItem(DocumentNumbering& numbering, std::unique_ptr<List> list);
  List* GetList() const { return list_; }

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  DocumentNumbering* numbering_;  // not owned
  List* list_;
  std::unique_ptr<List> owned_list_;
};

using AddAbstractNumberingListHistoryItem = AddListHistoryItem<AbstractNumberingList>;
using AddNumberingListHistoryItem = AddListHistoryItem<NumberingList>;
extern template class AddListHistoryItem<AbstractNumberingList>;
extern template class AddListHistoryItem<NumberingList>;

}  // namespace qw
