/*
 * Checks the mapping between paper kinds and page sizes in both directions. A kind gives a size,
 * with Letter standing in for kinds that have none; a size gives the first kind in ordinal order
 * whose width and height both lie within a tolerance. A size with no match and a size with a zero
 * dimension yield two separate fallbacks chosen by the caller.
 */
#include "model/core/paper_size_calculator.h"

#include <gtest/gtest.h>

#include <climits>

namespace qw {
namespace {

using K = RichEditPaperKind;

// Sizes are in twips, 1440 to the inch: Letter is 8.5 * 1440 = 12240 by 11 * 1440 = 15840.
TEST(PaperSizeCalculator, KindsWithoutSizeGiveLetter) {
  for (K kind : {K::Custom, K::Reserved_48, K::Reserved_49, K::Letter}) {
    EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(kind), (Size{12240, 15840}))
        << static_cast<int>(kind);
  }
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(K::A4), (Size{11907, 16839}));
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(K::B4), (Size{14572, 20639}));
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(K::IsoB4), (Size{14173, 20013}));
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(K::JapaneseEnvelopeYouNumber4Rotated),
            (Size{15840, 12240}));
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(K::PrcEnvelopeNumber10Rotated),
            (Size{25965, 18369}));
}

struct KindCase {
  Size size;
  // Largest difference allowed in each dimension, itself included.
  int32_t tolerance;
  K expected;
};

TEST(PaperSizeCalculator, FirstMatchWinsInOrdinalOrder) {
  // 15600 is exactly 240 below Letter's 15840 and still matches; 15599 is 241 below, so the search
  // goes on to Quarto. Where kinds share a size, the lowest ordinal wins.
  const KindCase cases[] = {
      {{11907, 16839}, 0, K::A4},
      {{16839, 11907}, 0, K::A4Rotated},  // never turned
      {{11906, 16839}, 0, K::Custom},
      {{11906, 16839}, 240, K::A4},
      {{12189, 15600}, 240, K::Letter},  // Quarto is closer but later
      {{12189, 15599}, 240, K::Quarto},  // 241 from Letter's height
      {{100, 100}, 240, K::Custom},      // sizeless kinds take no part
      {{12240, 15840}, 0, K::Letter},
      {{15840, 24480}, 0, K::Tabloid},
      {{14173, 20013}, 0, K::B4Envelope},
      {{12983, 18369}, 0, K::C4Envelope},
      {{18369, 25965}, 0, K::C3Envelope},
      {{5499, 8561}, 0, K::Prc32K},
      {{12240, 18720}, 0, K::Folio},
      {{13680, 17280}, 0, K::LetterExtra},
      {{18255, 25228}, 0, K::A3Extra},
      {{15840, 12240}, 0, K::LetterRotated},
      {{25965, 18369}, 0, K::PrcEnvelopeNumber10Rotated},
      {{INT32_MIN, INT32_MAX}, 240, K::Custom},  // no overflow on extreme sizes
  };
  for (const auto& c : cases) {
    // Custom is the answer for no match, Letter the one for a zero dimension; no row has a zero,
    // so a Letter result is a real match.
    EXPECT_EQ(PaperSizeCalculator::CalculatePaperKind(c.size, K::Custom, c.tolerance, K::Letter),
              c.expected)
        << c.size.cx << " x " << c.size.cy << " within " << c.tolerance;
  }
}

TEST(PaperSizeCalculator, ZeroDimensionGivesBadSizeDefault) {
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperKind({0, 16839}, K::Custom, 240, K::Letter),
            K::Letter);
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperKind({11907, 0}, K::Custom, 240, K::A5), K::A5);
  // The short call returns its one fallback for a zero dimension as well.
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperKind({11907, 0}, K::A3), K::A3);
  EXPECT_EQ(PaperSizeCalculator::CalculatePaperKind({11907, 16839}, K::A3), K::A4);
}

TEST(PaperSizeCalculator, EverySizedKindRoundTripsToItselfOrAnEarlierTwin) {
  // Starts at 1 to leave out Custom, which has no size of its own.
  for (int ordinal = 1; ordinal < kRichEditPaperKindCount; ++ordinal) {
    const auto kind = static_cast<K>(ordinal);
    if (kind == K::Reserved_48 || kind == K::Reserved_49) continue;
    const Size size = PaperSizeCalculator::CalculatePaperSize(kind);
    const K found = PaperSizeCalculator::CalculatePaperKind(size, K::Custom);
    ASSERT_NE(found, K::Custom) << ordinal;
    // A kind that shares its size with an earlier one finds that one, so the ordinal may be lower
    // but never higher.
    EXPECT_LE(static_cast<int>(found), ordinal);
    EXPECT_EQ(PaperSizeCalculator::CalculatePaperSize(found), size) << ordinal;
  }
}

}  // namespace
}  // namespace qw
