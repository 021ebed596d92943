#include "commands/formatting/column_size_commands.h"

#include "base/finally.h"
#include "model/core/custom_document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/document_settings.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "view/core/rich_edit_control.h"

namespace qw {

namespace {

int32_t ColumnsCount(const SectionProperties& properties) {
  return static_cast<int32_t>(properties.ColumnInfoCollection().size());
}

bool HasColumn(const SectionProperties& properties, int32_t index) {
  return index >= 0 && index < ColumnsCount(properties);
}

const ColumnInfo& Column(const SectionProperties& properties, int32_t index) {
  return *properties.ColumnInfoCollection()[static_cast<size_t>(index)];
}

// The width each of `count` equal columns gets from the text width left between the margins
// when every column keeps `space` after it. In 64 bits: the values come from files.
int64_t EqualColumnWidth(int64_t page_width, int64_t left, int64_t right, int64_t space,
                         int32_t count) {
  return (page_width - left - right - space * count) / count;
}

}  // namespace

ChangeColumnSizeCommand::ChangeColumnSizeCommand(IRichEditControl& control,
                                                 SectionProperties& section_properties,
                                                 int32_t column_index, int32_t offset)
    : CommandWithTexts(control),
      column_index_(column_index),
      offset_(offset),
      section_properties_(section_properties),
      default_tab_width_(GetDocumentSettings().DefaultTabWidth()) {}

void ChangeColumnSizeCommand::ForceExecute(ICommandUIState& /*state*/) {
  SimpleDocumentModel& model = GetSimpleDocumentModel();
  Section* section = nullptr;
  if (GetActivePieceTable().IsMain()) {
    // The section of the paragraph the selection ends in.
    const int32_t paragraph = GetSelections().Full()->Interval().End().ParagraphIndex();
    const int32_t index = model.LookupSectionIndexByParagraphIndex(paragraph);
    if (index >= 0) section = GetSections().GetItem(index);
  } else {
    // A header, footer or text box has no sections of its own: the ruler shows the section its
    // properties were made from.
    section = &section_properties_.GetSection();
  }
  if (column_index_ >= section_properties_.ColumnCount() || section == nullptr) return;
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  GetNewSection(section_properties_);
  DocumentModelUpdateScope update(model);
  section_properties_.CopyToSection(*section);
}

SectionProperties& ChangeColumnWidthCommand::GetNewSection(SectionProperties& properties) {
  const int32_t index = ColumnIndex();
  if (!HasColumn(properties, index)) return properties;
  ColumnInfo column = Column(properties, index);
  const int64_t width = int64_t{column.width} - Offset();
  if (width <= DefaultTabWidth()) return properties;
  if (index == ColumnsCount(properties) - 1) {
    const int64_t right = int64_t{properties.RightMargin()} + Offset();
    if (right > 0) {
      properties.SetRightMargin(static_cast<int32_t>(right));
      column.width = static_cast<int32_t>(width);
    }
  } else {
    const int64_t space = int64_t{column.space} + Offset();
    if (space > 0) {
      column.space = static_cast<int32_t>(space);
      column.width = static_cast<int32_t>(width);
    }
  }
  properties.SetColumnInfo(index, column);
  return properties;
}

SectionProperties& MoveColumnCommand::GetNewSection(SectionProperties& properties) {
  const int32_t index = ColumnIndex();
  if (!HasColumn(properties, index) || !HasColumn(properties, index + 1)) return properties;
  ColumnInfo first = Column(properties, index);
  ColumnInfo second = Column(properties, index + 1);
  const int64_t first_width = int64_t{first.width} + Offset();
  const int64_t second_width = int64_t{second.width} - Offset();
  if (first_width > DefaultTabWidth() && second_width > DefaultTabWidth()) {
    first.width = static_cast<int32_t>(first_width);
    second.width = static_cast<int32_t>(second_width);
  }
  properties.SetColumnInfo(index, first);
  properties.SetColumnInfo(index + 1, second);
  return properties;
}

SectionProperties& ChangeColumnSizeByLeftCommand::GetNewSection(SectionProperties& properties) {
  const int32_t index = ColumnIndex();
  if (!HasColumn(properties, index)) return properties;
  ColumnInfo column = Column(properties, index);
  const int64_t width = int64_t{column.width} + Offset();
  if (width <= DefaultTabWidth()) return properties;
  if (index == 0) {
    const int64_t left = int64_t{properties.LeftMargin()} - Offset();
    if (left > 0) {
      properties.SetLeftMargin(static_cast<int32_t>(left));
      column.width = static_cast<int32_t>(width);
    }
  } else {
    ColumnInfo previous = Column(properties, index - 1);
    const int64_t space = int64_t{previous.space} - Offset();
    if (space > 0) {
      column.width = static_cast<int32_t>(width);
      previous.space = static_cast<int32_t>(space);
    }
    properties.SetColumnInfo(index - 1, previous);
  }
  properties.SetColumnInfo(index, column);
  return properties;
}

// The check counts the space once per column, the last one included.
SectionProperties& ChangeWidthEqualWidthColumnsByLeftCommand::GetNewSection(
    SectionProperties& properties) {
  const int32_t count = properties.ColumnCount();
  if (count < 1) return properties;
  if (ColumnIndex() != 0) {
    const int64_t space = int64_t{properties.Space()} - Offset();
    const int64_t width = EqualColumnWidth(properties.PageWidth(), properties.LeftMargin(),
                                           properties.RightMargin(), space, count);
    if (space > 0 && width > DefaultTabWidth()) properties.SetSpace(static_cast<int32_t>(space));
  } else {
    const int64_t left = int64_t{properties.LeftMargin()} - Offset();
    const int64_t width = EqualColumnWidth(properties.PageWidth(), left, properties.RightMargin(),
                                           properties.Space(), count);
    if (left > 0 && width > DefaultTabWidth()) properties.SetLeftMargin(static_cast<int32_t>(left));
  }
  return properties;
}

SectionProperties& ChangeWidthEqualWidthColumnsByRightCommand::GetNewSection(
    SectionProperties& properties) {
  const int32_t count = properties.ColumnCount();
  if (count < 1) return properties;
  if (ColumnIndex() + 1 == count) {
    const int64_t right = int64_t{properties.RightMargin()} + Offset();
    const int64_t width = EqualColumnWidth(properties.PageWidth(), properties.LeftMargin(), right,
                                           properties.Space(), count);
    if (right > 0 && width > DefaultTabWidth())
      properties.SetRightMargin(static_cast<int32_t>(right));
  } else {
    const int64_t space = int64_t{properties.Space()} + Offset();
    const int64_t width = EqualColumnWidth(properties.PageWidth(), properties.LeftMargin(),
                                           properties.RightMargin(), space, count);
    if (space > 0 && width > DefaultTabWidth()) properties.SetSpace(static_cast<int32_t>(space));
  }
  return properties;
}

SectionProperties& ChangeSectionHeightByTopCommand::GetNewSection(SectionProperties& properties) {
  const int64_t top = int64_t{properties.TopMargin()} - Offset();
  if (top > 0 && top + properties.BottomMargin() < properties.PageHeight())
    properties.SetTopMargin(static_cast<int32_t>(top));
  return properties;
}

SectionProperties& ChangeSectionHeightByBottomCommand::GetNewSection(
    SectionProperties& properties) {
  const int64_t bottom = int64_t{properties.BottomMargin()} + Offset();
  if (bottom > 0 && bottom + properties.TopMargin() < properties.PageHeight())
    properties.SetBottomMargin(static_cast<int32_t>(bottom));
  return properties;
}

}  // namespace qw
