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
constexpr Actions kMarginVerticalActions = kMarginActions | Actions{A::ForceResetVerticalRuler};
constexpr Actions kGeneralActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
constexpr Actions kVerticalAlignmentActions{A::Redraw, A::ResetSecondaryLayout};
constexpr Actions kColumnActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                 A::ResetSelectionLayout, A::ForceResetHorizontalRuler};
constexpr Actions kSeparatorActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                    A::ResetSelectionLayout, A::ResetRuler};
constexpr Actions kLineAndNoteActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                      A::ResetSelectionLayout};

// Checks come before the comparison with the current value: a bad value always raises.
void CheckNotNegative(int32_t value, std::u16string_view name) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(name, value);
}
void CheckPositive(int32_t value, std::u16string_view name) {
  if (value <= 0) ThrowArgumentExceptionForIntegerValue(name, value);
}

// English (United States), the language note numbers are written in.
constexpr int32_t kNoteNumberLanguageId = 1033;

}  // namespace

template <typename T>
SectionPropertiesBase<T>::SectionPropertiesBase(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject<T>(document_model.MainPieceTable()) {}

template <typename T>
SectionInfoCaches& SectionPropertiesBase<T>::Caches() const {
  return this->DocumentModel()->Cache().SectionCaches();
}

template class SectionPropertiesBase<MarginsInfo>;
template class SectionPropertiesBase<PageInfo>;
template class SectionPropertiesBase<GeneralSectionInfo>;
template class SectionPropertiesBase<PageNumberingInfo>;
template class SectionPropertiesBase<ColumnsInfo>;
template class SectionPropertiesBase<LineNumberingInfo>;
template class SectionPropertiesBase<FootNoteInfo>;

// ---- margins ----

SectionMargins::Cache& SectionMargins::GetCache() const { return Caches().MarginsInfoCache(); }
DocumentModelChangeActions SectionMargins::GetBatchUpdateChangeActions() const {
  return kMarginVerticalActions;
}

void SectionMargins::SetLeft(int32_t value) {
  CheckNotNegative(value, u"Left");
  Assign(value, &MarginsInfo::Left, &MarginsInfo::SetLeft, kMarginActions);
}
void SectionMargins::SetRight(int32_t value) {
  CheckNotNegative(value, u"Right");
  Assign(value, &MarginsInfo::Right, &MarginsInfo::SetRight, kMarginActions);
}
void SectionMargins::SetTop(int32_t value) {
  Assign(value, &MarginsInfo::Top, &MarginsInfo::SetTop, kMarginVerticalActions);
}
void SectionMargins::SetBottom(int32_t value) {
  Assign(value, &MarginsInfo::Bottom, &MarginsInfo::SetBottom, kMarginVerticalActions);
}
void SectionMargins::SetGutter(int32_t value) {
  CheckNotNegative(value, u"Gutter");
  Assign(value, &MarginsInfo::Gutter, &MarginsInfo::SetGutter, kMarginActions);
}
void SectionMargins::SetGutterAlignment(SectionGutterAlignment value) {
  Assign(value, &MarginsInfo::GutterAlignment, &MarginsInfo::SetGutterAlignment, kMarginActions);
}
void SectionMargins::SetHeaderOffset(int32_t value) {
  CheckNotNegative(value, u"HeaderOffset");
  Assign(value, &MarginsInfo::HeaderOffset, &MarginsInfo::SetHeaderOffset, kMarginVerticalActions);
}
void SectionMargins::SetFooterOffset(int32_t value) {
  CheckNotNegative(value, u"FooterOffset");
  Assign(value, &MarginsInfo::FooterOffset, &MarginsInfo::SetFooterOffset, kMarginVerticalActions);
}

// ---- page ----

SectionPage::Cache& SectionPage::GetCache() const { return Caches().PageInfoCache(); }
DocumentModelChangeActions SectionPage::GetBatchUpdateChangeActions() const {
  return kMarginVerticalActions;
}

void SectionPage::SetWidth(int32_t value) {
  CheckPositive(value, u"Width");
  Assign(value, &PageInfo::Width, &PageInfo::SetWidth, kMarginActions);
}
void SectionPage::SetHeight(int32_t value) {
  CheckPositive(value, u"Height");
  Assign(value, &PageInfo::Height, &PageInfo::SetHeight, kMarginVerticalActions);
}
void SectionPage::SetLandscape(bool value) {
  Assign(value, &PageInfo::Landscape, &PageInfo::SetLandscape, kMarginVerticalActions);
}
void SectionPage::SetPaperKind(RichEditPaperKind value) {
  Assign(value, &PageInfo::PaperKind, &PageInfo::SetPaperKind, kMarginVerticalActions);
}

// ---- general settings ----

SectionGeneralSettings::Cache& SectionGeneralSettings::GetCache() const {
  return Caches().GeneralSectionInfoCache();
}
DocumentModelChangeActions SectionGeneralSettings::GetBatchUpdateChangeActions() const {
  return kGeneralActions;
}

void SectionGeneralSettings::SetOnlyAllowEditingOfFormFields(bool value) {
  Assign(value, &GeneralSectionInfo::OnlyAllowEditingOfFormFields,
         &GeneralSectionInfo::SetOnlyAllowEditingOfFormFields, Actions{});
}
void SectionGeneralSettings::SetDifferentFirstPage(bool value) {
  Assign(value, &GeneralSectionInfo::DifferentFirstPage, &GeneralSectionInfo::SetDifferentFirstPage,
         kGeneralActions);
}
void SectionGeneralSettings::SetFirstPagePaperSource(int32_t value) {
  Assign(value, &GeneralSectionInfo::FirstPagePaperSource,
         &GeneralSectionInfo::SetFirstPagePaperSource, Actions{});
}
void SectionGeneralSettings::SetOtherPagePaperSource(int32_t value) {
  Assign(value, &GeneralSectionInfo::OtherPagePaperSource,
         &GeneralSectionInfo::SetOtherPagePaperSource, Actions{});
}
void SectionGeneralSettings::SetTextDirection(qw::TextDirection value) {
  Assign(value, &GeneralSectionInfo::TextDirection, &GeneralSectionInfo::SetTextDirection,
         kGeneralActions);
}
void SectionGeneralSettings::SetVerticalTextAlignment(VerticalAlignment value) {
  Assign(value, &GeneralSectionInfo::VerticalTextAlignment,
         &GeneralSectionInfo::SetVerticalTextAlignment, kVerticalAlignmentActions);
}
void SectionGeneralSettings::SetStartType(RichEditSectionStartType value) {
  Assign(value, &GeneralSectionInfo::StartType, &GeneralSectionInfo::SetStartType, kGeneralActions);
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
  Assign(value, &PageNumberingInfo::ChapterHeaderStyle, &PageNumberingInfo::SetChapterHeaderStyle,
         kGeneralActions);
}
void SectionPageNumbering::SetNumberingFormat(qw::NumberingFormat value) {
  Assign(value, &PageNumberingInfo::NumberingFormat, &PageNumberingInfo::SetNumberingFormat,
         kGeneralActions);
}
void SectionPageNumbering::SetChapterSeparator(char16_t value) {
  Assign(value, &PageNumberingInfo::ChapterSeparator, &PageNumberingInfo::SetChapterSeparator,
         kGeneralActions);
}
void SectionPageNumbering::SetFirstPageNumber(int32_t value) {
  Assign(value, &PageNumberingInfo::FirstPageNumber, &PageNumberingInfo::SetFirstPageNumber,
         kGeneralActions);
}
void SectionPageNumbering::SetContinueNumbering(bool value) {
  Assign(value, &PageNumberingInfo::ContinueNumbering, &PageNumberingInfo::SetContinueNumbering,
         kGeneralActions);
}

// ---- columns ----

bool SectionColumns::DiffersFromDefault() const {
  const ColumnsInfo& info = Info();
  const ColumnsInfo& default_info = GetCache().DefaultItem();
  return info.EqualWidthColumns() != default_info.EqualWidthColumns() ||
         info.ColumnCount() != default_info.ColumnCount() || info.Space() != default_info.Space() ||
         info.DrawVerticalSeparator() != default_info.DrawVerticalSeparator();
}

SectionColumns::Cache& SectionColumns::GetCache() const { return Caches().ColumnsInfoCache(); }
DocumentModelChangeActions SectionColumns::GetBatchUpdateChangeActions() const {
  return kColumnActions;
}

void SectionColumns::SetEqualWidthColumns(bool value) {
  Assign(value, &ColumnsInfo::EqualWidthColumns, &ColumnsInfo::SetEqualWidthColumns,
         kColumnActions);
}
void SectionColumns::SetDrawVerticalSeparator(bool value) {
  Assign(value, &ColumnsInfo::DrawVerticalSeparator, &ColumnsInfo::SetDrawVerticalSeparator,
         kSeparatorActions);
}
void SectionColumns::SetSpace(int32_t value) {
  CheckNotNegative(value, u"Space");
  Assign(value, &ColumnsInfo::Space, &ColumnsInfo::SetSpace, kColumnActions);
}
void SectionColumns::SetColumnCount(int32_t value) {
  Assign(value, &ColumnsInfo::ColumnCount, &ColumnsInfo::SetColumnCount, kColumnActions);
}

void SectionColumns::SetColumns(std::vector<std::unique_ptr<ColumnInfo>> columns) {
  for (const auto& column : columns) {
    if (!column) ThrowArgumentExceptionForObjectValue(u"columns", nullptr);
  }
  ColumnInfoCollection values;
  values.reserve(columns.size());
  for (const auto& column : columns) values.push_back(*column);
  Holder holder;
  ColumnsInfo& record = GetInfoForModification(holder);
  record.Columns() = std::move(values);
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
  Assign(value, &LineNumberingInfo::Distance, &LineNumberingInfo::SetDistance, kLineAndNoteActions);
}
void SectionLineNumbering::SetStartingLineNumber(int32_t value) {
  CheckNotNegative(value, u"StartingLineNumber");
  Assign(value, &LineNumberingInfo::StartingLineNumber, &LineNumberingInfo::SetStartingLineNumber,
         kLineAndNoteActions);
}
void SectionLineNumbering::SetStep(int32_t value) {
  CheckNotNegative(value, u"Step");
  Assign(value, &LineNumberingInfo::Step, &LineNumberingInfo::SetStep, kLineAndNoteActions);
}
void SectionLineNumbering::SetNumberingRestartType(RichEditLineNumberingRestart value) {
  Assign(value, &LineNumberingInfo::NumberingRestartType,
         &LineNumberingInfo::SetNumberingRestartType, kLineAndNoteActions);
}

// ---- footnotes and endnotes ----

SectionFootNote::Cache& SectionFootNote::GetCache() const { return Caches().FootNoteInfoCache(); }
DocumentModelChangeActions SectionFootNote::GetBatchUpdateChangeActions() const {
  return kLineAndNoteActions;
}

void SectionFootNote::SetPosition(FootNotePosition value) {
  Assign(value, &FootNoteInfo::Position, &FootNoteInfo::SetPosition, kLineAndNoteActions);
}
void SectionFootNote::SetNumberingFormat(qw::NumberingFormat value) {
  Assign(value, &FootNoteInfo::NumberingFormat, &FootNoteInfo::SetNumberingFormat,
         kLineAndNoteActions);
}
void SectionFootNote::SetNumberingRestartType(RichEditLineNumberingRestart value) {
  Assign(value, &FootNoteInfo::NumberingRestartType, &FootNoteInfo::SetNumberingRestartType,
         kLineAndNoteActions);
}
void SectionFootNote::SetStartingNumber(int32_t value) {
  CheckNotNegative(value, u"StartingNumber");
  Assign(value, &FootNoteInfo::StartingNumber, &FootNoteInfo::SetStartingNumber,
         kLineAndNoteActions);
}
void SectionFootNote::SetCustomMark(const std::u16string& value) {
  Assign(value, &FootNoteInfo::CustomMark, &FootNoteInfo::SetCustomMark, kLineAndNoteActions);
}

std::u16string SectionFootNote::FormatCounterValue(int32_t value) const {
  auto converter =
      OrdinalBasedNumberConverter::CreateConverter(NumberingFormat(), kNoteNumberLanguageId);
  return converter->ConvertNumber(value);
}

}  // namespace qw
