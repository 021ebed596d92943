/*
 * Gives layout boxes their fonts, document positions, text and movement. A box does not hold its
 * text: it stores formatter positions, a run index with an offset, and looks the run up in the
 * piece table passed to each call. Positions are stored in the form their position base gives
 * them, so they pass through Actual() before use and ToStored() when written back. Font measures
 * start from the box's run and end in the font cache of the document's layout unit. The box info
 * types at the end answer the same font question from a start position or from a box.
 */
#include "layout/boxes/box.h"

#include "base/exception.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_info.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"
#include "model/story/inline_picture_run.h"
#include "model/story/picture_container_run.h"
#include "model/story/simple_piece_table.h"

namespace qw {

// The cache is picked by the document's layout unit and the default dpi. Run fonts and substitute
// fonts are both looked up through here, so that their indexes are read from the same cache.
FontCache& CurrentFontCache(const CustomPieceTable& piece_table) {
  return FontCacheManager::GetFontCache(piece_table.DocumentModel()->LayoutUnit(),
                                        CustomDocumentModel::DefaultDpi());
}

namespace {

// Hands a cache to font code that asks for a container. It holds only a reference, so it must not
// outlive the cache; the callers below make one on the stack for a single call.
class CacheFontsContainer : public IFontsContainer {
 public:
  explicit CacheFontsContainer(FontCache& cache) : cache_(cache) {}
  FontCache& GetFontCache() const override { return cache_; }

 private:
  FontCache& cache_;
};

// Makes a blank box typed as the base class. The CreateBox overrides use it to give a new box of
// their own class, with no bounds or positions taken from the box they are called on.
template <typename T>
Ref<Box> MakeBox() {
  return MakeRef<T>();
}

}  // namespace

InterfaceNotSupported::InterfaceNotSupported() : Exception(u"Interface not supported") {}

BoxHitTestCustomManager::BoxHitTestCustomManager(BoxHitTestCustomCalculator& calculator,
                                                 BoxBase& box)
    : calculator_(calculator), box_(&box) {}

BoxHitTestCustomManager::~BoxHitTestCustomManager() = default;

// Returns a moved copy of the same size: {10, 20, 110, 40} moved by dx 5 and dy 0 becomes {15, 20,
// 115, 40}.
Rect OffsetRect(const Rect& rect, int32_t dx, int32_t dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void BoxBase::MoveVertically(int32_t delta_y) { bounds_ = OffsetRect(bounds_, 0, delta_y); }
void BoxBase::MoveHorizontally(int32_t delta_x) { bounds_ = OffsetRect(bounds_, delta_x, 0); }

// The cache comes from the run's own piece table, so callers need only the run.
const FontInfo& GetRunFontInfo(RunBase& run) {
  return CurrentFontCache(*run.PieceTable()).GetItem(run.FontCacheIndex());
}

const FontInfo& BoxBase::GetFontInfo(CustomPieceTable& piece_table) const {
  return GetRunFontInfo(*GetRun(piece_table));
}

int32_t Box::CalcDescent(CustomPieceTable& piece_table) const {
  return GetFontInfo(piece_table).Descent();
}

int32_t Box::CalcAscentAndFree(CustomPieceTable& piece_table) const {
  return GetFontInfo(piece_table).AscentAndFree();
}

int32_t Box::CalcBaseDescent(CustomPieceTable& piece_table) const {
  const CacheFontsContainer container(CurrentFontCache(piece_table));
  return GetFontInfo(piece_table).GetBaseDescent(container);
}

int32_t Box::CalcBaseAscentAndFree(CustomPieceTable& piece_table) const {
  const CacheFontsContainer container(CurrentFontCache(piece_table));
  return GetFontInfo(piece_table).GetBaseAscentAndFree(container);
}

// Turns a run index and an offset in that run into a position in the whole story. The paragraph is
// that of the box's own run, so `pos` must lie in the same paragraph.
DocumentModelPosition Box::GetDocumentPosition(CustomPieceTable& piece_table,
                                               const FormatterPosition& pos) const {
  DocumentModelPosition result(&piece_table);
  const ParagraphBase& paragraph = *GetRun(piece_table)->Paragraph();
  const RunCollection& runs = paragraph.PieceTable()->Runs();
  int32_t offset = pos.offset;
  // Adds the lengths of the paragraph's runs before the target. With the paragraph at 100, runs of
  // 5 and 8 characters and a position 3 into the second run, the offset becomes 3 + 5 = 8 and the
  // log position 108.
  for (int32_t i = paragraph.FirstRunIndex(); i < pos.run_index; ++i) offset += runs[i]->Length();
  result.SetLogPosition(paragraph.LogPosition() + offset);
  result.SetParagraphIndex(paragraph.Index());
  result.SetRunIndex(pos.run_index);
  // Takes off the offset within the run, not the summed one: in the example above 108 - 3 = 105,
  // where the second run starts.
  result.SetRunStartLogPosition(result.LogPosition() - pos.offset);
  return result;
}

// The box covers one position, so its first and last positions are the same.
DocumentModelPosition SinglePositionBox::GetFirstPosition(CustomPieceTable& piece_table) const {
  return GetDocumentPosition(piece_table, base_.Actual(pos_));
}

DocumentModelPosition SinglePositionBox::GetLastPosition(CustomPieceTable& piece_table) const {
  return GetDocumentPosition(piece_table, base_.Actual(pos_));
}

RunBase* SinglePositionBox::GetRun(CustomPieceTable& piece_table) const {
  return piece_table.Runs()[base_.Actual(pos_).run_index];
}

std::u16string SinglePositionBox::GetText(SimplePieceTable& table) const {
  const FormatterPosition pos = base_.Actual(pos_);
  return table.GetTextFromSingleRun(pos, pos);
}

// The shift is made on the actual position, and the result is stored again in the base's form;
// adding to the stored form directly would rely on how the base encodes it.
void SinglePositionBox::OffsetRunIndices(int32_t delta) {
  FormatterPosition pos = base_.Actual(pos_);
  pos.OffsetRunIndex(delta);
  pos_ = base_.ToStored(pos);
}

// Changes how the position is stored, not where it points. The actual position has to be read
// before the base is replaced, because the stored value can only be read with the base it was
// written under.
void SinglePositionBox::SetPositionBase(const BoxPositionBase* base) {
  const FormatterPosition pos = base_.Actual(pos_);
  base_.Set(base);
  pos_ = base_.ToStored(pos);
}

DocumentModelPosition MultiPositionBox::GetFirstPosition(CustomPieceTable& piece_table) const {
  return GetDocumentPosition(piece_table, base_.Actual(start_pos_));
}

DocumentModelPosition MultiPositionBox::GetLastPosition(CustomPieceTable& piece_table) const {
  return GetDocumentPosition(piece_table, base_.Actual(end_pos_));
}

// The run at the start position stands for the whole box, so fonts and the paragraph used for
// positions come from it, even for the last position.
RunBase* MultiPositionBox::GetRun(CustomPieceTable& piece_table) const {
  return piece_table.Runs()[base_.Actual(start_pos_).run_index];
}

std::u16string MultiPositionBox::GetText(SimplePieceTable& table) const {
  return table.GetTextFromSingleRun(base_.Actual(start_pos_), base_.Actual(end_pos_));
}

// Both ends move by the same amount, so the box spans as many runs as before.
void MultiPositionBox::OffsetRunIndices(int32_t delta) {
  FormatterPosition start = base_.Actual(start_pos_);
  FormatterPosition end = base_.Actual(end_pos_);
  start.OffsetRunIndex(delta);
  end.OffsetRunIndex(delta);
  start_pos_ = base_.ToStored(start);
  end_pos_ = base_.ToStored(end);
}

void MultiPositionBox::SetPositionBase(const BoxPositionBase* base) {
  // Both ends are read under the old base before Set; reading the end afterwards would decode it
  // with the wrong base.
  const FormatterPosition start = base_.Actual(start_pos_);
  const FormatterPosition end = base_.Actual(end_pos_);
  base_.Set(base);
  start_pos_ = base_.ToStored(start);
  end_pos_ = base_.ToStored(end);
}

Ref<Box> TextBox::CreateBox() const { return MakeBox<TextBox>(); }
Ref<Box> SpecialTextBox::CreateBox() const { return MakeBox<SpecialTextBox>(); }
Ref<Box> LayoutDependentTextBox::CreateBox() const { return MakeBox<LayoutDependentTextBox>(); }

const FontInfo& LayoutDependentTextBox::GetFontInfo(CustomPieceTable& piece_table) const {
  // A negative index means no substitute and leaves the run's font in use; 0 is a real cache
  // index. The measures of Box call GetFontInfo, so ascent and descent follow the substitute too.
  if (substitute_font_index_ < 0) return TextBox::GetFontInfo(piece_table);
  return CurrentFontCache(piece_table).GetItem(substitute_font_index_);
}
Ref<Box> HyphenBox::CreateBox() const { return MakeBox<HyphenBox>(); }
Ref<Box> CharacterBox::CreateBox() const { return MakeBox<CharacterBox>(); }
Ref<Box> SpaceBoxa::CreateBox() const { return MakeBox<SpaceBoxa>(); }
Ref<Box> SingleSpaceBox::CreateBox() const { return MakeBox<SingleSpaceBox>(); }
Ref<Box> TabSpaceBox::CreateBox() const { return MakeBox<TabSpaceBox>(); }
Ref<Box> LineBreakBox::CreateBox() const { return MakeBox<LineBreakBox>(); }
Ref<Box> ParagraphMarkBox::CreateBox() const { return MakeBox<ParagraphMarkBox>(); }
Ref<Box> SeparatorBox::CreateBox() const { return MakeBox<SeparatorBox>(); }
Ref<Box> InlinePictureBox::CreateBox() const { return MakeBox<InlinePictureBox>(); }

// Inline pictures are the one class that can be made by type; any other value falls out of the
// switch and throws.
Ref<Box> CreateBoxOfClass(BoxClassType type) {
  switch (type) {
    case BoxClassType::InlinePictureBox:
      return MakeBox<InlinePictureBox>();
  }
  ThrowInternalException();
}

OfficeImageReference* InlinePictureBox::GetImageCore(RunBase& run) const {
  // Inline pictures are the only runs that hold a picture.
  auto* picture_run = RunAs<InlinePictureRun>(&run);
  // The caller gets a pointer to the run's image reference and does not own it; null means that
  // the run holds no picture.
  return picture_run ? &picture_run->Image() : nullptr;
}

OfficeImageReference* InlinePictureBox::GetImage(CustomPieceTable& piece_table) const {
  return GetImageCore(*GetRun(piece_table));
}

namespace {

// Null when the box's run is not an inline picture. The three getters below then return a default
// instead of failing.
const InlinePictureRun* InlinePictureRunOf(const InlinePictureBox& box,
                                           CustomPieceTable& piece_table) {
  return RunAs<InlinePictureRun>(box.GetRun(piece_table));
}

}  // namespace

Size InlinePictureBox::GetImageActualSizeInLayoutUnits(CustomPieceTable& piece_table) const {
  const InlinePictureRun* run = InlinePictureRunOf(*this, piece_table);
  if (!run) return {};
  // Each axis at the picture's own resolution (96 dpi when the file states none).
  return piece_table.DocumentModel()->LayoutUnitConverter().PixelsToLayoutUnits(
      run->Image().SizeInPixels(), run->Image().HorizontalResolution(),
      run->Image().VerticalResolution());
}

ImageSizeMode InlinePictureBox::GetSizing(CustomPieceTable& piece_table) const {
  const InlinePictureRun* run = InlinePictureRunOf(*this, piece_table);
  // Without a picture run the answer is StretchImage, so callers need no check of their own.
  return run ? run->Sizing() : ImageSizeMode::StretchImage;
}

ResizingShadowDisplayMode InlinePictureBox::GetResizingShadowDisplayMode(
    CustomPieceTable& piece_table) const {
  const InlinePictureRun* run = InlinePictureRunOf(*this, piece_table);
  return run ? run->ResizingShadowDisplayMode() : ResizingShadowDisplayMode::Content;
}
Ref<Box> PageBreakBox::CreateBox() const { return MakeBox<PageBreakBox>(); }
Ref<Box> ColumnBreakBox::CreateBox() const { return MakeBox<ColumnBreakBox>(); }
Ref<Box> SectionMarkBox::CreateBox() const { return MakeBox<SectionMarkBox>(); }
Ref<Box> NumberingListBox::CreateBox() const { return MakeBox<NumberingListBox>(); }
Ref<Box> NumberingListBoxWithSeparator::CreateBox() const {
  return MakeBox<NumberingListBoxWithSeparator>();
}

// The tight bounds are a separate rectangle in the same coordinates as the bounds. Both must move
// together, or the tight bounds would stay at the old place.
void CharacterBox::MoveVertically(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  tight_bounds_ = OffsetRect(tight_bounds_, 0, delta_y);
}

void CharacterBox::MoveHorizontally(int32_t delta_x) {
  Box::MoveHorizontally(delta_x);
  tight_bounds_ = OffsetRect(tight_bounds_, delta_x, 0);
}

// Unlike CreateBox, this carries over the bounds, tight bounds and both end positions. A null box
// gives a null result.
Ref<CharacterBox> CharacterBox::Clone(const CharacterBox* box) {
  if (!box) return nullptr;
  auto result = MakeRef<CharacterBox>();
  result->SetTightBounds(box->TightBounds());
  result->SetStartPos(box->StartPos());
  result->SetEndPos(box->EndPos());
  result->SetBounds(box->Bounds());
  return result;
}

// Moves only the tight bounds. A box that has them must also move its main bounds, as SpaceBoxa
// does below by calling Box first.
void CharacterMarkBox::OffsetTightBounds(int32_t delta_y) {
  tight_bounds_ = OffsetRect(tight_bounds_, 0, delta_y);
}

void CharacterMarkBox::OffsetTightBoundsHorizontally(int32_t delta_x) {
  tight_bounds_ = OffsetRect(tight_bounds_, delta_x, 0);
}

void SpaceBoxa::MoveVertically(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  OffsetTightBounds(delta_y);
}

void SpaceBoxa::MoveHorizontally(int32_t delta_x) {
  Box::MoveHorizontally(delta_x);
  OffsetTightBoundsHorizontally(delta_x);
}

// A numbering list box has no position to give. This and the four position methods after it throw,
// so code that goes through boxes by position must leave these boxes out.
FormatterPosition NumberingListBox::GetFirstFormatterPosition() const { ThrowInternalException(); }
FormatterPosition NumberingListBox::GetLastFormatterPosition() const { ThrowInternalException(); }
DocumentModelPosition NumberingListBox::GetFirstPosition(CustomPieceTable& /*piece_table*/) const {
  ThrowInternalException();
}
DocumentModelPosition NumberingListBox::GetLastPosition(CustomPieceTable& /*piece_table*/) const {
  ThrowInternalException();
}
DocumentModelPosition NumberingListBox::GetDocumentPosition(
    CustomPieceTable& /*piece_table*/, const FormatterPosition& /*pos*/) const {
  ThrowInternalException();
}

// Null removes the separator; setting the box already held changes nothing.
void NumberingListBoxWithSeparator::SetSeparatorBox(Box* value) {
  if (separator_box_.Get() == value) return;
  separator_box_ = Ref<Box>(value);
}

void NumberingListBoxWithSeparator::OffsetRunIndices(int32_t delta) {
  NumberingListBox::OffsetRunIndices(delta);
  // The separator is a box with positions of its own, so it needs the same shift as the number; it
  // may be absent.
  if (separator_box_) separator_box_->OffsetRunIndices(delta);
}

LineNumberBox::LineNumberBox(RunBase* run, Row* row, std::u16string text)
    : run_(run), row_(row), text_(std::move(text)) {}

// A line number box is built from a run, a row and its text, and no blank one can be made: asking
// for it throws.
Ref<Box> LineNumberBox::CreateBox() const { ThrowNotImplementedException(); }

const FontInfo& BoxInfo::GetFontInfo(CustomPieceTable& piece_table) const {
  return GetRunFontInfo(*GetRun(piece_table));
}

RunBase* BoxInfo::GetRun(CustomPieceTable& piece_table) const {
  // Here the start position is used as it stands, with no position base, so its run index must be
  // an actual index into the piece table's runs.
  return piece_table.Runs()[start_pos.run_index];
}

const FontInfo& NumberingListBoxInfo::GetFontInfo(CustomPieceTable& piece_table) const {
  // Asks the box rather than the run at the start position, so `box` must be set before the font
  // is needed.
  return box->GetFontInfo(piece_table);
}

}  // namespace qw
