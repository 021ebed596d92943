// Destinations of the groups that read into another story (headers, footers, notes) or into the
// document's defaults, and the page background group.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/rtf/import/destination_piece_table.h"

namespace qw {
class FootNoteBase;
class FootNoteBaseCollection;
class FootNoteRunBase;
}  // namespace qw

namespace qw::rtf {

class SectionHeaderFooterDestinationBase : public DestinationPieceTable {
 public:
  using DestinationPieceTable::DestinationPieceTable;
};

class SectionPageHeaderDestination : public SectionHeaderFooterDestinationBase {
 public:
  using SectionHeaderFooterDestinationBase::SectionHeaderFooterDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

class SectionPageFooterDestination : public SectionHeaderFooterDestinationBase {
 public:
  using SectionHeaderFooterDestinationBase::SectionHeaderFooterDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

// What the groups of one note share: the note, the reference marks read inside its own text, and
// the story the note is referenced from (its reference goes there when the note is finished).
struct NoteReadState {
  FootNoteBase* note = nullptr;  // not owned
  std::vector<FootNoteRunBase*> self_reference_runs;
  PieceTableInfo* referencing_story = nullptr;  // not owned
};

class FootNoteDestinationBase : public DestinationPieceTable {
 public:
  FootNoteDestinationBase(Importer& importer, FootNoteBase& note,
                          std::shared_ptr<NoteReadState> state);
  // "\chftn" inside the note: the note's own number, a run of the note's kind (InsertNoteRun).
  void InsertSelfReferenceRun();
  virtual const FootNoteBaseCollection& GetNoteCollection() const = 0;
  // Finishes the note's story, numbers its own marks and puts its reference in the story it
  // came from.
  void FinalizePieceTableCreation() override;
  const std::shared_ptr<NoteReadState>& State() const { return state_; }
  // The note's reference at the position of a story.
  FootNoteRunBase* InsertReferenceRun(PieceTable& piece_table, InputPosition& position,
                                      int32_t note_index);

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;
  virtual FootNoteRunBase* InsertNoteRun(PieceTable& piece_table, InputPosition& position,
                                         int32_t note_index) = 0;

 private:
  std::shared_ptr<NoteReadState> state_;
};

enum class NoteKind : uint8_t { Foot, End };

// The story of a foot note or an end note: the two differ only in their collection and the kind of
// their reference runs.
template <NoteKind kKind>
class NoteDestination final : public FootNoteDestinationBase {
 public:
  using FootNoteDestinationBase::FootNoteDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
  const FootNoteBaseCollection& GetNoteCollection() const override;

 protected:
  FootNoteRunBase* InsertNoteRun(PieceTable& piece_table, InputPosition& position,
                                 int32_t note_index) override;
};

extern template class NoteDestination<NoteKind::Foot>;
extern template class NoteDestination<NoteKind::End>;
using FootNoteDestination = NoteDestination<NoteKind::Foot>;
using EndNoteDestination = NoteDestination<NoteKind::End>;

// "\chftn" in a story that is not a note: the reference of the note that follows goes here with
// this formatting.
void NoteReferenceMarkHandler(Importer& importer, int32_t value, bool has_value);

// "\background": the page colour comes from the fill colour of the shape it holds, which the
// shape reader gives.
class PageBackgroundDestination : public ClonedDestination<PageBackgroundDestination> {
 public:
  using ClonedDestination::ClonedDestination;

 protected:
  // "\shp": the background shape, whose fill colour becomes the page colour.
  const KeywordTranslatorTable* KeywordHT() const override;
  void BeforeNestedGroupFinishedCore(DestinationBase& nested) override;
};

// "\defchp" and "\defpap": the document's default character or paragraph properties. The group
// has no text; what it sets goes into the defaults as it closes.
class DefaultPropertiesDestination : public DestinationPieceTable {
 public:
  explicit DefaultPropertiesDestination(Importer& importer);
  bool CanAppendText() const override { return false; }

 protected:
  void ProcessCharCore(char16_t) override {}
  void ProcessTextCore(std::u16string_view) override {}
  const ControlCharTranslatorTable* ControlCharHT() const override { return nullptr; }
};

class DefaultCharacterPropertiesDestination final : public DefaultPropertiesDestination {
 public:
  explicit DefaultCharacterPropertiesDestination(Importer& importer);
  void BeforePopRtfState() override;

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;
};

class DefaultParagraphPropertiesDestination final : public DefaultPropertiesDestination {
 public:
  using DefaultPropertiesDestination::DefaultPropertiesDestination;
  void BeforePopRtfState() override;

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;
};

// "\footnote": a new note read from the rest of the group.
void OpenFootNoteHandler(Importer& importer, int32_t value, bool has_value);

}  // namespace qw::rtf
