// Footnote and endnote stories and the model's collections of them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/exception.h"
#include "model/core/custom_piece_table.h"

namespace qw {

class CustomPieceTable;
class RunBase;

// Footnote and endnote stories; referenced while a note run points at them.
class FootNoteBase : public ContentTypeBase {
 public:
  using ContentTypeBase::ContentTypeBase;
  bool GetIsMain() const override { return false; }
  bool GetIsNote() const override { return true; }
  bool GetIsReferenced() const override { return reference_run_ != nullptr; }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) override { return -1; }
  void FixLastParagraphOfLastSection(int32_t) override {}
  RunBase* ReferenceRun() const { return reference_run_; }
  void SetReferenceRun(RunBase* run) { reference_run_ = run; }

 private:
  RunBase* reference_run_ = nullptr;  // not owned
};

class FootNote : public FootNoteBase {
 public:
  using FootNoteBase::FootNoteBase;
  bool GetIsFootNote() const override { return true; }
};

class EndNote : public FootNoteBase {
 public:
  using FootNoteBase::FootNoteBase;
  bool GetIsEndNote() const override { return true; }
};

// Non-owning: the model's content type list owns the notes.
class FootNoteBaseCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(notes_.size()); }
  FootNoteBase* GetItem(int32_t index) const { return CheckedItem(notes_, index); }
  void Add(FootNoteBase* note) { notes_.push_back(note); }
  void Clear() { notes_.clear(); }
  void GetPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) const;
  // -1 when the collection does not hold the note.
  int32_t IndexOf(const FootNoteBase* note) const;

 private:
  std::vector<FootNoteBase*> notes_;
};

// The model's footnotes and endnotes: one kind of note each, in document order.
template <typename NoteType>
class TypedNoteCollection : public FootNoteBaseCollection {
 public:
  NoteType* GetItem(int32_t index) const {
    // Add below lets in only notes of this kind.
    return static_cast<NoteType*>(FootNoteBaseCollection::GetItem(index));
  }
  void Add(NoteType* note) { FootNoteBaseCollection::Add(note); }
};
using FootNoteCollection = TypedNoteCollection<FootNote>;
using EndNoteCollection = TypedNoteCollection<EndNote>;

}  // namespace qw
