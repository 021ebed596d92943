/*
 * Ties a section's page setup to the text it covers. The property objects ask through an event
 * which runs a change affects, and the section answers from its paragraph range in the main story.
 * Headers and footers sit in two holders that keep one index for each page type, and the getters
 * choose between them by the section's and the document's settings. Neighbours are found by
 * searching the document's section list, since a section does not store its own position.
 * SectionProperties is a detached copy of the page values that is edited freely and written back
 * by CopyToSection.
 */
#include "model/document/section.h"

#include <algorithm>

#include "model/core/batch_update_helper.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_info_caches.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {

Section::Section(qw::DocumentModel* document_model)
    : SimpleSection(document_model),
      document_model_(document_model),
      margins_(std::make_unique<SectionMargins>(*document_model)),
      columns_(std::make_unique<SectionColumns>(*document_model)),
      page_(std::make_unique<SectionPage>(*document_model)),
      general_settings_(std::make_unique<SectionGeneralSettings>(*document_model)),
      page_numbering_(std::make_unique<SectionPageNumbering>(*document_model)),
      line_numbering_(std::make_unique<SectionLineNumbering>(*document_model)),
      foot_note_(std::make_unique<SectionFootNote>(*document_model)),
      end_note_(std::make_unique<SectionFootNote>(*document_model)),
      headers_(std::make_unique<SectionHeaders>(*this)),
      footers_(std::make_unique<SectionFooters>(*this)) {
  // Footnotes and endnotes share one class and one cache and differ just by the record they point
  // at, so the endnote object has to be moved to its own default.
  end_note_->SetIndexInitial(FootNoteInfoCache::DefaultEndNoteItemIndex());
  // Comes last because it dereferences the property objects. Called from the constructor, it runs
  // this class's version even when a derived class overrides it.
  SubscribeInnerObjectsEvents();
}

qw::DocumentSettings& Section::DocumentSettings() const {
  return document_model_->DocumentSettings();
}

Section::~Section() {
  // The handlers capture this section, and the stored list holds raw pointers to the property
  // objects, so they are removed while those objects still exist.
  UnsubscribeInnerObjectsEvents();
  // The holders leave the stories' events before the stories can outlive them.
  footers_.reset();
  headers_.reset();
}

// The one list of objects that get an affected-range handler. A property object left out here
// would never ask this section for its run range.
template <typename F>
void Section::ForEachPropertyObject(F&& f) const {
  f(*margins_);
  f(*columns_);
  f(*page_);
  f(*general_settings_);
  f(*page_numbering_);
  f(*line_numbering_);
  f(*foot_note_);
  f(*end_note_);
}

void Section::CopyFrom(const CustomSection& section) {
  // The reference cast throws std::bad_cast for anything that is not a Section, before any value
  // has changed.
  const auto& source = dynamic_cast<const Section&>(section);
  CopyFromCore(source);
  headers_->CopyFrom(source.Headers());
  footers_->CopyFrom(source.Footers());
  // The paragraph range is copied last, so while the formatting changes above are made,
  // GetAffectedRange still answers with this section's own paragraphs and not the source's.
  CustomSection::CopyFrom(section);
}

void Section::CopyFromCore(const Section& section) {
  margins_->CopyFrom(section.Margins().Info());
  columns_->CopyFrom(section.Columns().Info());
  page_->CopyFrom(section.Page().Info());
  general_settings_->CopyFrom(section.GeneralSettings().Info());
  page_numbering_->CopyFrom(section.PageNumbering().Info());
  line_numbering_->CopyFrom(section.LineNumbering().Info());
  foot_note_->CopyFrom(section.FootNote().Info());
  end_note_->CopyFrom(section.EndNote().Info());
}

void Section::Reset() {
  SectionInfoCaches& caches = GetDocumentModel().Cache().SectionCaches();
  page_->CopyFrom(caches.PageInfoCache().DefaultItem());
  margins_->CopyFrom(caches.MarginsInfoCache().DefaultItem());
  page_numbering_->CopyFrom(caches.PageNumberingInfoCache().DefaultItem());
  general_settings_->CopyFrom(caches.GeneralSectionInfoCache().DefaultItem());
  line_numbering_->CopyFrom(caches.LineNumberingInfoCache().DefaultItem());
  columns_->CopyFrom(caches.ColumnsInfoCache().DefaultItem());
  // The two kinds of note share this cache, so a single default item would not do; each is fetched
  // by its own index.
  FootNoteInfoCache& notes = caches.FootNoteInfoCache();
  foot_note_->CopyFrom(notes.GetItem(FootNoteInfoCache::DefaultFootNoteItemIndex()));
  end_note_->CopyFrom(notes.GetItem(FootNoteInfoCache::DefaultEndNoteItemIndex()));
}

// Without a first paragraph both outputs stay as the caller set them. Otherwise the range runs
// from the first run of the first paragraph to the last run of the last one: paragraphs 2 to 4
// holding runs 5-6, 7 and 8-10 give 5 and 10.
void Section::GetAffectedRange(int32_t& start_run_index, int32_t& end_run_index) const {
  if (FirstParagraphIndex() < 0) return;
  const ParagraphBaseCollection& paragraphs = DocumentModel()->MainPieceTable()->Paragraphs();
  start_run_index = paragraphs.GetItemBase(FirstParagraphIndex())->FirstRunIndex();
  end_run_index = paragraphs.GetItemBase(LastParagraphIndex())->LastRunIndex();
}

void Section::SubscribeInnerObjectsEvents() {
  // A filled list means the handlers are in place; a second call must not add them twice, and
  // Unsubscribe empties the list so that a later call can add them again.
  if (!affected_range_handlers_.empty()) return;
  ForEachPropertyObject([this](UndoableIndexBasedObject& object) {
    const EventToken token = object.OnObtainAffectedRange().Add(
        [this](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& args) {
          GetAffectedRange(args.start, args.end);
        });
    affected_range_handlers_.emplace_back(&object, token);
  });
}

void Section::UnsubscribeInnerObjectsEvents() {
  for (auto& [object, token] : affected_range_handlers_)
    object->OnObtainAffectedRange().Remove(token);
  affected_range_handlers_.clear();
}

void Section::SubscribeHeadersFootersEvents() {
  headers_->SubscribeEvents();
  footers_->SubscribeEvents();
}

void Section::UnsubscribeHeadersFootersEvents() {
  headers_->UnsubscribeEvents();
  footers_->UnsubscribeEvents();
}

void Section::AddPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) {
  // The casts give both elements one pointer type, without which the braced list has no type to
  // deduce. A page type with no stored header or footer yields null and is skipped.
  for (SectionHeadersFootersBase* holder :
       {static_cast<SectionHeadersFootersBase*>(headers_.get()),
        static_cast<SectionHeadersFootersBase*>(footers_.get())}) {
    for (auto type : {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
                      RichEditHeaderFooterType::Even}) {
      if (SectionHeaderFooterBase* object = holder->GetObjectCore(type)) {
        object->PieceTable()->AddPieceTables(result, include_unreferenced);
      }
    }
  }
}

// Looks at what is stored, not at what is shown: a first-page header with text counts even while
// the section has no different first page.
bool Section::HasNonEmptyHeadersOrFooters() const {
  for (const SectionHeadersFootersBase* holder :
       {static_cast<const SectionHeadersFootersBase*>(headers_.get()),
        static_cast<const SectionHeadersFootersBase*>(footers_.get())}) {
    for (auto type : {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
                      RichEditHeaderFooterType::Even}) {
      const SectionHeaderFooterBase* object = holder->GetObjectCore(type);
      if (object && !object->PieceTable()->IsEmpty()) return true;
    }
  }
  return false;
}

// Compares addresses, not contents, and scans from the front, so the cost grows with the number of
// sections.
int32_t IndexOfSection(const CustomSectionCollection& sections, const CustomSection* section) {
  for (int32_t i = 0; i < sections.Count(); ++i) {
    if (sections.GetItem(i) == section) return i;
  }
  return -1;
}

bool Section::IsHidden() const {
  const PieceTable& main = *GetDocumentModel().MainPieceTable();
  const SimpleParagraphCollection& paragraphs = main.Paragraphs();
  // A section not yet placed in the text holds no paragraph either.
  const int32_t last = std::min(LastParagraphIndex(), paragraphs.Count() - 1);
  // Both ends are clamped to the story: a range of 3 to 9 in a story of 6 paragraphs checks 3 to
  // 5. With indexes of -1 the loop runs from 0 to -1, so no paragraph is read and the answer is
  // true.
  for (int32_t i = std::max(FirstParagraphIndex(), 0); i <= last; ++i) {
    if (!main.Run(paragraphs.GetItem(i)->LastRunIndex())->Hidden()) return false;
  }
  return true;
}

Section* Section::Previous() const {
  const SectionCollection& sections = GetDocumentModel().Sections();
  const int32_t index = IndexOfSection(sections, this);
  // One test covers both the first section (0) and a section that is not in the list (-1).
  return index > 0 ? sections.GetItem(index - 1) : nullptr;
}

Section* Section::Next() const {
  const SectionCollection& sections = GetDocumentModel().Sections();
  const int32_t index = IndexOfSection(sections, this);
  // The lower bound matters: for a section not in the list, -1 + 1 is 0 and would otherwise return
  // the document's first section.
  return index >= 0 && index + 1 < sections.Count() ? sections.GetItem(index + 1) : nullptr;
}

bool Section::DifferentOddAndEvenPages() const {
  return GetDocumentModel().DocumentSettings().DifferentOddAndEvenPages();
}

// Null here can mean that the setting is off, even though a header is stored; InnerFirstPageHeader
// still returns that one. The even getters fall back to the odd object instead.
SectionHeader* Section::FirstPageHeader() const {
  return GeneralSettings().DifferentFirstPage() ? InnerFirstPageHeader() : nullptr;
}
SectionHeader* Section::EvenPageHeader() const {
  return DifferentOddAndEvenPages() ? InnerEvenPageHeader() : InnerOddPageHeader();
}
SectionFooter* Section::FirstPageFooter() const {
  return GeneralSettings().DifferentFirstPage() ? InnerFirstPageFooter() : nullptr;
}
SectionFooter* Section::EvenPageFooter() const {
  return DifferentOddAndEvenPages() ? InnerEvenPageFooter() : InnerOddPageFooter();
}

int32_t Section::InnerFirstPageHeaderIndex() const {
  return headers_->GetObjectIndex(RichEditHeaderFooterType::First);
}
void Section::SetInnerFirstPageHeaderIndex(int32_t value) {
  headers_->SetObjectIndexCore(RichEditHeaderFooterType::First, value);
}
int32_t Section::InnerOddPageHeaderIndex() const {
  return headers_->GetObjectIndex(RichEditHeaderFooterType::Odd);
}
void Section::SetInnerOddPageHeaderIndex(int32_t value) {
  headers_->SetObjectIndexCore(RichEditHeaderFooterType::Odd, value);
}
int32_t Section::InnerEvenPageHeaderIndex() const {
  return headers_->GetObjectIndex(RichEditHeaderFooterType::Even);
}
void Section::SetInnerEvenPageHeaderIndex(int32_t value) {
  headers_->SetObjectIndexCore(RichEditHeaderFooterType::Even, value);
}
int32_t Section::InnerFirstPageFooterIndex() const {
  return footers_->GetObjectIndex(RichEditHeaderFooterType::First);
}
void Section::SetInnerFirstPageFooterIndex(int32_t value) {
  footers_->SetObjectIndexCore(RichEditHeaderFooterType::First, value);
}
int32_t Section::InnerOddPageFooterIndex() const {
  return footers_->GetObjectIndex(RichEditHeaderFooterType::Odd);
}
void Section::SetInnerOddPageFooterIndex(int32_t value) {
  footers_->SetObjectIndexCore(RichEditHeaderFooterType::Odd, value);
}
int32_t Section::InnerEvenPageFooterIndex() const {
  return footers_->GetObjectIndex(RichEditHeaderFooterType::Even);
}
void Section::SetInnerEvenPageFooterIndex(int32_t value) {
  footers_->SetObjectIndexCore(RichEditHeaderFooterType::Even, value);
}

// Only the type is taken from the argument. The header comes from this section, even if the footer
// belongs to another one.
SectionHeader* Section::GetCorrespondingHeader(const SectionFooter& footer) const {
  return HeaderOf(footer.Type());
}

SectionFooter* Section::GetCorrespondingFooter(const SectionHeader& header) const {
  return FooterOf(header.Type());
}

// ---- SectionProperties ----

namespace {

// The view holds addresses of the elements in `columns`, so it is valid only while that vector
// exists and does not reallocate. Pass a member, not a temporary.
ColumnInfoView ViewOf(const ColumnInfoCollection& columns) {
  ColumnInfoView view;
  view.reserve(columns.size());
  for (const ColumnInfo& column : columns) view.push_back(&column);
  return view;
}

}  // namespace

// Members are initialised in the order the class declares them, so columns_ must stay declared
// before column_info_collection_, which is built from its elements.
SectionProperties::SectionProperties(qw::Section& section)
    : page_width_(section.Page().Width()),
      page_height_(section.Page().Height()),
      left_margin_(section.Margins().Left()),
      right_margin_(section.Margins().Right()),
      top_margin_(section.Margins().Top()),
      bottom_margin_(section.Margins().Bottom()),
      columns_(section.Columns().Info().columns),
      column_info_collection_(ViewOf(columns_)),
      equal_width_columns_(section.Columns().EqualWidthColumns()),
      column_count_(section.Columns().ColumnCount()),
      section_(&section),
      space_(section.Columns().Space()) {}

// Written out because a memberwise copy would leave the view pointing into the source's columns.
// Here it is rebuilt over this object's own vector.
SectionProperties::SectionProperties(const SectionProperties& source)
    : page_width_(source.page_width_),
      page_height_(source.page_height_),
      left_margin_(source.left_margin_),
      right_margin_(source.right_margin_),
      top_margin_(source.top_margin_),
      bottom_margin_(source.bottom_margin_),
      columns_(source.columns_),
      column_info_collection_(ViewOf(columns_)),
      equal_width_columns_(source.equal_width_columns_),
      column_count_(source.column_count_),
      section_(source.section_),
      space_(source.space_) {}

// Assigns in place, so the pointers in the view stay valid and show the new value. An index
// outside the collection throws std::out_of_range; -1 does too, as the cast turns it into the
// largest size_t.
void SectionProperties::SetColumnInfo(int32_t index, const ColumnInfo& column) {
  columns_.at(static_cast<size_t>(index)) = column;
}

// The target need not be the section the values were read from.
void SectionProperties::CopyToSection(qw::Section& section) const {
  section.Margins().SetLeft(left_margin_);
  section.Margins().SetRight(right_margin_);
  section.Margins().SetTop(top_margin_);
  section.Margins().SetBottom(bottom_margin_);
  std::vector<std::unique_ptr<ColumnInfo>> columns;
  columns.reserve(column_info_collection_.size());
  // The view points into columns_, so edits made by SetColumnInfo are included. Fresh copies are
  // made because SetColumns takes over the objects it is given, while this object keeps its own.
  for (const ColumnInfo* column : column_info_collection_)
    columns.push_back(std::make_unique<ColumnInfo>(*column));
  SectionColumns& target = section.Columns();
  {
    // Groups the four column setters into one update of the column object. The block closes it
    // before the page size is written; margins and page size are set outside it.
    UpdateScope update(target, UpdateScope<SectionColumns>::CancelOnFailure{});
    target.SetColumns(std::move(columns));
    target.SetColumnCount(column_count_);
    target.SetEqualWidthColumns(equal_width_columns_);
    target.SetSpace(space_);
  }
  section.Page().SetWidth(page_width_);
  section.Page().SetHeight(page_height_);
}

}  // namespace qw
