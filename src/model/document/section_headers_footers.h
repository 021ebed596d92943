// Headers and footers of sections.
//
// Every header and footer is a story of its own (a content type with its piece table), kept in
// one of the document's two collections, Headers and Footers, which are only ever appended to:
// an index into them stays valid for the life of the document. A section does not own its
// headers and footers; it holds, for each of the types First, Odd and Even, an index into the
// collection or -1 for none. Consecutive sections that hold the same index share that header:
// the later one is linked to the previous one.
//
// Invariant: every object whose index a section's holder stores has that holder subscribed to
// its RequestSectionIndex event, so the story can find the first section that shows it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/multicast_event.h"
#include "model/core/api_enums.h"
#include "model/core/custom_piece_table.h"
#include "model/core/history.h"

namespace qw {

class DocumentModel;
class Section;
class SectionHeadersFootersBase;

// Asked by a header or footer story to find its section: holders lower SectionIndex to the
// position of their own section.
struct RequestSectionIndexEventArgs {
  int32_t section_index = INT32_MAX;
};
using RequestSectionIndexEvent = MulticastEvent<RequestSectionIndexEventArgs&>;

// The story of one header or footer.
class SectionHeaderFooterBase : public ContentTypeBase {
 public:
  SectionHeaderFooterBase(qw::DocumentModel& document_model, RichEditHeaderFooterType type);

  RichEditHeaderFooterType Type() const { return type_; }
  RequestSectionIndexEvent& RequestSectionIndex() { return request_section_index_; }
  qw::DocumentModel& GetDocumentModel() const { return *document_model_; }

  bool GetIsMain() const override { return false; }
  bool GetIsHeaderFooter() const override { return true; }
  // A change inside the story is reported with the main-text runs of every section that shows
  // it, so that all their pages are laid out again.
  void ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                    int32_t end_run_index) override;
  void ApplyChangesCore(DocumentModelChangeActions actions, int32_t start_run_index,
                        int32_t end_run_index) override;
  // A section command given inside a header changes the header's section.
  void ApplySectionFormatting(int32_t log_position_start, int32_t length,
                              SectionPropertyModifierBase& modifier) override;
  void FixLastParagraphOfLastSection(int32_t) override {}
  int32_t LookupSectionIndexByParagraphIndex(int32_t paragraph_index) override;

  // "Header", "Odd Page Header", ... as the document distinguishes odd and even pages.
  virtual std::u16string Caption() const = 0;
  virtual SectionHeadersFootersBase& GetContainer(Section& section) const = 0;
  // The first section, in document order, that holds this story; section 0 while a document is
  // being loaded or when no section holds it.
  Section* GetSection() const;
  int32_t GetSectionIndex() const;

 private:
  // The section range whose main-text runs show this story: from its section back and forward
  // over the sections linked to it.
  void MapRunRange(int32_t& start_run_index, int32_t& end_run_index) const;

  qw::DocumentModel* document_model_;  // not owned; the lower tier keeps the same model
  RichEditHeaderFooterType type_;
  RequestSectionIndexEvent request_section_index_;
};

class SectionHeader : public SectionHeaderFooterBase {
 public:
  using SectionHeaderFooterBase::SectionHeaderFooterBase;
  bool GetIsHeader() const override { return true; }
  std::u16string Caption() const override;
  SectionHeadersFootersBase& GetContainer(Section& section) const override;
};

class SectionFooter : public SectionHeaderFooterBase {
 public:
  using SectionHeaderFooterBase::SectionHeaderFooterBase;
  bool GetIsFooter() const override { return true; }
  std::u16string Caption() const override;
  SectionHeadersFootersBase& GetContainer(Section& section) const override;
};

// The document's headers or footers, in the order they were made. The model's content-type list
// owns the stories; this list only indexes them.
class HeaderFooterCollectionBase {
 public:
  HeaderFooterCollectionBase() = default;
  virtual ~HeaderFooterCollectionBase() = default;
  HeaderFooterCollectionBase(const HeaderFooterCollectionBase&) = delete;
  HeaderFooterCollectionBase& operator=(const HeaderFooterCollectionBase&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool IsIndexValid(int32_t index) const { return index >= 0 && index < Count(); }
  // Raises the list-index error outside 0..Count-1.
  SectionHeaderFooterBase* GetItemBase(int32_t index) const { return CheckedItem(items_, index); }
  int32_t Add(SectionHeaderFooterBase* item);
  // Empties every story first, then the list.
  void Clear();

 private:
  std::vector<SectionHeaderFooterBase*> items_;  // not owned
};

class HeaderCollection : public HeaderFooterCollectionBase {
 public:
  SectionHeader* GetItem(int32_t index) const {
    return static_cast<SectionHeader*>(GetItemBase(index));
  }
};

class FooterCollection : public HeaderFooterCollectionBase {
 public:
  SectionFooter* GetItem(int32_t index) const {
    return static_cast<SectionFooter*>(GetItemBase(index));
  }
};

// One header or footer index of a section moving from `previous_index` to `next_index`.
struct HeaderFooterIndexChange {
  RichEditHeaderFooterType type = RichEditHeaderFooterType::First;
  int32_t previous_index = -1;
  int32_t next_index = -1;
};

// Records a change of one header or footer index of a section; undo and redo move the index
// and ask for a new layout of the section's text.
class SectionHeaderFooterIndexChangedHistoryItem : public HistoryItem {
 public:
  SectionHeaderFooterIndexChangedHistoryItem(qw::DocumentModel& document_model,
                                             int32_t section_index,
                                             const HeaderFooterIndexChange& change);

  RichEditHeaderFooterType Type() const { return type_; }
  int32_t PreviousIndex() const { return previous_index_; }
  int32_t NextIndex() const { return next_index_; }

 protected:
  void UndoCore() override { ApplyIndex(previous_index_); }
  void RedoCore() override { ApplyIndex(next_index_); }
  virtual void SetSectionObjectIndex(Section& section, int32_t index) = 0;

 private:
  void ApplyIndex(int32_t index);
  void NotifySectionChanged(Section& section);

  DocumentModel* const document_model_;  // not owned
  const int32_t section_index_;
  const RichEditHeaderFooterType type_;
  const int32_t previous_index_;
  const int32_t next_index_;
};

class SectionPageHeaderIndexChangedHistoryItem : public SectionHeaderFooterIndexChangedHistoryItem {
 public:
  using SectionHeaderFooterIndexChangedHistoryItem::SectionHeaderFooterIndexChangedHistoryItem;

 protected:
  void SetSectionObjectIndex(Section& section, int32_t index) override;
};

class SectionPageFooterIndexChangedHistoryItem : public SectionHeaderFooterIndexChangedHistoryItem {
 public:
  using SectionHeaderFooterIndexChangedHistoryItem::SectionHeaderFooterIndexChangedHistoryItem;

 protected:
  void SetSectionObjectIndex(Section& section, int32_t index) override;
};

// Which page of its section a header or footer is shown on.
struct HeaderFooterPage {
  bool first_page_of_section = false;
  bool is_even_page = false;
};

// A section's header (or footer) indexes for First, Odd and Even, with linking to the
// neighbouring sections. Every change of an index goes through an undo item.
class SectionHeadersFootersBase {
 public:
  static constexpr int32_t InvalidIndex() { return -1; }

  explicit SectionHeadersFootersBase(Section& section);
  virtual ~SectionHeadersFootersBase();
  SectionHeadersFootersBase(const SectionHeadersFootersBase&) = delete;
  SectionHeadersFootersBase& operator=(const SectionHeadersFootersBase&) = delete;

  qw::Section& GetSection() const { return *section_; }

  int32_t GetObjectIndex(RichEditHeaderFooterType type) const;
  // Core answers the base type, null when none is stored; each side's typed GetObject casts it.
  SectionHeaderFooterBase* GetObjectCore(RichEditHeaderFooterType type) const;
  // Without history: resubscribes to the stored objects around the change.
  void SetObjectIndexCore(RichEditHeaderFooterType type, int32_t index);
  // The undoable index change, inside the document's update.
  void ChangeObjectIndex(RichEditHeaderFooterType type, int32_t index);
  // A new story with one empty paragraph, appended to the collection; returns its index.
  int32_t AddNewObject(RichEditHeaderFooterType type);
  // Gives the section a new, empty object of the type.
  void Add(RichEditHeaderFooterType type);
  // The section shows none of the type; the object stays in the collection.
  void Remove(RichEditHeaderFooterType type);
  // A new object of the source's type holding a copy of the source's text; returns its index.
  int32_t CreateObjectCopy(const SectionHeaderFooterBase& source);

  bool CanLinkToPrevious(RichEditHeaderFooterType type) const;
  bool IsLinkedToPrevious(RichEditHeaderFooterType type) const;
  bool IsLinkedToNext(RichEditHeaderFooterType type) const;
  bool ShouldRelinkNextSection(RichEditHeaderFooterType type) const { return IsLinkedToNext(type); }
  bool ShouldRelinkPreviousSection(RichEditHeaderFooterType type) const {
    return IsLinkedToPrevious(type);
  }
  void LinkToPrevious(RichEditHeaderFooterType type);
  void UnlinkFromPrevious(RichEditHeaderFooterType type);
  void LinkToNext(RichEditHeaderFooterType type);
  void UnlinkFromNext(RichEditHeaderFooterType type);

  // Takes the three indexes of another holder of the same document.
  void CopyFrom(const SectionHeadersFootersBase& source);
  // From a section of another document: links where the source is linked, else new objects
  // with a copy of the source objects' text.
  void CopyFrom(const qw::Section& source_section);
  // Copies the text of `source` (of any document) to the end of the empty story `target`.
  static void CopyObjectContent(const SectionHeaderFooterBase& source,
                                SectionHeaderFooterBase& target);

  // The type a page shows: First on a section's first page when it has a different first page;
  // Even on even pages when the document has different odd and even pages; else Odd.
  RichEditHeaderFooterType CalculateActualObjectType(HeaderFooterPage page) const;
  // The stored object of that type; nullptr (a blank area) when there is none.
  SectionHeaderFooterBase* CalculateActualObjectCore(HeaderFooterPage page) const;

  void SubscribeEvents();
  void UnsubscribeEvents();

  virtual HeaderFooterCollectionBase& GetCollection() const = 0;
  virtual SectionHeadersFootersBase& GetContainer(const qw::Section& section) const = 0;

 protected:
  virtual std::unique_ptr<SectionHeaderFooterBase> CreateObject(
      RichEditHeaderFooterType type) const = 0;
  virtual std::unique_ptr<SectionHeaderFooterIndexChangedHistoryItem> CreateHistoryItem(
      const HeaderFooterIndexChange& change) const = 0;

 private:
  enum class LinkDirection : uint8_t { ToPrevious, ToNext };
  qw::Section* Neighbour(LinkDirection direction) const;
  void PerformLink(RichEditHeaderFooterType type, bool link, LinkDirection direction);
  void LinkWithNeighbour(RichEditHeaderFooterType type, bool link, LinkDirection direction,
                         qw::Section& neighbour);
  void OnRequestSectionIndex(RequestSectionIndexEventArgs& args) const;

  qw::Section* section_;  // not owned: the section owns this holder
  std::array<int32_t, kRichEditHeaderFooterTypeCount> indices_{-1, -1, -1};
  // The objects this holder listens to, by index, with the connection to remove.
  std::vector<std::pair<int32_t, EventToken>> subscriptions_;
  // Where the subscribed objects live; kept so that leaving them needs no virtual call.
  HeaderFooterCollectionBase* collection_ = nullptr;
};

// One side's holder: `Object` is SectionHeader or SectionFooter.
template <typename Object>
class SectionHeadersFootersOf : public SectionHeadersFootersBase {
 public:
  using SectionHeadersFootersBase::SectionHeadersFootersBase;
  Object* GetObject(RichEditHeaderFooterType type) const {
    return static_cast<Object*>(GetObjectCore(type));
  }
  Object* CalculateActualObject(HeaderFooterPage page) const {
    return static_cast<Object*>(CalculateActualObjectCore(page));
  }
  HeaderFooterCollectionBase& GetCollection() const override;
  SectionHeadersFootersBase& GetContainer(const qw::Section& section) const override;

 protected:
  std::unique_ptr<SectionHeaderFooterBase> CreateObject(
      RichEditHeaderFooterType type) const override;
  std::unique_ptr<SectionHeaderFooterIndexChangedHistoryItem> CreateHistoryItem(
      const HeaderFooterIndexChange& change) const override;
};

using SectionHeaders = SectionHeadersFootersOf<SectionHeader>;
using SectionFooters = SectionHeadersFootersOf<SectionFooter>;
extern template class SectionHeadersFootersOf<SectionHeader>;
extern template class SectionHeadersFootersOf<SectionFooter>;

}  // namespace qw
