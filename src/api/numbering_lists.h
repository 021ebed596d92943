// The document's numbering lists as the document API hands them out: one object per model list,
// found again by the list's identifier on every call, so that an object never reaches a list the
// model has let go.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace qw {

class NativeSubDocument;
class NumberingList;

class IRichEditNumberingList {
 public:
  virtual ~IRichEditNumberingList() = default;
  // The list's identifier in its document.
  virtual int32_t Id() const = 0;
  // Its place among the document's lists and that of the abstract list it draws its levels from.
  virtual int32_t Index() const = 0;
  virtual int32_t AbstractNumberingListIndex() const = 0;
};

using NumberingListPtr = std::shared_ptr<IRichEditNumberingList>;

class IRichEditNumberingListCollection {
 public:
  virtual ~IRichEditNumberingListCollection() = default;
  virtual int32_t Count() const = 0;
  // One object per list: the same one on every call. An index outside 0 .. Count - 1 raises
  // "Argument out of range".
  virtual NumberingListPtr GetItem(int32_t index) = 0;
};

class NativeNumberingList final : public IRichEditNumberingList {
 public:
  NativeNumberingList(const std::shared_ptr<NativeSubDocument>& document, int32_t id)
      : document_(document), id_(id) {}
  int32_t Id() const override { return id_; }
  int32_t Index() const override;
  int32_t AbstractNumberingListIndex() const override;
  // The model list's index in `document`'s lists; raises when the list is not one of them (of
  // another document, or no longer in this one).
  int32_t IndexIn(const NativeSubDocument& document) const;

 private:
  NumberingList& Inner() const;

  std::weak_ptr<NativeSubDocument> document_;
  int32_t id_;
};

// Owned by the document object; its objects are let go when the content is replaced.
class NativeNumberingListCollection final : public IRichEditNumberingListCollection {
 public:
  explicit NativeNumberingListCollection(NativeSubDocument& document) : document_(&document) {}
  void Detach() { document_ = nullptr; }
  int32_t Count() const override;
  NumberingListPtr GetItem(int32_t index) override;

 private:
  NativeSubDocument& Doc() const;

  NativeSubDocument* document_;  // not owned; owns this collection; null once detached
  std::unordered_map<int32_t, NumberingListPtr> cached_;  // by the list's identifier
};

}  // namespace qw
