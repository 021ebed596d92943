/*
 * Gives API callers live access to the sections of a document: page, margins, columns, numbering,
 * paragraphs, headers and footers. The parts of one section share a state object that finds the
 * model section by index when it is needed; formatting reads first refresh cached copies, while
 * writes change the model inside an update and then refresh those copies. Once a section is
 * invalidated, the cached formatting keeps its last values, but anything that needs the model
 * section throws. The collection creates section objects on first request and follows the model's
 * insert and remove events. Header and footer editing holds a model update open between its begin
 * and end calls.
 */
#include "api/sections.h"

#include <utility>

#include "api/api_errors.h"
#include "api/model_update.h"
#include "api/native_document.h"
#include "base/exception.h"
#include "base/finally.h"
#include "formats/core/internal_api.h"
#include "model/core/custom_document_model.h"
#include "model/core/paper_size_calculator.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/simple_document_model.h"

namespace qw {
namespace {

// Raised also when the document behind the section is gone or no longer valid, not only when the
// section itself was removed.
constexpr std::u16string_view kDeletedSection = u"Error: using deleted section";

// Runs `change` inside the update of one section formatting object, so that its writes form one
// change of the object, inside one update of the model.
template <typename Object, typename F>
void InObjectUpdate(CustomDocumentModel& model, Object& object, F&& change) {
  // The object's update lies inside the model's, so the object has closed its own change before
  // the model closes the surrounding one.
  InModelUpdate(model, [&] {
    object.BeginUpdate();
    // Ends the object's update even when the change throws; otherwise the object would stay in an
    // open update.
    const Finally end_object_update([&] { object.EndUpdate(); });
    change();
  });
}

// A plain value with no tie to a section: changing a column got from GetColumns has no effect on
// the document until the collection is passed to SetColumns.
class NativeSectionColumn final : public IRichEditSectionColumn {
 public:
  NativeSectionColumn(float width, float spacing) : width_(width), spacing_(spacing) {}
  float Width() const override { return width_; }
  float Spacing() const override { return spacing_; }
  void SetWidth(float value) override { width_ = value; }
  void SetSpacing(float value) override { spacing_ = value; }

 private:
  float width_;
  float spacing_;
};

// Values cross this class in the document's API units and are converted on every read and write,
// because the model stores margins as whole model units.
class NativeSectionMargins final : public IRichEditSectionMargins {
 public:
  explicit NativeSectionMargins(SectionStatePtr state) : state_(std::move(state)) {}
  float Bottom() const override { return Units(state_->Margins().bottom); }
  float FooterOffset() const override { return Units(state_->Margins().footer_offset); }
  float HeaderOffset() const override { return Units(state_->Margins().header_offset); }
  float Left() const override { return Units(state_->Margins().left); }
  float Right() const override { return Units(state_->Margins().right); }
  float Top() const override { return Units(state_->Margins().top); }
  void SetBottom(float value) override { Write(&SectionMargins::SetBottom, value); }
  void SetFooterOffset(float value) override { Write(&SectionMargins::SetFooterOffset, value); }
  void SetHeaderOffset(float value) override { Write(&SectionMargins::SetHeaderOffset, value); }
  void SetLeft(float value) override { Write(&SectionMargins::SetLeft, value); }
  void SetRight(float value) override { Write(&SectionMargins::SetRight, value); }
  void SetTop(float value) override { Write(&SectionMargins::SetTop, value); }

 private:
  // Needs only a valid document, not a valid section, so the margins of a removed section can
  // still be read from the cached copy.
  float Units(int32_t model_units) const {
    return state_->Document().ModelUnitsToUnits(model_units);
  }
  // Takes the model's setter as a member pointer, so that all six margins share one path. The
  // model section is fetched first, which makes a write to a removed section throw before anything
  // is converted or changed.
  void Write(void (SectionMargins::*set)(int32_t), float value) {
    Section& section = state_->Model();
    const int32_t model_units = state_->Document().UnitsToModelUnits(value);
    InModelUpdate(*section.DocumentModel(), [&] { (section.Margins().*set)(model_units); });
    // Stores the written value in the cache at once, so that it is the value still answered if the
    // section is removed before the next read.
    state_->Refresh();
  }

  SectionStatePtr state_;
};

// Width and height here are those of the paper held upright, while the model stores them as laid
// out. A landscape page stored as 800 wide and 600 high therefore answers a width of 600 and a
// height of 800, and the setters cross over in the same way.
class NativeSectionPage final : public IRichEditSectionPage {
 public:
  explicit NativeSectionPage(SectionStatePtr state) : state_(std::move(state)) {}
  float Height() const override { return Landscape() ? ActualWidth() : ActualHeight(); }
  bool Landscape() const override { return state_->Page().landscape; }
  RichEditPaperKind PaperKind() const override { return state_->Page().paper_kind; }
  float Width() const override { return Landscape() ? ActualHeight() : ActualWidth(); }
  void SetHeight(float value) override {
    if (Landscape())
      SetActual(&SectionPage::Width, &SectionPage::SetWidth, value);
    else
      SetActual(&SectionPage::Height, &SectionPage::SetHeight, value);
  }
  // In landscape the paper's width is the stored height, so it is compared with and written to
  // that field.
  void SetWidth(float value) override {
    if (Landscape())
      SetActual(&SectionPage::Height, &SectionPage::SetHeight, value);
    else
      SetActual(&SectionPage::Width, &SectionPage::SetWidth, value);
  }
  void SetLandscape(bool value) override {
    SectionPage& page = state_->Model().Page();
    // Without this return, setting the present orientation again would swap the two sizes.
    if (page.Landscape() == value) return;
    // The stored sizes swap together with the flag, so the width and height answered by this class
    // stay the same: 600 by 800 upright becomes 800 by 600 stored, and is still read as 600 by
    // 800. The model's setters are called directly because SetActual would turn the paper kind
    // into Custom.
    Change([&] {
      // Kept aside because the stored width is overwritten before the height is set from it.
      const int32_t width = page.Width();
      page.SetLandscape(value);
      page.SetWidth(page.Height());
      page.SetHeight(width);
    });
  }
  void SetPaperKind(RichEditPaperKind value) override {
    Section& section = state_->Model();
    SectionPage& page = section.Page();
    // Choosing the kind already set does nothing, so it does not bring the page back to that
    // paper's size.
    if (page.PaperKind() == value) return;
    Change([&] {
      // Custom names no size of its own, so the page keeps the one it has and only the kind
      // changes.
      if (value != RichEditPaperKind::Custom) {
        // The paper's size comes in twips and goes through model units to API units, since
        // SetWidth and SetHeight take API units. They also place each side by orientation: a paper
        // of 600 by 800 is stored as 800 by 600 on a landscape page.
        const Size size = section.DocumentModel()->UnitConverter().TwipsToModelUnits(
            PaperSizeCalculator::CalculatePaperSize(value));
        NativeSubDocument& document = state_->Document();
        SetWidth(document.ModelUnitsToUnits(size.cx));
        SetHeight(document.ModelUnitsToUnits(size.cy));
      }
      // Must come last: SetWidth and SetHeight set the kind to Custom whenever they change a size,
      // and this puts the chosen kind back over it.
      page.SetPaperKind(value);
    });
  }

 private:
  float ActualWidth() const { return state_->Document().ModelUnitsToUnits(state_->Page().width); }
  float ActualHeight() const { return state_->Document().ModelUnitsToUnits(state_->Page().height); }
  // Writes one stored side, given as a getter and setter pair. The comparison is made in model
  // units, so a value that converts to the stored number changes nothing and leaves the paper kind
  // alone.
  void SetActual(int32_t (SectionPage::*get)() const, void (SectionPage::*set)(int32_t),
                 float value) {
    SectionPage& page = state_->Model().Page();
    const int32_t model_units = state_->Document().UnitsToModelUnits(value);
    if ((page.*get)() == model_units) return;
    Change([&] {
      (page.*set)(model_units);
      // A side changed by hand may no longer match a named paper, so the kind becomes Custom in
      // the same change as the size.
      page.SetPaperKind(RichEditPaperKind::Custom);
    });
  }
  // Runs a change of the page as one object update and refreshes the cache afterwards. Calls may
  // nest, as they do when SetPaperKind sets the width and the height inside its own change.
  template <typename F>
  void Change(F&& change) {
    Section& section = state_->Model();
    InObjectUpdate(*section.DocumentModel(), section.Page(), change);
    state_->Refresh();
  }

  SectionStatePtr state_;
};

// Works in two modes: equal columns, for which the model is given only a count and a spacing, and
// listed columns, each with its own width and spacing. It holds the page object because the width
// of equal columns is worked out from the page's width.
class NativeSectionColumns final : public IRichEditSectionColumns {
 public:
  NativeSectionColumns(SectionStatePtr state, std::shared_ptr<IRichEditSectionPage> page)
      : state_(std::move(state)), page_(std::move(page)) {}

  int32_t Count() const override {
    const ColumnsInfo& columns = state_->Columns();
    // In equal mode the stored count decides; the column list is counted only in the other mode.
    if (columns.equal_width_columns) return columns.column_count;
    return static_cast<int32_t>(columns.ColumnsView().size());
  }

  SectionColumnCollection GetColumns() const override {
    const ColumnsInfo& columns = state_->Columns();
    NativeSubDocument& document = state_->Document();
    // Equal columns have no stored width, so it is computed from the page's present width and
    // changes when the page does.
    if (columns.equal_width_columns)
      return CreateUniformColumns(*page_, document.ModelUnitsToUnits(columns.space), Count());
    SectionColumnCollection result;
    // These pointers come from the cached column info, which every read through the state assigns
    // anew, so nothing in this loop should read the section's formatting again.
    for (const ColumnInfo* column : columns.ColumnsView()) {
      result.push_back(std::make_shared<NativeSectionColumn>(
          document.ModelUnitsToUnitsF(static_cast<float>(column->width)),
          document.ModelUnitsToUnitsF(static_cast<float>(column->space))));
    }
    return result;
  }

  void SetColumns(const SectionColumnCollection& columns) override {
    // Fetched before the empty check, so a removed section throws even for an empty collection.
    // For a live section an empty collection changes nothing.
    Section& section = state_->Model();
    if (columns.empty()) return;
    // Checked before IsUniform and the conversion below, both of which dereference every column.
    for (const auto& column : columns)
      if (!column) ThrowArgumentExceptionForObjectValue(u"columns", nullptr);
    NativeSubDocument& document = state_->Document();
    SectionColumns& model = section.Columns();
    // Only the count and the spacing are written here, because GetColumns gets the width back from
    // the page.
    if (IsUniform(columns)) {
      const int32_t space = document.UnitsToModelUnits(columns.front()->Spacing());
      InObjectUpdate(*section.DocumentModel(), model, [&] {
        model.SetEqualWidthColumns(true);
        model.SetColumnCount(static_cast<int32_t>(columns.size()));
        model.SetSpace(space);
      });
      state_->Refresh();
      return;
    }
    // The caller's columns are read in full before the model is touched, so one that throws leaves
    // the section as it was.
    std::vector<std::unique_ptr<ColumnInfo>> list;
    for (const auto& column : columns) {
      auto info = std::make_unique<ColumnInfo>();
      info->width = document.UnitsToModelUnits(column->Width());
      info->space = document.UnitsToModelUnits(column->Spacing());
      list.push_back(std::move(info));
    }
    // The mode and the list change in one object update, so that they form a single change of the
    // columns.
    InObjectUpdate(*section.DocumentModel(), model, [&] {
      model.SetEqualWidthColumns(false);
      model.SetColumns(std::move(list));
    });
    state_->Refresh();
  }

  SectionColumnCollection CreateUniformColumns(float width, float spacing,
                                               int32_t count) const override {
    SectionColumnCollection result;
    for (int32_t i = 0; i < count; ++i)
      result.push_back(std::make_shared<NativeSectionColumn>(width, spacing));
    return result;
  }

  SectionColumnCollection CreateUniformColumns(const IRichEditSectionPage& page, float spacing,
                                               int32_t count) const override {
    // Keeps the division below from a zero count.
    if (count <= 0) return {};
    // Between n columns lie n - 1 gaps. With a page width of 600, a spacing of 30 and 3 columns,
    // each column gets (600 - 60) / 3 = 180.
    const double width =
        (static_cast<double>(page.Width()) - static_cast<double>(spacing) * (count - 1)) / count;
    return CreateUniformColumns(static_cast<float>(width), spacing, count);
  }

 private:
  // Equal columns that fill the page's full width exactly.
  bool IsUniform(const SectionColumnCollection& columns) const {
    // Needs at least one column and no null ones, which SetColumns has checked.
    const double width = columns.front()->Width();
    const double spacing = columns.front()->Spacing();
    // Starts at minus the last spacing because no gap follows the last column: three columns of
    // 180 with a spacing of 30 give -30 + 3 * 210 = 600.
    float sum = -columns.back()->Spacing();
    for (const auto& column : columns) {
      if (static_cast<double>(column->Width()) != width ||
          static_cast<double>(column->Spacing()) != spacing)
        return false;
      sum = sum + column->Width() + column->Spacing();
    }
    // Equal columns that do not add up to the page's width must be stored one by one: equal mode
    // would drop their widths and answer wider or narrower ones computed from the page.
    return sum == page_->Width();
  }

  SectionStatePtr state_;
  std::shared_ptr<IRichEditSectionPage> page_;
};

class NativeSectionLineNumbering final : public IRichEditSectionLineNumbering {
 public:
  explicit NativeSectionLineNumbering(SectionStatePtr state) : state_(std::move(state)) {}
  int32_t CountBy() const override { return state_->LineNumbering().step; }
  float Distance() const override {
    return state_->Document().ModelUnitsToUnits(state_->LineNumbering().distance);
  }
  RichEditLineNumberingRestart RestartType() const override {
    return state_->LineNumbering().numbering_restart_type;
  }
  int32_t Start() const override { return state_->LineNumbering().starting_line_number; }
  void SetCountBy(int32_t value) override {
    Write([&](SectionLineNumbering& model) { model.SetStep(value); });
  }
  void SetDistance(float value) override {
    // Converted before the update opens, since the model takes whole model units.
    const int32_t model_units = state_->Document().UnitsToModelUnits(value);
    Write([&](SectionLineNumbering& model) { model.SetDistance(model_units); });
  }
  void SetRestartType(RichEditLineNumberingRestart value) override {
    Write([&](SectionLineNumbering& model) { model.SetNumberingRestartType(value); });
  }
  void SetStart(int32_t value) override {
    Write([&](SectionLineNumbering& model) { model.SetStartingLineNumber(value); });
  }

 private:
  // Fetches the model section first, so a removed section throws before an update is opened, and
  // refreshes the cache after the update has closed.
  template <typename F>
  void Write(F&& write) {
    Section& section = state_->Model();
    InModelUpdate(*section.DocumentModel(), [&] { write(section.LineNumbering()); });
    state_->Refresh();
  }

  SectionStatePtr state_;
};

class NativeSectionPageNumbering final : public IRichEditSectionPageNumbering {
 public:
  explicit NativeSectionPageNumbering(SectionStatePtr state) : state_(std::move(state)) {}
  bool ContinueNumbering() const override { return state_->PageNumbering().ContinueNumbering(); }
  int32_t FirstPageNumber() const override { return state_->PageNumbering().first_page_number; }
  qw::NumberingFormat NumberingFormat() const override {
    return state_->PageNumbering().numbering_format;
  }
  void SetContinueNumbering(bool value) override {
    Write([&](SectionPageNumbering& model) { model.SetContinueNumbering(value); });
  }
  void SetFirstPageNumber(int32_t value) override {
    Write([&](SectionPageNumbering& model) { model.SetFirstPageNumber(value); });
  }
  void SetNumberingFormat(qw::NumberingFormat value) override {
    Write([&](SectionPageNumbering& model) { model.SetNumberingFormat(value); });
  }
  // Folds the continue flag and the first page number into one number. A positive result means
  // numbering restarts there; while numbering continues, a stored negative number is passed
  // through and any other gives 0.
  int32_t Start() const override {
    const int32_t first = FirstPageNumber();
    if (!ContinueNumbering()) return first;
    return first < 0 ? first : 0;
  }
  // The counterpart of Start: 5 stores 5 and stops continuing, so Start answers 5; 0 stores 0 and
  // continues, so Start answers 0; -1 stores -1 and continues, so Start answers -1.
  void SetStart(int32_t value) override {
    Write([&](SectionPageNumbering& model) {
      model.SetFirstPageNumber(value);
      model.SetContinueNumbering(value <= 0);
    });
  }

 private:
  template <typename F>
  void Write(F&& write) {
    Section& section = state_->Model();
    InModelUpdate(*section.DocumentModel(), [&] { write(section.PageNumbering()); });
    state_->Refresh();
  }

  SectionStatePtr state_;
};

// The section's run of the document's paragraphs, read from the model section on every call.
class NativeSectionParagraphCollection final : public IRichEditReadOnlyParagraphCollection {
 public:
  NativeSectionParagraphCollection(std::shared_ptr<IRichEditParagraphCollection> paragraphs,
                                   SectionStatePtr state)
      : paragraphs_(std::move(paragraphs)), state_(std::move(state)) {}

  int32_t Count() const override {
    const Section& section = state_->Model();
    // Both indexes are inclusive, hence the 1: paragraphs 4 to 6 are three.
    return section.LastParagraphIndex() - section.FirstParagraphIndex() + 1;
  }
  // Only the section's own paragraphs: an index past it would answer another section's.
  ParagraphPtr GetItem(int32_t index) const override {
    if (index < 0 || index >= Count()) ThrowArgumentOutOfRange();
    // The index counts from the section's first paragraph, while the wrapped collection counts
    // from the start of the story.
    return paragraphs_->GetItem(state_->Model().FirstParagraphIndex() + index);
  }
  ParagraphPtr Get(const DocumentPositionPtr& position) override {
    if (!position) return nullptr;
    // The paragraph's index in the story; GetItem needs it relative to the section, so the first
    // index is taken off below.
    const int32_t index =
        NativeSubDocument::AsNativePosition(*position).Position().ParagraphIndex();
    const Section& section = state_->Model();
    if (index < section.FirstParagraphIndex() || index > section.LastParagraphIndex())
      return nullptr;
    return GetItem(index - section.FirstParagraphIndex());
  }
  // Every paragraph of the story that lies wholly inside the range.
  std::shared_ptr<IRichEditReadOnlyParagraphCollection> Get(
      const DocumentRangePtr& range) override {
    std::vector<ParagraphPtr> found;
    if (range) {
      // Unlike the lookup by position, this one is not limited to the section. Both ends may touch
      // the range's ends: a paragraph from 10 to 20 is found by the range 10 to 20, but not by 11
      // to 20.
      for (int32_t i = 0; i < paragraphs_->Count(); ++i) {
        ParagraphPtr paragraph = paragraphs_->GetItem(i);
        const DocumentRangePtr own = paragraph->Range();
        if (own->Start()->CompareTo(*range->Start()) >= 0 &&
            own->End()->CompareTo(*range->End()) <= 0)
          found.push_back(std::move(paragraph));
      }
    }
    return std::make_shared<NativeReadOnlyParagraphCollection>(std::move(found));
  }

 private:
  std::shared_ptr<IRichEditParagraphCollection> paragraphs_;
  SectionStatePtr state_;
};

}  // namespace

// --- the shared state ---

NativeSubDocument& NativeSectionState::Document() const {
  // The state holds the document weakly and does not keep it alive, so the returned reference is
  // meant for use within the current call, not for keeping.
  const std::shared_ptr<NativeSubDocument> document = document_.lock();
  if (!document || !document->IsValid()) ThrowInvalidOperationException(kDeletedSection);
  return *document;
}

void NativeSectionState::CheckValid() const {
  if (!is_valid_) ThrowInvalidOperationException(kDeletedSection);
}

// The one way from a section object to its model section. Validity is checked before the index is
// used, because after a removal the same index may belong to another section.
Section& NativeSectionState::Model() const {
  CheckValid();
  NativeSubDocument& document = Document();
  const SectionCollection& sections = AsSectionCollection(document.SimpleModel().Sections());
  if (index_ < 0 || index_ >= sections.Count()) ThrowInvalidOperationException(kDeletedSection);
  return *sections.GetItem(index_);
}

// Copies the model's formatting into the cache. For an invalidated section it returns quietly,
// which leaves the last copies readable; for a valid one whose document is gone, Model throws.
void NativeSectionState::Refresh() const {
  if (!is_valid_) return;
  const Section& section = Model();
  margins_ = section.Margins().Info();
  page_ = section.Page().Info();
  columns_ = section.Columns().Info();
  line_numbering_ = section.LineNumbering().Info();
  page_numbering_ = section.PageNumbering().Info();
}

void NativeSectionState::Invalidate() {
  // The model has already let the section go when it says so: what is kept is what was last
  // read or written.
  is_valid_ = false;
}

// The reference points into the cache shared by all parts of the section, so the next read or
// write of formatting may change what it shows. The same holds for the four readers below.
const MarginsInfo& NativeSectionState::Margins() const {
  Refresh();
  return margins_;
}
const PageInfo& NativeSectionState::Page() const {
  Refresh();
  return page_;
}
const ColumnsInfo& NativeSectionState::Columns() const {
  Refresh();
  return columns_;
}
const LineNumberingInfo& NativeSectionState::LineNumbering() const {
  Refresh();
  return line_numbering_;
}
const PageNumberingInfo& NativeSectionState::PageNumbering() const {
  Refresh();
  return page_numbering_;
}

// --- the section ---

NativeSection::NativeSection(NativeDocument& document,
                             const std::shared_ptr<NativeSubDocument>& self, int32_t index)
    : document_(self), state_(std::make_shared<NativeSectionState>(self, index)) {
  // Fills the cache before any part can be used, so a section removed right away still has values
  // to answer with. It also makes construction fail when the index has no section.
  state_->Refresh();
  margins_ = std::make_shared<NativeSectionMargins>(state_);
  page_ = std::make_shared<NativeSectionPage>(state_);
  // Needs the page object made just above, from which it takes the page's width.
  columns_ = std::make_shared<NativeSectionColumns>(state_, page_);
  line_numbering_ = std::make_shared<NativeSectionLineNumbering>(state_);
  page_numbering_ = std::make_shared<NativeSectionPageNumbering>(state_);
  paragraphs_ = std::make_shared<NativeSectionParagraphCollection>(document.Paragraphs(), state_);
}

std::shared_ptr<IRichEditSectionColumns> NativeSection::Columns() const {
  // A removed section hands out no parts, though parts obtained earlier can still read their
  // cached formatting. The other part getters follow the same rule.
  state_->CheckValid();
  return columns_;
}
std::shared_ptr<IRichEditSectionLineNumbering> NativeSection::LineNumbering() const {
  state_->CheckValid();
  return line_numbering_;
}
std::shared_ptr<IRichEditSectionMargins> NativeSection::Margins() const {
  state_->CheckValid();
  return margins_;
}
std::shared_ptr<IRichEditSectionPage> NativeSection::Page() const {
  state_->CheckValid();
  return page_;
}
std::shared_ptr<IRichEditSectionPageNumbering> NativeSection::PageNumbering() const {
  state_->CheckValid();
  return page_numbering_;
}
std::shared_ptr<IRichEditReadOnlyParagraphCollection> NativeSection::Paragraphs() const {
  state_->CheckValid();
  return paragraphs_;
}

// The general settings are not in the cache, so these four getters read the model and throw once
// the section is removed.
bool NativeSection::DifferentFirstPage() const {
  return state_->Model().GeneralSettings().DifferentFirstPage();
}
int32_t NativeSection::FirstPagePaperSource() const {
  return state_->Model().GeneralSettings().FirstPagePaperSource();
}
int32_t NativeSection::OtherPagePaperSource() const {
  return state_->Model().GeneralSettings().OtherPagePaperSource();
}
RichEditSectionStartType NativeSection::StartType() const {
  return state_->Model().GeneralSettings().StartType();
}

// No refresh follows the write, because the cache holds none of the general settings.
template <typename F>
void NativeSection::WriteGeneral(F&& write) {
  Section& section = state_->Model();
  InModelUpdate(*section.DocumentModel(), [&] { write(section.GeneralSettings()); });
}

void NativeSection::SetDifferentFirstPage(bool value) {
  WriteGeneral([&](SectionGeneralSettings& s) { s.SetDifferentFirstPage(value); });
}
void NativeSection::SetFirstPagePaperSource(int32_t value) {
  WriteGeneral([&](SectionGeneralSettings& s) { s.SetFirstPagePaperSource(value); });
}
void NativeSection::SetOtherPagePaperSource(int32_t value) {
  WriteGeneral([&](SectionGeneralSettings& s) { s.SetOtherPagePaperSource(value); });
}
void NativeSection::SetStartType(RichEditSectionStartType value) {
  WriteGeneral([&](SectionGeneralSettings& s) { s.SetStartType(value); });
}

// Opens the header or footer of the given type for editing, creating it when there is none. On
// success the model's update stays open after the return, and each such call needs one
// EndUpdateHeaderFooter.
std::shared_ptr<IRichEditSubDocument> NativeSection::BeginUpdateHeaderFooter(
    SectionHeadersFootersBase& container, RichEditHeaderFooterType type) {
  CustomDocumentModel& model = *state_->Model().DocumentModel();
  model.BeginUpdate();
  // Closed again when anything below fails: the caller gets no sub-document to end it with.
  bool opened = false;
  const Finally close([&] {
    if (!opened) model.EndUpdate();
  });
  SectionHeaderFooterBase* object = container.GetObjectCore(type);
  if (object == nullptr) {
    container.Add(type);
    // Asked for again because the first lookup found nothing; a null now means the creation gave
    // no object.
    object = container.GetObjectCore(type);
  }
  if (object == nullptr) ThrowInternalException();
  auto* story = dynamic_cast<qw::PieceTable*>(object->PieceTable());
  if (story == nullptr) ThrowInternalException();
  NativeDocument* main = state_->Document().MainDocument();
  if (main == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  std::shared_ptr<IRichEditSubDocument> document = main->OpenSubDocument(*story);
  // Set only once the sub-document has been opened, since every step before it may throw and must
  // then close the update here.
  opened = true;
  // Counts the updates handed to callers, so that EndUpdateHeaderFooter closes no more than were
  // opened.
  ++open_updates_;
  return document;
}

std::shared_ptr<IRichEditSubDocument> NativeSection::BeginUpdateHeader(
    RichEditHeaderFooterType type) {
  return BeginUpdateHeaderFooter(state_->Model().Headers(), type);
}

std::shared_ptr<IRichEditSubDocument> NativeSection::BeginUpdateFooter(
    RichEditHeaderFooterType type) {
  return BeginUpdateHeaderFooter(state_->Model().Footers(), type);
}

void NativeSection::EndUpdateHeaderFooter() {
  // No validity check: an update opened before the section went away is still closed.
  if (open_updates_ == 0) return;
  --open_updates_;
  // A document object that is gone took its model with it; one rebuilt over new content still
  // has the model the update was opened in.
  if (const std::shared_ptr<NativeSubDocument> document = document_.lock())
    document->SimpleModel().EndUpdate();
}

bool NativeSection::HasHeader(RichEditHeaderFooterType type) const {
  // A removed section answers false here instead of throwing. The lookup creates nothing.
  return state_->IsValid() && state_->Model().Headers().GetObjectCore(type) != nullptr;
}

bool NativeSection::HasFooter(RichEditHeaderFooterType type) const {
  return state_->IsValid() && state_->Model().Footers().GetObjectCore(type) != nullptr;
}

// A pure query: a missing header or footer counts as not linked and is not created. The link is
// looked up under the found object's own container and type.
bool NativeSection::IsLinked(bool header, Link link, RichEditHeaderFooterType type) {
  Section& section = state_->Model();
  // The headers and footers have different types, so one branch is cast to their common base to
  // give the conditional a single type.
  SectionHeadersFootersBase& container =
      header ? static_cast<SectionHeadersFootersBase&>(section.Headers()) : section.Footers();
  SectionHeaderFooterBase* object = container.GetObjectCore(type);
  if (object == nullptr) return false;
  SectionHeadersFootersBase& own = object->GetContainer(section);
  return link == Link::Previous ? own.IsLinkedToPrevious(object->Type())
                                : own.IsLinkedToNext(object->Type());
}

void NativeSection::SetLinked(bool header, Link link, RichEditHeaderFooterType type, bool linked) {
  Section& section = state_->Model();
  SectionHeadersFootersBase& container =
      header ? static_cast<SectionHeadersFootersBase&>(section.Headers()) : section.Footers();
  InModelUpdate(*section.DocumentModel(), [&] {
    // A missing header or footer is created before the link is looked at, even for an unlink, so
    // the steps below have an object to work on.
    if (container.GetObjectCore(type) == nullptr) container.Add(type);
    const bool now = link == Link::Previous ? container.IsLinkedToPrevious(type)
                                            : container.IsLinkedToNext(type);
    // Linking what is linked, or unlinking what is not, stops here and leaves the link as it is.
    if (now == linked) return;
    if (link == Link::Previous) {
      if (linked)
        container.LinkToPrevious(type);
      else
        container.UnlinkFromPrevious(type);
    } else if (linked) {
      container.LinkToNext(type);
    } else {
      container.UnlinkFromNext(type);
    }
  });
}

bool NativeSection::IsHeaderLinkedToPrevious(RichEditHeaderFooterType type) {
  return IsLinked(true, Link::Previous, type);
}
void NativeSection::LinkHeaderToPrevious(RichEditHeaderFooterType type) {
  SetLinked(true, Link::Previous, type, true);
}
void NativeSection::UnlinkHeaderFromPrevious(RichEditHeaderFooterType type) {
  SetLinked(true, Link::Previous, type, false);
}
bool NativeSection::IsFooterLinkedToPrevious(RichEditHeaderFooterType type) {
  return IsLinked(false, Link::Previous, type);
}
void NativeSection::LinkFooterToPrevious(RichEditHeaderFooterType type) {
  SetLinked(false, Link::Previous, type, true);
}
void NativeSection::UnlinkFooterFromPrevious(RichEditHeaderFooterType type) {
  SetLinked(false, Link::Previous, type, false);
}
bool NativeSection::IsHeaderLinkedToNext(RichEditHeaderFooterType type) {
  return IsLinked(true, Link::Next, type);
}
void NativeSection::LinkHeaderToNext(RichEditHeaderFooterType type) {
  SetLinked(true, Link::Next, type, true);
}
void NativeSection::UnlinkHeaderFromNext(RichEditHeaderFooterType type) {
  SetLinked(true, Link::Next, type, false);
}
bool NativeSection::IsFooterLinkedToNext(RichEditHeaderFooterType type) {
  return IsLinked(false, Link::Next, type);
}
void NativeSection::LinkFooterToNext(RichEditHeaderFooterType type) {
  SetLinked(false, Link::Next, type, true);
}
void NativeSection::UnlinkFooterFromNext(RichEditHeaderFooterType type) {
  SetLinked(false, Link::Next, type, false);
}

// --- the collection ---

NativeSectionCollection::NativeSectionCollection(NativeDocument& document) : document_(&document) {
  // The slots must match the model's section count before the handlers are added, because the
  // events change them by index.
  items_.Reset(document.SimpleModel().Sections().Count());
  InternalAPI& api = document.GetInternalAPI();
  // Both handlers capture this object, so they must be removed before it goes away; the destructor
  // sees to that through Detach.
  inserted_ = api.SectionInserted().Add([this](InternalAPI*, const SectionEventArgs& args) {
    items_.OnInserted(args.SectionIndex());
  });
  removed_ = api.SectionRemoved().Add([this](InternalAPI*, const SectionEventArgs& args) {
    items_.OnRemoved(args.SectionIndex());
  });
}

NativeSectionCollection::~NativeSectionCollection() { Detach(); }

// Guards the public calls: it throws once the collection is detached, and otherwise lets the
// document check itself.
NativeDocument& NativeSectionCollection::Doc() const {
  if (document_ == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  document_->CheckValid();
  return *document_;
}

// Needs the document still alive, as the handlers are removed through its internal API. The
// pointer is cleared last, which makes a second call, such as the destructor's, do nothing.
void NativeSectionCollection::Detach() {
  if (document_ == nullptr) return;
  InternalAPI& api = document_->GetInternalAPI();
  api.SectionInserted().Remove(inserted_);
  api.SectionRemoved().Remove(removed_);
  items_.InvalidateAll();
  document_ = nullptr;
}

int32_t NativeSectionCollection::Count() const {
  // Called only for its check, so a detached collection throws instead of answering a count.
  Doc();
  return items_.Count();
}

SectionPtr NativeSectionCollection::GetItem(int32_t index) const {
  NativeDocument& document = Doc();
  if (!items_.Contains(index)) ThrowArgumentOutOfRange();
  auto& slot = items_[index];
  // Created on first request and then kept in its slot, so repeated calls share one object and
  // with it the count of open header and footer updates. If the constructor throws, the slot stays
  // empty and the next call tries again.
  if (!slot) slot = std::make_shared<NativeSection>(document, document.shared_from_this(), index);
  return slot;
}

}  // namespace qw
