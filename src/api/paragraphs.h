// The paragraphs of one story as the document API hands them out: one object per model paragraph,
// kept by the story's collection while the paragraph lives, and the collection that inserts
// paragraphs and puts them into numbering lists or takes them out.
//
// The collection follows the model's paragraph notifications: a paragraph inserted gets a new
// object, one removed or merged away has its object invalidated and dropped. An object keeps its
// index in step while it is valid; once invalid it answers Index and Range from the values it had
// then and never reaches the model again. Objects are made when first asked for, so that a story
// nobody walks costs nothing but its slots.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "api/document_api.h"
#include "api/object_slots.h"
#include "base/multicast_event.h"
#include "model/formatting/paragraph_properties.h"

namespace qw {

class IRichEditNumberingList;
class NativeSubDocument;
class SimpleParagraph;

class IRichEditParagraphStyle;

class IRichEditParagraph {
 public:
  virtual ~IRichEditParagraph() = default;

  virtual ParagraphAlignment Alignment() const = 0;
  virtual AlphaColor BackColor() const = 0;
  virtual bool ContextualSpacing() const = 0;
  virtual float FirstLineIndent() const = 0;
  virtual ParagraphFirstLineIndent FirstLineIndentType() const = 0;
  // The paragraph's index in its story; no validity check.
  virtual int32_t Index() const = 0;
  virtual bool IsInList() const = 0;
  virtual bool KeepLinesTogether() const = 0;
  virtual float LeftIndent() const = 0;
  // A length; under the Multiple rule the multiplier as lines of 12 points.
  virtual float LineSpacing() const = 0;
  virtual float LineSpacingMultiplier() const = 0;
  virtual ParagraphLineSpacing LineSpacingRule() const = 0;
  virtual int32_t ListIndex() const = 0;
  virtual int32_t ListLevel() const = 0;
  virtual int32_t OutlineLevel() const = 0;
  virtual bool PageBreakBefore() const = 0;
  virtual int32_t ParagraphIndex() const = 0;
  // From the first character to just after the paragraph mark; no validity check.
  virtual DocumentRangePtr Range() const = 0;
  virtual float RightIndent() const = 0;
  virtual float SpacingAfter() const = 0;
  virtual float SpacingBefore() const = 0;
  // The main document's object for the paragraph's style.
  virtual std::shared_ptr<IRichEditParagraphStyle> Style() const = 0;
  virtual bool SuppressHyphenation() const = 0;
  virtual bool SuppressLineNumbers() const = 0;

  // Each writer writes only a value that differs from the one read, as one undo step.
  virtual void SetAlignment(ParagraphAlignment value) = 0;
  virtual void SetBackColor(AlphaColor value) = 0;
  virtual void SetContextualSpacing(bool value) = 0;
  virtual void SetFirstLineIndent(float value) = 0;
  virtual void SetFirstLineIndentType(ParagraphFirstLineIndent value) = 0;
  virtual void SetKeepLinesTogether(bool value) = 0;
  virtual void SetLeftIndent(float value) = 0;
  // The rule stays as it is.
  virtual void SetLineSpacing(float value) = 0;
  // Switches the rule to Multiple first.
  virtual void SetLineSpacingMultiplier(float value) = 0;
  virtual void SetLineSpacingRule(ParagraphLineSpacing value) = 0;
  // Takes the paragraph out of its list, then puts it into the list of that index.
  virtual void SetListIndex(int32_t value) = 0;
  // The model cannot move a paragraph to another level on its own: raises "Not implemented".
  virtual void SetListLevel(int32_t value) = 0;
  virtual void SetOutlineLevel(int32_t value) = 0;
  virtual void SetPageBreakBefore(bool value) = 0;
  virtual void SetRightIndent(float value) = 0;
  virtual void SetSpacingAfter(float value) = 0;
  virtual void SetSpacingBefore(float value) = 0;
  // A style of this document's paragraph styles; no style, one of another document or one never
  // added is refused with the argument error and changes nothing.
  virtual void SetStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) = 0;
  virtual void SetSuppressHyphenation(bool value) = 0;
  virtual void SetSuppressLineNumbers(bool value) = 0;
  // Every direct formatting value stops being used: the paragraph shows its style's.
  virtual void Reset() = 0;

  // Two objects over one paragraph index are equal; the stories are not compared.
  virtual bool Equals(const IRichEditParagraph* other) const = 0;
  virtual int32_t GetHashCode() const = 0;
};

using ParagraphPtr = std::shared_ptr<IRichEditParagraph>;

class IRichEditReadOnlyParagraphCollection {
 public:
  virtual ~IRichEditReadOnlyParagraphCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual ParagraphPtr GetItem(int32_t index) const = 0;
  // The paragraph that holds the position; none when there is no such paragraph.
  virtual ParagraphPtr Get(const DocumentPositionPtr& position) = 0;
  virtual std::shared_ptr<IRichEditReadOnlyParagraphCollection> Get(
      const DocumentRangePtr& range) = 0;
};

class IRichEditParagraphCollection : public virtual IRichEditReadOnlyParagraphCollection {
 public:
  // Every paragraph of the range goes to level `level_index` of the list of that index, each
  // taken out of the list it was in first; one undo step.
  virtual void AddParagraphsToList(const DocumentRangePtr& range, int32_t numbering_list_index,
                                   int32_t level_index) = 0;
  virtual void AddParagraphToList(const ParagraphPtr& paragraph, int32_t numbering_list_index,
                                  int32_t level_index) = 0;
  // The same with a list object, which must be one of this document's NumberingLists: another
  // raises "Cannot use a numbering List. The numbering list must be added to
  // Document.NumberingLists collection" before anything changes.
  virtual void AddParagraphsToList(const DocumentRangePtr& range,
                                   const std::shared_ptr<IRichEditNumberingList>& list,
                                   int32_t level_index) = 0;
  virtual void AddParagraphToList(const ParagraphPtr& paragraph,
                                  const std::shared_ptr<IRichEditNumberingList>& list,
                                  int32_t level_index) = 0;
  // The paragraph that follows the new mark at the story's end.
  virtual ParagraphPtr Append() = 0;
  // The paragraph after the new mark; KeepSourceFormatting takes it out of its list.
  virtual ParagraphPtr Insert(
      const DocumentPositionPtr& position,
      RichEditInsertOptions options = RichEditInsertOptions::MatchDestinationFormatting) = 0;
  virtual void RemoveNumberingFromParagraph(const ParagraphPtr& paragraph) = 0;
  // Paragraphs not in a list are left alone.
  virtual void RemoveNumberingFromParagraphs(const DocumentRangePtr& range) = 0;
};

class NativeParagraph final : public IRichEditParagraph {
 public:
  NativeParagraph(const std::shared_ptr<NativeSubDocument>& document, int32_t index);

  bool IsValid() const { return is_valid_; }
  // Keeps what Index and Range answer from now on.
  void Invalidate();
  void SetIndex(int32_t index) { index_ = index; }
  // Raises "Error: using deleted paragraph" once the paragraph is gone.
  void CheckValid() const;
  // The model paragraph; checks first.
  SimpleParagraph& InnerParagraph() const;

  ParagraphAlignment Alignment() const override;
  AlphaColor BackColor() const override;
  bool ContextualSpacing() const override;
  float FirstLineIndent() const override;
  ParagraphFirstLineIndent FirstLineIndentType() const override;
  int32_t Index() const override { return index_; }
  bool IsInList() const override;
  bool KeepLinesTogether() const override;
  float LeftIndent() const override;
  float LineSpacing() const override;
  float LineSpacingMultiplier() const override;
  ParagraphLineSpacing LineSpacingRule() const override;
  int32_t ListIndex() const override;
  int32_t ListLevel() const override;
  int32_t OutlineLevel() const override;
  bool PageBreakBefore() const override;
  int32_t ParagraphIndex() const override { return index_; }
  DocumentRangePtr Range() const override;
  float RightIndent() const override;
  float SpacingAfter() const override;
  float SpacingBefore() const override;
  std::shared_ptr<IRichEditParagraphStyle> Style() const override;
  bool SuppressHyphenation() const override;
  bool SuppressLineNumbers() const override;

  void SetAlignment(ParagraphAlignment value) override;
  void SetBackColor(AlphaColor value) override;
  void SetContextualSpacing(bool value) override;
  void SetFirstLineIndent(float value) override;
  void SetFirstLineIndentType(ParagraphFirstLineIndent value) override;
  void SetKeepLinesTogether(bool value) override;
  void SetLeftIndent(float value) override;
  void SetLineSpacing(float value) override;
  void SetLineSpacingMultiplier(float value) override;
  void SetLineSpacingRule(ParagraphLineSpacing value) override;
  void SetListIndex(int32_t value) override;
  void SetListLevel(int32_t value) override;
  void SetOutlineLevel(int32_t value) override;
  void SetPageBreakBefore(bool value) override;
  void SetRightIndent(float value) override;
  void SetSpacingAfter(float value) override;
  void SetSpacingBefore(float value) override;
  void SetStyle(const std::shared_ptr<IRichEditParagraphStyle>& value) override;
  void SetSuppressHyphenation(bool value) override;
  void SetSuppressLineNumbers(bool value) override;
  void Reset() override;

  bool Equals(const IRichEditParagraph* other) const override;
  int32_t GetHashCode() const override { return index_; }

 private:
  NativeSubDocument& Document() const;
  template <typename V>
  void Write(const ParagraphValue<V>& value, const V& new_value);
  float Length(int32_t model_units) const;
  void WriteLength(const ParagraphValue<int32_t>& value, float new_value);
  // Runs `change` inside one model update, closed also when it raises.
  template <typename F>
  void Update(F&& change) const;

  std::weak_ptr<NativeSubDocument> document_;
  int32_t index_;
  bool is_valid_ = true;
  // What Range answers once invalid.
  int32_t last_start_ = 0;
  int32_t last_length_ = 0;
  uint32_t generation_;  // the sub-document's life the paragraph belongs to
};

// A snapshot: the objects of the story's collection at the time of the query.
class NativeReadOnlyParagraphCollection : public virtual IRichEditReadOnlyParagraphCollection {
 public:
  explicit NativeReadOnlyParagraphCollection(std::vector<ParagraphPtr> items = {})
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  ParagraphPtr GetItem(int32_t index) const override;
  // The held paragraph whose index is the position's paragraph index.
  ParagraphPtr Get(const DocumentPositionPtr& position) override;
  // The held paragraphs whose start lies in the range.
  std::shared_ptr<IRichEditReadOnlyParagraphCollection> Get(const DocumentRangePtr& range) override;

 private:
  std::vector<ParagraphPtr> items_;
};

// The story's own collection, owned by its sub-document and kept in step with the model.
class NativeParagraphCollection final : public IRichEditParagraphCollection {
 public:
  explicit NativeParagraphCollection(NativeSubDocument& document);
  ~NativeParagraphCollection() override;
  NativeParagraphCollection(const NativeParagraphCollection&) = delete;
  NativeParagraphCollection& operator=(const NativeParagraphCollection&) = delete;

  // Every object made so far becomes invalid, the model is no longer followed and every later
  // call raises: the sub-document may be gone.
  void Detach();

  int32_t Count() const override;
  ParagraphPtr GetItem(int32_t index) const override;
  // The paragraph that holds the log position, the last one past the story's end.
  ParagraphPtr Get(const DocumentPositionPtr& position) override;
  // The paragraphs the range touches (one that it ends at the start of is not touched).
  std::shared_ptr<IRichEditReadOnlyParagraphCollection> Get(const DocumentRangePtr& range) override;

  void AddParagraphsToList(const DocumentRangePtr& range, int32_t numbering_list_index,
                           int32_t level_index) override;
  void AddParagraphToList(const ParagraphPtr& paragraph, int32_t numbering_list_index,
                          int32_t level_index) override;
  void AddParagraphsToList(const DocumentRangePtr& range,
                           const std::shared_ptr<IRichEditNumberingList>& list,
                           int32_t level_index) override;
  void AddParagraphToList(const ParagraphPtr& paragraph,
                          const std::shared_ptr<IRichEditNumberingList>& list,
                          int32_t level_index) override;
  ParagraphPtr Append() override;
  ParagraphPtr Insert(const DocumentPositionPtr& position, RichEditInsertOptions options) override;
  void RemoveNumberingFromParagraph(const ParagraphPtr& paragraph) override;
  void RemoveNumberingFromParagraphs(const DocumentRangePtr& range) override;

 private:
  // The sub-document, checked.
  NativeSubDocument& Doc() const;
  // The index of a list object of this document's; anything else raises.
  int32_t ListIndexOf(const std::shared_ptr<IRichEditNumberingList>& list) const;
  // The range of a paragraph object, which must be one of this story's valid ones.
  DocumentRangePtr RangeOf(const ParagraphPtr& paragraph) const;
  // The objects from `first` to `last`, made where missing.
  std::vector<ParagraphPtr> Items(int32_t first, int32_t last) const;

  NativeSubDocument* document_;  // not owned; owns this collection; null once detached
  mutable ObjectSlots<NativeParagraph> items_;
  EventToken inserted_ = kNoEventToken;
  EventToken removed_ = kNoEventToken;
  EventToken merged_ = kNoEventToken;
};

}  // namespace qw
