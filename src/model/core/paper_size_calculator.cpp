#include "model/core/paper_size_calculator.h"

#include <array>
#include <cstdlib>

namespace qw {
namespace {

// Width and height in twips, indexed by paper kind; {0, 0} for the kinds without a size.
constexpr std::array<Size, kRichEditPaperKindCount> kPaperSizes = {{
    {0, 0},          // Custom
    {12240, 15840},  // Letter
    {12240, 15840},  // LetterSmall
    {15840, 24480},  // Tabloid
    {24480, 15840},  // Ledger
    {12240, 20160},  // Legal
    {7920, 12240},   // Statement
    {10440, 15120},  // Executive
    {16839, 23814},  // A3
    {11907, 16839},  // A4
    {11907, 16839},  // A4Small
    {8391, 11907},   // A5
    {14572, 20639},  // B4
    {10319, 14571},  // B5
    {12240, 18720},  // Folio
    {12189, 15591},  // Quarto
    {14400, 20160},  // Standard10x14
    {15840, 24480},  // Standard11x17
    {12240, 15840},  // Note
    {5580, 12780},   // Number9Envelope
    {5940, 13680},   // Number10Envelope
    {6480, 14940},   // Number11Envelope
    {6840, 15840},   // Number12Envelope
    {7200, 16560},   // Number14Envelope
    {24480, 31680},  // CSheet
    {31680, 48960},  // DSheet
    {48960, 63360},  // ESheet
    {6237, 12474},   // DLEnvelope
    {9185, 12984},   // C5Envelope
    {18369, 25965},  // C3Envelope
    {12983, 18369},  // C4Envelope
    {6463, 9184},    // C6Envelope
    {6463, 12983},   // C65Envelope
    {14173, 20013},  // B4Envelope
    {9978, 14173},   // B5Envelope
    {9978, 7087},    // B6Envelope
    {6236, 13039},   // ItalyEnvelope
    {5580, 10800},   // MonarchEnvelope
    {5220, 9360},    // PersonalEnvelope
    {21420, 15840},  // USStandardFanfold
    {12240, 17280},  // GermanStandardFanfold
    {12240, 18720},  // GermanLegalFanfold
    {14173, 20013},  // IsoB4
    {5669, 8391},    // JapanesePostcard
    {12960, 15840},  // Standard9x11
    {14400, 15840},  // Standard10x11
    {21600, 15840},  // Standard15x11
    {12472, 12472},  // InviteEnvelope
    {0, 0},          // Reserved_48
    {0, 0},          // Reserved_49
    {13680, 17280},  // LetterExtra
    {13680, 21600},  // LegalExtra
    {16834, 25920},  // TabloidExtra
    {13349, 18274},  // A4Extra
    {12240, 15840},  // LetterTransverse
    {11907, 16839},  // A4Transverse
    {13680, 17280},  // LetterExtraTransverse
    {12869, 20183},  // APlus
    {17291, 27609},  // BPlus
    {12240, 18274},  // LetterPlus
    {11907, 18709},  // A4Plus
    {8391, 11907},   // A5Transverse
    {10319, 14571},  // B5Transverse
    {18255, 25228},  // A3Extra
    {9865, 13323},   // A5Extra
    {11395, 15647},  // B5Extra
    {23811, 33676},  // A2
    {16839, 23814},  // A3Transverse
    {18255, 25228},  // A3ExtraTransverse
    {11339, 8391},   // JapaneseDoublePostcard
    {5953, 8391},    // A6
    {12240, 15840},  // JapaneseEnvelopeKakuNumber2
    {12240, 15840},  // JapaneseEnvelopeKakuNumber3
    {12240, 15840},  // JapaneseEnvelopeChouNumber3
    {12240, 15840},  // JapaneseEnvelopeChouNumber4
    {15840, 12240},  // LetterRotated
    {23814, 16839},  // A3Rotated
    {16839, 11907},  // A4Rotated
    {11907, 8391},   // A5Rotated
    {20636, 14570},  // B4JisRotated
    {14570, 10318},  // B5JisRotated
    {8391, 5669},    // JapanesePostcardRotated
    {8391, 11339},   // JapaneseDoublePostcardRotated
    {8391, 5953},    // A6Rotated
    {12240, 15840},  // JapaneseEnvelopeKakuNumber2Rotated
    {12240, 15840},  // JapaneseEnvelopeKakuNumber3Rotated
    {12240, 15840},  // JapaneseEnvelopeChouNumber3Rotated
    {12240, 15840},  // JapaneseEnvelopeChouNumber4Rotated
    {7257, 10318},   // B6Jis
    {10318, 7257},   // B6JisRotated
    {17280, 15840},  // Standard12x11
    {12240, 15840},  // JapaneseEnvelopeYouNumber4
    {15840, 12240},  // JapaneseEnvelopeYouNumber4Rotated
    {8277, 12189},   // Prc16K
    {5499, 8561},    // Prc32K
    {5499, 8561},    // Prc32KBig
    {5783, 9354},    // PrcEnvelopeNumber1
    {5783, 9978},    // PrcEnvelopeNumber2
    {7087, 9978},    // PrcEnvelopeNumber3
    {6236, 11792},   // PrcEnvelopeNumber4
    {6236, 12472},   // PrcEnvelopeNumber5
    {6803, 13039},   // PrcEnvelopeNumber6
    {9071, 13039},   // PrcEnvelopeNumber7
    {6803, 17518},   // PrcEnvelopeNumber8
    {12983, 18369},  // PrcEnvelopeNumber9
    {18369, 25965},  // PrcEnvelopeNumber10
    {12189, 8277},   // Prc16KRotated
    {8561, 5499},    // Prc32KRotated
    {8561, 5499},    // Prc32KBigRotated
    {9354, 5783},    // PrcEnvelopeNumber1Rotated
    {9978, 5783},    // PrcEnvelopeNumber2Rotated
    {9978, 7087},    // PrcEnvelopeNumber3Rotated
    {11792, 6236},   // PrcEnvelopeNumber4Rotated
    {12472, 6236},   // PrcEnvelopeNumber5Rotated
    {13039, 6803},   // PrcEnvelopeNumber6Rotated
    {13039, 9071},   // PrcEnvelopeNumber7Rotated
    {17518, 6803},   // PrcEnvelopeNumber8Rotated
    {18369, 12983},  // PrcEnvelopeNumber9Rotated
    {25965, 18369},  // PrcEnvelopeNumber10Rotated
}};

constexpr Size kLetterSize{12240, 15840};

bool HasSize(RichEditPaperKind kind) {
  return kind != RichEditPaperKind::Custom && kind != RichEditPaperKind::Reserved_48 &&
         kind != RichEditPaperKind::Reserved_49;
}

// |a - b| <= tolerance without the 32-bit overflow that extreme sizes from a file would cause.
bool IsWithin(int32_t a, int32_t b, int32_t tolerance) {
  return std::llabs(static_cast<int64_t>(a) - b) <= tolerance;
}

}  // namespace

Size PaperSizeCalculator::CalculatePaperSize(RichEditPaperKind paper_kind) {
  const auto ordinal = static_cast<size_t>(paper_kind);
  if (!HasSize(paper_kind) || ordinal >= kPaperSizes.size()) return kLetterSize;
  return kPaperSizes[ordinal];
}

RichEditPaperKind PaperSizeCalculator::CalculatePaperKind(Size size,
                                                          RichEditPaperKind default_kind) {
  return CalculatePaperKind(size, default_kind, 0, default_kind);
}

RichEditPaperKind PaperSizeCalculator::CalculatePaperKind(Size size, RichEditPaperKind default_kind,
                                                          int32_t tolerance,
                                                          RichEditPaperKind bad_size_default_kind) {
  if (size.cx == 0 || size.cy == 0) return bad_size_default_kind;
  for (int ordinal = 1; ordinal < kRichEditPaperKindCount; ++ordinal) {
    const auto kind = static_cast<RichEditPaperKind>(ordinal);
    if (!HasSize(kind)) continue;
    const Size& paper = kPaperSizes[static_cast<size_t>(ordinal)];
    if (IsWithin(size.cx, paper.cx, tolerance) && IsWithin(size.cy, paper.cy, tolerance)) {
      return kind;
    }
  }
  return default_kind;
}

}  // namespace qw
