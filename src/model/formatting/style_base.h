// What every named style shares (name, id, flags, the parent chain and its guard against cycles,
// change announcements) and the collection of one kind of style.
//
// A collection never removes a style it holds: deleting marks the style Deleted and re-points
// everything that used it, so style indexes stored in paragraphs and runs stay valid. Item 0 is
// the collection's default style. Every change goes through the model's undo history.
//
// Parent chains may come from files: every walk up a chain stops at a style it has already seen,
// so a cycle can never make style code loop forever.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/multicast_event.h"
#include "model/core/batch_update_helper.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/history.h"

namespace qw {

class CustomDocumentModel;
class CustomPieceTable;
class StyleCollectionBase;

enum class StyleType : uint8_t {
  ParagraphStyle,
  CharacterStyle,
  TableStyle,
  NumberingListStyle,
  TableCellStyle
};

struct StyleId {
  std::array<uint8_t, 16> bytes{};
  friend bool operator==(const StyleId&, const StyleId&) = default;
  // A random (version 4) id from the engine's random source.
  static StyleId Create();
};

class StyleBase : private IBatchUpdateHandler {
 public:
  StyleBase(CustomDocumentModel* document_model, StyleBase* parent, std::u16string style_name);
  virtual ~StyleBase();
  StyleBase(const StyleBase&) = delete;
  StyleBase& operator=(const StyleBase&) = delete;

  CustomDocumentModel* DocumentModel() const { return document_model_; }
  // The story that style changes are recorded on.
  CustomPieceTable* PieceTable() const;

  bool Deleted() const { return deleted_; }
  bool Hidden() const { return hidden_; }
  void SetHidden(bool value) { hidden_ = value; }
  bool Primary() const { return primary_; }
  void SetPrimary(bool value) { primary_ = value; }
  bool Semihidden() const { return semihidden_; }
  void SetSemihidden(bool value) { semihidden_ = value; }
  const StyleId& Id() const { return id_; }
  void SetId(const StyleId& id) { id_ = id; }

  const std::u16string& StyleName() const { return style_name_; }
  const std::u16string& LocalizedStyleName() const { return style_name_; }
  // Undoable; a rename announces nothing.
  void SetStyleName(const std::u16string& name);
  // Core stores the name; SetStyleName records the undo item that sets it through this.
  void SetStyleNameCore(const std::u16string& name) { style_name_ = name; }

  StyleBase* Parent() const { return parent_; }
  // Undoable. A parent that would close a cycle raises the invalid-operation error, except while
  // a document is being set as content, where the assignment is dropped.
  void SetParent(StyleBase* parent);
  bool IsParentValid(const StyleBase* parent) const;
  // Core links the parent as given; SetParent checks it and records the undo item.
  void SetParentStyleCore(StyleBase* parent);

  virtual StyleType GetStyleType() const = 0;
  virtual DocumentModelChangeActions GetBatchUpdateChangeActions() const = 0;
  // Folds the parent's own properties into this style's.
  virtual void MergePropertiesWithParent() = 0;
  // The child keeps its look and moves one level up the chain.
  virtual void OnParentDeleted();
  virtual void ResetCachedIndices(ResetFormattingCacheType) {}
  // Makes sure a style like this one exists in `target` and answers its index there.
  virtual int32_t Copy(CustomDocumentModel& target) = 0;
  virtual void CopyProperties(const StyleBase& source) = 0;

  // Changes inside a batch are announced once, at its end (a cancelled batch announces too).
  void BeginUpdate() { batch_update_helper_.BeginUpdate(); }
  void EndUpdate() { batch_update_helper_.EndUpdate(); }
  void CancelUpdate() { batch_update_helper_.CancelUpdate(); }
  bool IsUpdateLocked() const { return batch_update_helper_.IsUpdateLocked(); }
  void NotifyStyleChanged();
  // Core resets the caches and reports the change; the public member only outside a batch.
  void NotifyStyleChangedCore();

  // The parents from the nearest up, each once, stopping before a style seen already.
  std::vector<StyleBase*> Ancestors() const;

 protected:
  friend class StyleCollectionBase;
  friend class DeleteStyleHistoryItem;
  friend class AddStyleHistoryItem;
  friend class AddDeletedStyleHistoryItem;
  void SetDeleted(bool value) { deleted_ = value; }

 private:
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override;
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override;

  CustomDocumentModel* document_model_;  // not owned
  BatchUpdateHelper batch_update_helper_;
  bool deleted_ = false;
  bool hidden_ = false;
  bool primary_ = false;
  bool semihidden_ = false;
  StyleId id_;
  std::u16string style_name_;
  StyleBase* parent_;  // not owned
};

class StyleCollectionBase {
 public:
  explicit StyleCollectionBase(CustomDocumentModel* document_model);
  virtual ~StyleCollectionBase();
  StyleCollectionBase(const StyleCollectionBase&) = delete;
  StyleCollectionBase& operator=(const StyleCollectionBase&) = delete;

  CustomDocumentModel* DocumentModel() const { return document_model_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  StyleBase* GetItemBase(int32_t index) const { return CheckedItem(items_, index).get(); }
  static constexpr int32_t kDefaultItemIndex = 0;
  StyleBase* DefaultItemBase() const { return items_.empty() ? nullptr : items_.front().get(); }

  // A new style joins the collection inside one transaction; a deleted parent is brought back
  // first. The parent must already be in this collection.
  int32_t Add(std::unique_ptr<StyleBase> item);
  // A style of this collection: a deleted one is brought back; a live one records nothing.
  int32_t Add(StyleBase& item);
  // Appends through an undo item and answers Count - 1.
  int32_t AddNewStyle(std::unique_ptr<StyleBase> item);
  // Marks the style deleted and re-points its users, undoably. The default style is never
  // deleted (false): paragraphs and runs fall back to it.
  bool Delete(StyleBase* style);
  virtual bool CanDeleteStyle(const StyleBase* style) const { return style != DefaultItemBase(); }
  // Frees every style, without undo.
  void Clear() { items_.clear(); }

  int32_t GetStyleIndexById(const StyleId& id) const;
  // With ignore_case only the ASCII letters A-Z fold.
  int32_t GetStyleIndexByName(std::u16string_view name, bool ignore_case = false) const;
  StyleBase* GetStyleByNameBase(std::u16string_view name) const;
  int32_t IndexOf(const StyleBase* item) const;
  void ResetCachedIndices(ResetFormattingCacheType type);
  std::unique_ptr<StyleBase> RemoveLastStyle();
  void AppendStyle(std::unique_ptr<StyleBase> style);

  MulticastEvent<StyleCollectionBase&>& OnCollectionChanged() { return on_collection_changed_; }
  void RaiseCollectionChanged() { on_collection_changed_.Invoke(*this); }

  // The redo of a deletion: children take over the style's look, users fall back to style 0.
  void DeleteStyleCore(StyleBase* style);

 protected:
  // Concrete collections call it from their constructor.
  void InitializeDefaultItem();
  virtual std::unique_ptr<StyleBase> CreateDefaultItem() = 0;
  virtual void DetachChildStyles(StyleBase* deleted);
  virtual void RemoveStyleReferences(StyleBase* deleted);
  virtual void RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                                 StyleBase* deleted) = 0;

 private:
  CustomDocumentModel* document_model_;  // not owned
  std::vector<std::unique_ptr<StyleBase>> items_;
  MulticastEvent<StyleCollectionBase&> on_collection_changed_;
};

// ---- undo items (all on the model's main story) ----

class ChangeStyleNameHistoryItem : public HistoryItem {
 public:
  ChangeStyleNameHistoryItem(StyleBase* style, std::u16string old_name, std::u16string new_name);

 protected:
  void UndoCore() override { style_->SetStyleNameCore(old_name_); }
  void RedoCore() override { style_->SetStyleNameCore(new_name_); }

 private:
  StyleBase* const style_;
  const std::u16string old_name_, new_name_;
};

class ChangeParentStyleHistoryItem : public HistoryItem {
 public:
  ChangeParentStyleHistoryItem(StyleBase* style, StyleBase* old_parent, StyleBase* new_parent);

 protected:
  void UndoCore() override { style_->SetParentStyleCore(old_parent_); }
  void RedoCore() override { style_->SetParentStyleCore(new_parent_); }

 private:
  StyleBase* const style_;
  StyleBase* const old_parent_;
  StyleBase* const new_parent_;
};

// Holds the style while its addition stands undone, and frees it with itself.
class AddStyleHistoryItem : public HistoryItem {
 public:
  AddStyleHistoryItem(StyleCollectionBase* owner, std::unique_ptr<StyleBase> style);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  StyleCollectionBase* const owner_;
  StyleBase* const style_;
  std::unique_ptr<StyleBase> held_;  // set exactly while the addition is undone
  bool old_deleted_ = false;
};

class DeleteStyleHistoryItem : public HistoryItem {
 public:
  DeleteStyleHistoryItem(StyleCollectionBase* owner, StyleBase* style);

 protected:
  // The re-pointing steps are undo items of their own in the same transaction.
  void UndoCore() override { style_->SetDeleted(false); }
  void RedoCore() override { owner_->DeleteStyleCore(style_); }

 private:
  StyleCollectionBase* const owner_;
  StyleBase* const style_;
};

class AddDeletedStyleHistoryItem : public HistoryItem {
 public:
  AddDeletedStyleHistoryItem(StyleCollectionBase* owner, StyleBase* style);

 protected:
  void UndoCore() override { owner_->DeleteStyleCore(style_); }
  void RedoCore() override;

 private:
  StyleCollectionBase* const owner_;
  StyleBase* const style_;
};

}  // namespace qw
