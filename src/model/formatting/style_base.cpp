#include "model/formatting/style_base.h"

#include <algorithm>

#include "base/clock_random.h"
#include "base/exception.h"
#include "base/messages.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"

namespace qw {
namespace {

// Runs `body` inside one transaction of the model's history, closing it also on failure.
template <typename F>
auto InTransaction(CustomDocumentModel* model, F&& body) {
  DocumentHistory& history = model->History();
  history.BeginTransaction();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      history.EndTransaction();
    } else {
      auto result = body();
      history.EndTransaction();
      return result;
    }
  } catch (...) {
    history.EndTransaction();
    throw;
  }
}

void AddAndExecute(CustomDocumentModel* model, std::unique_ptr<HistoryItem> item) {
  model->AddHistoryItem(std::move(item))->Execute();
}

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

}  // namespace

StyleId StyleId::Create() {
  StyleId id;
  for (size_t half = 0; half < 2; ++half) {
    uint64_t bits = CurrentRandom().NextUInt64();
    for (size_t i = 0; i < 8; ++i) id.bytes[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);
  id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);
  return id;
}

// ---- StyleBase ----

StyleBase::StyleBase(CustomDocumentModel* document_model, StyleBase* parent,
                     std::u16string style_name)
    : document_model_(document_model),
      batch_update_helper_(this),
      id_(StyleId::Create()),
      style_name_(std::move(style_name)),
      parent_(parent) {}

StyleBase::~StyleBase() = default;

CustomPieceTable* StyleBase::PieceTable() const { return document_model_->MainPieceTable(); }

void StyleBase::SetStyleName(const std::u16string& name) {
  if (name == style_name_) return;
  AddAndExecute(document_model_,
                std::make_unique<ChangeStyleNameHistoryItem>(this, style_name_, name));
}

std::vector<StyleBase*> StyleBase::Ancestors() const {
  std::vector<StyleBase*> chain;
  for (StyleBase* p = parent_; p && p != this; p = p->parent_) {
    if (std::find(chain.begin(), chain.end(), p) != chain.end()) break;
    chain.push_back(p);
  }
  return chain;
}

bool StyleBase::IsParentValid(const StyleBase* parent) const {
  // Walks up from `parent`; meeting this style would close a cycle. A chain that already loops
  // (it can come from a file) ends at the first repeat.
  std::vector<const StyleBase*> seen;
  for (const StyleBase* p = parent; p; p = p->parent_) {
    if (p == this) return false;
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) return true;
    seen.push_back(p);
  }
  return true;
}

void StyleBase::SetParent(StyleBase* parent) {
  if (parent == parent_) return;
  if (IsParentValid(parent)) {
    AddAndExecute(document_model_,
                  std::make_unique<ChangeParentStyleHistoryItem>(this, parent_, parent));
    return;
  }
  const CustomDocumentModelDeferredChanges* deferred = document_model_->DeferredChanges();
  if (deferred && deferred->IsSetContentMode()) return;
  ThrowInvalidOperationException(Str(StringId::RichEditExceptionInvalidParentStyle));
}

void StyleBase::SetParentStyleCore(StyleBase* parent) {
  if (IsUpdateLocked()) {
    parent_ = parent;  // announced at the end of the batch
    return;
  }
  DocumentModelUpdateScope update(*document_model_);
  parent_ = parent;
  NotifyStyleChangedCore();
}

void StyleBase::OnParentDeleted() {
  UpdateScope<StyleBase> update(*this);
  MergePropertiesWithParent();
  // In a chain that loops (files can make one) the grandparent may lead back here: the style
  // then keeps no parent rather than closing the loop again.
  StyleBase* grandparent = parent_ ? parent_->parent_ : nullptr;
  SetParent(IsParentValid(grandparent) ? grandparent : nullptr);
}

void StyleBase::NotifyStyleChanged() {
  if (!IsUpdateLocked()) NotifyStyleChangedCore();
}

void StyleBase::NotifyStyleChangedCore() {
  document_model_->ResetDocumentFormattingCaches(ResetFormattingCacheType::All);
  CustomPieceTable* main = document_model_->MainPieceTable();
  document_model_->ApplyChangesCore(*main, GetBatchUpdateChangeActions(), 0,
                                    main->Runs().Count() - 1);
}

void StyleBase::OnFirstBeginUpdate() { document_model_->BeginUpdate(); }

// Closes the model's update that OnFirstBeginUpdate opened, also when the announcement fails.
void StyleBase::OnLastEndUpdate() {
  DocumentModelUpdateScope update(*document_model_, DocumentModelUpdateScope::AdoptOpenUpdate{});
  NotifyStyleChangedCore();
}

void StyleBase::OnLastCancelUpdate() { OnLastEndUpdate(); }

// ---- StyleCollectionBase ----

StyleCollectionBase::StyleCollectionBase(CustomDocumentModel* document_model)
    : document_model_(document_model) {}

StyleCollectionBase::~StyleCollectionBase() = default;

void StyleCollectionBase::InitializeDefaultItem() {
  if (auto item = CreateDefaultItem()) items_.push_back(std::move(item));
}

void StyleCollectionBase::AppendStyle(std::unique_ptr<StyleBase> style) {
  items_.push_back(std::move(style));
  RaiseCollectionChanged();
}

std::unique_ptr<StyleBase> StyleCollectionBase::RemoveLastStyle() {
  if (items_.empty()) return nullptr;
  std::unique_ptr<StyleBase> last = std::move(items_.back());
  items_.pop_back();
  RaiseCollectionChanged();
  return last;
}

int32_t StyleCollectionBase::Add(std::unique_ptr<StyleBase> item) {
  StyleBase* parent = item->Parent();
  if (parent && IndexOf(parent) < 0) ThrowArgumentExceptionForObjectValue(u"Parent", nullptr);
  return InTransaction(document_model_, [&] {
    if (parent && parent->Deleted()) Add(*parent);
    return AddNewStyle(std::move(item));
  });
}

int32_t StyleCollectionBase::Add(StyleBase& item) {
  const int32_t index = IndexOf(&item);
  if (index < 0) ThrowArgumentExceptionForObjectValue(u"item", nullptr);
  if (!item.Deleted()) return index;
  return InTransaction(document_model_, [&] {
    // Bring back the deleted part of the chain, top first.
    std::vector<StyleBase*> chain = item.Ancestors();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if ((*it)->Deleted() && IndexOf(*it) >= 0)
        AddAndExecute(document_model_, std::make_unique<AddDeletedStyleHistoryItem>(this, *it));
    AddAndExecute(document_model_, std::make_unique<AddDeletedStyleHistoryItem>(this, &item));
    return index;
  });
}

int32_t StyleCollectionBase::AddNewStyle(std::unique_ptr<StyleBase> item) {
  AddAndExecute(document_model_, std::make_unique<AddStyleHistoryItem>(this, std::move(item)));
  return Count() - 1;
}

bool StyleCollectionBase::Delete(StyleBase* style) {
  if (IndexOf(style) < 0 || !CanDeleteStyle(style)) return false;
  InTransaction(document_model_, [&] {
    AddAndExecute(document_model_, std::make_unique<DeleteStyleHistoryItem>(this, style));
  });
  return true;
}

void StyleCollectionBase::DeleteStyleCore(StyleBase* style) {
  DetachChildStyles(style);
  RemoveStyleReferences(style);
  style->SetDeleted(true);
  RaiseCollectionChanged();
}

void StyleCollectionBase::DetachChildStyles(StyleBase* deleted) {
  for (const auto& item : items_)
    if (item->Parent() == deleted) item->OnParentDeleted();
}

void StyleCollectionBase::RemoveStyleReferences(StyleBase* deleted) {
  for (CustomPieceTable* piece_table : document_model_->GetPieceTables(true))
    RemoveStyleReferencesInPieceTable(*piece_table, deleted);
}

int32_t StyleCollectionBase::GetStyleIndexById(const StyleId& id) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Id() == id) return static_cast<int32_t>(i);
  return -1;
}

int32_t StyleCollectionBase::GetStyleIndexByName(std::u16string_view name, bool ignore_case) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::u16string& candidate = items_[i]->StyleName();
    const bool equal = ignore_case ? std::ranges::equal(candidate, name,
                                                        [](char16_t a, char16_t b) {
                                                          return FoldAscii(a) == FoldAscii(b);
                                                        })
                                   : candidate == name;
    if (equal) return static_cast<int32_t>(i);
  }
  return -1;
}

StyleBase* StyleCollectionBase::GetStyleByNameBase(std::u16string_view name) const {
  const int32_t index = GetStyleIndexByName(name);
  return index < 0 ? nullptr : GetItemBase(index);
}

int32_t StyleCollectionBase::IndexOf(const StyleBase* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int32_t>(i);
  return -1;
}

void StyleCollectionBase::ResetCachedIndices(ResetFormattingCacheType type) {
  for (const auto& item : items_) item->ResetCachedIndices(type);
}

// ---- undo items ----

ChangeStyleNameHistoryItem::ChangeStyleNameHistoryItem(StyleBase* style, std::u16string old_name,
                                                       std::u16string new_name)
    : HistoryItem(style->PieceTable()),
      style_(style),
      old_name_(std::move(old_name)),
      new_name_(std::move(new_name)) {}

ChangeParentStyleHistoryItem::ChangeParentStyleHistoryItem(StyleBase* style, StyleBase* old_parent,
                                                           StyleBase* new_parent)
    : HistoryItem(style->PieceTable()),
      style_(style),
      old_parent_(old_parent),
      new_parent_(new_parent) {}

AddStyleHistoryItem::AddStyleHistoryItem(StyleCollectionBase* owner,
                                         std::unique_ptr<StyleBase> style)
    : HistoryItem(style->PieceTable()),
      owner_(owner),
      style_(style.get()),
      held_(std::move(style)) {}

void AddStyleHistoryItem::RedoCore() {
  old_deleted_ = style_->Deleted();
  owner_->AppendStyle(std::move(held_));
  style_->SetDeleted(false);
}

void AddStyleHistoryItem::UndoCore() {
  // Only the style this item appended may be taken back: anything else would change owners.
  if (owner_->Count() == 0 || owner_->GetItemBase(owner_->Count() - 1) != style_) return;
  held_ = owner_->RemoveLastStyle();
  style_->SetDeleted(old_deleted_);
}

DeleteStyleHistoryItem::DeleteStyleHistoryItem(StyleCollectionBase* owner, StyleBase* style)
    : HistoryItem(style->PieceTable()), owner_(owner), style_(style) {}

AddDeletedStyleHistoryItem::AddDeletedStyleHistoryItem(StyleCollectionBase* owner, StyleBase* style)
    : HistoryItem(style->PieceTable()), owner_(owner), style_(style) {}

void AddDeletedStyleHistoryItem::RedoCore() {
  style_->SetDeleted(false);
  owner_->RaiseCollectionChanged();
}

}  // namespace qw
