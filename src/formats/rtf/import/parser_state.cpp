/*
 * Keeps what an RTF group has to restore when it closes: formatting, decoder settings, the
 * destination and the story being filled. PushState saves the input position and gives the group a
 * clone of the destination; SetDestination may replace that clone, and PopState tells both
 * destinations of the end before it restores the outer position. A position shares its
 * FormattingInfo with the states saved from it, so the use count decides whether that object can
 * be reused. Initialize has to run before groups are pushed, as it makes the first destination and
 * piece table info.
 */
#include "formats/rtf/import/parser_state.h"

#include <algorithm>

#include "formats/rtf/import/destination_base.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/table_reader.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/section_info_caches.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {

// ---------------------------------------------------------------------------------------------
// Formatting info

FormattingInfo::FormattingInfo(int32_t code_page) : code_page_(code_page) {}

// While text is skipped, a shared skipping decoder stands in and decoder_ stays untouched.
// Otherwise the code page decoder is made on first use, so a group without text needs none.
CharacterDecoder& FormattingInfo::Decoder() const {
  if (skips_text_) {
    static SkipCharacterDecoder skip(0);
    return skip;
  }
  if (!decoder_) decoder_ = std::make_unique<CodePageCharacterDecoder>(code_page_);
  return *decoder_;
}

// Swaps the decoders and hands the previous one to the caller, who can put it back later. The
// result is null if no decoder had been made yet; giving that null back makes Decoder() create one
// again.
std::unique_ptr<CharacterDecoder> FormattingInfo::SetDecoder(
    std::unique_ptr<CharacterDecoder> decoder) {
  std::swap(decoder_, decoder);
  return decoder;
}

void FormattingInfo::SetUnicodeCharacterByteCount(int32_t value) {
  // Checked before the store, so a negative count from the file never reaches the field.
  if (value < 0) Importer::ThrowInvalidRtfFile();
  unicode_character_byte_count_ = value;
}

// Makes a new or pooled object ready for another code page. Skipping is switched off rather than
// taken from the source, while the deleted flag, parent style and Unicode byte count carry over.
void FormattingInfo::Renew(const FormattingInfo& source, int32_t code_page) {
  // A pooled object may still have a decoder from earlier use. It stays only if IsEmptyOf accepts
  // it for the new code page; otherwise Decoder() builds another from code_page_.
  if (decoder_ && !decoder_->IsEmptyOf(code_page)) decoder_.reset();
  code_page_ = code_page;
  skips_text_ = false;
  deleted_ = source.deleted_;
  parent_style_index_ = source.parent_style_index_;
  unicode_character_byte_count_ = source.unicode_character_byte_count_;
}

// ---------------------------------------------------------------------------------------------
// Section formatting

void SectionFormattingInfo::InitializeDefault(CustomDocumentModel& document_model) {
  SectionInfoCaches& caches = document_model.Cache().SectionCaches();
  margins_ = caches.MarginsInfoCache()[0];
  page_numbering_ = caches.PageNumberingInfoCache()[0];
  general_section_info_ = caches.GeneralSectionInfoCache()[0];
  line_numbering_ = caches.LineNumberingInfoCache()[0];
  columns_ = caches.ColumnsInfoCache()[0];
  // Footnotes and endnotes share one cache but have separate default entries, so index 0 is not
  // used for them.
  foot_note_ = caches.FootNoteInfoCache()[FootNoteInfoCache::DefaultFootNoteItemIndex()];
  end_note_ = caches.FootNoteInfoCache()[FootNoteInfoCache::DefaultEndNoteItemIndex()];
  // Width and height 0: the paper kind's size fills them in when the section is applied.
  page_ = PageInfo();
  page_.width = 0;
  page_.height = 0;
  page_.paper_kind = RichEditPaperKind::Custom;
}

// Copies member by member; a formatting member added to the class is carried over only if it is
// listed here too.
void SectionFormattingInfo::Assign(const SectionFormattingInfo& source) {
  page_ = source.page_;
  foot_note_ = source.foot_note_;
  line_numbering_ = source.line_numbering_;
  margins_ = source.margins_;
  columns_ = source.columns_;
  page_numbering_ = source.page_numbering_;
  general_section_info_ = source.general_section_info_;
  end_note_ = source.end_note_;
}

namespace {

// A section has at most 63 columns: column numbers from a file go no further.
constexpr int32_t kMaxColumns = 63;

// Finds the column that the column keywords currently describe, growing the list on demand: index
// 4 with two columns present resizes it to five. The pointer holds only until the list is resized
// again. An index below 0 or from 63 up gives null, and the setters then ignore the value.
ColumnInfo* CurrentColumn(SectionFormattingInfo& info) {
  const int32_t index = info.CurrentColumnIndex();
  if (index < 0 || index >= kMaxColumns) return nullptr;
  auto& columns = info.Columns().columns;
  if (columns.size() <= static_cast<size_t>(index)) columns.resize(static_cast<size_t>(index) + 1);
  return &columns[static_cast<size_t>(index)];
}

}  // namespace

void SectionFormattingInfo::SetCurrentColumnSpace(int32_t value) {
  if (ColumnInfo* column = CurrentColumn(*this)) column->space = value;
}

void SectionFormattingInfo::SetCurrentColumnWidth(int32_t value) {
  if (ColumnInfo* column = CurrentColumn(*this)) column->width = value;
}

// ---------------------------------------------------------------------------------------------
// Input position

InputPosition::InputPosition(qw::PieceTable& piece_table, int32_t default_code_page)
    : qw::InputPosition(&piece_table),
      rtf_formatting_info_(std::make_shared<FormattingInfo>(default_code_page)) {
  CharacterFormattingBase& formatting = CharacterFormatting();
  formatting.SetFontName(u"Times New Roman");
  // The size is stored doubled: 24 means 12 points.
  formatting.SetDoubleFontSize(24);
  formatting.ResetUse(CharacterFormattingOptions::kAll);
  const SimplePieceTable& story = piece_table;
  section_formatting_info_.InitializeDefault(*story.DocumentModel());
}

// Saved states may point to the current object, so the new code page goes into a separate one;
// changing it in place would alter the enclosing groups as well.
void InputPosition::RenewRtfFormattingInfo(int32_t code_page) {
  std::shared_ptr<FormattingInfo> fresh;
  if (spare_infos_.empty()) {
    fresh = std::make_shared<FormattingInfo>(code_page);
  } else {
    fresh = std::move(spare_infos_.back());
    spare_infos_.pop_back();
  }
  // Has to come before the release, which leaves rtf_formatting_info_ null.
  fresh->Renew(*rtf_formatting_info_, code_page);
  ReleaseRtfFormattingInfo();
  rtf_formatting_info_ = std::move(fresh);
}

void InputPosition::ReleaseRtfFormattingInfo() {
  // A count of 1 means no saved state shares the object, so it can be pooled. Otherwise, or when
  // the pool is full, only this reference is dropped.
  if (rtf_formatting_info_.use_count() == 1 && spare_infos_.size() < kMaxSpareInfos)
    spare_infos_.push_back(std::move(rtf_formatting_info_));
  rtf_formatting_info_.reset();
}

void InputPosition::ResetUseAssociatedProperties() {
  use_double_byte_ = false;
  use_low_ansi_ = false;
  use_high_ansi_ = false;
}

// The three flags follow from the font names and are not part of a saved state, which is why
// SetState calls this after restoring values_.
void InputPosition::RecomputeUseFlags() {
  use_double_byte_ = !values_.double_byte_font_name.empty();
  use_low_ansi_ = !values_.low_ansi_font_name.empty();
  use_high_ansi_ = !values_.high_ansi_font_name.empty();
}

// Sends the name to the slot chosen by the pending font type. With no type pending it becomes the
// main font and the three associated fonts go out of use.
void InputPosition::SetFontName(const std::u16string& name) {
  switch (values_.font_type) {
    case FontType::Undefined:
      CharacterFormatting().SetFontName(name);
      ResetUseAssociatedProperties();
      return;
    case FontType::DoubleByteCharactersFont:
      values_.double_byte_font_name = name;
      break;
    case FontType::LowAnsiCharactersFont:
      values_.low_ansi_font_name = name;
      break;
    case FontType::HighAnsiCharactersFont:
      values_.high_ansi_font_name = name;
      break;
  }
  RecomputeUseFlags();
  // The type holds for one name only: after a low ANSI font is set, the next name is the main font
  // again.
  values_.font_type = FontType::Undefined;
}

std::unique_ptr<InputPositionState> InputPosition::GetState() const {
  return std::make_unique<InputPositionState>(*this);
}

// Restores everything a state holds. The paragraph's CopyFrom leaves the border being described as
// it is, so that selection outlives the group.
void InputPosition::SetState(const InputPositionState& state) {
  CharacterFormatting().CopyFrom(state.character_formatting_);
  SetCharacterStyleIndex(state.character_style_index_);
  paragraph_formatting_info_.CopyFrom(state.paragraph_formatting_info_);
  // The state is const and keeps its own frame, so the position gets a copy.
  frame_ =
      state.frame_ ? std::make_unique<qw::ParagraphFrameFormattingInfo>(*state.frame_) : nullptr;
  if (rtf_formatting_info_ != state.rtf_formatting_info_) {
    ReleaseRtfFormattingInfo();
    rtf_formatting_info_ = state.rtf_formatting_info_;
  }
  values_ = state.values_;
  RecomputeUseFlags();
}

InputPositionState::InputPositionState(const InputPosition& position)
    : character_formatting_(position.CharacterFormatting()),
      character_style_index_(position.CharacterStyleIndex()),
      paragraph_formatting_info_(position.paragraph_formatting_info_),
      frame_(position.frame_ ? std::make_unique<ParagraphFrameFormattingInfo>(*position.frame_)
                             : nullptr),
      rtf_formatting_info_(position.rtf_formatting_info_),
      values_(position.values_) {}

// Refills a pooled state and must cover the same members as the constructor above; one left out
// would keep its value from an earlier group.
void InputPositionState::Assign(const InputPosition& position) {
  character_formatting_ = position.CharacterFormatting();
  character_style_index_ = position.CharacterStyleIndex();
  paragraph_formatting_info_ = position.paragraph_formatting_info_;
  if (position.frame_)
    frame_ = std::make_unique<ParagraphFrameFormattingInfo>(*position.frame_);
  else
    frame_.reset();
  rtf_formatting_info_ = position.rtf_formatting_info_;
  values_ = position.values_;
}

// Drops the shared FormattingInfo before the state is pooled. A pooled state that kept it would
// hold the use count above 1 and stop ReleaseRtfFormattingInfo from reusing the object.
void InputPositionState::Release() {
  frame_.reset();
  rtf_formatting_info_.reset();
}

// ---------------------------------------------------------------------------------------------
// Fonts and colours

FontInfoCollection::FontInfoCollection() {
  // The entry returned for unknown ids, so callers get a usable font even if the file's font table
  // lacks the one it names.
  default_.id = INT32_MAX;
  default_.charset = -1;
  default_.name = u"Times New Roman";
}

const FontInfo& FontInfoCollection::GetRtfFontInfoById(int32_t id) const {
  // Searched from the back: if an id is defined twice, the later definition wins.
  for (auto it = fonts_.rbegin(); it != fonts_.rend(); ++it)
    if (it->id == id) return *it;
  return default_;
}

void FontInfoCollection::Add(FontInfo font) { fonts_.push_back(std::move(font)); }

AlphaColor ColorCollection::GetRtfColorById(int32_t index) const {
  // With three colours, indexes 0 to 2 are valid; 3 or -1 gives the value 0.
  if (index < 0 || index >= Count()) return 0;
  return colors_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Piece-table info and the group stack

PieceTableInfo::PieceTableInfo(Importer& importer, qw::PieceTable& piece_table)
    : ImportPieceTableInfoBase(&piece_table),
      position_(piece_table, importer.DocumentProperties().DefaultCodePage()),
      table_reader_(std::make_unique<rtf::TableReader>(importer, piece_table)) {
  // The story's text starts in "Times New Roman" 12 points, every value marked as set.
  CharacterFormattingBase& formatting = position_.CharacterFormatting();
  // Copied first, so that the font name and size below replace those of the cache entry.
  formatting.CopyFrom(importer.SimpleModel().Cache().CharacterFormattingCache()[1]);
  formatting.SetFontName(u"Times New Roman");
  formatting.SetDoubleFontSize(24);
}

PieceTableInfo::~PieceTableInfo() = default;

ParserStateManager::ParserStateManager(Importer& importer) : importer_(&importer) {}

ParserStateManager::~ParserStateManager() = default;

void ParserStateManager::Initialize() {
  PieceTable& main = importer_->MainPieceTable();
  owned_infos_.push_back(std::make_unique<PieceTableInfo>(*importer_, main));
  piece_table_infos_.push_back(owned_infos_.back().get());
  destination_ = std::make_unique<DefaultDestination>(*importer_, main);
  // The bottom item has neither a saved state nor a destination, so it is not one for PopState to
  // take.
  states_.push_back(StateItem{});
}

void ParserStateManager::SetDestination(std::unique_ptr<DestinationBase> destination) {
  // The old destination stays alive in the group's item until PopState recycles it, so pointers to
  // it remain valid while the group is open.
  if (!states_.empty() && destination_) states_.back().replaced.push_back(std::move(destination_));
  ChangeDestination(std::move(destination));
}

// Makes the destination current and, if it writes to another piece table, gives that table a new
// info. A destination without a piece table stays with the present info.
void ParserStateManager::ChangeDestination(std::unique_ptr<DestinationBase> destination) {
  PieceTable* target = destination->GetPieceTable();
  if (target && target != &GetPieceTableInfo().GetPieceTable()) {
    // A header, note or text box starts with the defaults of a story of its own.
    owned_infos_.push_back(std::make_unique<PieceTableInfo>(*importer_, *target));
    // Only the top entry changes; the entries below still point to the outer stories, so popping
    // this one returns to them.
    piece_table_infos_.back() = owned_infos_.back().get();
  }
  destination_ = std::move(destination);
}

void ParserStateManager::PushState() {
  StateItem item;
  const InputPosition& position = GetPieceTableInfo().Position();
  if (spare_states_.empty()) {
    item.state = position.GetState();
  } else {
    item.state = std::move(spare_states_.back());
    spare_states_.pop_back();
    item.state->Assign(position);
  }
  // Cloned before the move below, which leaves destination_ empty.
  std::unique_ptr<DestinationBase> clone = destination_->CreateClone();
  item.destination = std::move(destination_);
  states_.push_back(std::move(item));
  // The group starts with the outer story's info in an entry of its own, which ChangeDestination
  // may then overwrite without touching the outer one.
  piece_table_infos_.push_back(piece_table_infos_.back());
  ChangeDestination(std::move(clone));
  destination_->IncreaseGroupLevel();
}

// Closes the group in a fixed order and returns its destination, so the caller can still use it
// once the outer state is back. It needs a matching PushState.
std::unique_ptr<DestinationBase> ParserStateManager::PopState() {
  std::unique_ptr<DestinationBase> nested = std::move(destination_);
  StateItem item = std::move(states_.back());
  // Both calls run while the group's formatting is still in the position and before its item
  // leaves states_.
  item.destination->BeforeNestedGroupFinished(*nested);
  nested->BeforePopRtfState();
  states_.pop_back();
  const bool same_story = nested->GetPieceTable() == item.destination->GetPieceTable();
  destination_ = std::move(item.destination);
  // The outer destination is current again, but the group's piece table info and formatting are
  // still in place for it to read.
  destination_->NestedGroupFinished(*nested);
  if (piece_table_infos_.size() > 1) piece_table_infos_.pop_back();
  // Comes after the pop above, so that the outer info's position is the one restored. If the group
  // ended in another story, the outer position is left as it is.
  if (same_story && item.state) GetPieceTableInfo().Position().SetState(*item.state);
  if (item.state && spare_states_.size() < kMaxSpareStates) {
    item.state->Release();
    spare_states_.push_back(std::move(item.state));
  }
  // Left until last, when the destination calls that end the group are done.
  for (std::unique_ptr<DestinationBase>& replaced : item.replaced)
    importer_->RecycleDestination(std::move(replaced));
  return nested;
}

}  // namespace qw::rtf
