// The hyperlinks of one story as the document API hands them out: one object per hyperlink
// field, kept in step with the story's fields, and the collection that creates and removes them.
// An object checks on every call that its field is still one of the story's hyperlinks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "api/document_api.h"
#include "api/object_slots.h"
#include "api/story_field_slots.h"
#include "base/multicast_event.h"

namespace qw {

class Field;
class HyperlinkInfo;
class NativeSubDocument;

class IRichEditHyperlink {
 public:
  virtual ~IRichEditHyperlink() = default;
  virtual std::u16string Anchor() const = 0;
  virtual std::u16string NavigateUri() const = 0;
  // The whole field, its code and result with the marks.
  virtual DocumentRangePtr Range() const = 0;
  virtual std::u16string Target() const = 0;
  virtual std::u16string ToolTip() const = 0;
  virtual bool Visited() const = 0;
  // Each write rewrites the field's code, also with the value read, as one undo step.
  virtual void SetAnchor(std::u16string_view value) = 0;
  virtual void SetNavigateUri(std::u16string_view value) = 0;
  virtual void SetTarget(std::u16string_view value) = 0;
  virtual void SetToolTip(std::u16string_view value) = 0;
  virtual void SetVisited(bool value) = 0;
};

using HyperlinkPtr = std::shared_ptr<IRichEditHyperlink>;

class IRichEditReadOnlyHyperlinkCollection {
 public:
  virtual ~IRichEditReadOnlyHyperlinkCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual HyperlinkPtr GetItem(int32_t index) const = 0;
};

class IRichEditHyperlinkCollection : public virtual IRichEditReadOnlyHyperlinkCollection {
 public:
  // New objects over the hyperlinks whose field starts inside the range, in story order.
  virtual std::shared_ptr<IRichEditReadOnlyHyperlinkCollection> Get(
      const DocumentRangePtr& range) const = 0;
  // The text of the span, inside the story, becomes the result of a new hyperlink. A span that
  // starts before the story, or whose end overflows, raises the argument error.
  virtual HyperlinkPtr CreateHyperlink(const DocumentPositionPtr& start, int32_t length) = 0;
  virtual HyperlinkPtr CreateHyperlink(const DocumentRangePtr& range) = 0;
  // The hyperlink of the field with that index; false and none when there is none.
  virtual bool FindByFieldIndex(int32_t field_index, HyperlinkPtr& hyperlink) const = 0;
  // The field goes and its text stays, as one undo step.
  virtual void RemoveHyperlink(const HyperlinkPtr& hyperlink) = 0;
};

class NativeHyperlink final : public IRichEditHyperlink {
 public:
  NativeHyperlink(const std::shared_ptr<NativeSubDocument>& document, int32_t field_index)
      : document_(document), field_index_(field_index) {}
  void Invalidate() { is_valid_ = false; }
  void SetIndex(int32_t field_index) { field_index_ = field_index; }
  // Raises "Error: using deleted hyperlink" unless the field is still one of the story's
  // hyperlinks.
  Field& InnerField() const;
  NativeSubDocument& Document() const;

  std::u16string Anchor() const override;
  std::u16string NavigateUri() const override;
  DocumentRangePtr Range() const override;
  std::u16string Target() const override;
  std::u16string ToolTip() const override;
  bool Visited() const override;
  void SetAnchor(std::u16string_view value) override;
  void SetNavigateUri(std::u16string_view value) override;
  void SetTarget(std::u16string_view value) override;
  void SetToolTip(std::u16string_view value) override;
  void SetVisited(bool value) override;

 private:
  const HyperlinkInfo& Info() const;
  template <typename F>
  void Modify(F&& change);

  std::weak_ptr<NativeSubDocument> document_;
  int32_t field_index_;
  bool is_valid_ = true;
};

// The story's own collection, owned by its sub-document and kept in step with the model.
class NativeHyperlinkCollection final : public IRichEditHyperlinkCollection {
 public:
  explicit NativeHyperlinkCollection(NativeSubDocument& document);
  ~NativeHyperlinkCollection() override;
  NativeHyperlinkCollection(const NativeHyperlinkCollection&) = delete;
  NativeHyperlinkCollection& operator=(const NativeHyperlinkCollection&) = delete;

  // Every object becomes invalid, the model is no longer followed and later calls raise.
  void Detach();

  int32_t Count() const override;
  HyperlinkPtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyHyperlinkCollection> Get(
      const DocumentRangePtr& range) const override;
  HyperlinkPtr CreateHyperlink(const DocumentPositionPtr& start, int32_t length) override;
  HyperlinkPtr CreateHyperlink(const DocumentRangePtr& range) override;
  bool FindByFieldIndex(int32_t field_index, HyperlinkPtr& hyperlink) const override;
  void RemoveHyperlink(const HyperlinkPtr& hyperlink) override;

 private:
  NativeSubDocument& Doc() const { return fields_.Doc(); }
  // The object over the field at that index, made where missing.
  HyperlinkPtr AtField(int32_t field_index) const;
  HyperlinkPtr CreateHyperlinkCore(int32_t start, int32_t length);

  // One slot per field of the story; an object only over a hyperlink somebody asked for.
  StoryFieldSlots<NativeHyperlink> fields_;
};

}  // namespace qw
