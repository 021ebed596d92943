/*
 * Turns changes of a section's settings into changes of shared, cached records, each with the
 * layout and ruler work it calls for. A typical setter checks its value, then gives Assign the
 * value, the record's field and a set of change actions. The action sets are named at the top, so
 * that a change asks for no more than it needs: a margin resets the rulers, while a paper source
 * asks for nothing. Each class picks its own cache out of the document's SectionInfoCaches, and
 * also names one action set for a batch, where several fields may change together. SetColumns goes
 * its own way, because it replaces a whole list.
 */
#include "model/formatting/section_properties.h"

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/section_info_caches.h"
#include "model/number_formats/number_converters.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;
using Actions = DocumentModelChangeActions;

// What a change of the page geometry asks of the layout and the rulers.
constexpr Actions kMarginActions{
    A::Redraw,      A::ResetPrimaryLayout,       A::ResetSecondaryLayout, A::ResetSelectionLayout,
    A::ForceResize, A::ForceResetHorizontalRuler};
// For changes that move things up or down the page; the plain margin set leaves the vertical ruler
// alone.
constexpr Actions kMarginVerticalActions = kMarginActions | Actions{A::ForceResetVerticalRuler};
constexpr Actions kGeneralActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
// Leaves out ResetPrimaryLayout, unlike the general set above: aligning text vertically asks only
// for the secondary layout to be redone.
constexpr Actions kVerticalAlignmentActions{A::Redraw, A::ResetSecondaryLayout};
constexpr Actions kColumnActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                 A::ResetSelectionLayout, A::ForceResetHorizontalRuler};
constexpr Actions kSeparatorActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                    A::ResetSelectionLayout, A::ResetRuler};
constexpr Actions kLineAndNoteActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                      A::ResetSelectionLayout};

// Checks come before the comparison with the current value: a bad value always raises.
void CheckNotNegative(int32_t value, std::u16string_view name) {
  // Zero passes here but not in CheckPositive: a margin may be 0, a page width may not. The name
  // goes into the exception, so it should match the property being set.
  if (value < 0) ThrowArgumentExceptionForIntegerValue(name, value);
}
void CheckPositive(int32_t value, std::u16string_view name) {
  if (value <= 0) ThrowArgumentExceptionForIntegerValue(name, value);
}

// English (United States), the language note numbers are written in.
constexpr int32_t kNoteNumberLanguageId = 1033;

}  // namespace

// A section's settings belong to no story of their own, so the object is built over the document's
// main piece table and its creator needs to pass only the model.
template <typename T>
SectionPropertiesBase<T>::SectionPropertiesBase(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject<T>(document_model.MainPieceTable()) {}

// The caches belong to the document, so the sections of one document share their records. The
// method can be const because it changes nothing in this object.
template <typename T>
SectionInfoCaches& SectionPropertiesBase<T>::Caches() const {
  return this->DocumentModel()->Cache().SectionCaches();
}

// The constructor and Caches are defined only in this file, so each record type needs its line
// here or its class fails to link. The lines must stay below both definitions, since an explicit
// instantiation covers only members already defined.
template class SectionPropertiesBase<MarginsInfo>;
template class SectionPropertiesBase<PageInfo>;
template class SectionPropertiesBase<GeneralSectionInfo>;
template class SectionPropertiesBase<PageNumberingInfo>;
template class SectionPropertiesBase<ColumnsInfo>;
template class SectionPropertiesBase<LineNumberingInfo>;
template class SectionPropertiesBase<FootNoteInfo>;

// ---- margins ----

SectionMargins::Cache& SectionMargins::GetCache() const { return Caches().MarginsInfoCache(); }
// A batch may have touched any of the margins, so this is the wider set: it contains every action
// the setters below ask for.
DocumentModelChangeActions SectionMargins::GetBatchUpdateChangeActions() const {
  return kMarginVerticalActions;
}

void SectionMargins::SetLeft(int32_t value) {
  CheckNotNegative(value, u"Left");
  Assign(value, &MarginsInfo::left, kMarginActions);
}
void SectionMargins::SetRight(int32_t value) {
  CheckNotNegative(value, u"Right");
  Assign(value, &MarginsInfo::right, kMarginActions);
}
// Top and bottom have no sign check, unlike left, right and the offsets: a value of -720 is stored
// as given.
void SectionMargins::SetTop(int32_t value) {
  Assign(value, &MarginsInfo::top, kMarginVerticalActions);
}
void SectionMargins::SetBottom(int32_t value) {
  Assign(value, &MarginsInfo::bottom, kMarginVerticalActions);
}
void SectionMargins::SetGutter(int32_t value) {
  CheckNotNegative(value, u"Gutter");
  Assign(value, &MarginsInfo::gutter, kMarginActions);
}
void SectionMargins::SetGutterAlignment(SectionGutterAlignment value) {
  Assign(value, &MarginsInfo::gutter_alignment, kMarginActions);
}
void SectionMargins::SetHeaderOffset(int32_t value) {
  CheckNotNegative(value, u"HeaderOffset");
  Assign(value, &MarginsInfo::header_offset, kMarginVerticalActions);
}
void SectionMargins::SetFooterOffset(int32_t value) {
  CheckNotNegative(value, u"FooterOffset");
  Assign(value, &MarginsInfo::footer_offset, kMarginVerticalActions);
}

// ---- page ----

SectionPage::Cache& SectionPage::GetCache() const { return Caches().PageInfoCache(); }
DocumentModelChangeActions SectionPage::GetBatchUpdateChangeActions() const {
  return kMarginVerticalActions;
}

// A page size must be above zero here, although a PageInfo record can hold 0 until
// ValidatePaperKind fills it in.
void SectionPage::SetWidth(int32_t value) {
  CheckPositive(value, u"Width");
  Assign(value, &PageInfo::width, kMarginActions);
}
void SectionPage::SetHeight(int32_t value) {
  CheckPositive(value, u"Height");
  Assign(value, &PageInfo::height, kMarginVerticalActions);
}
// Only the flag changes. To turn a page of 12240 by 15840, the caller must also set the width to
// 15840 and the height to 12240.
void SectionPage::SetLandscape(bool value) {
  Assign(value, &PageInfo::landscape, kMarginVerticalActions);
}
// Width and height do not follow the new kind; the caller sets them as well.
void SectionPage::SetPaperKind(RichEditPaperKind value) {
  Assign(value, &PageInfo::paper_kind, kMarginVerticalActions);
}

// ---- general settings ----

SectionGeneralSettings::Cache& SectionGeneralSettings::GetCache() const {
  return Caches().GeneralSectionInfoCache();
}
DocumentModelChangeActions SectionGeneralSettings::GetBatchUpdateChangeActions() const {
  return kGeneralActions;
}

// The empty action set means that the record changes without a redraw or a new layout. The two
// paper sources below do the same.
void SectionGeneralSettings::SetOnlyAllowEditingOfFormFields(bool value) {
  Assign(value, &GeneralSectionInfo::only_allow_editing_of_form_fields, Actions{});
}
void SectionGeneralSettings::SetDifferentFirstPage(bool value) {
  Assign(value, &GeneralSectionInfo::different_first_page, kGeneralActions);
}
void SectionGeneralSettings::SetFirstPagePaperSource(int32_t value) {
  Assign(value, &GeneralSectionInfo::first_page_paper_source, Actions{});
}
void SectionGeneralSettings::SetOtherPagePaperSource(int32_t value) {
  Assign(value, &GeneralSectionInfo::other_page_paper_source, Actions{});
}
void SectionGeneralSettings::SetTextDirection(qw::TextDirection value) {
  Assign(value, &GeneralSectionInfo::text_direction, kGeneralActions);
}
// The narrowest set that still redraws; the other layout settings of this class also reset the
// primary layout.
void SectionGeneralSettings::SetVerticalTextAlignment(VerticalAlignment value) {
  Assign(value, &GeneralSectionInfo::vertical_text_alignment, kVerticalAlignmentActions);
}
void SectionGeneralSettings::SetStartType(RichEditSectionStartType value) {
  Assign(value, &GeneralSectionInfo::start_type, kGeneralActions);
}

// ---- page numbering ----

SectionPageNumbering::Cache& SectionPageNumbering::GetCache() const {
  return Caches().PageNumberingInfoCache();
}
DocumentModelChangeActions SectionPageNumbering::GetBatchUpdateChangeActions() const {
  return kGeneralActions;
}

void SectionPageNumbering::SetChapterHeaderStyle(int32_t value) {
  CheckNotNegative(value, u"ChapterHeaderStyle");
  Assign(value, &PageNumberingInfo::chapter_header_style, kGeneralActions);
}
void SectionPageNumbering::SetNumberingFormat(qw::NumberingFormat value) {
  Assign(value, &PageNumberingInfo::numbering_format, kGeneralActions);
}
void SectionPageNumbering::SetChapterSeparator(char16_t value) {
  Assign(value, &PageNumberingInfo::chapter_separator, kGeneralActions);
}
// No range check, because -1 is a legal value: it stands for no starting number. Continuation is
// not touched, so setting 5 while it is on leaves it on.
void SectionPageNumbering::SetFirstPageNumber(int32_t value) {
  Assign(value, &PageNumberingInfo::first_page_number, kGeneralActions);
}
// Goes through the record's getter and setter instead of a field, because the setter may write two
// values: switching off a record with first page number -1 stores false and 1 together.
void SectionPageNumbering::SetContinueNumbering(bool value) {
  Assign(value, &PageNumberingInfo::ContinueNumbering, &PageNumberingInfo::SetContinueNumbering,
         kGeneralActions);
}

// ---- columns ----

bool SectionColumns::DiffersFromDefault() const {
  const ColumnsInfo& info = Info();
  const ColumnsInfo& default_info = GetCache().DefaultItem();
  return info.equal_width_columns != default_info.equal_width_columns ||
         info.column_count != default_info.column_count || info.space != default_info.space ||
         info.draw_vertical_separator != default_info.draw_vertical_separator;
}

SectionColumns::Cache& SectionColumns::GetCache() const { return Caches().ColumnsInfoCache(); }
DocumentModelChangeActions SectionColumns::GetBatchUpdateChangeActions() const {
  return kColumnActions;
}

void SectionColumns::SetEqualWidthColumns(bool value) {
  Assign(value, &ColumnsInfo::equal_width_columns, kColumnActions);
}
void SectionColumns::SetDrawVerticalSeparator(bool value) {
  Assign(value, &ColumnsInfo::draw_vertical_separator, kSeparatorActions);
}
void SectionColumns::SetSpace(int32_t value) {
  CheckNotNegative(value, u"Space");
  Assign(value, &ColumnsInfo::space, kColumnActions);
}
void SectionColumns::SetColumnCount(int32_t value) {
  Assign(value, &ColumnsInfo::column_count, kColumnActions);
}

// Replaces the whole list; an empty vector clears it. Neither column_count nor equal_width_columns
// changes: after three columns are passed with equal widths on, GetActualColumnsCount still
// returns column_count. The ColumnInfo objects are copied by value and destroyed with the
// parameter, so a caller must not keep pointers to them.
void SectionColumns::SetColumns(std::vector<std::unique_ptr<ColumnInfo>> columns) {
  // All entries are checked before anything is copied, so a null among them raises with the record
  // unchanged.
  for (const auto& column : columns) {
    if (!column) ThrowArgumentExceptionForObjectValue(u"columns", nullptr);
  }
  ColumnInfoCollection values;
  values.reserve(columns.size());
  for (const auto& column : columns) values.push_back(*column);
  Holder holder;
  // A cached record is shared between sections, so the list goes into the record handed out for
  // modification and not into the one Info() returns. The holder stays in scope until ReplaceInfo
  // has taken the result.
  ColumnsInfo& record = GetInfoForModification(holder);
  record.columns = std::move(values);
  // Inside a batch the batch's record took the list; its end makes the one change.
  if (!IsUpdateLocked()) ReplaceInfo(record, GetBatchUpdateChangeActions());
}

// ---- line numbering ----

SectionLineNumbering::Cache& SectionLineNumbering::GetCache() const {
  return Caches().LineNumberingInfoCache();
}
DocumentModelChangeActions SectionLineNumbering::GetBatchUpdateChangeActions() const {
  return kLineAndNoteActions;
}

void SectionLineNumbering::SetDistance(int32_t value) {
  CheckNotNegative(value, u"Distance");
  Assign(value, &LineNumberingInfo::distance, kLineAndNoteActions);
}
// Zero is accepted as a first line number; only negative values raise.
void SectionLineNumbering::SetStartingLineNumber(int32_t value) {
  CheckNotNegative(value, u"StartingLineNumber");
  Assign(value, &LineNumberingInfo::starting_line_number, kLineAndNoteActions);
}
// Zero is accepted and turns line numbers off.
void SectionLineNumbering::SetStep(int32_t value) {
  CheckNotNegative(value, u"Step");
  Assign(value, &LineNumberingInfo::step, kLineAndNoteActions);
}
void SectionLineNumbering::SetNumberingRestartType(RichEditLineNumberingRestart value) {
  Assign(value, &LineNumberingInfo::numbering_restart_type, kLineAndNoteActions);
}

// ---- footnotes and endnotes ----

SectionFootNote::Cache& SectionFootNote::GetCache() const { return Caches().FootNoteInfoCache(); }
// The setters below all ask for this same set, so a batch costs no wider reset than a single
// change.
DocumentModelChangeActions SectionFootNote::GetBatchUpdateChangeActions() const {
  return kLineAndNoteActions;
}

void SectionFootNote::SetPosition(FootNotePosition value) {
  Assign(value, &FootNoteInfo::position, kLineAndNoteActions);
}
void SectionFootNote::SetNumberingFormat(qw::NumberingFormat value) {
  Assign(value, &FootNoteInfo::numbering_format, kLineAndNoteActions);
}
void SectionFootNote::SetNumberingRestartType(RichEditLineNumberingRestart value) {
  Assign(value, &FootNoteInfo::numbering_restart_type, kLineAndNoteActions);
}
// Zero passes the check, so numbering may start at 0.
void SectionFootNote::SetStartingNumber(int32_t value) {
  CheckNotNegative(value, u"StartingNumber");
  Assign(value, &FootNoteInfo::starting_number, kLineAndNoteActions);
}
void SectionFootNote::SetCustomMark(const std::u16string& value) {
  Assign(value, &FootNoteInfo::custom_mark, kLineAndNoteActions);
}

// Uses this record's numbering format, so 3 gives "iii" under LowerRoman and "3" under Decimal.
// The language is fixed, so formats that spell numbers out do not follow the language of the text.
// The custom mark is not looked at here; a caller that wants it must read it itself.
std::u16string SectionFootNote::FormatCounterValue(int32_t value) const {
  auto converter =
      OrdinalBasedNumberConverter::CreateConverter(NumberingFormat(), kNoteNumberLanguageId);
  return converter->ConvertNumber(value);
}

}  // namespace qw
