// Which features a document allows: the part of the editing control's options that the model
// and the commands read. `Default` and `Enabled` allow a feature; `Disabled` and `Hidden` deny it
// (`Hidden` also asks the user interface to hide the command, which is the commands' business).
// Changing a value raises Changed with the action of the same name; the nested numbering and
// character-formatting options report theirs through the document's options too.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/rich_edit_notification_options.h"

namespace qw {

// The values run from Default = 0 to Hidden = 3, with allowing and denying ones alternating, so a
// comparison by order says nothing about permission. Zero is Default, which makes a
// value-initialised capability an allowing one.
enum class DocumentCapability : uint8_t { Default, Disabled, Enabled, Hidden };

// Names the two allowing values, so an enumerator added later is denied until it is listed here.
// Default and Enabled give the same answer; only code that reads the stored value can tell them
// apart.
inline bool IsAllowed(DocumentCapability capability) {
  return capability == DocumentCapability::Default || capability == DocumentCapability::Enabled;
}

// A name for each capability of the document's options, for code that picks one at run time.
// Members are appended: callers keep them by value.
enum class DocumentCapabilityOption : uint8_t {
  // Numbering starts at 0 here. Putting a member in the middle would shift those after it: one
  // placed before Simple would move Simple from 10 to 11, the value that callers may have kept for
  // MultiLevel.
  Undo,
  // Stands for character formatting as a whole. The capabilities of single character properties
  // have no members in this enum and are reached through CharacterFormattingDetailed().
  CharacterFormatting,
  CharacterStyle,
  ParagraphFormatting,
  ParagraphStyle,
  InlinePictures,
  Paragraphs,
  Fields,
  Hyperlinks,
  // The three kinds of numbering lists.
  Bulleted,
  Simple,
  MultiLevel,
  FloatingObjects,
  Sections,
  HeadersFooters,
  Tables,
  Bookmarks,
  // Tab characters in the text; where they are not allowed, readers put a space instead.
  TabSymbol,
  EndNotes,
  FootNotes,
  ParagraphFrames,
  ParagraphTabs,
  TableCellStyle,
  // The last value, 23. A member appended after it also needs a case in both Get and Set of
  // DocumentCapabilitiesOptions; without them Get would answer Default, which allows the feature,
  // and Set would drop the value.
  TableStyle,
};

// Answers no to every question except paragraphs and undo, which it keeps itself; each tier
// below answers for the capabilities it adds.
class CustomDocumentCapabilitiesOptions : public RichEditNotificationOptions {
 public:
  // Returns the stored value, which keeps Disabled and Hidden apart; ParagraphsAllowed reduces it
  // to yes or no.
  DocumentCapability Paragraphs() const { return paragraphs_.Get(); }
  void SetParagraphs(DocumentCapability value) { paragraphs_.Set(value); }
  DocumentCapability Undo() const { return undo_.Get(); }
  void SetUndo(DocumentCapability value) { undo_.Set(value); }

  // A tier that adds a capability must override the matching question as well as store the value.
  // Otherwise code that holds the options through this base keeps hearing no, whatever has been
  // set.
  virtual bool BookmarksAllowed() const { return false; }
  virtual bool CharacterFormattingAllowed() const { return false; }
  virtual bool CharacterStyleAllowed() const { return false; }
  virtual bool EndNotesAllowed() const { return false; }
  virtual bool FieldsAllowed() const { return false; }
  virtual bool FloatingObjectsAllowed() const { return false; }
  virtual bool FootNotesAllowed() const { return false; }
  virtual bool HeadersFootersAllowed() const { return false; }
  virtual bool HyperlinksAllowed() const { return false; }
  virtual bool InlinePicturesAllowed() const { return false; }
  virtual bool ParagraphFormattingAllowed() const { return false; }
  // Starts out as yes, since the stored value begins as Default; setting Disabled or Hidden turns
  // it to no.
  virtual bool ParagraphsAllowed() const { return IsAllowed(Paragraphs()); }
  virtual bool ParagraphFramesAllowed() const { return false; }
  virtual bool ParagraphStyleAllowed() const { return false; }
  virtual bool ParagraphTabsAllowed() const { return false; }
  virtual bool SectionsAllowed() const { return false; }
  virtual bool TableCellStyleAllowed() const { return false; }
  virtual bool TablesAllowed() const { return false; }
  virtual bool TableStyleAllowed() const { return false; }
  virtual bool TabSymbolAllowed() const { return false; }
  // Undo is kept at this level, so the tiers below inherit a working answer without overriding it.
  virtual bool UndoAllowed() const { return IsAllowed(Undo()); }
  // The numbering kinds, which the model asks of whatever tier it holds.
  virtual bool BulletedAllowed() const { return false; }
  virtual bool SimpleAllowed() const { return false; }
  virtual bool MultiLevelAllowed() const { return false; }
  // What readers and commands ask before they add a list.
  bool AnyNumberingAllowed() const {
    // Not virtual itself, but built on the three virtual questions, so it follows the tier of the
    // actual object. With bullets Disabled, simple lists Hidden and multi-level lists Default, the
    // last question makes the answer yes.
    return BulletedAllowed() || SimpleAllowed() || MultiLevelAllowed();
  }
  // This and the next question cannot both be yes, because each needs the other's kind to be
  // denied. Both are no when the two kinds are allowed together or denied together; neither looks
  // at the multi-level kind.
  bool OnlyBulletedNumberingAllowed() const { return BulletedAllowed() && !SimpleAllowed(); }
  bool OnlySimpleNumberingAllowed() const { return SimpleAllowed() && !BulletedAllowed(); }

  // Not virtual: the static type of the object picks the Assign that runs. Called through a
  // reference to this base, it does not reach the nested options that DocumentCapabilitiesOptions
  // copies in its own version.
  void Assign(const CustomDocumentCapabilitiesOptions& source) { AssignOptions(source); }

 private:
  // Each option is given its owner, the action its change is reported under and its starting
  // value. Pairing a value with another option's action would make listeners react to the wrong
  // feature.
  Option<DocumentCapability> paragraphs_{*this, Action::Paragraphs, DocumentCapability::Default};
  Option<DocumentCapability> undo_{*this, Action::Undo, DocumentCapability::Default};
};

// The middle tier stores four more capabilities and answers for them. Tables, fields, numbering
// and the others it does not override still get the base's no, so AnyNumberingAllowed() is false
// here.
class SimpleDocumentCapabilitiesOptions : public CustomDocumentCapabilitiesOptions {
 public:
  DocumentCapability CharacterFormatting() const { return character_formatting_.Get(); }
  void SetCharacterFormatting(DocumentCapability value) { character_formatting_.Set(value); }
  DocumentCapability InlinePictures() const { return inline_pictures_.Get(); }
  void SetInlinePictures(DocumentCapability value) { inline_pictures_.Set(value); }
  DocumentCapability Hyperlinks() const { return hyperlinks_.Get(); }
  void SetHyperlinks(DocumentCapability value) { hyperlinks_.Set(value); }
  DocumentCapability ParagraphFormatting() const { return paragraph_formatting_.Get(); }
  void SetParagraphFormatting(DocumentCapability value) { paragraph_formatting_.Set(value); }

  // These overrides let code that knows only the base class see the stored values. Their names and
  // const must match the base exactly, which the override keyword makes the compiler check.
  bool CharacterFormattingAllowed() const override { return IsAllowed(CharacterFormatting()); }
  bool InlinePicturesAllowed() const override { return IsAllowed(InlinePictures()); }
  bool HyperlinksAllowed() const override { return IsAllowed(Hyperlinks()); }
  bool ParagraphFormattingAllowed() const override { return IsAllowed(ParagraphFormatting()); }

  // Hides the base's Assign, so a plain call on this type accepts only a source of this tier or
  // one derived from it.
  void Assign(const SimpleDocumentCapabilitiesOptions& source) { AssignOptions(source); }

 private:
  // Whole-feature switch. Nothing here combines it with the per-property capabilities of
  // CharacterFormattingDetailedOptions, so code that must respect both has to ask both.
  Option<DocumentCapability> character_formatting_{*this, Action::CharacterFormatting,
                                                   DocumentCapability::Default};
  Option<DocumentCapability> inline_pictures_{*this, Action::InlinePictures,
                                              DocumentCapability::Default};
  Option<DocumentCapability> hyperlinks_{*this, Action::Hyperlinks, DocumentCapability::Default};
  Option<DocumentCapability> paragraph_formatting_{*this, Action::ParagraphFormatting,
                                                   DocumentCapability::Default};
};

// The kinds of numbering lists. A reset puts them back without a report.
class NumberingOptions : public RichEditNotificationOptions {
 public:
  DocumentCapability Bulleted() const { return bulleted_.Get(); }
  void SetBulleted(DocumentCapability value) { bulleted_.Set(value); }
  DocumentCapability Simple() const { return simple_.Get(); }
  void SetSimple(DocumentCapability value) { simple_.Set(value); }
  DocumentCapability MultiLevel() const { return multi_level_.Get(); }
  void SetMultiLevel(DocumentCapability value) { multi_level_.Set(value); }
  // These three have the same names as the base tier's questions but override nothing, because
  // this class is not a capabilities tier. DocumentCapabilitiesOptions overrides the virtual ones
  // and forwards to them.
  bool BulletedAllowed() const { return IsAllowed(Bulleted()); }
  bool SimpleAllowed() const { return IsAllowed(Simple()); }
  bool MultiLevelAllowed() const { return IsAllowed(MultiLevel()); }
  void Assign(const NumberingOptions& source) { AssignOptions(source); }

 private:
  // ResetSilently is set per option, so a further list kind needs it too for the whole class to
  // reset without a report. An ordinary set still reports its action.
  Option<DocumentCapability> bulleted_{*this, Action::Bulleted, DocumentCapability::Default,
                                       OptionUse::ResetSilently};
  Option<DocumentCapability> simple_{*this, Action::Simple, DocumentCapability::Default,
                                     OptionUse::ResetSilently};
  Option<DocumentCapability> multi_level_{*this, Action::MultiLevel, DocumentCapability::Default,
                                          OptionUse::ResetSilently};
};

// Which character properties the user may change one by one.
class CharacterFormattingDetailedOptions : public RichEditNotificationOptions {
 public:
  // Each property has the same three members: the stored value, its setter and a yes-or-no
  // question. The properties are independent, so denying one leaves the answers for the others as
  // they were.
  DocumentCapability AllCaps() const { return all_caps_.Get(); }
  void SetAllCaps(DocumentCapability value) { all_caps_.Set(value); }
  bool AllCapsAllowed() const { return IsAllowed(all_caps_.Get()); }
  DocumentCapability BackColor() const { return back_color_.Get(); }
  void SetBackColor(DocumentCapability value) { back_color_.Set(value); }
  bool BackColorAllowed() const { return IsAllowed(back_color_.Get()); }
  DocumentCapability FontBold() const { return font_bold_.Get(); }
  void SetFontBold(DocumentCapability value) { font_bold_.Set(value); }
  bool FontBoldAllowed() const { return IsAllowed(font_bold_.Get()); }
  DocumentCapability FontItalic() const { return font_italic_.Get(); }
  void SetFontItalic(DocumentCapability value) { font_italic_.Set(value); }
  bool FontItalicAllowed() const { return IsAllowed(font_italic_.Get()); }
  DocumentCapability FontName() const { return font_name_.Get(); }
  void SetFontName(DocumentCapability value) { font_name_.Set(value); }
  bool FontNameAllowed() const { return IsAllowed(font_name_.Get()); }
  DocumentCapability FontSize() const { return font_size_.Get(); }
  void SetFontSize(DocumentCapability value) { font_size_.Set(value); }
  bool FontSizeAllowed() const { return IsAllowed(font_size_.Get()); }
  // Covers strikeout itself. Its colour and its words-only form are separate capabilities below,
  // and denying this one does not change what they answer.
  DocumentCapability FontStrikeout() const { return font_strikeout_.Get(); }
  void SetFontStrikeout(DocumentCapability value) { font_strikeout_.Set(value); }
  bool FontStrikeoutAllowed() const { return IsAllowed(font_strikeout_.Get()); }
  DocumentCapability FontUnderline() const { return font_underline_.Get(); }
  void SetFontUnderline(DocumentCapability value) { font_underline_.Set(value); }
  bool FontUnderlineAllowed() const { return IsAllowed(font_underline_.Get()); }
  DocumentCapability ForeColor() const { return fore_color_.Get(); }
  void SetForeColor(DocumentCapability value) { fore_color_.Set(value); }
  bool ForeColorAllowed() const { return IsAllowed(fore_color_.Get()); }
  // Here Hidden names a character property, unlike DocumentCapability::Hidden, which is a value
  // that denies a feature. SetHidden(DocumentCapability::Hidden) thus makes HiddenAllowed() false.
  DocumentCapability Hidden() const { return hidden_.Get(); }
  void SetHidden(DocumentCapability value) { hidden_.Set(value); }
  bool HiddenAllowed() const { return IsAllowed(hidden_.Get()); }
  DocumentCapability Script() const { return script_.Get(); }
  void SetScript(DocumentCapability value) { script_.Set(value); }
  bool ScriptAllowed() const { return IsAllowed(script_.Get()); }
  DocumentCapability StrikeoutColor() const { return strikeout_color_.Get(); }
  void SetStrikeoutColor(DocumentCapability value) { strikeout_color_.Set(value); }
  bool StrikeoutColorAllowed() const { return IsAllowed(strikeout_color_.Get()); }
  DocumentCapability StrikeoutWordsOnly() const { return strikeout_words_only_.Get(); }
  void SetStrikeoutWordsOnly(DocumentCapability value) { strikeout_words_only_.Set(value); }
  bool StrikeoutWordsOnlyAllowed() const { return IsAllowed(strikeout_words_only_.Get()); }
  // Separate from FontUnderline in the same way: a command that sets an underline and its colour
  // together has two questions to ask.
  DocumentCapability UnderlineColor() const { return underline_color_.Get(); }
  void SetUnderlineColor(DocumentCapability value) { underline_color_.Set(value); }
  bool UnderlineColorAllowed() const { return IsAllowed(underline_color_.Get()); }
  DocumentCapability UnderlineWordsOnly() const { return underline_words_only_.Get(); }
  void SetUnderlineWordsOnly(DocumentCapability value) { underline_words_only_.Set(value); }
  bool UnderlineWordsOnlyAllowed() const { return IsAllowed(underline_words_only_.Get()); }
  void Assign(const CharacterFormattingDetailedOptions& source) { AssignOptions(source); }

 private:
  using Capability = Option<DocumentCapability>;
  // Default counts as allowed, so a newly built object permits each of the properties below.
  static constexpr DocumentCapability kDefault = DocumentCapability::Default;
  // The base class is already constructed when these initialisers run, which is why *this can be
  // handed to an option here. A new property needs an option with its own action as well as its
  // three accessors.
  Capability all_caps_{*this, Action::AllCaps, kDefault};
  Capability back_color_{*this, Action::BackColor, kDefault};
  Capability font_bold_{*this, Action::FontBold, kDefault};
  Capability font_italic_{*this, Action::FontItalic, kDefault};
  Capability font_name_{*this, Action::FontName, kDefault};
  Capability font_size_{*this, Action::FontSize, kDefault};
  Capability font_strikeout_{*this, Action::FontStrikeout, kDefault};
  Capability font_underline_{*this, Action::FontUnderline, kDefault};
  Capability fore_color_{*this, Action::ForeColor, kDefault};
  Capability hidden_{*this, Action::Hidden, kDefault};
  Capability script_{*this, Action::Script, kDefault};
  Capability strikeout_color_{*this, Action::StrikeoutColor, kDefault};
  Capability strikeout_words_only_{*this, Action::StrikeoutWordsOnly, kDefault};
  Capability underline_color_{*this, Action::UnderlineColor, kDefault};
  Capability underline_words_only_{*this, Action::UnderlineWordsOnly, kDefault};
};

// The full tier: with the two capabilities of the base and the four of the middle tier, every
// virtual question now gets its answer from a stored value. The numbering answers come from a
// nested object, the rest from options held directly.
class DocumentCapabilitiesOptions : public SimpleDocumentCapabilitiesOptions {
 public:
  // Creates the nested objects in its body, so no accessor of this class ever meets an empty
  // pointer afterwards.
  DocumentCapabilitiesOptions();

  DocumentCapability Bookmarks() const { return bookmarks_.Get(); }
  void SetBookmarks(DocumentCapability value) { bookmarks_.Set(value); }
  // Reads the option directly, and the override makes the answer visible through the base class. A
  // setting of Hidden is a plain no here; code that needs to hide a command must look at the value
  // itself.
  bool BookmarksAllowed() const override { return IsAllowed(bookmarks_.Get()); }
  DocumentCapability CharacterStyle() const { return character_style_.Get(); }
  void SetCharacterStyle(DocumentCapability value) { character_style_.Set(value); }
  bool CharacterStyleAllowed() const override { return IsAllowed(character_style_.Get()); }
  DocumentCapability EndNotes() const { return end_notes_.Get(); }
  void SetEndNotes(DocumentCapability value) { end_notes_.Set(value); }
  bool EndNotesAllowed() const override { return IsAllowed(end_notes_.Get()); }
  DocumentCapability Fields() const { return fields_.Get(); }
  void SetFields(DocumentCapability value) { fields_.Set(value); }
  bool FieldsAllowed() const override { return IsAllowed(fields_.Get()); }
  DocumentCapability FloatingObjects() const { return floating_objects_.Get(); }
  void SetFloatingObjects(DocumentCapability value) { floating_objects_.Set(value); }
  bool FloatingObjectsAllowed() const override { return IsAllowed(floating_objects_.Get()); }
  DocumentCapability FootNotes() const { return foot_notes_.Get(); }
  void SetFootNotes(DocumentCapability value) { foot_notes_.Set(value); }
  bool FootNotesAllowed() const override { return IsAllowed(foot_notes_.Get()); }
  DocumentCapability HeadersFooters() const { return headers_footers_.Get(); }
  void SetHeadersFooters(DocumentCapability value) { headers_footers_.Set(value); }
  bool HeadersFootersAllowed() const override { return IsAllowed(headers_footers_.Get()); }
  DocumentCapability ParagraphFrames() const { return paragraph_frames_.Get(); }
  void SetParagraphFrames(DocumentCapability value) { paragraph_frames_.Set(value); }
  bool ParagraphFramesAllowed() const override { return IsAllowed(paragraph_frames_.Get()); }
  // Styles have a capability apart from direct formatting: denying ParagraphFormatting in the
  // middle tier leaves ParagraphStyleAllowed() unchanged, and the reverse holds too.
  DocumentCapability ParagraphStyle() const { return paragraph_style_.Get(); }
  void SetParagraphStyle(DocumentCapability value) { paragraph_style_.Set(value); }
  bool ParagraphStyleAllowed() const override { return IsAllowed(paragraph_style_.Get()); }
  DocumentCapability ParagraphTabs() const { return paragraph_tabs_.Get(); }
  void SetParagraphTabs(DocumentCapability value) { paragraph_tabs_.Set(value); }
  bool ParagraphTabsAllowed() const override { return IsAllowed(paragraph_tabs_.Get()); }
  DocumentCapability Sections() const { return sections_.Get(); }
  void SetSections(DocumentCapability value) { sections_.Set(value); }
  bool SectionsAllowed() const override { return IsAllowed(sections_.Get()); }
  DocumentCapability TableCellStyle() const { return table_cell_style_.Get(); }
  void SetTableCellStyle(DocumentCapability value) { table_cell_style_.Set(value); }
  bool TableCellStyleAllowed() const override { return IsAllowed(table_cell_style_.Get()); }
  // Does not govern the two table style capabilities. With Tables set to Disabled,
  // TableStyleAllowed() and TableCellStyleAllowed() still answer from their own values.
  DocumentCapability Tables() const { return tables_.Get(); }
  void SetTables(DocumentCapability value) { tables_.Set(value); }
  bool TablesAllowed() const override { return IsAllowed(tables_.Get()); }
  DocumentCapability TableStyle() const { return table_style_.Get(); }
  void SetTableStyle(DocumentCapability value) { table_style_.Set(value); }
  bool TableStyleAllowed() const override { return IsAllowed(table_style_.Get()); }
  DocumentCapability TabSymbol() const { return tab_symbol_.Get(); }
  void SetTabSymbol(DocumentCapability value) { tab_symbol_.Set(value); }
  bool TabSymbolAllowed() const override { return IsAllowed(tab_symbol_.Get()); }

  // Gives a changeable reference even from a const object, because the constness of the owner does
  // not pass through the pointer. A change made through it is reported by the nested object and
  // relayed by this one.
  NumberingOptions& Numbering() const { return *numbering_; }
  // Copies into the owned object.
  void SetNumbering(const NumberingOptions& value) { numbering_->Assign(value); }
  // There is no setter that takes a whole object here, so single values are changed through this
  // reference, while Assign on the document's options copies them all.
  CharacterFormattingDetailedOptions& CharacterFormattingDetailed() const {
    return *character_formatting_detailed_;
  }
  // Links the base's numbering questions to the nested object: AnyNumberingAllowed() calls this
  // override, which asks NumberingOptions, which applies IsAllowed to its stored value.
  bool BulletedAllowed() const override { return numbering_->BulletedAllowed(); }
  bool SimpleAllowed() const override { return numbering_->SimpleAllowed(); }
  bool MultiLevelAllowed() const override { return numbering_->MultiLevelAllowed(); }

  // Any capability by name, the numbering kinds included.
  DocumentCapability Get(DocumentCapabilityOption option) const;
  // Calls the ordinary setter for the option, so listeners receive the same action as from a
  // direct call.
  void Set(DocumentCapabilityOption option, DocumentCapability value);

  // Every value and the nested ones, as one event.
  void Assign(const DocumentCapabilitiesOptions& source);

 protected:
  // Extends the base reset to the nested objects; an object added beside them has to be reset
  // there as well.
  void DoReset() override;

 private:
  // The numbering and character-formatting options, whose changes are this object's.
  void CreateInnerOptions();

  using Capability = Option<DocumentCapability>;
  // The constant of the same name in CharacterFormattingDetailedOptions is private to that class,
  // so this one is declared separately.
  static constexpr DocumentCapability kDefault = DocumentCapability::Default;
  // Each option needs an accessor, an override of its question and a case in Get and Set; one left
  // without the override would keep the base's no.
  Capability bookmarks_{*this, Action::Bookmarks, kDefault};
  Capability character_style_{*this, Action::CharacterStyle, kDefault};
  Capability end_notes_{*this, Action::EndNotes, kDefault};
  Capability fields_{*this, Action::Fields, kDefault};
  Capability floating_objects_{*this, Action::FloatingObjects, kDefault};
  Capability foot_notes_{*this, Action::FootNotes, kDefault};
  Capability headers_footers_{*this, Action::HeadersFooters, kDefault};
  Capability paragraph_frames_{*this, Action::ParagraphFrames, kDefault};
  Capability paragraph_style_{*this, Action::ParagraphStyle, kDefault};
  Capability paragraph_tabs_{*this, Action::ParagraphTabs, kDefault};
  Capability sections_{*this, Action::Sections, kDefault};
  Capability table_cell_style_{*this, Action::TableCellStyle, kDefault};
  Capability tables_{*this, Action::Tables, kDefault};
  Capability table_style_{*this, Action::TableStyle, kDefault};
  Capability tab_symbol_{*this, Action::TabSymbol, kDefault};
  // Empty while the members above are initialised, and filled in the constructor's body. Being
  // declared last, the two nested objects are destroyed first, while this object's options and
  // base class, which receive their changes, still exist.
  std::unique_ptr<NumberingOptions> numbering_;
  std::unique_ptr<CharacterFormattingDetailedOptions> character_formatting_detailed_;
};

}  // namespace qw
