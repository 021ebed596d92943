// The character values a run's styles give it. Text after \plain takes each of these from its
// styles and the reader's default for the rest, so the reader keeps as a run's own only what the
// file set since \plain, and the writer writes each value a run does not share with them.
#pragma once

#include "model/core/custom_table.h"
#include "model/formatting/character_properties.h"

namespace qw {
class CharacterStyle;
class Paragraph;
}  // namespace qw

namespace qw::rtf {

// The character style's chain (none for null), then the paragraph style's chain, then what the
// tables give the paragraph's cell, without the document defaults: the options name the values
// the styles give.
MergedCharacterProperties StyleCharacterValues(const CharacterStyle* character_style,
                                               const Paragraph& paragraph,
                                               SpecialTableStyle table_style);

}  // namespace qw::rtf
