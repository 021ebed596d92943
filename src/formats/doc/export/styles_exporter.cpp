/*
 * Builds the numbered style table and the list tables of a DOC file from the document model, and
 * turns the formatting of runs, paragraphs and list levels into modifier bytes. CreateStyleSheet
 * has to run first: it gives model styles their istd, the index by which the file's records name a
 * style, and the index lookups, the run modifiers and ListsExporter read those assignments.
 * CreateLists comes next, then the RecordListCharacterPosition calls, and
 * WriteListOverrideFormatInformation last, because it uses up the recorded positions. Style, run
 * and list level conversion share one font helper, which grows whenever a new font name turns up.
 */
#include "formats/doc/export/styles_exporter.h"

#include <algorithm>
#include <numeric>

#include <unicode/uchar.h>

#include "base/byte_writer.h"
#include "formats/doc/export/property_actions.h"
#include "formats/doc/export/table_actions.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_table.h"
#include "model/document/model_tiers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw::doc {
namespace {

// Entered by the FontsExportHelper constructor, so it holds index 0 of the font table before a
// style or run asks for a font.
constexpr char16_t kDefaultFontName[] = u"Times New Roman";
// Istds 0 to 14 are reserved: 0 for the normal style, 1 to 9 for the headings, 10 for the default
// character style, 11 for the normal table and 12 for "No List". The other styles are numbered
// from 15 up.
constexpr int32_t kFixedStylesCount = 15;
constexpr int32_t kDefaultParagraphFontIdentifier = 65;
constexpr int32_t kNoListIdentifier = 107;
constexpr int32_t kNoListIndex = 12;
constexpr int32_t kTableNormalIndex = 11;
constexpr int32_t kTableNormalIdentifier = 105;
constexpr char16_t kTableNormalName[] = u"Table Normal";
// Style names are cut to what older readers accept.
constexpr size_t kMaxStyleNameLength = 253;

// Folds one UTF-16 unit at a time. Surrogate halves fold to themselves, so letters outside the
// basic plane still compare by case. The length never changes.
std::u16string FoldCase(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& ch : folded) ch = static_cast<char16_t>(u_foldCase(ch, U_FOLD_CASE_DEFAULT));
  return folded;
}

// Control characters, unpaired surrogates and U+FFFF dropped; cut to the length the file holds.
std::u16string CleanName(std::u16string_view name, size_t max_length) {
  // The limit counts UTF-16 units, not characters, and dropped units do not count towards it.
  std::u16string clean;
  for (size_t i = 0; i < name.size() && clean.size() < max_length; ++i) {
    const char16_t ch = name[i];
    if (ch < 32 || ch == 0xFFFF || ch == 0xFFFE) continue;
    if (ch >= 0xD800 && ch <= 0xDBFF) {
      // A pair goes in whole or not at all. With a limit of 42 and 41 units already taken, the
      // high half is skipped here and the low half by the test below, so the cut never leaves half
      // a character at the end.
      if (i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF &&
          clean.size() + 2 <= max_length) {
        clean.push_back(ch);
        clean.push_back(name[++i]);
      }
      continue;
    }
    if (ch >= 0xDC00 && ch <= 0xDFFF) continue;
    clean.push_back(ch);
  }
  return clean;
}

}  // namespace

// Enters the default font at once, so index 0 is a real font even when the document names none.
FontsExportHelper::FontsExportHelper() { GetFontIndexByName(kDefaultFontName); }

// Looks a font up without regard to case and adds it when it is new. The index offered to
// try_emplace is the current size of names_, so the map and the list stay in step. The first
// spelling is the one kept: "Arial" followed by "ARIAL" gives one entry, "Arial".
int32_t FontsExportHelper::GetFontIndexByName(std::u16string_view name) {
  const auto [it, added] =
      index_by_folded_name_.try_emplace(FoldCase(name), static_cast<int32_t>(names_.size()));
  if (added) names_.emplace_back(name);
  return it->second;
}

// An index outside the table gives an empty name rather than an error.
std::u16string FontsExportHelper::GetFontNameByIndex(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < names_.size()
             ? names_[static_cast<size_t>(index)]
             : std::u16string();
}

// Records the name so that later styles see it as taken. emplace leaves an existing entry alone:
// if two styles arrive with one name, the lookup by name keeps answering with the first istd,
// while the caller still gets the istd it passed in.
int32_t StylesExporter::Assign(const std::u16string& name, int32_t istd) {
  istd_by_name_.emplace(name, istd);
  return istd;
}

// Tries "Name (1)", "Name (2)" and so on until one is free. It does not reserve the result; the
// caller must pass it to Assign before asking for the next name, or two styles could receive the
// same one.
std::u16string StylesExporter::UniqueName(const std::u16string& name) const {
  if (!istd_by_name_.contains(name)) return name;
  for (int32_t n = 1;; ++n) {
    std::u16string candidate = name + u" (";
    for (char c : std::to_string(n)) candidate.push_back(static_cast<char16_t>(c));
    candidate += u")";
    if (!istd_by_name_.contains(candidate)) return candidate;
  }
}

namespace {

// Works on merged copies, so the model's style is not changed by the defaults added for a root
// style. Base, link and next style are left to CreateStyleSheet, which knows the istds.
std::unique_ptr<ParagraphStyleDescription> DescribeParagraphStyle(CustomDocumentModel& model,
                                                                  const ParagraphStyle& style,
                                                                  FontsExportHelper& fonts) {
  auto description = std::make_unique<ParagraphStyleDescription>();
  MergedCharacterProperties character(style.CharacterProperties());
  MergedParagraphProperties paragraph(style.ParagraphProperties());
  // A root style carries the document's defaults, which a reader would otherwise take from the
  // format's own; its font and size always. Indents of 0 the style does not set stay unwritten:
  // written as the style's they would hide the indents of the style's list levels.
  if (style.Parent() == nullptr) {
    // Taken before the merge, since afterwards an indent the style sets can't be told from one
    // that came with the defaults.
    const ParagraphFormattingOptions own = paragraph.Options();
    paragraph.Merge(model.DefaultParagraphProperties());
    ParagraphFormattingOptions merged = paragraph.Options();
    using P = UsedParagraphFormattingOption;
    const ParagraphFormattingInfo& values = paragraph.Info();
    const std::pair<P, int32_t> indents[] = {{P::UseLeftIndent, values.left_indent},
                                             {P::UseRightIndent, values.right_indent},
                                             {P::UseFirstLineIndent, values.first_line_indent}};
    // An indent is dropped only if the style does not set it and its merged value is 0. A default
    // left indent of 720 stays written, and so does a 0 the style sets itself.
    for (const auto& [option, value] : indents)
      if (!own.GetValue(option) && value == 0) merged.SetValue(option, false);
    paragraph.SetOptions(merged);
    character.Merge(model.DefaultCharacterProperties());
    CharacterFormattingOptions options = character.Options();
    // Switched on even if neither the style nor the defaults set them, so a root style's font and
    // size never depend on what a reader assumes.
    options.SetValue(UsedCharacterFormattingOption::UseFontName, true);
    options.SetValue(UsedCharacterFormattingOption::UseDoubleFontSize, true);
    character.SetOptions(options);
  }
  const int32_t font = fonts.GetFontIndexByName(character.Info().font_name);
  CharacterPropertiesActions characters(model, &character.Info(), character.Options(), font);
  // The paragraph style index of -1 matches no style, which keeps out the rule that a style-10 run
  // in a normal-style paragraph always carries its size. A style writes a size only when its
  // options say so.
  description->character_upx =
      characters.CreateCharacterPropertiesModifiers(kDefaultCharacterStyleIndex, -1, false);
  // The source below holds plain pointers to this copy and to the merged paragraph record, so both
  // must live until the modifiers have been created.
  const TabFormattingInfo tabs = style.Tabs().Info();
  ParagraphModifierSource source{.info = &paragraph.Info(),
                                 .options = paragraph.Options(),
                                 .tabs = &tabs,
                                 .numbering_list_index = style.GetOwnNumberingListIndex(),
                                 .list_level_index = style.GetOwnListLevelIndex(),
                                 .frame = style.FrameProperties()};
  description->paragraph_upx =
      ParagraphPropertiesActions(model, source).CreateParagraphPropertyModifiers();
  description->hidden = style.Hidden();
  description->q_format = style.Primary();
  return description;
}

}  // namespace

// Works in two passes: the first gives out istds and names, the second builds the descriptions and
// puts each into the slot of its istd. A style left at -1 in the first pass is skipped in the
// second. The sheet and the name map are rebuilt from scratch on each call, but the font helper
// keeps the fonts it already has.
void StylesExporter::CreateStyleSheet() {
  sheet_ = DocStyleSheet::CreateDefault();
  DocStyleSheet& sheet = *sheet_;
  istd_by_name_.clear();
  auto& defaults = model_.DefaultCharacterProperties().Info();
  // Without a font among the document's defaults, the value from the default sheet stays.
  if (defaults.Options().GetValue(UsedCharacterFormattingOption::UseFontName))
    sheet.styles_information.default_ascii_font =
        static_cast<uint16_t>(fonts_.GetFontIndexByName(defaults.Info().font_name));
  // Slots 0 to 12 are filled below if the model has a style for them, and 12 in any case. Nothing
  // here fills 13 and 14, but they still count, so the first free istd is 15.
  sheet.styles.resize(kFixedStylesCount);

  ParagraphStyleCollection& paragraphs = model_.ParagraphStyles();
  CharacterStyleCollection& characters = model_.CharacterStyles();
  NumberingListStyleCollection& lists = numbering_.NumberingListStyles();
  TableStyleCollection& tables = TableStylesOf(AsDocumentModel(model_));
  // These four tables map a model index to an istd; -1 means the style has no entry in the file.
  paragraph_istd_.assign(static_cast<size_t>(paragraphs.Count()), -1);
  table_istd_.assign(static_cast<size_t>(tables.Count()), -1);
  character_istd_.assign(static_cast<size_t>(characters.Count()), -1);
  numbering_istd_.assign(static_cast<size_t>(lists.Count()), -1);

  // The fixed entries first.
  int32_t normal = paragraphs.GetStyleIndexByName(u"Normal");
  // Without a style called "Normal", the first paragraph style takes istd 0, the index that
  // GetParagraphStyleIndex falls back to.
  if (normal < 0 && paragraphs.Count() > 0) normal = 0;
  std::vector<std::pair<int32_t, int32_t>> fixed;  // model index, istd
  if (normal >= 0) fixed.emplace_back(normal, 0);
  for (int32_t level = 1; level <= 9; ++level) {
    std::u16string name = u"Heading ";
    name.push_back(static_cast<char16_t>(u'0' + level));
    const int32_t index = paragraphs.GetStyleIndexByName(name);
    // The second test keeps a style from getting two istds. If there is no "Normal" and "Heading
    // 1" is the first style, it already holds istd 0 and must not move to 1.
    if (index >= 0 && index != normal) fixed.emplace_back(index, level);
  }
  for (const auto& [index, istd] : fixed) {
    paragraph_istd_[static_cast<size_t>(index)] =
        Assign(CleanName(paragraphs.GetItemBase(index)->StyleName(), kMaxStyleNameLength), istd);
  }
  // Falls back to the first character style when none has this name. Whichever is chosen is
  // entered as "Default Paragraph Font", not under its own name, and the second pass writes that
  // same name.
  const int32_t default_font = characters.GetStyleIndexByName(u"Default Paragraph Font");
  const int32_t default_character =
      default_font >= 0 ? default_font : (characters.Count() > 0 ? 0 : -1);
  if (default_character >= 0)
    character_istd_[static_cast<size_t>(default_character)] =
        Assign(u"Default Paragraph Font", kDefaultCharacterStyleIndex);
  const int32_t table_normal = tables.GetStyleIndexByName(kTableNormalName);
  if (table_normal >= 0 && !tables.GetItemBase(table_normal)->Deleted())
    table_istd_[static_cast<size_t>(table_normal)] = Assign(kTableNormalName, kTableNormalIndex);
  // Reserved even though no model style stands behind it. A paragraph or numbering style with this
  // name is then left out below, and a character or table style gets a numbered name.
  Assign(u"No List", kNoListIndex);

  // Every other style gets its istd before any reference between styles is written, so that
  // a base, link or next style later in the collections keeps its index.
  int32_t next_istd = kFixedStylesCount;
  std::vector<std::u16string> paragraph_names(paragraph_istd_.size());
  std::vector<std::u16string> character_names(character_istd_.size());
  std::vector<std::u16string> numbering_names(numbering_istd_.size());
  // Names are compared after cleaning, so two that differ only past the 253rd unit count as equal.
  // The second of two equal names gets no istd, and GetParagraphStyleIndex then answers 0 for its
  // paragraphs. Paragraph styles go before the other kinds, so in a clash of names they keep
  // theirs.
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const std::u16string name =
        CleanName(paragraphs.GetItemBase(i)->StyleName(), kMaxStyleNameLength);
    if (paragraph_istd_[static_cast<size_t>(i)] >= 0 || istd_by_name_.contains(name) ||
        paragraphs.GetItemBase(i)->Deleted())
      continue;
    paragraph_names[static_cast<size_t>(i)] = name;
    paragraph_istd_[static_cast<size_t>(i)] = Assign(name, next_istd++);
  }
  for (int32_t i = 0; i < characters.Count(); ++i) {
    if (character_istd_[static_cast<size_t>(i)] >= 0 || characters.GetItemBase(i)->Deleted())
      continue;
    // A character style named like a paragraph style keeps its runs apart under its own name.
    const std::u16string name =
        UniqueName(CleanName(characters.GetItemBase(i)->StyleName(), kMaxStyleNameLength));
    character_names[static_cast<size_t>(i)] = name;
    character_istd_[static_cast<size_t>(i)] = Assign(name, next_istd++);
  }
  // A numbering style needs a list to point to. One without a list, or whose name is taken, is
  // left out rather than renamed; GetNumberingStyleIndex then gives -1 and CreateLists writes no
  // link for it.
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const auto& style = static_cast<const NumberingListStyle&>(*lists.GetItemBase(i));
    const std::u16string name = CleanName(style.StyleName(), kMaxStyleNameLength);
    if (style.NumberingListIndex() < 0 || istd_by_name_.contains(name) || style.Deleted()) continue;
    numbering_names[static_cast<size_t>(i)] = name;
    numbering_istd_[static_cast<size_t>(i)] = Assign(name, next_istd++);
  }
  std::vector<std::u16string> table_names(table_istd_.size());
  for (int32_t i = 0; i < tables.Count(); ++i) {
    if (table_istd_[static_cast<size_t>(i)] >= 0 || tables.GetItemBase(i)->Deleted()) continue;
    // Rows name their table style by istd: a table style named like another style gets a name
    // of its own rather than being dropped, which would leave its tables without it.
    const std::u16string name =
        UniqueName(CleanName(tables.GetItemBase(i)->StyleName(), kMaxStyleNameLength));
    table_names[static_cast<size_t>(i)] = name;
    table_istd_[static_cast<size_t>(i)] = Assign(name, next_istd++);
  }
  // Makes room for every istd given out, so the second pass can store by index in whatever order
  // it visits the collections.
  sheet.styles.resize(static_cast<size_t>(next_istd));

  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const int32_t istd = paragraph_istd_[static_cast<size_t>(i)];
    if (istd < 0) continue;
    const auto& style = static_cast<const ParagraphStyle&>(*paragraphs.GetItemBase(i));
    auto description = DescribeParagraphStyle(model_, style, fonts_);
    description->style_index = istd;
    description->style_name = CleanName(style.StyleName(), kMaxStyleNameLength);
    // For the fixed paragraph styles the identifier equals the istd: 0 for the normal style, 3 for
    // "Heading 3". From 15 up, the one user identifier is written.
    description->style_identifier = istd == 0 ? 0 : istd <= 9 ? istd : kUserStyleIdentifier;
    description->base_style_index =
        style.Parent() ? paragraph_istd_[static_cast<size_t>(paragraphs.IndexOf(style.Parent()))]
                       : -1;
    // A heading without a base, or whose base has no entry in the file, is based on the normal
    // style. Other paragraph styles keep -1, meaning no base.
    if (istd >= 1 && istd <= 9 && description->base_style_index < 0)
      description->base_style_index = 0;
    // A style that names no next style is followed by itself.
    description->next_style_index =
        style.NextParagraphStyle()
            ? paragraph_istd_[static_cast<size_t>(paragraphs.IndexOf(style.NextParagraphStyle()))]
            : istd;
    description->linked_style_index = -1;
    // The link is stored on the character style, so finding it from the paragraph side takes a
    // search. If several character styles link to this one, the last in the collection wins.
    for (int32_t c = 0; c < characters.Count(); ++c) {
      const auto& character = static_cast<const CharacterStyle&>(*characters.GetItemBase(c));
      if (character.LinkedStyle() == &style)
        description->linked_style_index = character_istd_[static_cast<size_t>(c)];
    }
    sheet.styles[static_cast<size_t>(istd)] = std::move(description);
  }
  for (int32_t i = 0; i < characters.Count(); ++i) {
    const int32_t istd = character_istd_[static_cast<size_t>(i)];
    if (istd < 0) continue;
    const auto& style = static_cast<const CharacterStyle&>(*characters.GetItemBase(i));
    auto description = std::make_unique<CharacterStyleDescription>();
    const MergedCharacterProperties character(style.CharacterProperties());
    // The font index comes from the formatting merged over the style's bases, while the options
    // passed on are the style's own. A font that is merely inherited enters the font table but is
    // not written as the style's.
    const int32_t font =
        fonts_.GetFontIndexByName(style.GetMergedCharacterProperties().Info().font_name);
    description->character_upx =
        CharacterPropertiesActions(model_, &character.Info(), character.Options(), font)
            .CreateCharacterPropertiesModifiers(kDefaultCharacterStyleIndex, -1);
    description->style_index = istd;
    // The fixed style has no entry in character_names, because the first pass filled that only for
    // the styles numbered from 15 up.
    description->style_name = istd == kDefaultCharacterStyleIndex
                                  ? std::u16string(u"Default Paragraph Font")
                                  : character_names[static_cast<size_t>(i)];
    description->style_identifier = istd == kDefaultCharacterStyleIndex
                                        ? kDefaultParagraphFontIdentifier
                                        : kUserStyleIdentifier;
    description->hidden = style.Hidden();
    description->q_format = style.Primary();
    description->base_style_index =
        style.Parent() ? character_istd_[static_cast<size_t>(characters.IndexOf(style.Parent()))]
                       : -1;
    description->linked_style_index =
        style.LinkedStyle()
            ? paragraph_istd_[static_cast<size_t>(paragraphs.IndexOf(style.LinkedStyle()))]
            : -1;
    description->next_style_index = istd;
    sheet.styles[static_cast<size_t>(istd)] = std::move(description);
  }
  {
    // Slot 12 has no counterpart in the model, so its description is built by hand.
    auto no_list = std::make_unique<ListStyleDescription>();
    no_list->style_index = kNoListIndex;
    no_list->style_identifier = kNoListIdentifier;
    no_list->style_name = u"No List";
    no_list->next_style_index = kNoListIndex;
    sheet.styles[kNoListIndex] = std::move(no_list);
  }
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const int32_t istd = numbering_istd_[static_cast<size_t>(i)];
    if (istd < 0) continue;
    const auto& style = static_cast<const NumberingListStyle&>(*lists.GetItemBase(i));
    // The description is tied to the style's list by the model's list index; the first pass made
    // sure it is not negative.
    auto description = ListStyleDescription::Create(style.NumberingListIndex());
    description->style_index = istd;
    description->style_name = numbering_names[static_cast<size_t>(i)];
    description->hidden = style.Hidden();
    description->q_format = style.Primary();
    description->next_style_index = istd;
    description->base_style_index = -1;
    sheet.styles[static_cast<size_t>(istd)] = std::move(description);
  }
  for (int32_t i = 0; i < tables.Count(); ++i) {
    const int32_t istd = table_istd_[static_cast<size_t>(i)];
    if (istd < 0) continue;
    TableStyle& style = *tables.GetItem(i);
    auto description = std::make_unique<TableStyleDescription>();
    // Table styles get no document defaults, not even a root style. What is written is what the
    // style itself sets.
    const MergedCharacterProperties character(style.CharacterProperties());
    // Only a font the style sets goes into the font table.
    const int32_t font = character.Options().GetValue(UsedCharacterFormattingOption::UseFontName)
                             ? fonts_.GetFontIndexByName(character.Info().font_name)
                             : 0;
    description->character_upx =
        CharacterPropertiesActions(model_, &character.Info(), character.Options(), font)
            .CreateCharacterPropertiesModifiers(kDefaultCharacterStyleIndex, -1);
    const ParagraphFormattingBase& paragraph = style.ParagraphProperties().Info();
    const TabFormattingInfo tabs = style.Tabs().Info();
    // The list index stays at -1 and the frame at null: a table style carries neither numbering
    // nor a frame.
    const ParagraphModifierSource source{
        .info = &paragraph.Info(), .options = paragraph.Options(), .tabs = &tabs};
    description->paragraph_upx =
        ParagraphPropertiesActions(model_, source).CreateParagraphPropertyModifiers();
    description->table_upx = TableActions(style).CreateTablePropertyModifiers();
    description->style_index = istd;
    description->style_name = istd == kTableNormalIndex ? std::u16string(kTableNormalName)
                                                        : table_names[static_cast<size_t>(i)];
    description->style_identifier =
        istd == kTableNormalIndex ? kTableNormalIdentifier : kUserStyleIdentifier;
    description->hidden = style.Hidden();
    description->q_format = style.Primary();
    description->base_style_index =
        style.Parent() ? table_istd_[static_cast<size_t>(tables.IndexOf(style.Parent()))] : -1;
    description->next_style_index = istd;
    sheet.styles[static_cast<size_t>(istd)] = std::move(description);
  }
  // Counts slots, not styles: 20 styles beyond the fixed ones give 35, whether or not all the
  // reserved slots are filled.
  sheet.styles_information.styles_count = static_cast<uint16_t>(sheet.styles.size());
  sheet.styles_information.fixed_index_styles_count = kFixedStylesCount;
}

// An index out of range and a style without an entry both give 0, so the result can be stored as a
// paragraph's style without a further test.
int32_t StylesExporter::GetParagraphStyleIndex(int32_t model_index) const {
  if (model_index < 0 || static_cast<size_t>(model_index) >= paragraph_istd_.size()) return 0;
  return std::max(paragraph_istd_[static_cast<size_t>(model_index)], 0);
}

// Falls back to 10, the index for which no style modifier is written, so a run whose style has no
// entry is written as if it had none.
int32_t StylesExporter::GetCharacterStyleIndex(int32_t model_index) const {
  if (model_index < 0 || static_cast<size_t>(model_index) >= character_istd_.size())
    return kDefaultCharacterStyleIndex;
  const int32_t istd = character_istd_[static_cast<size_t>(model_index)];
  return istd < 0 ? kDefaultCharacterStyleIndex : istd;
}

// Unlike the paragraph and character lookups, this one reports a missing style as -1, and
// CreateLists tests for that before it records a link.
int32_t StylesExporter::GetNumberingStyleIndex(int32_t model_index) const {
  if (model_index < 0 || static_cast<size_t>(model_index) >= numbering_istd_.size()) return -1;
  return numbering_istd_[static_cast<size_t>(model_index)];
}

// -1 means the table style has no entry; the caller has to handle it.
int32_t StylesExporter::GetTableStyleIndex(int32_t model_index) const {
  if (model_index < 0 || static_cast<size_t>(model_index) >= table_istd_.size()) return -1;
  return table_istd_[static_cast<size_t>(model_index)];
}

// Expects the name as it was entered: cleaned, cut and, after a clash, with its number. The match
// is exact, including case, and a name not found gives -1.
int32_t StylesExporter::GetStyleIndexByName(const std::u16string& name) const {
  const auto found = istd_by_name_.find(name);
  return found == istd_by_name_.end() ? -1 : found->second;
}

// Gives the modifiers for one run. A null run stands for text without formatting of its own and
// gets just the style, special and picture modifiers. For a real run, table formatting is added to
// a copy, so the model's run stays as it is.
std::vector<uint8_t> StylesExporter::GetCharacterGroupPropertyModifiers(const TextRunBase* run,
                                                                        bool special) {
  if (run == nullptr) {
    return CharacterPropertiesActions(model_, nullptr, {},
                                      fonts_.GetFontIndexByName(kDefaultFontName))
        .CreateCharacterPropertiesModifiers(kDefaultCharacterStyleIndex, kNormalStyleIndex,
                                            special);
  }
  const CharacterFormattingBase& own = run->CharacterPropertiesInfo();
  // Font names are cleaned and cut to 42 units before the lookup, so two long names with the same
  // first 42 units share one entry.
  const int32_t font = fonts_.GetFontIndexByName(CleanName(run->FontName(), 42));
  const int32_t paragraph_istd = GetParagraphStyleIndex(run->Paragraph()->ParagraphStyleIndex());
  MergedCharacterProperties combined(own.Info(), own.Options());
  // In a cell, what the table's style gives the run where none of its styles sets a value: the
  // root style carries the document's defaults in the file, which would outrank it on reading.
  if (const CustomTableCell* cell = run->Paragraph()->GetCellCore()) {
    MergedCharacterProperties from_table;
    cell->MergeTableCharacterProperties(from_table, {});
    // A mask of the options to take from the table, from which the run, its character style and
    // its paragraph style each remove what they set. If the table sets bits 0110 and the run 0010,
    // 0100 is left; if the paragraph style sets 0100 as well, the mask is 0 and nothing is merged.
    uint16_t taken = from_table.Options().Value() & ~own.Options().Value();
    const CharacterStyleCollection& characters = model_.CharacterStyles();
    const int32_t character_style = run->CharacterStyleIndex();
    if (character_style >= 0 && character_style < characters.Count())
      taken &=
          ~characters.GetItem(character_style)->GetMergedCharacterProperties().Options().Value();
    const ParagraphStyleCollection& paragraphs = model_.ParagraphStyles();
    const int32_t paragraph_style = run->Paragraph()->ParagraphStyleIndex();
    if (paragraph_style >= 0 && paragraph_style < paragraphs.Count())
      taken &= ~static_cast<const ParagraphStyle&>(*paragraphs.GetItemBase(paragraph_style))
                    .GetMergedCharacterProperties()
                    .Options()
                    .Value();
    if (taken != 0) combined.Merge(from_table.Info(), CharacterFormattingOptions(taken));
  }
  return CharacterPropertiesActions(model_, &combined.Info(), combined.Options(), font)
      .CreateCharacterPropertiesModifiers(GetCharacterStyleIndex(run->CharacterStyleIndex()),
                                          paragraph_istd, special);
}

// Writes the level's own options, but takes the font index from its merged formatting. This can
// add a font to the helper, so CreateLists may extend the font table after the styles are done.
std::vector<uint8_t> StylesExporter::GetListLevelCharacterModifiers(
    const AbstractListLevel& level) {
  const CharacterFormattingBase& own = level.CharacterProperties().Info();
  const int32_t font = fonts_.GetFontIndexByName(level.MergedCharacterFormatting().font_name);
  return CharacterPropertiesActions(model_, &own.Info(), own.Options(), font)
      .CreateListLevelModifiers(level.ListLevelProperties().SuppressBulletResize());
}

namespace {

// A paragraph's own formatting, tabs, list and frame; the tabs live in `tabs`.
ParagraphModifierSource OwnParagraphSource(const Paragraph& paragraph,
                                           std::unique_ptr<TabFormattingInfo>& tabs) {
  const ParagraphFormattingBase& own = paragraph.ParagraphPropertiesInfo();
  // The source keeps a plain pointer to these tabs while the caller's unique_ptr owns them, so the
  // caller must hold on to it until the modifiers are created.
  tabs = paragraph.GetOwnTabs();
  return {.info = &own.Info(),
          .options = own.Options(),
          .tabs = tabs.get(),
          .numbering_list_index = paragraph.GetOwnNumberingListIndex(),
          .list_level_index = paragraph.GetOwnListLevelIndex(),
          .frame = paragraph.FrameProperties()};
}

}  // namespace

std::vector<uint8_t> StylesExporter::GetParagraphGroupPropertyModifiers(
    const Paragraph& paragraph) {
  std::unique_ptr<TabFormattingInfo> tabs;
  return ParagraphPropertiesActions(model_, OwnParagraphSource(paragraph, tabs))
      .CreateParagraphPropertyModifiers();
}

// Does for a paragraph in a cell what GetCharacterGroupPropertyModifiers does for a run: table
// formatting comes in where neither the paragraph nor its style sets a value. Tabs, list and frame
// stay the paragraph's own.
std::vector<uint8_t> StylesExporter::GetTableParagraphGroupPropertyModifiers(
    const Paragraph& paragraph, const TableCell& cell) {
  std::unique_ptr<TabFormattingInfo> tabs;
  ParagraphModifierSource source = OwnParagraphSource(paragraph, tabs);
  MergedParagraphProperties from_table;
  cell.MergeTableParagraphProperties(from_table, {});
  uint32_t taken = from_table.Options().Value() & ~source.options.Value();
  const ParagraphStyleCollection& styles = model_.ParagraphStyles();
  const int32_t style = paragraph.ParagraphStyleIndex();
  if (style >= 0 && style < styles.Count())
    taken &= ~static_cast<const ParagraphStyle&>(*styles.GetItemBase(style))
                  .GetMergedParagraphProperties()
                  .Options()
                  .Value();
  // Declared outside the branch because the source may point into it until the last line. With an
  // empty mask, the source keeps pointing at the paragraph's own record.
  MergedParagraphProperties combined(*source.info, source.options);
  if (taken != 0) {
    combined.Merge(from_table.Info(), ParagraphFormattingOptions(taken));
    source.info = &combined.Info();
    source.options = combined.Options();
  }
  return ParagraphPropertiesActions(model_, source).CreateParagraphPropertyModifiers();
}

// A level passes neither a list index nor a frame, so the source's defaults stand for both.
std::vector<uint8_t> StylesExporter::GetListLevelParagraphModifiers(
    const AbstractListLevel& level) {
  const ParagraphFormattingBase& own = level.ParagraphProperties().Info();
  const TabFormattingInfo& tabs = level.Tabs().Info();
  ParagraphModifierSource source{.info = &own.Info(), .options = own.Options(), .tabs = &tabs};
  return ParagraphPropertiesActions(model_, source).CreateParagraphPropertyModifiers();
}

// Converts a level of an abstract list or an overriding level of a list; index is its zero-based
// place, needed to turn a relative restart level into an absolute one.
DocListLevel ListsExporter::CreateLevel(const AbstractListLevel& level, int32_t index) {
  DocListLevel doc_level;
  const ListLevelProperties& source = level.ListLevelProperties();
  DocListLevelProperties& properties = doc_level.list_level_properties;
  properties.alignment = source.Alignment();
  properties.convert_previous_level_numbering_to_decimal =
      source.ConvertPreviousLevelNumberingToDecimal();
  properties.legacy = source.Legacy();
  properties.legacy_indent = source.LegacyIndent();
  properties.legacy_space = source.LegacySpace();
  properties.separator = source.Separator();
  properties.start = source.Start();
  properties.numbering_format = source.Format();
  // Both cases set the flag that makes the limit count. A suppressed restart gives limit 0.
  // Otherwise level 3 with a relative level of 1 gives 2, and level 1 with 3 is held at 0, since
  // -2 would wrap around in the unsigned byte. With neither, the defaults stay.
  if (source.SuppressRestart()) {
    properties.restart_level_limit = 0;
    properties.restart_after_level_limit = true;
  } else if (source.RelativeRestartLevel() != 0) {
    properties.restart_level_limit =
        static_cast<uint8_t>(std::max(0, index - source.RelativeRestartLevel()));
    properties.restart_after_level_limit = true;
  }
  doc_level.character_upx = styles_.GetListLevelCharacterModifiers(level);
  doc_level.paragraph_upx = styles_.GetListLevelParagraphModifiers(level);
  doc_level.SetDisplayFormatString(source.DisplayFormatString());
  return doc_level;
}

// Needs the finished style sheet: before that, level styles would all come out as 0 and no list
// style would be linked. It also clears the recorded character positions.
void ListsExporter::CreateLists() {
  DocumentNumbering& numbering = numbering_;
  const AbstractNumberingListCollection& abstract_lists = numbering.AbstractNumberingLists();
  std::vector<int32_t> order(static_cast<size_t>(abstract_lists.Count()));
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes and leaves the model's collection alone. Identifiers 7, 3, 5 give the order 1,
  // 2, 0; lists with equal identifiers keep their model order, so the result is repeatable.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return abstract_lists[a]->GetId() < abstract_lists[b]->GetId();
  });
  list_info_ = {};
  list_styles_.clear();
  for (size_t position = 0; position < order.size(); ++position) {
    const AbstractNumberingList& list = *abstract_lists[order[position]];
    DocListData data;
    DocListFormatting& formatting = data.list_formatting;
    formatting.list_identifier = list.GetId();
    // A list of its own (no style link or reference) gets a code from its place in the file,
    // so that two saves of one document give the same bytes.
    const bool styled = list.StyleLinkIndex() >= 0 || list.NumberingStyleReferenceIndex() >= 0;
    // The position counts styled lists too: a list of its own in third place gets 0x20000002
    // whatever comes before it.
    formatting.template_code =
        styled ? list.TemplateCode() : 0x20000000 + static_cast<int32_t>(position);
    formatting.simple_list = false;
    for (int32_t k = 0; k < kDocListLevelCount; ++k) {
      // Set before the test for missing levels, so 4095 stays both for a level without a paragraph
      // style and for one the list does not have.
      formatting.level_style_identifiers[static_cast<size_t>(k)] = 4095;
      if (k >= list.Levels().Count()) continue;
      const AbstractListLevel& level = list.Levels()[k];
      if (const ParagraphStyle* style = level.GetParagraphStyle()) {
        const int32_t index = model_.ParagraphStyles().IndexOf(style);
        formatting.level_style_identifiers[static_cast<size_t>(k)] =
            static_cast<int16_t>(styles_.GetParagraphStyleIndex(index));
      }
      data.levels_formatting.push_back(CreateLevel(level, k));
    }
    // Fills up with default levels, so each list is written with the same number of levels however
    // many the model has.
    while (data.levels_formatting.size() < static_cast<size_t>(kDocListLevelCount))
      data.levels_formatting.emplace_back();
    // The recorded position is the list's place in the sorted output, not its model index. The
    // flag tells the list that defines a style (true) from one that refers to it (false); a list
    // with both is treated as the defining one.
    if (list.StyleLinkIndex() >= 0) {
      const int32_t istd = styles_.GetNumberingStyleIndex(list.StyleLinkIndex());
      if (istd >= 0) list_styles_.push_back({static_cast<int32_t>(position), istd, true});
    } else if (list.NumberingStyleReferenceIndex() >= 0) {
      const int32_t istd = styles_.GetNumberingStyleIndex(list.NumberingStyleReferenceIndex());
      if (istd >= 0) list_styles_.push_back({static_cast<int32_t>(position), istd, false});
    }
    list_info_.list_data.push_back(std::move(data));
  }

  // One override per list, in model order and not sorted, because paragraphs and
  // RecordListCharacterPosition address these entries by the model's list index. A list that
  // changes nothing still gets an entry, or the later ones would shift.
  override_info_ = {};
  const NumberingListCollection& lists = numbering.NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const NumberingList& list = *lists[i];
    DocListOverrideLevelInformation data;
    for (int32_t k = 0; k < list.Levels().Count() && k < kDocListLevelCount; ++k) {
      const AbstractListLevel& level = list.Levels()[k];
      const auto* own = dynamic_cast<const OverrideListLevel*>(&level);
      // A level is written if it overrides the start value or is an overriding level in its own
      // right. The second kind also carries its full formatting below; the first just the start
      // value.
      if (!level.OverrideStart() && own == nullptr) continue;
      DocListOverrideLevelFormat override_level;
      override_level.start_at = level.NewStart();
      override_level.overridden_level = static_cast<uint8_t>(k);
      override_level.override_start = level.OverrideStart();
      if (own != nullptr) {
        override_level.override_formatting = true;
        override_level.override_level_formatting =
            std::make_unique<DocListLevel>(CreateLevel(level, k));
      }
      data.level_format_override_data.push_back(std::move(override_level));
    }
    DocListOverrideFormat format;
    // The identifier ties the override to its abstract list, so sorting those lists does not
    // disturb the link. The levels count must match the entries in the data pushed alongside it.
    format.list_identifier = list.AbstractNumberingList().GetId();
    format.levels_count = static_cast<uint8_t>(data.level_format_override_data.size());
    override_info_.format_override.push_back(format);
    override_info_.format_override_data.push_back(std::move(data));
  }
}

// Keeps the first position at which a list is used; -1 marks a list not yet seen, so 0 is a valid
// position. Negative list indexes, such as -1 for no list and -2 for numbering removed, are
// ignored. Calls belong after CreateLists, which builds the entries.
void ListsExporter::RecordListCharacterPosition(int32_t numbering_list_index, int32_t cp) {
  if (numbering_list_index < 0 ||
      static_cast<size_t>(numbering_list_index) >= override_info_.format_override_data.size())
    return;
  int32_t& position = override_info_.format_override_data[static_cast<size_t>(numbering_list_index)]
                          .character_position;
  if (position == -1) position = cp;
}

void ListsExporter::WriteListFormatInformation(ByteWriter& writer) const {
  list_info_.Write(writer);
}

// Changes the data it writes, so call it once, after the last RecordListCharacterPosition. It
// resets the positions to -1, and a second call without the allowing flag would take every list
// for unused and clear its level overrides.
void ListsExporter::WriteListOverrideFormatInformation(ByteWriter& writer,
                                                       bool allow_non_linked_list_definitions) {
  // Whether a paragraph uses a list decides whether its level overrides are kept; the file
  // itself says -1 for every list, as Word's files do: readers that find the level overrides of
  // a list by skipping the -1 before them read a start of the position and lose the overrides.
  for (size_t i = 0; i < override_info_.format_override_data.size(); ++i) {
    DocListOverrideLevelInformation& data = override_info_.format_override_data[i];
    // A list no paragraph uses keeps its entry, so the indexes of the lists after it still hold,
    // but loses its level overrides. The count goes to 0 with them, since it tells how many
    // follow.
    if (data.character_position == -1 && !allow_non_linked_list_definitions) {
      data.level_format_override_data.clear();
      if (i < override_info_.format_override.size())
        override_info_.format_override[i].levels_count = 0;
    }
    data.character_position = -1;
  }
  override_info_.Write(writer, true);
}

}  // namespace qw::doc
