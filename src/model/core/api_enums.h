// Enumerations of the document API that the engine's lower layers already use.
#pragma once

#include <cstdint>

namespace qw {

// Units of measurement offered to the user; Document is 1/300 inch. Tables are indexed by it.
enum class RichEditDocumentUnit : uint8_t { Document, Inch, Millimeter, Centimeter, Point };
inline constexpr int kRichEditDocumentUnitCount = 5;

}  // namespace qw

namespace qw {

// How a section starts: on a new page, an odd or even page, the same page or a new column.
enum class RichEditSectionStartType : uint8_t { NextPage, OddPage, EvenPage, Continuous, Column };

// When line numbers (and note numbers) restart.
enum class RichEditLineNumberingRestart : uint8_t { NewPage, NewSection, Continuous };

// The three headers and footers a section can hold.
enum class RichEditHeaderFooterType : uint8_t { First, Odd, Even };
inline constexpr int kRichEditHeaderFooterTypeCount = 3;

// The paper kinds. Ordinals are stored in files and are the search order of the paper-kind
// look-up, so members keep their places.
enum class RichEditPaperKind : uint8_t {
  Custom,
  Letter,
  LetterSmall,
  Tabloid,
  Ledger,
  Legal,
  Statement,
  Executive,
  A3,
  A4,
  A4Small,
  A5,
  B4,
  B5,
  Folio,
  Quarto,
  Standard10x14,
  Standard11x17,
  Note,
  Number9Envelope,
  Number10Envelope,
  Number11Envelope,
  Number12Envelope,
  Number14Envelope,
  CSheet,
  DSheet,
  ESheet,
  DLEnvelope,
  C5Envelope,
  C3Envelope,
  C4Envelope,
  C6Envelope,
  C65Envelope,
  B4Envelope,
  B5Envelope,
  B6Envelope,
  ItalyEnvelope,
  MonarchEnvelope,
  PersonalEnvelope,
  USStandardFanfold,
  GermanStandardFanfold,
  GermanLegalFanfold,
  IsoB4,
  JapanesePostcard,
  Standard9x11,
  Standard10x11,
  Standard15x11,
  InviteEnvelope,
  Reserved_48,
  Reserved_49,
  LetterExtra,
  LegalExtra,
  TabloidExtra,
  A4Extra,
  LetterTransverse,
  A4Transverse,
  LetterExtraTransverse,
  APlus,
  BPlus,
  LetterPlus,
  A4Plus,
  A5Transverse,
  B5Transverse,
  A3Extra,
  A5Extra,
  B5Extra,
  A2,
  A3Transverse,
  A3ExtraTransverse,
  JapaneseDoublePostcard,
  A6,
  JapaneseEnvelopeKakuNumber2,
  JapaneseEnvelopeKakuNumber3,
  JapaneseEnvelopeChouNumber3,
  JapaneseEnvelopeChouNumber4,
  LetterRotated,
  A3Rotated,
  A4Rotated,
  A5Rotated,
  B4JisRotated,
  B5JisRotated,
  JapanesePostcardRotated,
  JapaneseDoublePostcardRotated,
  A6Rotated,
  JapaneseEnvelopeKakuNumber2Rotated,
  JapaneseEnvelopeKakuNumber3Rotated,
  JapaneseEnvelopeChouNumber3Rotated,
  JapaneseEnvelopeChouNumber4Rotated,
  B6Jis,
  B6JisRotated,
  Standard12x11,
  JapaneseEnvelopeYouNumber4,
  JapaneseEnvelopeYouNumber4Rotated,
  Prc16K,
  Prc32K,
  Prc32KBig,
  PrcEnvelopeNumber1,
  PrcEnvelopeNumber2,
  PrcEnvelopeNumber3,
  PrcEnvelopeNumber4,
  PrcEnvelopeNumber5,
  PrcEnvelopeNumber6,
  PrcEnvelopeNumber7,
  PrcEnvelopeNumber8,
  PrcEnvelopeNumber9,
  PrcEnvelopeNumber10,
  Prc16KRotated,
  Prc32KRotated,
  Prc32KBigRotated,
  PrcEnvelopeNumber1Rotated,
  PrcEnvelopeNumber2Rotated,
  PrcEnvelopeNumber3Rotated,
  PrcEnvelopeNumber4Rotated,
  PrcEnvelopeNumber5Rotated,
  PrcEnvelopeNumber6Rotated,
  PrcEnvelopeNumber7Rotated,
  PrcEnvelopeNumber8Rotated,
  PrcEnvelopeNumber9Rotated,
  PrcEnvelopeNumber10Rotated,
};
inline constexpr int kRichEditPaperKindCount = 119;

}  // namespace qw
