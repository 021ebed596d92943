// The fields of one story as the document API hands them out: where a field, its code and its
// result lie, whether it shows its code, its lock, and updates of one field or of the whole story.
// The story's collection keeps one object per field in step with the story's fields; the objects
// that other calls make (a range's fields, a field's parent) are new ones. Every object checks on
// every call that its field is still one of the story's, so none reads a field that has gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "api/document_api.h"
#include "api/object_slots.h"
#include "api/story_field_slots.h"
#include "base/multicast_event.h"

namespace qw {

class Field;
class NativeSubDocument;

class IRichEditField {
 public:
  virtual ~IRichEditField() = default;
  // The code without its two marks.
  virtual DocumentRangePtr CodeRange() const = 0;
  virtual bool Locked() const = 0;
  // A new object over the enclosing field; none for a top-level field.
  virtual std::shared_ptr<IRichEditField> Parent() const = 0;
  // The whole field with its three marks.
  virtual DocumentRangePtr Range() const = 0;
  // The result without its end mark.
  virtual DocumentRangePtr ResultRange() const = 0;
  virtual bool ShowCodes() const = 0;
  // Writes of the current value change nothing.
  virtual void SetLocked(bool value) = 0;
  virtual void SetShowCodes(bool value) = 0;
  // The field with the fields nested in it.
  virtual void Update() = 0;
};

using FieldPtr = std::shared_ptr<IRichEditField>;

class IRichEditReadOnlyFieldCollection {
 public:
  virtual ~IRichEditReadOnlyFieldCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual FieldPtr GetItem(int32_t index) const = 0;
  // New objects over the fields that lie wholly inside the range, marks included.
  virtual std::shared_ptr<IRichEditReadOnlyFieldCollection> Get(
      const DocumentRangePtr& range) const = 0;
};

class IRichEditFieldCollection : public virtual IRichEditReadOnlyFieldCollection {
 public:
  // The range's text becomes the code of a new field, as one undo step.
  virtual FieldPtr CreateField(const DocumentRangePtr& range) = 0;
  // The code is inserted at the position and made into a field, as one undo step.
  virtual FieldPtr CreateField(const DocumentPositionPtr& position, std::u16string_view code) = 0;
  // Every field of the story, inside one model update.
  virtual void Update() = 0;
};

class NativeField final : public IRichEditField {
 public:
  // `index` is where the field is now; it is only a hint, the field itself is looked for.
  NativeField(const std::shared_ptr<NativeSubDocument>& document, const Field& field, int32_t index)
      : document_(document), field_(&field), index_(index) {}
  void Invalidate() { is_valid_ = false; }
  void SetIndex(int32_t index) { index_ = index; }
  // The model field; raises "Error: using field paragraph" when it is no longer in the story.
  Field& InnerField() const;
  NativeSubDocument& Document() const;

  DocumentRangePtr CodeRange() const override;
  bool Locked() const override;
  FieldPtr Parent() const override;
  DocumentRangePtr Range() const override;
  DocumentRangePtr ResultRange() const override;
  bool ShowCodes() const override;
  void SetLocked(bool value) override;
  void SetShowCodes(bool value) override;
  void Update() override;

 private:
  // From the start of one run to the start of another.
  DocumentRangePtr RunSpan(int32_t first_run, int32_t end_run) const;

  std::weak_ptr<NativeSubDocument> document_;
  // Compared with the story's fields, never followed before it is found among them.
  const Field* field_;
  mutable int32_t index_;
  bool is_valid_ = true;
};

// The story's own collection, owned by its sub-document and kept in step with the model.
class NativeFieldCollection final : public IRichEditFieldCollection {
 public:
  explicit NativeFieldCollection(NativeSubDocument& document);
  ~NativeFieldCollection() override;
  NativeFieldCollection(const NativeFieldCollection&) = delete;
  NativeFieldCollection& operator=(const NativeFieldCollection&) = delete;

  // Every object becomes invalid, the model is no longer followed and later calls raise.
  void Detach();

  int32_t Count() const override;
  FieldPtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyFieldCollection> Get(
      const DocumentRangePtr& range) const override;
  FieldPtr CreateField(const DocumentRangePtr& range) override;
  FieldPtr CreateField(const DocumentPositionPtr& position, std::u16string_view code) override;
  void Update() override;

 private:
  NativeSubDocument& Doc() const { return fields_.Doc(); }
  FieldPtr CreateFieldCore(int32_t start, int32_t length);

  StoryFieldSlots<NativeField> fields_;
};

}  // namespace qw
