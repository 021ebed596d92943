// What the rulers run when a column edge, a column gap or the top or bottom margin is dragged.
// While the mouse moves, a zone makes a command for the current offset and calls only
// GetNewSection on the ruler's own section properties (its preview); on release it makes one
// more and executes it, which writes the properties into the section of the selection's end as
// one undo step.
//
// Offsets are model units: for the right edge of a column, the left edge of a column and the
// margins, the old place minus the new one (positive when moving left, or up); for a gap, the new
// place minus the middle of the gap (positive when moving right). A change that would leave a
// margin or a space at 0 or less, a column no wider than the document's default tab, or top and
// bottom margins together not below the page height keeps the properties as they were.
#pragma once

#include <cstdint>

#include "commands/core/command.h"
#include "commands/core/command_texts.h"

namespace qw {

class SectionProperties;

class ChangeColumnSizeCommand
    : public CommandWithTexts<RichEditCommand,
                              CommandStringId::RichEditCommandChangeColumnSizeDescription,
                              CommandStringId::RichEditCommandChangeColumnSizeMenuCaption> {
 public:
  // `section_properties` belong to the ruler and outlive the command; the document's default
  // tab width is read now.
  ChangeColumnSizeCommand(IRichEditControl& control, SectionProperties& section_properties,
                          int32_t column_index, int32_t offset);

  int32_t ColumnIndex() const { return column_index_; }
  int32_t Offset() const { return offset_; }
  // Changes `section_properties` in place for this command's offset and returns them.
  virtual SectionProperties& GetNewSection(SectionProperties& section_properties) = 0;
  // Nothing happens for a column index beyond the section's columns or without a section.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  // Always enabled and visible.
  void UpdateUIStateCore(ICommandUIState& /*state*/) override {}
  int32_t DefaultTabWidth() const { return default_tab_width_; }

 private:
  int32_t column_index_;
  int32_t offset_;
  SectionProperties& section_properties_;  // not owned
  int32_t default_tab_width_;
};

// The right edge of a column of unequal columns: the column's width, and the space after it
// (the right margin for the last column) takes what the column gives up.
class ChangeColumnWidthCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

// The left edge of a column of unequal columns: the column's width, and the space before it
// (the left margin for the first column).
class ChangeColumnSizeByLeftCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

// The gap after column ColumnIndex moves: that column and the next share their widths anew.
class MoveColumnCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

// The left edge of an equal-width column: the common space, or the left margin for the first
// column.
class ChangeWidthEqualWidthColumnsByLeftCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

// The right edge of an equal-width column: the common space, or the right margin for the last
// column.
class ChangeWidthEqualWidthColumnsByRightCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

class ChangeSectionHeightByTopCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

class ChangeSectionHeightByBottomCommand final : public ChangeColumnSizeCommand {
 public:
  using ChangeColumnSizeCommand::ChangeColumnSizeCommand;
  SectionProperties& GetNewSection(SectionProperties& section_properties) override;
};

}  // namespace qw
