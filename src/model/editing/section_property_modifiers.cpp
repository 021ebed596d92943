/*
 * Reads formatting out of a section, combines the readings of two sections, and writes a requested
 * value back into a section. GetSectionPropertyValue builds the reading, Merge combines two of
 * them where a range needs one answer, and ModifyFullSection applies NewValue to a single section.
 * For page setup and columns the link between reading and writing is the empty value: Common
 * empties a field on which two sections differ, and the writing side leaves empty fields alone, so
 * a dialog opened over mixed sections does not level them. NewValue serves one section after
 * another, so the writing methods only read it. Inside the page setup and columns writers the
 * order of the steps matters, because later steps read what earlier ones stored.
 */
#include "model/editing/section_property_modifiers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/document/section.h"
#include "model/formatting/document_settings.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Orientation

bool SectionPageOrientationLandscapeModifier::GetSectionPropertyValue(
    const Section& section) const {
  return section.Page().Landscape();
}

void SectionPageOrientationLandscapeModifier::ModifyFullSection(Section& section, int32_t) {
  SectionPage& page = section.Page();
  // Width and height are swapped below rather than computed from the orientation, so a second pass
  // over an already turned page would turn it back. This test prevents that.
  if (page.Landscape() == NewValue()) return;
  // Kept aside because SetWidth overwrites it: a page of 12240 by 15840 becomes 15840 by 12240.
  const int32_t width = page.Width();
  page.SetLandscape(NewValue());
  page.SetWidth(page.Height());
  page.SetHeight(width);
}

std::unique_ptr<SectionPageOrientationLandscapeModifier>
CreateSectionPageOrientationLandscapeModifier(bool landscape) {
  return std::make_unique<SectionPageOrientationLandscapeModifier>(landscape);
}

// ---------------------------------------------------------------------------------------------
// Line numbering

int32_t SectionLineNumberingStepAndRestartModifier::GetSectionPropertyValue(
    const Section& section) const {
  const SectionLineNumbering& numbering = section.LineNumbering();
  // The step decides first, so a section whose restart kind survived a "no numbers" choice still
  // reads as kNoLineNumbers.
  if (numbering.Step() < 1) return kNoLineNumbers;
  return static_cast<int32_t>(numbering.NumberingRestartType());
}

void SectionLineNumberingStepAndRestartModifier::ModifyFullSection(Section& section, int32_t) {
  SectionLineNumbering& numbering = section.LineNumbering();
  // "No numbers" is not a restart kind: storing it as one would hand the writers a value no
  // format has.
  if (NewValue() == kNoLineNumbers) {
    numbering.SetStep(0);
    return;
  }
  // Continuous serves as the highest accepted ordinal. A choice below 0 or above it leaves both
  // the restart kind and the step unchanged.
  const auto newest = static_cast<int32_t>(RichEditLineNumberingRestart::Continuous);
  if (NewValue() < 0 || NewValue() > newest) return;
  numbering.SetNumberingRestartType(static_cast<RichEditLineNumberingRestart>(NewValue()));
  // Numbers appear only with a step of at least 1, so choosing a restart kind also switches them
  // on. A larger step is replaced too: 5 becomes 1.
  numbering.SetStep(1);
}

std::unique_ptr<SectionLineNumberingStepAndRestartModifier>
CreateSectionLineNumberingStepAndRestartModifier(int32_t choice) {
  return std::make_unique<SectionLineNumberingStepAndRestartModifier>(choice);
}

LineNumberingInfo SectionLineNumberingModifier::GetSectionPropertyValue(
    const Section& section) const {
  return section.LineNumbering().Info();
}

void SectionLineNumberingModifier::ModifyFullSection(Section& section, int32_t) {
  section.LineNumbering().CopyFrom(NewValue());
}

// Ignores the left record, so combining section by section ends with the last section's settings
// instead of emptying the fields that differ.
LineNumberingInfo SectionLineNumberingModifier::Merge(const LineNumberingInfo&,
                                                      const LineNumberingInfo& right) const {
  return right;
}

std::unique_ptr<SectionLineNumberingModifier> CreateSectionLineNumberingModifier(
    const LineNumberingInfo& info) {
  return std::make_unique<SectionLineNumberingModifier>(info);
}

// ---------------------------------------------------------------------------------------------
// Page setup

PageSetupInfo SectionPageSetupModifier::GetSectionPropertyValue(const Section& section) const {
  PageSetupInfo info;
  info.left_margin = section.Margins().Left();
  info.right_margin = section.Margins().Right();
  info.top_margin = section.Margins().Top();
  info.bottom_margin = section.Margins().Bottom();
  info.paper_width = section.Page().Width();
  info.paper_height = section.Page().Height();
  info.paper_kind = section.Page().PaperKind();
  info.landscape = section.Page().Landscape();
  info.different_first_page = section.GeneralSettings().DifferentFirstPage();
  info.section_start_type = section.GeneralSettings().StartType();
  // Comes from the document settings, not the section, so sections of one document give the same
  // answer here and Merge keeps it.
  info.different_odd_and_even_pages = section.DocumentSettings().DifferentOddAndEvenPages();
  return info;
}

namespace {

// Differing sides give an empty value, which WriteIfSet later skips: margins of 1440 and 1440 stay
// 1440, while 1440 and 720 become empty.
template <typename T>
Nullable<T> Common(const Nullable<T>& left, const Nullable<T>& right) {
  return left == right ? left : Nullable<T>();
}

template <typename T, typename Write>
void WriteIfSet(const Nullable<T>& value, Write&& write) {
  if (value.HasValue()) write(value.Value());
}

}  // namespace

PageSetupInfo SectionPageSetupModifier::Merge(const PageSetupInfo& left,
                                              const PageSetupInfo& right) const {
  PageSetupInfo result;
  // The apply types describe the dialog's scope, not a section's formatting, so they are carried
  // over from the left record instead of being compared.
  result.apply_type = left.apply_type;
  result.available_apply_type = left.available_apply_type;
  result.left_margin = Common(left.left_margin, right.left_margin);
  result.right_margin = Common(left.right_margin, right.right_margin);
  result.top_margin = Common(left.top_margin, right.top_margin);
  result.bottom_margin = Common(left.bottom_margin, right.bottom_margin);
  result.paper_width = Common(left.paper_width, right.paper_width);
  result.paper_height = Common(left.paper_height, right.paper_height);
  result.paper_kind = Common(left.paper_kind, right.paper_kind);
  result.landscape = Common(left.landscape, right.landscape);
  result.section_start_type = Common(left.section_start_type, right.section_start_type);
  result.different_first_page = Common(left.different_first_page, right.different_first_page);
  result.different_odd_and_even_pages =
      Common(left.different_odd_and_even_pages, right.different_odd_and_even_pages);
  return result;
}

void SectionPageSetupModifier::ModifyFullSection(Section& section, int32_t) {
  const PageSetupInfo& info = NewValue();
  SectionPage& page = section.Page();
  SectionMargins& margins = section.Margins();
  // Must be read before the landscape write, since the turn below depends on whether this call
  // really changed the orientation. An empty or unchanged landscape value turns nothing.
  const bool was_landscape = page.Landscape();
  WriteIfSet(info.landscape, [&](bool value) { page.SetLandscape(value); });
  WriteIfSet(info.paper_kind, [&](RichEditPaperKind value) { page.SetPaperKind(value); });
  // Has to run before the explicit sizes and margins are written, because it swaps whatever the
  // page holds. With a requested landscape size of 15840 by 12240, turning afterwards would leave
  // 12240 by 15840.
  if (page.Landscape() != was_landscape) RotateMargins(section, page.Landscape());
  WriteIfSet(info.paper_width, [&](int32_t value) { page.SetWidth(value); });
  WriteIfSet(info.paper_height, [&](int32_t value) { page.SetHeight(value); });
  WriteIfSet(info.left_margin, [&](int32_t value) { margins.SetLeft(value); });
  WriteIfSet(info.right_margin, [&](int32_t value) { margins.SetRight(value); });
  WriteIfSet(info.top_margin, [&](int32_t value) { margins.SetTop(value); });
  WriteIfSet(info.bottom_margin, [&](int32_t value) { margins.SetBottom(value); });
  SectionGeneralSettings& general = section.GeneralSettings();
  WriteIfSet(info.different_first_page, [&](bool value) { general.SetDifferentFirstPage(value); });
  WriteIfSet(info.section_start_type,
             [&](RichEditSectionStartType value) { general.SetStartType(value); });
  // A setting of the whole document: every modified section writes the same value.
  WriteIfSet(info.different_odd_and_even_pages,
             [&](bool value) { section.DocumentSettings().SetDifferentOddAndEvenPages(value); });
}

// Swaps the page size and moves each margin to the neighbouring edge. The two branches are
// inverses: left 1, right 2, top 3, bottom 4 become left 3, right 4, top 2, bottom 1 in landscape,
// and the other branch restores them. A negative top or bottom does not survive the round trip, as
// it comes back as 0.
void SectionPageSetupModifier::RotateMargins(Section& section, bool landscape) {
  SectionPage& page = section.Page();
  const int32_t width = page.Width();
  page.SetWidth(page.Height());
  page.SetHeight(width);
  SectionMargins& margins = section.Margins();
  // All four margins are read before the first write, as each one is the source for another edge.
  const int32_t left = margins.Left();
  const int32_t right = margins.Right();
  const int32_t top = margins.Top();
  const int32_t bottom = margins.Bottom();
  // Left and right margins are never negative; a negative top or bottom turns to the side as 0.
  auto side = [](int32_t value) { return std::max(value, 0); };
  if (landscape) {
    margins.SetLeft(side(top));
    margins.SetRight(side(bottom));
    margins.SetTop(right);
    margins.SetBottom(left);
  } else {
    margins.SetLeft(side(bottom));
    margins.SetRight(side(top));
    margins.SetTop(left);
    margins.SetBottom(right);
  }
}

std::unique_ptr<SectionPageSetupModifier> CreateSectionPageSetupModifier(
    const PageSetupInfo& info) {
  return std::make_unique<SectionPageSetupModifier>(info);
}

// ---------------------------------------------------------------------------------------------
// Columns

ColumnsInfoUI SectionColumnsSetupModifier::GetSectionPropertyValue(const Section& section) const {
  const SectionColumns& columns = section.Columns();
  ColumnsInfoUI info;
  // The width offered to the columns is what remains between the left and right margins, not the
  // full paper width.
  info.SetPageWidth(section.Page().Width() - section.Margins().Left() - section.Margins().Right());
  info.SetEqualColumnWidth(columns.EqualWidthColumns());
  if (columns.EqualWidthColumns()) {
    info.ChangeColumnCount(columns.ColumnCount());
    info.CalculateUniformColumnsByColumnSpacing(columns.Space());
    return info;
  }
  const ColumnInfoView entries = columns.GetColumns();
  info.ChangeColumnCount(static_cast<int32_t>(entries.size()));
  // Bounded by both lists, so the loop stays in range even if the record holds fewer columns than
  // the section has entries.
  const size_t count = std::min(entries.size(), info.Columns().size());
  for (size_t i = 0; i < count; ++i) {
    info.Columns()[i].width = entries[i]->width;
    info.Columns()[i].spacing = entries[i]->space;
  }
  return info;
}

ColumnsInfoUI SectionColumnsSetupModifier::Merge(const ColumnsInfoUI& left,
                                                 const ColumnsInfoUI& right) const {
  ColumnsInfoUI result;
  result.SetApplyType(left.ApplyType());
  result.SetAvailableApplyType(left.AvailableApplyType());
  // The narrower width is kept, so column widths chosen for the range are measured against the
  // tightest section.
  result.SetPageWidth(std::min(left.PageWidth(), right.PageWidth()));
  result.SetEqualColumnWidth(Common(left.EqualColumnWidth(), right.EqualColumnWidth()));
  result.SetColumnCount(Common(left.ColumnCount(), right.ColumnCount()));
  if (result.ColumnCount().IsNull()) return result;
  const auto count = static_cast<size_t>(std::max(result.ColumnCount().Value(), 0));
  // Column details are taken over only if both lists match the common count and agree in every
  // width and spacing. Two sections with two columns of different widths still report the count 2,
  // but not the left section's widths.
  if (left.Columns().size() != count || right.Columns().size() != count) return result;
  for (size_t i = 0; i < count; ++i) {
    if (left.Columns()[i].width != right.Columns()[i].width ||
        left.Columns()[i].spacing != right.Columns()[i].spacing)
      return result;
  }
  result.Columns() = left.Columns();
  return result;
}

void SectionColumnsSetupModifier::ModifyFullSection(Section& section, int32_t) {
  SectionColumns& columns = section.Columns();
  // Copied by value, because the entries are reached through pointers into the section, which is
  // changed below while the old spacing may still be needed.
  std::vector<ColumnInfo> old_entries;
  for (const ColumnInfo* entry : columns.GetColumns()) old_entries.push_back(*entry);
  const auto old_count = static_cast<int32_t>(old_entries.size());
  // Raises the stored count to the number of entries: with a count of 1 but 3 entries, a record
  // without a count keeps 3 columns.
  columns.SetColumnCount(std::max(columns.ColumnCount(), old_count));
  // Taken before the flag is overwritten; the early return further down needs to know how the
  // section was laid out before.
  const bool was_equal = columns.EqualWidthColumns();
  const ColumnsInfoUI& info = NewValue();
  if (info.EqualColumnWidth().HasValue())
    columns.SetEqualWidthColumns(info.EqualColumnWidth().Value());
  if (info.ColumnCount().Value() > 0) columns.SetColumnCount(info.ColumnCount().Value());
  if (columns.EqualWidthColumns()) {
    // Equal columns need just one spacing: the record's first, else that of the first old entry,
    // else the section's present Space. Widths in the record are not used here.
    if (!info.Columns().empty() && info.Columns().front().spacing.HasValue()) {
      columns.SetSpace(info.Columns().front().spacing.Value());
    } else if (!old_entries.empty()) {
      columns.SetSpace(old_entries.front().space);
    }
    return;
  }
  // Gaps are filled in a copy, since they are filled from this section and must not carry over to
  // the next one.
  ColumnsInfoUI copy = info;
  if (copy.HasColumnsInfoUINull()) {
    const bool nothing_given = copy.ColumnCount().IsNull() || copy.Columns().empty();
    // Individually set widths survive when the record brings no columns or count, the count is
    // unchanged and the section already had unequal columns. Without this return, three hand-set
    // widths would be replaced by uniform ones.
    if (nothing_given && old_count == columns.ColumnCount() && !was_equal) return;
    if (copy.EqualColumnWidth().IsNull()) copy.SetEqualColumnWidth(columns.EqualWidthColumns());
    if (copy.ColumnCount().IsNull()) copy.ChangeColumnCount(columns.ColumnCount());
    // Runs once the count is known, and lays out the columns uniformly with the section's own
    // spacing.
    copy.CalculateUniformColumnsByColumnSpacing(columns.Space());
  }
  // A count read from a file may be far larger than any page holds columns: entries beyond what
  // the record describes or the page can hold would only be zeros.
  const int32_t entry_count =
      std::min(columns.ColumnCount(),
               std::max(static_cast<int32_t>(copy.Columns().size()), copy.MaxColumnCount()));
  // With a count of 500, two described columns and room for 10, ten entries are written: two from
  // the record and eight blank ones. With a count of 2 and five described columns, only the first
  // two are written.
  std::vector<std::unique_ptr<ColumnInfo>> entries;
  for (int32_t i = 0; i < entry_count; ++i) {
    const bool described = i < static_cast<int32_t>(copy.Columns().size());
    const ColumnInfoUI column = described ? copy.Columns()[static_cast<size_t>(i)] : ColumnInfoUI{};
    entries.push_back(
        std::make_unique<ColumnInfo>(ColumnInfo{column.width.Value(), column.spacing.Value()}));
  }
  columns.SetColumns(std::move(entries));
}

std::unique_ptr<SectionColumnsSetupModifier> CreateSectionColumnsSetupModifier(
    const ColumnsInfoUI& info) {
  return std::make_unique<SectionColumnsSetupModifier>(info);
}

}  // namespace qw
