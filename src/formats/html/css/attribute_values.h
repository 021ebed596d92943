// The readers of attribute and property texts that the HTML tags and the CSS handlers share:
// colours, alignments, widths in pixels or with a unit, the four-sided border shorthands, the
// media list of a style-sheet link and absolute addresses. Pure functions of their arguments;
// the border functions write into a record the caller owns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/html/css/css_properties.h"

namespace qw {

class DocumentModelUnitConverter;

namespace html {

// "#rgb", "#rrggbb", "rrggbb", "rgb(r, g, b)" with integers (each reduced to 8 bits) or a web
// colour name; 0 when the text is none of these.
AlphaColor GetColorValue(std::u16string_view value);
AlphaColor GetColorByRgb(std::u16string_view color_name);
// The two hexadecimal digits at the offset; nothing for a pair that is not a number.
std::optional<uint8_t> GetColor(std::u16string_view color_name, size_t start_index);
AlphaColor ParseRGB(std::u16string_view value);
AlphaColor GetColorByName(std::u16string_view value);
// The model's colour parser.
AlphaColor ImportColor(std::u16string_view value);

std::optional<ParagraphAlignment> ReadParagraphAlignment(std::u16string_view value);
VerticalAlignment ReadVerticalAlignment(std::u16string_view value);
std::optional<RichEditTableRowAlignment> ImportAlignment(std::u16string_view value);

// A plain integer counts as pixels; relative units give fiftieths of a percent ("2em" is 200 %),
// other lengths model units; anything else the type Nil.
WidthUnitInfo ConvertPixelsValueToWidthUnitInfo(const DocumentModelUnitConverter& units,
                                                std::u16string_view value);
// "thin", "medium" and "thick" (exactly so) are 2, 4 and 6 pixels.
WidthUnitInfo ImportBorderWidthCore(const DocumentModelUnitConverter& units,
                                    std::u16string_view value);
// The border-style words; nothing for a word that is not one.
std::optional<BorderLineStyle> FindBorderLineStyle(std::u16string_view value);
void ImportBorderLineStyle(std::u16string_view value, HtmlBorderProperty& border);
// A width word sets the width only when it is a length; a colour word the colour only when it
// is one.
void ImportBorderWidth(const DocumentModelUnitConverter& units, std::u16string_view value,
                       HtmlBorderProperty& border);
void ImportBorderColor(std::u16string_view value, HtmlBorderProperty& border);
// One to four words for top, right, bottom and left, repeated as CSS does; more do nothing.
void ImportBordersLineStyles(std::u16string_view value, HtmlBordersProperties& borders);
void ImportBordersColors(std::u16string_view value, HtmlBordersProperties& borders);
void ImportBordersWidths(const DocumentModelUnitConverter& units, std::u16string_view value,
                         HtmlBordersProperties& borders);

// The media of a link: the letters of each comma-separated piece.
std::vector<std::u16string> ParseMediaAttribute(std::u16string_view value);

// One pass from the left that turns each pair of spaces into one space.
std::u16string CollapseSpacePairs(std::u16string_view value);
// Splits a shorthand value into its parts after turning each pair of spaces into one space: the
// pieces between single spaces, empty ones kept.
std::vector<std::u16string> SplitShorthand(std::u16string_view value);

}  // namespace html
}  // namespace qw
