// Enumerations of the editing control's options (ordinals are stored in settings, so members
// stay in this order).
#pragma once

#include <cstdint>

namespace qw {

enum class RichEditAutoSizeMode : uint8_t { None, Horizontal, Vertical, Both };
enum class RichEditViewType : uint8_t { Simple, Draft, PrintLayout };
enum class RichEditBaseValueSource : uint8_t { Auto, Document, Control };
enum class PageBreakInsertMode : uint8_t { NewLine, CurrentLine };
enum class LineBreakSubstitute : uint8_t { None, Paragraph, Space };
enum class FieldsHighlightMode : uint8_t { Auto, Never, Always };
enum class RichEditTableGridLinesVisibility : uint8_t { Auto, Visible, Hidden };
enum class RichEditBookmarkVisibility : uint8_t { Auto, Visible, Hidden };
enum class CalculationModeType : uint8_t { Automatic, Manual };
enum class RichEditRulerVisibility : uint8_t { Auto, Visible, Hidden };
enum class RichEditScrollbarVisibility : uint8_t { Auto, Visible, Hidden };

}  // namespace qw
