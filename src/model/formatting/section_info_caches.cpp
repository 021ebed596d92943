/*
 * Gives each section cache its default record as the cache is constructed, so index 0 is filled
 * from the start. Lengths are written here in hundredths of a millimetre or in twips and pass
 * through the document's unit converter before they are stored. Caches with nothing to convert
 * still take the converter, which lets SectionInfoCaches build all its members alike.
 */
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
// At 1440 twips to the inch, 15840 is 11 inches and the width of 12240 is 8.5.
constexpr int32_t kLetterHeight = 15840;

}  // namespace

// The left margin of 3000 is 30 mm, about 1701 twips (3000 * 1440 / 2540). The gutter is not set
// and stays 0.
MarginsInfoCache::MarginsInfoCache(const DocumentModelUnitConverter& unit_converter) {
  MarginsInfo item;
  item.left = unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultLeftMargin);
  item.right = unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultRightMargin);
  item.top = unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultTopAndBottomMargin);
  item.bottom = unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultTopAndBottomMargin);
  item.header_offset =
      unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultHeaderFooterOffset);
  item.footer_offset =
      unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultHeaderFooterOffset);
  AppendDefaultItem(std::move(item));
}

PageInfoCache::PageInfoCache(const DocumentModelUnitConverter& unit_converter) {
  PageInfo item;
  item.width = unit_converter.TwipsToModelUnits(kLetterWidth);
  item.height = unit_converter.TwipsToModelUnits(kLetterHeight);
  item.paper_kind = RichEditPaperKind::Letter;
  AppendDefaultItem(std::move(item));
}

GeneralSectionInfoCache::GeneralSectionInfoCache(const DocumentModelUnitConverter&) {
  AppendDefaultItem(GeneralSectionInfo());
}

// The record's own default is 0, so -1 must be written out to mean that no starting number is set.
// Continuation stays on; switching it off here would turn the -1 into 1.
PageNumberingInfoCache::PageNumberingInfoCache(const DocumentModelUnitConverter&) {
  PageNumberingInfo item;
  item.first_page_number = -1;
  item.SetContinueNumbering(true);
  AppendDefaultItem(std::move(item));
}

// The explicit column list stays empty: with equal widths, column_count alone gives the number of
// columns.
ColumnsInfoCache::ColumnsInfoCache(const DocumentModelUnitConverter& unit_converter) {
  ColumnsInfo item;
  item.column_count = 1;
  item.equal_width_columns = true;
  item.space = unit_converter.HundredthsOfMillimeterToModelUnits(kDefaultColumnSpace);
  AppendDefaultItem(std::move(item));
}

LineNumberingInfoCache::LineNumberingInfoCache(const DocumentModelUnitConverter&) {
  AppendDefaultItem(LineNumberingInfo());
}

FootNoteInfoCache::FootNoteInfoCache(const DocumentModelUnitConverter&) {
  // Numbered from 1 and on through the document; the notes and the end notes differ in where
  // they stand and how they are numbered.
  const auto note_info = [](FootNotePosition position, NumberingFormat numbering_format) {
    FootNoteInfo info;
    info.position = position;
    info.numbering_format = numbering_format;
    info.numbering_restart_type = RichEditLineNumberingRestart::Continuous;
    info.starting_number = 1;
    return info;
  };
  AppendDefaultItem(note_info(FootNotePosition::BottomOfPage, NumberingFormat::Decimal));
  // Taken as it is, without a look-up: the two defaults must keep indexes 0 and 1.
  AppendDefaultItem(note_info(FootNotePosition::EndOfDocument, NumberingFormat::LowerRoman));
}

}  // namespace qw
