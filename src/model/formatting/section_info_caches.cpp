#include "model/formatting/section_info_caches.h"

#include <memory>

#include "model/core/unit_converters.h"

namespace qw {
namespace {

// The default lengths, in hundredths of a millimetre.
constexpr int32_t kDefaultLeftMargin = 3000;
constexpr int32_t kDefaultRightMargin = 1500;
constexpr int32_t kDefaultTopAndBottomMargin = 2000;
constexpr int32_t kDefaultHeaderFooterOffset = 1250;
constexpr int32_t kDefaultColumnSpace = 1250;
// The Letter page, in twips.
constexpr int32_t kLetterWidth = 12240;
constexpr int32_t kLetterHeight = 15840;

}  // namespace

MarginsInfoCache::MarginsInfoCache(const DocumentModelUnitConverter& unitConverter) {
  auto item = std::make_unique<MarginsInfo>();
  item->SetLeft(unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultLeftMargin));
  item->SetRight(unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultRightMargin));
  item->SetTop(unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultTopAndBottomMargin));
  item->SetBottom(unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultTopAndBottomMargin));
  item->SetHeaderOffset(
      unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultHeaderFooterOffset));
  item->SetFooterOffset(
      unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultHeaderFooterOffset));
  AppendDefaultItem(std::move(item));
}

PageInfoCache::PageInfoCache(const DocumentModelUnitConverter& unitConverter) {
  auto item = std::make_unique<PageInfo>();
  item->SetWidth(unitConverter.TwipsToModelUnits(kLetterWidth));
  item->SetHeight(unitConverter.TwipsToModelUnits(kLetterHeight));
  item->SetPaperKind(RichEditPaperKind::Letter);
  AppendDefaultItem(std::move(item));
}

GeneralSectionInfoCache::GeneralSectionInfoCache(const DocumentModelUnitConverter&) {
  AppendDefaultItem(std::make_unique<GeneralSectionInfo>());
}

PageNumberingInfoCache::PageNumberingInfoCache(const DocumentModelUnitConverter&) {
  auto item = std::make_unique<PageNumberingInfo>();
  item->SetFirstPageNumber(-1);
  item->SetContinueNumbering(true);
  AppendDefaultItem(std::move(item));
}

ColumnsInfoCache::ColumnsInfoCache(const DocumentModelUnitConverter& unitConverter) {
  auto item = std::make_unique<ColumnsInfo>();
  item->SetColumnCount(1);
  item->SetEqualWidthColumns(true);
  item->SetSpace(unitConverter.HundredthsOfMillimeterToModelUnits(kDefaultColumnSpace));
  AppendDefaultItem(std::move(item));
}

LineNumberingInfoCache::LineNumberingInfoCache(const DocumentModelUnitConverter&) {
  AppendDefaultItem(std::make_unique<LineNumberingInfo>());
}

FootNoteInfoCache::FootNoteInfoCache(const DocumentModelUnitConverter&) {
  auto footNote = std::make_unique<FootNoteInfo>();
  footNote->SetPosition(FootNotePosition::BottomOfPage);
  footNote->SetNumberingFormat(NumberingFormat::Decimal);
  footNote->SetNumberingRestartType(RichEditLineNumberingRestart::Continuous);
  footNote->SetStartingNumber(1);
  AppendDefaultItem(std::move(footNote));

  auto endNote = std::make_unique<FootNoteInfo>();
  endNote->SetPosition(FootNotePosition::EndOfDocument);
  endNote->SetNumberingFormat(NumberingFormat::LowerRoman);
  endNote->SetNumberingRestartType(RichEditLineNumberingRestart::Continuous);
  endNote->SetStartingNumber(1);
  // Taken as it is, without a look-up: the two defaults must keep indexes 0 and 1.
  AppendDefaultItem(std::move(endNote));
}

}  // namespace qw
