/*
 * Styles a tag from the style-sheet rules and from its own style attribute. CssRuleIndex files
 * rule positions by the id, class or name that a selector's last part asks for, so that
 * TagBaseHelper tests candidates instead of the whole list. For a rule that matches, Resolve turns
 * relative units into absolute ones and Merge writes the values into the formatting the importer's
 * Position points to. Rules run in list order and the style attribute last, so a later character
 * or paragraph value replaces an earlier one. Update has to run before Candidates can report newly
 * added rules.
 */
#include "formats/html/css/css_application.h"

#include <algorithm>

#include "base/rounding.h"
#include "base/utf.h"
#include "model/core/unit_converters.h"

namespace qw {

namespace {

// The size test comes first because the subtraction would wrap around for a text shorter than the
// end.
bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool ConnectorAccepts(std::u16string_view connector, std::u16string_view v, std::u16string_view s) {
  if (connector == u"=" || connector == u"~=") return v == s;
  if (connector == u"^=") return StartsWithIgnoringAsciiCase(v, s);
  if (connector == u"$=") return EndsWith(v, s);
  if (connector == u"*=") return v.find(s) != std::u16string_view::npos;
  // The size test guards the read of v[s.size()]. The selector value "en" accepts "en" and "en-US"
  // but not "english".
  if (connector == u"|=")
    return v == s ||
           (v.size() > s.size() && StartsWithIgnoringAsciiCase(v, s) && v[s.size()] == u'-');
  // A connector not listed above, the empty one included, accepts whatever value the attribute
  // has, so its presence is enough.
  return true;
}

// Copies each value the source sets, with its flag, into the target's record.
template <typename Record, typename ForEach>
void MergeRecord(Record& target, const Record& source, ForEach for_each) {
  // Works on copies and writes them back with one ReplaceInfo after the loop. A value the source
  // does not set keeps its content and its flag in the target.
  auto info = target.Info();
  auto options = target.Options();
  for_each([&](const auto& value) {
    if (!source.Options().GetValue(value.option)) return;
    info.*value.field = source.Info().*value.field;
    options.SetValue(value.option, true);
  });
  target.ReplaceInfo(info, options);
}

}  // namespace

namespace {

// Makes the class keys of the index agree with MatchesAt, which compares classes without regard to
// ASCII case. Letters outside ASCII stay as they are.
std::u16string AsciiLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return lower;
}

}  // namespace

// With indexed_ at 0 the next Update files the list from its first rule. The groups have to be
// emptied along with it, since their positions refer to the former list.
void CssRuleIndex::Invalidate() {
  indexed_ = 0;
  universal_.clear();
  by_name_.clear();
  by_id_.clear();
  by_class_.clear();
}

// Files just the rules added since the last call. A list that got shorter is noticed and filed
// anew; one whose rules were replaced without getting shorter is not, so Invalidate has to come
// first in that case.
void CssRuleIndex::Update(const CssElementList& rules, const ICssStyleContext& context) {
  if (rules.size() < indexed_) Invalidate();
  for (; indexed_ < rules.size(); ++indexed_) {
    const auto position = static_cast<int32_t>(indexed_);
    const std::vector<SelectorElement>& elements = rules[indexed_]->Selector().Elements();
    // A selector without parts is filed so that it has a place in the index, but Matches rejects
    // it.
    if (elements.empty()) {
      universal_.push_back(position);
      continue;
    }
    const SimpleSelector& subject = elements.back().simple_selector;
    // One key per rule is enough, because a tag has to meet the id, the classes and the name
    // together. The id is tried first, then the first class, then the name: "p.note.big" goes
    // under "note", and MatchesAt checks the rest.
    if (!subject.id.empty()) {
      by_id_[subject.id].push_back(position);
    } else if (!subject.classes.empty()) {
      by_class_[AsciiLower(subject.classes.front())].push_back(position);
    } else if (!subject.name.empty() && subject.name != u"*") {
      // A name the reader does not know matches no tag.
      if (const std::optional<int32_t> id = context.GetTagNameId(subject.name))
        by_name_[*id].push_back(position);
    } else {
      // Reached by "*" and by a last part with neither id, class nor name, such as an attribute
      // test alone. These rules are candidates for every tag.
      universal_.push_back(position);
    }
  }
}

// Replaces the content of out with the rules whose last part may fit the tag. Some of them may
// still not match, so the caller has to run Matches on each.
void CssRuleIndex::Candidates(const ICssStyledTag& tag, std::vector<int32_t>& out) const {
  out = universal_;
  const auto add = [&out](const std::vector<int32_t>& group) {
    out.insert(out.end(), group.begin(), group.end());
  };
  if (const auto it = by_name_.find(tag.NameId()); it != by_name_.end()) add(it->second);
  if (!tag.Id().empty())
    if (const auto it = by_id_.find(tag.Id()); it != by_id_.end()) add(it->second);
  for (const std::u16string& class_name : tag.Classes())
    if (const auto it = by_class_.find(AsciiLower(class_name)); it != by_class_.end())
      add(it->second);
  // The groups were appended one after another, so sorting restores list order, which decides
  // whose value is written last. Dropping duplicates matters for a tag with the classes "a" and
  // "A", which fetch the same group twice.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Keeps pointers, so both arguments must outlive the helper. The tag is found on the stack by its
// address; a copy of it would not be recognised.
TagBaseHelper::TagBaseHelper(ICssStyleContext& importer, const ICssStyledTag& tag_base)
    : importer_(&importer), tag_base_(&tag_base) {}

ParagraphFormattingOptions TagBaseHelper::ApplyMatchingStyles(
    const CssProperties* style_attribute_properties) {
  ParagraphFormattingOptions options = ApplyAll(style_attribute_properties);
  // Resolve measures relative lengths by the current font size, so lengths resolved before a rule
  // changed that size rest on the former one, and a second pass computes them anew. A relative
  // font size is based on the innermost old size or the root size instead, so the second pass does
  // not scale it twice.
  if (importer_->TagsStackCount() > 0 && importer_->Position().character->Info().double_font_size !=
                                             importer_->InnermostOldDoubleFontSize()) {
    options =
        ParagraphFormattingOptions(options.Value() | ApplyAll(style_attribute_properties).Value());
  }
  return options;
}

ParagraphFormattingOptions TagBaseHelper::ApplyAll(
    const CssProperties* style_attribute_properties) {
  uint32_t options = 0;
  const CssElementList& rules = importer_->StyleTagCollection();
  // Without an index the whole list is tested in order, with the same outcome.
  if (const CssRuleIndex* index = rules.empty() ? nullptr : importer_->RuleIndex()) {
    // The subject is the tag itself, or the innermost open tag for one never pushed (a break).
    const int32_t count = importer_->TagsStackCount();
    // Has to be chosen the way TestElement chooses it for the last part, or the candidates would
    // belong to another tag than the one tested.
    int32_t subject = count - 1;
    for (int32_t i = count - 1; i >= 0; --i) {
      if (&importer_->TagsStackItem(i) == tag_base_) {
        subject = i;
        break;
      }
    }
    // With an empty stack there is no subject and no sheet rule applies; MatchesAt would reject
    // the index -1 as well.
    if (subject >= 0) {
      std::vector<int32_t> candidates;
      index->Candidates(importer_->TagsStackItem(subject), candidates);
      for (const int32_t i : candidates) {
        const CssElement& element = *rules[static_cast<size_t>(i)];
        // Rules are resolved and merged one by one, so a font size set by an earlier rule is
        // already current when the next rule's relative lengths are resolved.
        if (Matches(element.Selector())) options |= Merge(Resolve(element.Properties())).Value();
      }
    }
  } else {
    for (const std::unique_ptr<CssElement>& element : rules) {
      if (Matches(element->Selector())) options |= Merge(Resolve(element->Properties())).Value();
    }
  }
  // Comes after the sheet rules so that its values are the last ones written.
  if (style_attribute_properties) options |= Merge(Resolve(*style_attribute_properties)).Value();
  return ParagraphFormattingOptions(options);
}

// ---- matching ----

bool TagBaseHelper::Matches(const Selector& selector) {
  // Walks from the last part to the first. A part's combinator links it to the part on its left,
  // and None marks the leftmost. For "div > p", p is tested against the tag itself, then div, with
  // RightAngle pending, against the tag's parent.
  Combinator pending = Combinator::None;
  const std::vector<SelectorElement>& elements = selector.Elements();
  for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
    if (!TestElement(*element, pending)) return false;
    if (element->combinator == Combinator::None) return true;
    pending = element->combinator;
  }
  // Reached by a selector without parts or one whose leftmost part still carries a combinator.
  return false;
}

// Moves current_tag_index_ as it goes: None places it on the tag, and the other cases start from
// where the previous test left it. The parts therefore have to be tested in the order Matches
// uses.
bool TagBaseHelper::TestElement(const SelectorElement& element, Combinator combinator) {
  switch (combinator) {
    case Combinator::None: {
      const int32_t count = importer_->TagsStackCount();
      // Tags that are never pushed (line breaks) are styled as the innermost open tag.
      current_tag_index_ = count - 1;
      for (int32_t i = count - 1; i >= 0; --i) {
        if (&importer_->TagsStackItem(i) == tag_base_) {
          current_tag_index_ = i;
          break;
        }
      }
      return MatchesAt(element.simple_selector, current_tag_index_);
    }
    case Combinator::WhiteSpace: {
      // The bound is saved first because the loop overwrites current_tag_index_. The search runs
      // from the outermost tag inwards and stops at the first one that fits.
      const int32_t below = current_tag_index_;
      for (int32_t i = 0; i < below; ++i) {
        current_tag_index_ = i;
        if (MatchesAt(element.simple_selector, i)) return true;
      }
      return false;
    }
    case Combinator::RightAngle:
      // Index 0 is the outermost tag and has no parent.
      if (current_tag_index_ <= 0) return false;
      --current_tag_index_;
      return MatchesAt(element.simple_selector, current_tag_index_);
    case Combinator::PlusSign:
      // Siblings are not tracked: the condition is taken as met.
      return true;
  }
  return false;
}

bool TagBaseHelper::MatchesAt(const SimpleSelector& selector, int32_t index) const {
  // The index is -1 when the stack is empty.
  if (index < 0 || index >= importer_->TagsStackCount()) return false;
  const ICssStyledTag& tag = importer_->TagsStackItem(index);
  if (!selector.name.empty() && selector.name != u"*") {
    const std::optional<int32_t> id = importer_->GetTagNameId(selector.name);
    if (!id || *id != tag.NameId()) return false;
  }
  if (!selector.id.empty() && selector.id != tag.Id()) return false;
  // The tag must carry each class of the selector, in whatever order. Case is ignored here, unlike
  // for the id above.
  for (const std::u16string& class_name : selector.classes) {
    if (std::none_of(tag.Classes().begin(), tag.Classes().end(), [&](const std::u16string& own) {
          return EqualsIgnoringAsciiCase(own, class_name);
        }))
      return false;
  }
  // Pseudo-classes describe states a document being read never has.
  if (!selector.pseudo_classes.empty()) return false;
  for (const SelectorAttribute& attribute : selector.selector_attributes)
    if (!AttributeMatches(attribute)) return false;
  return true;
}

bool TagBaseHelper::AttributeMatches(const SelectorAttribute& attribute) const {
  for (const CssElementAttribute& own : importer_->CurrentElementAttributes()) {
    if (own.name == attribute.attribute_name &&
        ConnectorAccepts(attribute.attribute_connector, own.value, attribute.attribute_value))
      return true;
  }
  return false;
}

// ---- relative units ----

WidthUnitInfo TagBaseHelper::GetRelativeWidth(const DocumentModelUnitConverter& unit_converter,
                                              std::u16string_view relative_unit,
                                              float relative_value, int32_t font_size_points,
                                              int32_t root_double_font_size) {
  const double value = relative_value;
  WidthUnitInfo width;
  // Points are cut to whole ones before the conversion: 1.5em at 11 points is 16.5 and counts as
  // 16.
  const auto model_units = [&](double points) {
    width.type = WidthUnitType::ModelUnits;
    width.value = unit_converter.PointsToModelUnits(TruncToInt32(points));
  };
  if (relative_unit == u"em") {
    model_units(value * font_size_points);
  } else if (relative_unit == u"ex") {
    model_units(value * font_size_points / 2);
  } else if (relative_unit == u"%") {
    width.type = WidthUnitType::FiftiethsOfPercent;
    // 50% becomes 2500.
    width.value = TruncToInt32(value * 50);
  } else if (relative_unit == u"rem") {
    // The root size comes doubled, hence the halving: 2rem with a root of 24 is 24 points.
    model_units(value * root_double_font_size / 2);
  }
  // A unit not listed above leaves the width as it was constructed.
  return width;
}

const CssProperties& TagBaseHelper::Resolve(const CssProperties& properties) {
  const RelativeProperties& relative = properties.RelativeProperties();
  // Without relative values the argument itself is returned and no copy is made.
  if (!relative.HasRelativeProperties()) return properties;
  const DocumentModelUnitConverter& units = importer_->UnitConverter();
  // The copy leaves the rule's own relative values intact, so it can be resolved again for a tag
  // with another font size.
  auto copy = std::make_unique<CssProperties>(units);
  copy->CopyFrom(properties);
  const CssPositionProperties position = importer_->Position();
  // Twice the size in points: 24 stands for 12 points.
  const int32_t f = position.character->Info().double_font_size;
  const int64_t page_width = importer_->PageWidth();
  const int32_t root = importer_->RootDoubleFontSize();

  CssParagraphFormatting& paragraph = copy->CssParagraphProperties();
  const ParagraphFormattingInfo& info = paragraph.Info();
  // A percentage is a share of the page width: 10 with a width of 12000 gives 1200. An em value is
  // held in hundredths: 150 with f at 24 is 18 points, then converted to model units.
  const auto length = [&](const std::u16string& unit, int32_t value) {
    if (unit == u"%") return RoundHalfEvenToInt32(static_cast<double>(value) * page_width / 100);
    return units.PointsToModelUnits(RoundHalfEvenToInt32(f / 2.0 * value / 100));
  };
  // The first-line indent and the two spacings stop at 0, while the left and right indents may go
  // negative.
  if (RelativeProperties::IsRelative(relative.unit_relative_first_line_indent))
    paragraph.SetFirstLineIndent(
        std::max(0, length(relative.unit_relative_first_line_indent, info.first_line_indent)));
  if (RelativeProperties::IsRelative(relative.unit_relative_left_indent)) {
    const int32_t indent = length(relative.unit_relative_left_indent, info.left_indent);
    paragraph.SetLeftIndent(indent);
    // The table indent follows the resolved left indent only where the properties set a table
    // indent, so others do not gain one.
    if (copy->TableProperties().UseIndent())
      copy->TableProperties().SetIndent({WidthUnitType::ModelUnits, indent});
  }
  if (RelativeProperties::IsRelative(relative.unit_relative_right_indent))
    paragraph.SetRightIndent(length(relative.unit_relative_right_indent, info.right_indent));
  if (RelativeProperties::IsRelative(relative.unit_relative_spacing_after))
    paragraph.SetSpacingAfter(
        std::max(0, length(relative.unit_relative_spacing_after, info.spacing_after)));
  if (RelativeProperties::IsRelative(relative.unit_relative_spacing_before))
    paragraph.SetSpacingBefore(
        std::max(0, length(relative.unit_relative_spacing_before, info.spacing_before)));
  if (RelativeProperties::IsRelative(relative.unit_relative_line_spacing)) {
    // Copied before the setters run, since info may refer to the very record they change.
    const float amount = info.line_spacing;
    if (relative.unit_relative_line_spacing == u"%") {
      // 150% becomes the factor 1.5.
      paragraph.SetMultipleLineSpacing(amount / 100);
      paragraph.SetLineSpacing(amount / 100);
    } else {
      // With f at 24, an amount of 150 gives 18 points.
      paragraph.SetLineSpacing(units.PointsToModelUnitsF(static_cast<float>(f * amount / 200.0)));
    }
  }
  if (RelativeProperties::IsRelative(relative.unit_relative_font_size)) {
    const double stored = copy->CssCharacterProperties().Info().double_font_size;
    // While tags are open the base is not f, because f may already hold a size set for this same
    // tag.
    const int32_t base = relative.unit_relative_font_size == u"rem" ? root
                         : importer_->TagsStackCount() > 0 ? importer_->InnermostOldDoubleFontSize()
                                                           : f;
    // A stored 200 gives the base back, and 300 with a base of 24 gives 36, that is 18 points. The
    // result never drops below 1.
    copy->CssCharacterProperties().SetDoubleFontSize(
        std::max(1, RoundHalfEvenToInt32(stored * base / 200)));
  }
  if (RelativeProperties::IsRelative(relative.unit_relative_width)) {
    // Integer division drops a half point: 25 counts as 12 points.
    const int32_t points = f / 2;
    const auto clamp = [](WidthUnitInfo width) {
      width.value = std::max(0, width.value);
      return width;
    };
    const WidthUnitInfo width = clamp(GetRelativeWidth(units, relative.unit_relative_width,
                                                       relative.relative_width, points, root));
    // Merge hands on the cell, table and image records without asking what kind of tag it styles,
    // so all three get the width.
    copy->CellProperties().SetPreferredWidth(width);
    copy->TableProperties().SetWidth(width);
    copy->ImageProperties().SetWidth(width);
    // An absolute height stays as written; only a relative one is resolved here.
    if (RelativeProperties::IsRelative(relative.unit_relative_height))
      copy->ImageProperties().SetHeight(clamp(GetRelativeWidth(
          units, relative.unit_relative_height, relative.relative_height, points, root)));
  }
  // The helper owns the copy, and the returned reference holds until the next call that makes one.
  // ApplyAll merges each result before it resolves another.
  prev_relative_properties_ = std::move(copy);
  return *prev_relative_properties_;
}

// ---- merging ----

ParagraphFormattingOptions TagBaseHelper::Merge(const CssProperties& properties) {
  // Holds pointers into the importer's current formatting, so the writes below take effect there.
  const CssPositionProperties position = importer_->Position();
  // The cast to the base is needed because MergeRecord deduces one type from both records.
  MergeRecord(*position.character,
              static_cast<const CharacterFormattingBase&>(properties.CssCharacterProperties()),
              [](auto visit) { ForEachCharacterValue(visit); });

  const ParagraphFormattingBase& paragraph = properties.CssParagraphProperties();
  MergeRecord(*position.paragraph, paragraph, [](auto visit) { ForEachParagraphValue(visit); });
  using O = UsedParagraphFormattingOption;
  // Read after MergeRecord, so it already contains the new values. The ReplaceInfo that follows
  // can change just the two auto-spacing fields and keeps the options.
  ParagraphFormattingInfo merged = position.paragraph->Info();
  const ParagraphFormattingOptions own = paragraph.Options();
  // A spacing written without auto spacing replaces the auto spacing of the surrounding text.
  if (own.GetValue(O::UseSpacingBefore) && !own.GetValue(O::UseBeforeAutoSpacing))
    merged.before_auto_spacing = false;
  if (own.GetValue(O::UseSpacingAfter) && !own.GetValue(O::UseAfterAutoSpacing))
    merged.after_auto_spacing = false;
  position.paragraph->ReplaceInfo(merged, position.paragraph->Options());

  *position.list_level = properties.ListLevelProperties().MergeWith(*position.list_level);
  position.table->CopyFrom(properties.TableProperties().MergeWith(*position.table));
  *position.row = properties.RowProperties().MergeWith(*position.row);
  *position.image = properties.ImageProperties().MergeWith(*position.image);

  // A column span already on the cell is saved and put back after the merge, so that a rule cannot
  // change it; 0 counts as not set.
  const int32_t column_span = position.cell->ColumnSpan();
  CssCellProperties cell = properties.CellProperties().MergeWith(*position.cell);
  if (column_span > 0) cell.SetColumnSpan(column_span);
  // The properties keep their borders apart from the cell record, so they are merged into the cell
  // here, one side at a time.
  const HtmlBordersProperties& borders = properties.BordersProperties();
  HtmlBordersProperties& cell_borders = cell.Borders();
  cell_borders.TopBorder() = borders.TopBorder().MergeWith(cell_borders.TopBorder());
  cell_borders.LeftBorder() = borders.LeftBorder().MergeWith(cell_borders.LeftBorder());
  cell_borders.RightBorder() = borders.RightBorder().MergeWith(cell_borders.RightBorder());
  cell_borders.BottomBorder() = borders.BottomBorder().MergeWith(cell_borders.BottomBorder());
  *position.cell = cell;
  // Reports the paragraph options these properties carry, not those gathered at the position;
  // ApplyAll combines them with a bitwise or.
  return own;
}

}  // namespace qw
