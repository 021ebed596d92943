/*
 * Gives text runs their formatting, their text and their copies in another document. A run holds
 * indexes into the document's caches: one for its own properties, one for its character style and
 * one for the merged result, which is worked out on first reading and then remembered. Recorded
 * changes pass through history items that find the run by its index, and applying them drops the
 * remembered results; a change to any source of formatting must do the same, or old values stay in
 * use. Copying inserts a new run at the copy manager's target position first and gives it its look
 * afterwards.
 */
#include "model/story/text_runs.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "base/culture.h"
#include "base/exception.h"
#include "base/format.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/font_cache_interface.h"
#include "model/core/text_writer.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/styles.h"
#include "model/story/all_caps_text.h"
#include "model/story/copy_manager.h"
#include "model/story/input_position.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"

namespace qw {

TextRunBase* TextRunCollection::GetItem(int32_t index) const {
  // The cast is unchecked and rests on the collection holding text runs alone. A run of another
  // kind put in through the base type would be misread here.
  return static_cast<TextRunBase*>(RunCollection::GetItem(index));
}

TextRunBase* TextRunCollection::First() const {
  return static_cast<TextRunBase*>(RunCollection::First());
}

TextRunBase* TextRunCollection::Last() const {
  return static_cast<TextRunBase*>(RunCollection::Last());
}

std::unique_ptr<TextRunBase> TextRunCollection::Extract(int32_t index) {
  // Ownership passes straight from the base pointer to the typed one, and the caller then owns the
  // extracted run.
  return std::unique_ptr<TextRunBase>(
      static_cast<TextRunBase*>(RunCollection::Extract(index).release()));
}

void TextRunCollection::SetItem(int32_t index, std::unique_ptr<TextRunBase> run) {
  RunCollection::SetItem(index, std::move(run));
}

// The full properties object of one run, made on demand by CharacterProperties(). It forwards what
// the properties ask of their owner to the run, and holds the run by reference, so it must not
// outlive it.
class TextRunBase::OwnProperties final : public IPropertiesOwner<qw::CharacterProperties>,
                                         public IObtainAffectedRangeListener {
 public:
  OwnProperties(TextRunBase& run, int32_t index) : run_(run), properties_(this) {
    properties_.SetIndexInitial(index);
  }
  qw::CharacterProperties& Properties() { return properties_; }

  CustomPieceTable* GetPieceTable() const override { return run_.PieceTable(); }
  std::unique_ptr<IndexChangedHistoryItemCore> CreatePropertiesChangedHistoryItem(
      qw::CharacterProperties& /*properties*/, const IndexChange& change) override {
    return run_.CreateCharacterPropertiesChangedHistoryItem(change);
  }
  // The item finds the properties by the run's index.
  void ExecuteUnrecordedPropertiesChange(qw::CharacterProperties& /*properties*/,
                                         const IndexChange& change) override {
    // The item is executed at once and then dropped without entering the history.
    run_.CreateCharacterPropertiesChangedHistoryItem(change)->Execute();
  }
  void OnPropertiesChanged(qw::CharacterProperties& /*properties*/) override {
    // The run's own values feed both the merged formatting and the font index, so neither may
    // survive a change to them.
    run_.ResetCachedFormatting();
  }
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override {
    run_.ObtainCharacterPropertiesAffectedRange(args);
  }

 private:
  TextRunBase& run_;
  qw::CharacterProperties properties_;  // made after run_, which its constructor asks
};

TextRunBase::TextRunBase(SimpleParagraph* paragraph, int32_t start_index, int32_t length)
    : RunBase(paragraph, start_index, length) {}

// Defined here because OwnProperties is a complete type only in this source, and destroying the
// run destroys that object too.
TextRunBase::~TextRunBase() = default;

// Makes the full object on first use, starting from the index stored so far; from then on the
// object holds the current index. The const_cast is needed because the object keeps a changeable
// reference to the run. Code that only reads should use CharacterPropertiesInfo(), which makes no
// object.
qw::CharacterProperties& TextRunBase::CharacterProperties() const {
  if (OwnProperties* own = own_properties_.Object()) return own->Properties();
  auto* self = const_cast<TextRunBase*>(this);
  return own_properties_.SetObject(std::make_unique<OwnProperties>(*self, own_properties_.Index()))
      .Properties();
}

int32_t TextRunBase::CharacterPropertiesIndex() const {
  // The index lives in one of two places: in the full object once that exists, before that in the
  // stored value.
  OwnProperties* own = own_properties_.Object();
  return own ? own->Properties().Index() : own_properties_.Index();
}

const CharacterFormattingBase& TextRunBase::CharacterPropertiesInfo() const {
  if (OwnProperties* own = own_properties_.Object()) return own->Properties().Info();
  // Without a full object the values come straight from the document's cache, so reading many runs
  // does not create an object for each.
  return PieceTable()->DocumentModel()->Cache().CharacterFormattingCache().GetItem(
      own_properties_.Index());
}

std::unique_ptr<IndexChangedHistoryItemCore>
TextRunBase::CreateCharacterPropertiesChangedHistoryItem(const IndexChange& change) {
  return std::make_unique<RunCharacterPropertiesChangedHistoryItem>(PieceTable(), GetRunIndex(),
                                                                    change);
}

void TextRunBase::ObtainCharacterPropertiesAffectedRange(ObtainAffectedRangeEventArgs& args) const {
  // The run alone is affected, so the range starts and ends at the same index.
  int32_t index = PieceTable()->CalculateRunIndex(this, 0);
  args.start = index;
  args.end = index;
}

MergedCharacterProperties TextRunBase::GetParentMergedCharacterProperties() const {
  // The character style chain comes before the paragraph (its style chain, then the defaults).
  // A style index from a damaged file that names no style adds nothing instead of crashing.
  const CharacterStyleCollection& styles = PieceTable()->DocumentModel()->CharacterStyles();
  if (character_style_index_ < 0 || character_style_index_ >= styles.Count())
    return Paragraph()->GetMergedCharacterProperties();
  MergedCharacterProperties merged =
      styles.GetItem(character_style_index_)->GetMergedCharacterProperties();
  merged.Merge(Paragraph()->GetMergedCharacterProperties());
  return merged;
}

MergedCharacterProperties TextRunBase::GetMergedCharacterProperties() const {
  const CharacterFormattingBase& own = CharacterPropertiesInfo();
  // The merging order is the order of precedence: the run's own values, then its character style,
  // then its paragraph. Swapping two steps would change which source decides a value that both
  // set.
  MergedCharacterProperties merged(own.Info(), own.Options());
  merged.Merge(GetParentMergedCharacterProperties());
  return merged;
}

const CharacterFormattingInfo& TextRunBase::MergedCharacterFormatting() const {
  // A negative index means the merged formatting has not been worked out since the last reset. The
  // first reader pays for the merge and later ones go straight to the cache.
  if (merged_character_formatting_cache_index_ < 0)
    StoreMergedCharacterFormatting(GetMergedCharacterProperties());
  return PieceTable()->DocumentModel()->Cache().MergedCharacterFormattingInfoCache().GetItem(
      merged_character_formatting_cache_index_);
}

// Does the work of MergedCharacterFormatting() ahead of time for a caller that walks over many
// runs. The result passed along lets runs with the same inputs share one merge.
void TextRunBase::EnsureMergedCharacterFormattingCacheIndexCalculated(
    RunMergedCharacterPropertiesCachedResult& cached_result) const {
  if (merged_character_formatting_cache_index_ >= 0) return;
  StoreMergedCharacterFormatting(GetMergedCharacterProperties(cached_result));
}

// The shared result is reused only when paragraph state, style index and own properties index all
// agree. The returned reference points to what cached_result holds, so a later call with the same
// object may replace it.
const MergedCharacterProperties& TextRunBase::GetMergedCharacterProperties(
    RunMergedCharacterPropertiesCachedResult& cached_result) const {
  // The paragraph check runs first and always: it records the paragraph's state when it differs.
  const bool same_paragraph_state = Paragraph()->TryUseMergedCharacterCachedResult(cached_result);
  if (same_paragraph_state && cached_result.MergedCharacterProperties() &&
      cached_result.CharacterStyleIndex() == character_style_index_ &&
      cached_result.CharacterPropertiesIndex() == CharacterPropertiesIndex())
    return *cached_result.MergedCharacterProperties();
  // After a miss both keys and the merged values are replaced together. The paragraph check has
  // already recorded its new state, so leaving the old values in place would let the next run
  // match them wrongly.
  cached_result.SetCharacterStyleIndex(character_style_index_);
  cached_result.SetCharacterPropertiesIndex(CharacterPropertiesIndex());
  cached_result.SetMergedCharacterProperties(GetMergedCharacterProperties());
  return *cached_result.MergedCharacterProperties();
}

void TextRunBase::StoreMergedCharacterFormatting(const MergedCharacterProperties& merged) const {
  CharacterFormattingInfoCache& cache =
      PieceTable()->DocumentModel()->Cache().MergedCharacterFormattingInfoCache();
  // The index and the flags are set together here and reset together, so a non-negative index
  // means the flags were settled with it.
  merged_character_formatting_cache_index_ = cache.GetItemIndex(merged.Info());
  row_processing_flags_ = PackRowProcessingFlags(
      CalculateRowProcessingFlags(cache.GetItem(merged_character_formatting_cache_index_)));
}

// Each flag becomes the bit at its own number, so the flag numbered 3 adds 8. The assertion stops
// the build if the flag it names no longer fits into 16 bits.
uint16_t TextRunBase::PackRowProcessingFlags(RowProcessingFlags flags) {
  static_assert(static_cast<int>(RowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable) <
                16);
  uint16_t bits = 0;
  flags.ForEach([&](RowProcessingFlag flag) {
    bits = static_cast<uint16_t>(bits | (1u << static_cast<unsigned>(flag)));
  });
  return bits;
}

RowProcessingFlags TextRunBase::UnpackRowProcessingFlags(uint16_t bits) {
  RowProcessingFlags flags;
  // The loop ends once no higher bit is set: for binary 101 it includes flags 0 and 2 and stops at
  // 3, and for zero it does not run.
  for (unsigned flag = 0; bits >> flag != 0; ++flag)
    if ((bits >> flag) & 1u) flags.Include(static_cast<RowProcessingFlag>(flag));
  return flags;
}

RowProcessingFlags TextRunBase::CalculateRowProcessingFlags(const CharacterFormattingInfo& info) {
  RowProcessingFlags flags;
  if (info.font_underline_type != UnderlineType::None ||
      info.font_strikeout_type != StrikeoutType::None)
    flags.Include(RowProcessingFlag::ProcessCharacterLines);
  if (info.hidden) flags.Include(RowProcessingFlag::ProcessHiddenText);
  // Back colours of 0 and 0x00FFFFFF ask for no highlight processing; other values do.
  if (info.back_color != 0 && info.back_color != 0x00FFFFFF)
    flags.Include(RowProcessingFlag::ProcessTextHighlight);
  return flags;
}

bool TextRunBase::MatchFormatting(const CharacterFormattingInfo&, CharacterFormattingOptions,
                                  int32_t) const {
  // A run kind that does not override this matches no formatting.
  return false;
}

// The recorded way to change the style. An equal value returns early, so no empty step enters the
// history; otherwise the item is added and executed, and it writes the value through
// SetCharacterStyleIndexCore. The run must already be in its story, since GetRunIndex() throws for
// one that is not.
void TextRunBase::SetCharacterStyleIndex(int32_t value) {
  if (value == character_style_index_) return;
  SimpleDocumentModel& model = *PieceTable()->DocumentModel();
  DocumentModelUpdateScope update(model);
  model.History()
      .Add(std::make_unique<ChangeCharacterStyleIndexHistoryItem>(PieceTable(), GetRunIndex(),
                                                                  character_style_index_, value))
      ->Execute();
}

void TextRunBase::ApplyFormatting(const InputPosition& position, bool force_visible) {
  // Hidden formatting is dropped only when the caller asks for visible text and the position is in
  // fact hidden; otherwise the position's formatting is taken over whole.
  const bool forced = force_visible && position.IsHidden();
  qw::CharacterProperties& properties = CharacterProperties();
  if (forced) {
    // Copying the formatting and clearing its hidden setting are held in one batch, so the run is
    // not reported as hidden in between.
    properties.BeginUpdate();
    properties.CopyFrom(position.CharacterFormatting());
    properties.ResetUse(CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseHidden));
    properties.EndUpdate();
  } else {
    properties.ReplaceInfo(position.CharacterFormatting(), properties.BatchUpdateChangeActions());
  }
  SetCharacterStyleIndex(position.CharacterStyleIndex());
}

// Holds the run's index and not a pointer. Undo and redo therefore have to run in history order,
// so that the index names the same run as when the item was made.
ChangeCharacterStyleIndexHistoryItem::ChangeCharacterStyleIndexHistoryItem(
    SimplePieceTable* piece_table, int32_t run_index, int32_t old_index, int32_t new_index)
    : RichEditHistoryItem(piece_table),
      run_index_(run_index),
      old_index_(old_index),
      new_index_(new_index) {}

void ChangeCharacterStyleIndexHistoryItem::UndoCore() {
  PieceTable()->Run(run_index_)->SetCharacterStyleIndexCore(old_index_);
}

void ChangeCharacterStyleIndexHistoryItem::RedoCore() {
  PieceTable()->Run(run_index_)->SetCharacterStyleIndexCore(new_index_);
}

RunPropertiesChangedHistoryItemBase::RunPropertiesChangedHistoryItemBase(
    SimplePieceTable* piece_table, int32_t run_index, const IndexChange& change)
    : IndexChangedHistoryItemCore(piece_table, change),
      piece_table_(piece_table),
      run_index_(run_index) {}

TextRunBase* RunPropertiesChangedHistoryItemBase::Run() const {
  SimplePieceTable* pt = PieceTable();
  // An index outside the story's runs gives null, which GetObject passes on instead of reading
  // past the end.
  if (run_index_ < 0 || run_index_ >= pt->Runs().Count()) return nullptr;
  return pt->Run(run_index_);
}

IndexBasedObject* RunCharacterPropertiesChangedHistoryItem::GetObject() {
  TextRunBase* run = Run();
  // This makes the run's full properties object if it had only an index, because the change needs
  // an object to act on.
  return run ? &run->CharacterProperties() : nullptr;
}

SimpleParagraph* TextRunBase::Paragraph() const {
  // Text runs are placed only in simple paragraphs (their constructor takes one).
  return AsSimpleParagraph(RunBase::Paragraph());
}

// Null for a run without a paragraph. The formatting methods use the result unchecked, so they
// need a run that has one.
SimplePieceTable* TextRunBase::PieceTable() const {
  SimpleParagraph* paragraph = Paragraph();
  return paragraph ? paragraph->PieceTable() : nullptr;
}

// Writes the value without recording it; the history item calls this for both undo and redo.
void TextRunBase::SetCharacterStyleIndexCore(int32_t value) {
  if (value == character_style_index_) return;
  character_style_index_ = value;
  ResetCachedFormatting();
  SimpleParagraph* paragraph = Paragraph();
  // A run that is not yet, or no longer, in the story takes the new style and loses its cached
  // formatting, but nothing is reported, as there is no index to report.
  if (!paragraph || !paragraph->IsInTree()) return;
  int32_t index = paragraph->GetRunIndex(this);
  if (index < 0) return;
  using A = DocumentModelChangeAction;
  PieceTable()->ApplyChangesCore(
      {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
       A::ResetCaretInputPositionFormatting, A::SplitRunByCharset},
      index, index);
}

void TextRunBase::CopyRowProcessingFlags(const TextRunBase& run) {
  RowProcessingFlags flags = run.GetRowProcessingFlags();
  // This flag is not derived from formatting (CalculateRowProcessingFlags does not set it), so it
  // must not pass to another run along with the look.
  flags.Exclude(RowProcessingFlag::ProcessLayoutDependentText);
  SetRowProcessingFlags(flags);
}

void TextRunBase::ResetMergedCharacterFormattingIndex() {
  // Both are cleared together, because the flags are derived from the merged formatting and would
  // describe the old look.
  merged_character_formatting_cache_index_ = -1;
  row_processing_flags_ = 0;
}

void TextRunBase::ResetCachedFormatting() {
  ResetFontCacheIndex();
  ResetMergedCharacterFormattingIndex();
}

void TextRunBase::ResetCachedIndices(ResetFormattingCacheType type) {
  // A reset of the Paragraph type leaves the run's caches alone; the other types drop the font
  // index and the merged formatting.
  if (type != ResetFormattingCacheType::Paragraph) ResetCachedFormatting();
}

std::u16string TextRunBase::GetTextFast(const ChunkedStringBuilder& buffer) const {
  return buffer.ToString(StartIndex(), Length());
}

std::u16string TextRunBase::GetText(const ChunkedStringBuilder& buffer, int32_t from,
                                    int32_t to) const {
  // Both ends are inclusive and count from the run's start: for a run starting at 10, from 2 to 4
  // reads three characters at 12.
  return buffer.ToString(StartIndex() + from, to - from + 1);
}

std::u16string TextRunBase::GetNonEmptyText(const ChunkedStringBuilder& buffer) const {
  return buffer.ToString(StartIndex(), Length());
}

std::u16string TextRunBase::Text() const { return GetTextFast(PieceTable()->TextBuffer()); }

// The run is not in its story yet (its insertion is announced after this): the look it takes is
// part of the insertion, not a change of its own to record or to report.
void TextRunBase::InheritStyleAndFormattingFromCore(const TextRunBase& run, bool force_visible) {
  character_style_index_ = run.character_style_index_;
  const CharacterFormattingBase& inherited = run.CharacterPropertiesInfo();
  const bool make_visible =
      force_visible && inherited.Options().GetValue(UsedCharacterFormattingOption::UseHidden) &&
      inherited.Info().hidden;
  int32_t index = run.CharacterPropertiesIndex();
  if (make_visible) {
    // The cached formatting may be shared by other runs, so a copy is changed and the cache is
    // asked for the index of that copy.
    CharacterFormattingBase visible = inherited;
    visible.ResetUse(CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseHidden));
    index = PieceTable()->DocumentModel()->Cache().CharacterFormattingCache().GetItemIndex(visible);
  }
  // The index goes to whichever place holds it now, as CharacterPropertiesIndex() reads the full
  // object first.
  if (OwnProperties* own = own_properties_.Object())
    own->Properties().SetIndexInitial(index);
  else
    own_properties_.SetIndex(index);
  ResetFontCacheIndex();
  // Taking over the source's merged index saves a merge.
  merged_character_formatting_cache_index_ = run.merged_character_formatting_cache_index_;
  CopyRowProcessingFlags(run);
  // This has to come last: the merged index and flags just copied still describe hidden text, and
  // copying them after the reset would bring that back.
  if (make_visible) ResetMergedCharacterFormattingIndex();
}

// Asks the paragraph first and falls back to searching the story's whole run collection. A run
// found in neither throws, so a history item cannot be made for a run outside the story.
int32_t TextRunBase::GetRunIndex() const {
  const SimpleParagraph* paragraph = Paragraph();
  int32_t index = paragraph && paragraph->IsInTree() ? paragraph->GetRunIndex(this) : -1;
  if (index >= 0) return index;
  index = PieceTable() ? PieceTable()->Runs().IndexOf(this) : -1;
  if (index < 0) ThrowInternalException();
  return index;
}

namespace {

std::u16string ColorText(AlphaColor color) {
  // The top byte is alpha, followed by red, green and blue: 0x80FF0010 gives
  // "A:128;R:255;G:0;B:16".
  return Format(u"A:%d;R:%d;G:%d;B:%d", static_cast<int32_t>((color >> 24) & 0xFF),
                static_cast<int32_t>((color >> 16) & 0xFF),
                static_cast<int32_t>((color >> 8) & 0xFF), static_cast<int32_t>(color & 0xFF));
}

// The dump names the kind of each run by the class that has it.
std::u16string_view KindName(RunKind kind) {
  // In the order of the kinds.
  static constexpr std::u16string_view kNames[] = {u"TextRun",
                                                   u"SeparatorTextRun",
                                                   u"FieldSymbolRun",
                                                   u"FieldResultEndRun",
                                                   u"FieldCodeStartRun",
                                                   u"FieldCodeEndRun",
                                                   u"LayoutDependentTextRun",
                                                   u"FootNoteRun",
                                                   u"EndNoteRun",
                                                   u"ParagraphRun",
                                                   u"SectionRun",
                                                   u"LineNumberCommonRun",
                                                   u"InlinePictureRun",
                                                   u"InlineCustomObjectRun",
                                                   u"FloatingObjectAnchorRun"};
  // Catches a kind added at the end without a name, but not two names in the wrong order; a new
  // kind needs its name at the same place in the list.
  static_assert(std::size(kNames) == static_cast<size_t>(RunKind::FloatingObjectAnchor) + 1);
  const auto index = static_cast<size_t>(kind);
  // A value beyond the list gives an empty name instead of reading past the array.
  return index < std::size(kNames) ? kNames[index] : std::u16string_view();
}

}  // namespace

// The values go out one to a line without labels, so their order alone tells them apart.
void TextRunBase::WriteDebugVisualizerData(TextWriter& writer) const {
  writer.WriteLine(KindName(Kind()));
  writer.WriteLine(StartIndex());
  writer.WriteLine(Length());
  writer.WriteLine(std::u16string_view(FontName()));
  writer.WriteLine(std::u16string_view(ColorText(ForeColor())));
  writer.WriteLine(std::u16string_view(ColorText(BackColor())));
  writer.WriteLine(Hidden());
  writer.WriteLine(std::u16string_view(Text()));
}

int32_t TextRunBase::CalculateFontIndex() { return CalculateFontIndexCore(FontName()); }

// Takes the formatting as an argument, so a font index can be found without a run. The font name
// is separate, which lets a caller ask for another font in the same size, style and script.
int32_t CalculateFontIndex(const SimpleDocumentModel& document_model, std::u16string_view font_name,
                           const CharacterFormattingInfo& formatting) {
  IFontCache* font_cache = document_model.FontCache();
  if (!font_cache) ThrowInvalidOperationException(u"The document has no font cache.");
  FontStyles style;
  if (formatting.font_bold) style.Include(FontStyle::Bold);
  if (formatting.font_italic) style.Include(FontStyle::Italic);
  return font_cache->CalcFontIndex(font_name, formatting.double_font_size, style,
                                   formatting.script);
}

int32_t TextRunBase::CalculateFontIndexCore(std::u16string_view font_name) const {
  return qw::CalculateFontIndex(*PieceTable()->DocumentModel(), font_name,
                                MergedCharacterFormatting());
}

bool TextRun::CanJoinWith(const TextRunBase* next_run) const {
  if (!next_run) ThrowArgumentExceptionForObjectValue(u"nextRun", nullptr);
  const auto* next = RunAs<TextRun>(next_run);
  // A run of another kind gives null here. A field mark is refused even though it passes as a text
  // run, so it stays a run of its own.
  if (!next || next->IsFieldMarkRun()) return false;
  // The two must be neighbours in the buffer as well as alike: a run starting at 10 with length 5
  // joins only one that starts at 15. Equal indexes stand for equal formatting, so the values need
  // no comparing.
  return next->Paragraph() == Paragraph() && StartIndex() + Length() == next->StartIndex() &&
         next->CharacterStyleIndex() == CharacterStyleIndex() &&
         next->CharacterPropertiesIndex() == CharacterPropertiesIndex();
}

std::u16string TextRun::GetText(const ChunkedStringBuilder& buffer, int32_t from,
                                int32_t to) const {
  std::u16string text = TextRunBase::GetText(buffer, from, to);
  // The buffer keeps the letters as they were entered; capitals appear only in the text given out,
  // so turning all caps off brings the stored letters back.
  if (!AllCaps()) return text;
  return ToAllCapsText(text, *CurrentCulture());
}

// Compares the run's own values, not the merged ones. The style and the set of used options must
// be equal, and then only the used values count: if bold is the only option in use, a different
// font size does not prevent a match.
bool TextRun::MatchFormatting(const CharacterFormattingInfo& info,
                              CharacterFormattingOptions options, int32_t style_index) const {
  if (CharacterStyleIndex() != style_index) return false;
  const CharacterFormattingBase& own = CharacterPropertiesInfo();
  if (own.Options() != options) return false;
  const CharacterFormattingInfo& mine = own.Info();
  bool match = true;
  ForEachCharacterValue([&](const auto& value) {
    // The walk over the values cannot be left early, so once one differs the rest are skipped by
    // testing the flag first.
    if (match && options.GetValue(value.option) && !(mine.*value.field == info.*value.field))
      match = false;
  });
  return match;
}

std::unique_ptr<TextRunBase> TextRun::CreateRun(SimpleParagraph* paragraph, int32_t start_index,
                                                int32_t length) const {
  return std::make_unique<TextRun>(paragraph, start_index, length);
}

MergedCharacterProperties LineNumberCommonRun::GetParentMergedCharacterProperties() const {
  // Only the document's default properties stand behind a line number's own values; its paragraph
  // and character style do not affect its look.
  return MergedCharacterProperties(PieceTable()->DocumentModel()->DefaultCharacterProperties());
}

std::unique_ptr<ParagraphRun> SectionRun::CreateParagraphRun() const {
  // The new run stands at the same place in the buffer but is not put into the story; the caller
  // owns it. Its look is inherited without a history record, and hidden formatting stays hidden.
  auto run = std::make_unique<ParagraphRun>(Paragraph(), StartIndex());
  run->InheritStyleAndFormattingFromCore(*this, false);
  return run;
}

}  // namespace qw

namespace qw {

namespace {

// Inserts through `insert` at the copy manager's target position inside one update of the target
// model, and answers the new run.
template <typename Insert>
TextRunBase* InsertAtTarget(SimpleDocumentModelCopyManager& manager, Insert&& insert) {
  SimplePieceTable* target = manager.TargetPieceTable();
  SimpleDocumentModel& model = *target->DocumentModel();
  const DocumentModelPosition& pos = manager.TargetPosition();
  int32_t run_index = -1;
  {
    DocumentModelUpdateScope update(model);
    // A copied run never extends what was typed before, nor does typing after extend it: the
    // typing would join the step of the copy (a header unlinked, a paste) and undo with it.
    model.ResetMerging();
    run_index = insert(*target, pos.ParagraphIndex(), pos.LogPosition());
    model.ResetMerging();
  }
  // The run is looked up by its index only after the update has closed.
  return target->Run(run_index);
}

}  // namespace

// Own formatting and style are each copied only if the target document's capabilities allow them.
// The formatting goes over as values, because an index from the source's cache would name
// something else in the target's.
void TextRunBase::CopyFormattingCore(TextRunBase& target_run) const {
  SimpleDocumentModel& target_model = *target_run.PieceTable()->DocumentModel();
  const CustomDocumentCapabilitiesOptions& capabilities = target_model.DocumentCapabilities();
  if (capabilities.CharacterFormattingAllowed())
    target_run.CharacterProperties().CopyFrom(CharacterPropertiesInfo());
  if (capabilities.CharacterStyleAllowed())
    target_run.SetCharacterStyleIndex(CopyCharacterStyleTo(target_model));
}

// Unlike CopyFormattingCore, this copies both parts without asking the target's capabilities. The
// style step uses the source's document to find the style and this run's document to receive it.
void TextRunBase::CopyCharacterPropertiesFrom(const TextRunBase& source_run) {
  CharacterProperties().CopyFrom(source_run.CharacterPropertiesInfo());
  SetCharacterStyleIndex(source_run.CopyCharacterStyleTo(*PieceTable()->DocumentModel()));
}

int32_t TextRunBase::CopyCharacterStyleTo(SimpleDocumentModel& target_model) const {
  CharacterStyle* style =
      PieceTable()->DocumentModel()->CharacterStyles().GetItem(CharacterStyleIndex());
  // A style index has meaning only within its own document, so the style itself is copied and its
  // index in the target is returned.
  return style->Copy(target_model);
}

TextRunBase* TextRun::CopyContentCore(SimpleDocumentModelCopyManager& manager) const {
  std::u16string text = GetTextFast(PieceTable()->TextBuffer());
  SimplePieceTable* target = manager.TargetPieceTable();
  // Outside the main story a page break cannot stand: it becomes a line break.
  if (target != target->DocumentModel()->MainPieceTable())
    for (char16_t& c : text)
      if (c == u'\f') c = u'\v';
  return InsertAtTarget(manager, [&](SimplePieceTable& t, int32_t p, int32_t log) {
    return t.InsertTextCore(p, log, text, false);
  });
}

TextRunBase* TextRun::Copy(SimpleDocumentModelCopyManager& manager) const {
  // The text must be inserted first: formatting is recorded by run index, and the run has one only
  // once it stands in the target story.
  TextRunBase* run = CopyContentCore(manager);
  CopyFormattingCore(*run);
  return run;
}

// A separator goes over as a separator, in its own look: a merge of cells, a paste or the copy
// a document is printed from keeps it where it stood.
TextRunBase* SeparatorTextRun::Copy(SimpleDocumentModelCopyManager& manager) const {
  TextRunBase* run = InsertAtTarget(manager, [](SimplePieceTable& t, int32_t p, int32_t log) {
    return t.InsertSeparatorTextRunCore(p, log);
  });
  CopyFormattingCore(*run);
  return run;
}

TextRunBase* FieldResultEndRun::Copy(SimpleDocumentModelCopyManager& manager) const {
  TextRunBase* run = InsertAtTarget(manager, [](SimplePieceTable& t, int32_t p, int32_t log) {
    return t.InsertFieldResultEndRunCore(p, log, false);
  });
  CopyFormattingCore(*run);
  return run;
}

TextRunBase* FieldCodeRunBase::Copy(SimpleDocumentModelCopyManager& manager) const {
  TextRunBase* run = InsertAtTarget(manager, [this](SimplePieceTable& t, int32_t p, int32_t log) {
    // The derived class chooses which field mark to insert; the position, the update and the
    // formatting are the same for both.
    return InsertFieldCodeRunCore(t, p, log);
  });
  run->CopyCharacterPropertiesFrom(*this);
  return run;
}

int32_t FieldCodeStartRun::InsertFieldCodeRunCore(SimplePieceTable& piece_table,
                                                  int32_t paragraph_index,
                                                  int32_t log_position) const {
  return piece_table.InsertFieldCodeStartRunCore(paragraph_index, log_position, false);
}

int32_t FieldCodeEndRun::InsertFieldCodeRunCore(SimplePieceTable& piece_table,
                                                int32_t paragraph_index,
                                                int32_t log_position) const {
  return piece_table.InsertFieldCodeEndRunCore(paragraph_index, log_position, false);
}

// A paragraph run cannot be copied by itself through this call, which throws whatever the target.
TextRunBase* ParagraphRun::Copy(SimpleDocumentModelCopyManager&) const { ThrowInternalException(); }

TextRunBase* LineNumberCommonRun::Copy(SimpleDocumentModelCopyManager&) const {
  // Line number runs do not support copying, so a caller walking over runs must not pass one here.
  throw NotImplementedException();
}

}  // namespace qw
