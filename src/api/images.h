// The pictures of one story as the document API hands them out: inline pictures and floating
// objects that hold a picture, in story order. Nothing is cached: every look-up makes new objects,
// each over the one character of its picture's run. An object checks on every call that the run
// at its range is still its very picture run, so none acts on whatever run took its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "api/document_api.h"
#include "model/core/size.h"

namespace qw {

class IRectangularScalableObject;
class NativeSubDocument;
class OfficeImage;
class OfficeImageReference;
class PieceTable;
class TextRunBase;

class IRichEditDocumentImage {
 public:
  virtual ~IRichEditDocumentImage() = default;
  // Waited for while it is still being fetched from its address, at most as long as any picture
  // load may take; a picture that has not arrived by then is its placeholder.
  virtual std::shared_ptr<OfficeImage> Image() const = 0;
  virtual bool LockAspectRatio() const = 0;
  virtual SizeF OriginalSize() const = 0;
  virtual DocumentRangePtr Range() const = 0;
  // 1 is 100 %.
  virtual float ScaleX() const = 0;
  virtual float ScaleY() const = 0;
  virtual SizeF Size() const = 0;
  virtual std::u16string Uri() const = 0;
  virtual void SetLockAspectRatio(bool value) = 0;
  virtual void SetScaleX(float value) = 0;
  virtual void SetScaleY(float value) = 0;
  // Each way at least one model unit.
  virtual void SetSize(SizeF value) = 0;
  virtual void SetUri(std::u16string_view value) = 0;
};

using DocumentImagePtr = std::shared_ptr<IRichEditDocumentImage>;

class IRichEditReadOnlyDocumentImageCollection {
 public:
  virtual ~IRichEditReadOnlyDocumentImageCollection() = default;
  virtual int32_t Count() const = 0;
  // None for an index outside 0 .. Count - 1.
  virtual DocumentImagePtr GetItem(int32_t index) const = 0;
  // The pictures whose run starts inside the range.
  virtual std::shared_ptr<IRichEditReadOnlyDocumentImageCollection> Get(
      const DocumentRangePtr& range) const = 0;
};

class IRichEditDocumentImageCollection : public virtual IRichEditReadOnlyDocumentImageCollection {
 public:
  // Before the story's final paragraph mark.
  virtual DocumentImagePtr Append(const std::shared_ptr<OfficeImage>& image) = 0;
  // An inline picture at 100 %, as one undo step; none (and nothing changes) without an image.
  virtual DocumentImagePtr Insert(const DocumentPositionPtr& position,
                                  const std::shared_ptr<OfficeImage>& image) = 0;
};

// One run of a story that an API object stands on: its range, and the run found again (by
// identity, never followed before it is found) on every call.
class NativeRunObject {
 public:
  NativeRunObject(const std::shared_ptr<NativeSubDocument>& document, int32_t run_index);
  DocumentRangePtr Range() const { return range_; }
  NativeSubDocument& Document() const;
  // The run, still at the range's start; else the error with the message.
  TextRunBase& Run(std::u16string_view deleted_message) const;

 private:
  std::weak_ptr<NativeSubDocument> document_;
  // The sub-document's life the run was found in: a run of new content may stand at its address.
  uint32_t generation_;
  DocumentRangePtr range_;
  const TextRunBase* run_;
};

class NativeDocumentImage final : public IRichEditDocumentImage {
 public:
  // A picture run: an inline picture or a floating object whose content is a picture.
  static bool CanCreateImage(const TextRunBase& run);
  NativeDocumentImage(const std::shared_ptr<NativeSubDocument>& document, int32_t run_index)
      : run_(document, run_index) {}

  std::shared_ptr<OfficeImage> Image() const override;
  bool LockAspectRatio() const override;
  SizeF OriginalSize() const override;
  DocumentRangePtr Range() const override { return run_.Range(); }
  float ScaleX() const override;
  float ScaleY() const override;
  SizeF Size() const override;
  std::u16string Uri() const override;
  void SetLockAspectRatio(bool value) override;
  void SetScaleX(float value) override;
  void SetScaleY(float value) override;
  void SetSize(SizeF value) override;
  void SetUri(std::u16string_view value) override;

 private:
  TextRunBase& PictureRun() const;
  IRectangularScalableObject& Scalable() const;
  OfficeImageReference& Reference() const;

  NativeRunObject run_;
};

// The story's pictures, or those of a range of it.
class NativeDocumentImageCollection final : public IRichEditDocumentImageCollection {
 public:
  NativeDocumentImageCollection(std::shared_ptr<NativeSubDocument> document,
                                DocumentRangePtr range = nullptr)
      : document_(std::move(document)), range_(std::move(range)) {}

  int32_t Count() const override;
  DocumentImagePtr GetItem(int32_t index) const override;
  std::shared_ptr<IRichEditReadOnlyDocumentImageCollection> Get(
      const DocumentRangePtr& range) const override;
  DocumentImagePtr Append(const std::shared_ptr<OfficeImage>& image) override;
  DocumentImagePtr Insert(const DocumentPositionPtr& position,
                          const std::shared_ptr<OfficeImage>& image) override;

 private:
  // The n-th picture in range, or the count when there are not that many.
  int32_t Walk(int32_t wanted, DocumentImagePtr* found) const;

  std::shared_ptr<NativeSubDocument> document_;
  DocumentRangePtr range_;  // none: the whole story
};

}  // namespace qw
