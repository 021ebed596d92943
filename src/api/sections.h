// The sections of the main story as the document API hands them out: one object per model
// section with views of its margins, page, columns, line and page numbering, its paragraphs, and
// its headers and footers opened as sub-documents of their own stories.
//
// The document's collection follows the model's section notifications. A section object and its
// part objects share one state: while the section lives they read and write the model section;
// once it is gone the section raises and the parts answer from the values the section had then
// (they never reach a model section that may have been freed), and refuse writes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/document_api.h"
#include "api/object_slots.h"
#include "api/paragraphs.h"
#include "base/multicast_event.h"
#include "model/core/api_enums.h"
#include "model/formatting/section_infos.h"

namespace qw {

class NativeDocument;
class Section;
class SectionHeadersFootersBase;

class IRichEditSectionMargins {
 public:
  virtual ~IRichEditSectionMargins() = default;
  virtual float Bottom() const = 0;
  virtual float FooterOffset() const = 0;
  virtual float HeaderOffset() const = 0;
  virtual float Left() const = 0;
  virtual float Right() const = 0;
  virtual float Top() const = 0;
  // Always written, also with the value read.
  virtual void SetBottom(float value) = 0;
  virtual void SetFooterOffset(float value) = 0;
  virtual void SetHeaderOffset(float value) = 0;
  virtual void SetLeft(float value) = 0;
  virtual void SetRight(float value) = 0;
  virtual void SetTop(float value) = 0;
};

// Width and Height are the sheet's as in portrait, whatever the orientation.
class IRichEditSectionPage {
 public:
  virtual ~IRichEditSectionPage() = default;
  virtual float Height() const = 0;
  virtual bool Landscape() const = 0;
  virtual RichEditPaperKind PaperKind() const = 0;
  virtual float Width() const = 0;
  // A size of its own makes the kind Custom.
  virtual void SetHeight(float value) = 0;
  // Turns the page; the sheet and the kind stay.
  virtual void SetLandscape(bool value) = 0;
  // A kind other than Custom brings its sheet size.
  virtual void SetPaperKind(RichEditPaperKind value) = 0;
  virtual void SetWidth(float value) = 0;
};

// A free-standing value: nothing changes until a list of them is handed to SetColumns.
class IRichEditSectionColumn {
 public:
  virtual ~IRichEditSectionColumn() = default;
  virtual float Width() const = 0;
  virtual float Spacing() const = 0;
  virtual void SetWidth(float value) = 0;
  virtual void SetSpacing(float value) = 0;
};

using SectionColumnCollection = std::vector<std::shared_ptr<IRichEditSectionColumn>>;

class IRichEditSectionColumns {
 public:
  virtual ~IRichEditSectionColumns() = default;
  virtual int32_t Count() const = 0;
  virtual SectionColumnCollection GetColumns() const = 0;
  // Equal columns become the section's equal-width columns, others its column list; an empty
  // collection changes nothing.
  virtual void SetColumns(const SectionColumnCollection& columns) = 0;
  virtual SectionColumnCollection CreateUniformColumns(float width, float spacing,
                                                       int32_t count) const = 0;
  // Over the page's full width (the margins are not taken off).
  virtual SectionColumnCollection CreateUniformColumns(const IRichEditSectionPage& page,
                                                       float spacing, int32_t count) const = 0;
};

class IRichEditSectionLineNumbering {
 public:
  virtual ~IRichEditSectionLineNumbering() = default;
  virtual int32_t CountBy() const = 0;
  virtual float Distance() const = 0;
  virtual RichEditLineNumberingRestart RestartType() const = 0;
  virtual int32_t Start() const = 0;
  virtual void SetCountBy(int32_t value) = 0;
  virtual void SetDistance(float value) = 0;
  virtual void SetRestartType(RichEditLineNumberingRestart value) = 0;
  virtual void SetStart(int32_t value) = 0;
};

class IRichEditSectionPageNumbering {
 public:
  virtual ~IRichEditSectionPageNumbering() = default;
  virtual bool ContinueNumbering() const = 0;
  virtual int32_t FirstPageNumber() const = 0;
  virtual qw::NumberingFormat NumberingFormat() const = 0;
  virtual void SetContinueNumbering(bool value) = 0;
  virtual void SetFirstPageNumber(int32_t value) = 0;
  virtual void SetNumberingFormat(qw::NumberingFormat value) = 0;
  // The number the section starts at: 0 when it continues the previous section.
  virtual int32_t Start() const = 0;
  // A number above 0 restarts there; 0 or less continues.
  virtual void SetStart(int32_t value) = 0;
};

class IRichEditSection {
 public:
  virtual ~IRichEditSection() = default;
  virtual std::shared_ptr<IRichEditSectionColumns> Columns() const = 0;
  virtual bool DifferentFirstPage() const = 0;
  virtual int32_t FirstPagePaperSource() const = 0;
  virtual std::shared_ptr<IRichEditSectionLineNumbering> LineNumbering() const = 0;
  virtual std::shared_ptr<IRichEditSectionMargins> Margins() const = 0;
  virtual int32_t OtherPagePaperSource() const = 0;
  virtual std::shared_ptr<IRichEditSectionPage> Page() const = 0;
  virtual std::shared_ptr<IRichEditSectionPageNumbering> PageNumbering() const = 0;
  virtual std::shared_ptr<IRichEditReadOnlyParagraphCollection> Paragraphs() const = 0;
  virtual RichEditSectionStartType StartType() const = 0;
  virtual void SetDifferentFirstPage(bool value) = 0;
  virtual void SetFirstPagePaperSource(int32_t value) = 0;
  virtual void SetOtherPagePaperSource(int32_t value) = 0;
  virtual void SetStartType(RichEditSectionStartType value) = 0;

  // Opens a model update that stays open until the matching end call, and the header (made
  // when the section has none of the type) as a sub-document of its own story.
  virtual std::shared_ptr<IRichEditSubDocument> BeginUpdateHeader(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  // Ends the update of a begin call; nothing without one.
  virtual void EndUpdateHeader() = 0;
  virtual bool HasHeader(RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) const = 0;
  virtual std::shared_ptr<IRichEditSubDocument> BeginUpdateFooter(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void EndUpdateFooter() = 0;
  virtual bool HasFooter(RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) const = 0;

  // The links of a header or footer with the neighbouring sections' of the same type; each
  // change is one undo step, and one of a section without that header or footer adds it first.
  virtual bool IsHeaderLinkedToPrevious(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void LinkHeaderToPrevious(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void UnlinkHeaderFromPrevious(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual bool IsFooterLinkedToPrevious(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void LinkFooterToPrevious(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void UnlinkFooterFromPrevious(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual bool IsHeaderLinkedToNext(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void LinkHeaderToNext(RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void UnlinkHeaderFromNext(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual bool IsFooterLinkedToNext(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void LinkFooterToNext(RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
  virtual void UnlinkFooterFromNext(
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd) = 0;
};

using SectionPtr = std::shared_ptr<IRichEditSection>;

class IRichEditSectionCollection {
 public:
  virtual ~IRichEditSectionCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual SectionPtr GetItem(int32_t index) const = 0;
};

// What a section and its parts share: the section's place while it lives, and its values from
// the moment it went away.
class NativeSectionState {
 public:
  NativeSectionState(const std::shared_ptr<NativeSubDocument>& document, int32_t index)
      : document_(document), index_(index) {}
  bool IsValid() const { return is_valid_; }
  int32_t Index() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  void Invalidate();
  // Keeps the model section's values, which answer once the section is gone: the model tells
  // of a removal only after it has let the section go.
  void Refresh() const;
  // Raises "Error: using deleted section" once the section is gone.
  void CheckValid() const;
  Section& Model() const;
  // The document, which converts units; raises when it is no longer valid.
  NativeSubDocument& Document() const;
  // The values a part reads: the model section's, or those kept when it went away.
  const MarginsInfo& Margins() const;
  const PageInfo& Page() const;
  const ColumnsInfo& Columns() const;
  const LineNumberingInfo& LineNumbering() const;
  const PageNumberingInfo& PageNumbering() const;

 private:
  std::weak_ptr<NativeSubDocument> document_;
  int32_t index_;
  bool is_valid_ = true;
  mutable MarginsInfo margins_;
  mutable PageInfo page_;
  mutable ColumnsInfo columns_;
  mutable LineNumberingInfo line_numbering_;
  mutable PageNumberingInfo page_numbering_;
};

using SectionStatePtr = std::shared_ptr<NativeSectionState>;

class NativeSection final : public IRichEditSection {
 public:
  NativeSection(NativeDocument& document, const std::shared_ptr<NativeSubDocument>& self,
                int32_t index);
  const SectionStatePtr& State() const { return state_; }
  void Invalidate() { state_->Invalidate(); }
  void SetIndex(int32_t index) { state_->SetIndex(index); }

  std::shared_ptr<IRichEditSectionColumns> Columns() const override;
  bool DifferentFirstPage() const override;
  int32_t FirstPagePaperSource() const override;
  std::shared_ptr<IRichEditSectionLineNumbering> LineNumbering() const override;
  std::shared_ptr<IRichEditSectionMargins> Margins() const override;
  int32_t OtherPagePaperSource() const override;
  std::shared_ptr<IRichEditSectionPage> Page() const override;
  std::shared_ptr<IRichEditSectionPageNumbering> PageNumbering() const override;
  std::shared_ptr<IRichEditReadOnlyParagraphCollection> Paragraphs() const override;
  RichEditSectionStartType StartType() const override;
  void SetDifferentFirstPage(bool value) override;
  void SetFirstPagePaperSource(int32_t value) override;
  void SetOtherPagePaperSource(int32_t value) override;
  void SetStartType(RichEditSectionStartType value) override;

  std::shared_ptr<IRichEditSubDocument> BeginUpdateHeader(RichEditHeaderFooterType type) override;
  void EndUpdateHeader() override { EndUpdateHeaderFooter(); }
  bool HasHeader(RichEditHeaderFooterType type) const override;
  std::shared_ptr<IRichEditSubDocument> BeginUpdateFooter(RichEditHeaderFooterType type) override;
  void EndUpdateFooter() override { EndUpdateHeaderFooter(); }
  bool HasFooter(RichEditHeaderFooterType type) const override;

  bool IsHeaderLinkedToPrevious(RichEditHeaderFooterType type) override;
  void LinkHeaderToPrevious(RichEditHeaderFooterType type) override;
  void UnlinkHeaderFromPrevious(RichEditHeaderFooterType type) override;
  bool IsFooterLinkedToPrevious(RichEditHeaderFooterType type) override;
  void LinkFooterToPrevious(RichEditHeaderFooterType type) override;
  void UnlinkFooterFromPrevious(RichEditHeaderFooterType type) override;
  bool IsHeaderLinkedToNext(RichEditHeaderFooterType type) override;
  void LinkHeaderToNext(RichEditHeaderFooterType type) override;
  void UnlinkHeaderFromNext(RichEditHeaderFooterType type) override;
  bool IsFooterLinkedToNext(RichEditHeaderFooterType type) override;
  void LinkFooterToNext(RichEditHeaderFooterType type) override;
  void UnlinkFooterFromNext(RichEditHeaderFooterType type) override;

 private:
  enum class Link : uint8_t { Previous, Next };
  std::shared_ptr<IRichEditSubDocument> BeginUpdateHeaderFooter(
      SectionHeadersFootersBase& container, RichEditHeaderFooterType type);
  void EndUpdateHeaderFooter();
  bool IsLinked(bool header, Link link, RichEditHeaderFooterType type);
  void SetLinked(bool header, Link link, RichEditHeaderFooterType type, bool linked);
  template <typename F>
  void WriteGeneral(F&& write);

  // The document object, which may go before a section object a caller still holds.
  std::weak_ptr<NativeSubDocument> document_;
  SectionStatePtr state_;
  std::shared_ptr<IRichEditSectionMargins> margins_;
  std::shared_ptr<IRichEditSectionPage> page_;
  std::shared_ptr<IRichEditSectionColumns> columns_;
  std::shared_ptr<IRichEditSectionLineNumbering> line_numbering_;
  std::shared_ptr<IRichEditSectionPageNumbering> page_numbering_;
  std::shared_ptr<IRichEditReadOnlyParagraphCollection> paragraphs_;
  // The updates opened by begin calls and not yet ended.
  int32_t open_updates_ = 0;
};

// The document's sections, kept in step with the model while attached.
class NativeSectionCollection final : public IRichEditSectionCollection {
 public:
  explicit NativeSectionCollection(NativeDocument& document);
  ~NativeSectionCollection() override;
  NativeSectionCollection(const NativeSectionCollection&) = delete;
  NativeSectionCollection& operator=(const NativeSectionCollection&) = delete;

  // Every section object becomes invalid and later calls raise.
  void Detach();
  int32_t Count() const override;
  SectionPtr GetItem(int32_t index) const override;

 private:
  NativeDocument& Doc() const;

  NativeDocument* document_;  // not owned; owns this collection; null once detached
  mutable ObjectSlots<NativeSection> items_;
  EventToken inserted_ = kNoEventToken;
  EventToken removed_ = kNoEventToken;
};

}  // namespace qw
