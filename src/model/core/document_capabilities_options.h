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

enum class DocumentCapability : uint8_t { Default, Disabled, Enabled, Hidden };

inline bool IsAllowed(DocumentCapability capability) {
  return capability == DocumentCapability::Default || capability == DocumentCapability::Enabled;
}

// A name for each capability of the document's options, for code that picks one at run time.
// Members are appended: callers keep them by value.
enum class DocumentCapabilityOption : uint8_t {
  Undo,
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
  TableStyle,
};

// Answers no to every question except paragraphs and undo, which it keeps itself; each tier
// below answers for the capabilities it adds.
class CustomDocumentCapabilitiesOptions : public RichEditNotificationOptions {
 public:
  DocumentCapability Paragraphs() const { return paragraphs_.Get(); }
  void SetParagraphs(DocumentCapability value) { paragraphs_.Set(value); }
  DocumentCapability Undo() const { return undo_.Get(); }
  void SetUndo(DocumentCapability value) { undo_.Set(value); }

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
  virtual bool ParagraphsAllowed() const { return IsAllowed(Paragraphs()); }
  virtual bool ParagraphFramesAllowed() const { return false; }
  virtual bool ParagraphStyleAllowed() const { return false; }
  virtual bool ParagraphTabsAllowed() const { return false; }
  virtual bool SectionsAllowed() const { return false; }
  virtual bool TableCellStyleAllowed() const { return false; }
  virtual bool TablesAllowed() const { return false; }
  virtual bool TableStyleAllowed() const { return false; }
  virtual bool TabSymbolAllowed() const { return false; }
  virtual bool UndoAllowed() const { return IsAllowed(Undo()); }
  // The numbering kinds, which the model asks of whatever tier it holds.
  virtual bool BulletedAllowed() const { return false; }
  virtual bool SimpleAllowed() const { return false; }
  virtual bool MultiLevelAllowed() const { return false; }

  void Assign(const CustomDocumentCapabilitiesOptions& source) { AssignOptions(source); }

 private:
  Option<DocumentCapability> paragraphs_{*this, Action::Paragraphs, DocumentCapability::Default};
  Option<DocumentCapability> undo_{*this, Action::Undo, DocumentCapability::Default};
};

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

  bool CharacterFormattingAllowed() const override { return IsAllowed(CharacterFormatting()); }
  bool InlinePicturesAllowed() const override { return IsAllowed(InlinePictures()); }
  bool HyperlinksAllowed() const override { return IsAllowed(Hyperlinks()); }
  bool ParagraphFormattingAllowed() const override { return IsAllowed(ParagraphFormatting()); }

  void Assign(const SimpleDocumentCapabilitiesOptions& source) { AssignOptions(source); }

 private:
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
  bool BulletedAllowed() const { return IsAllowed(Bulleted()); }
  bool SimpleAllowed() const { return IsAllowed(Simple()); }
  bool MultiLevelAllowed() const { return IsAllowed(MultiLevel()); }
  void Assign(const NumberingOptions& source) { AssignOptions(source); }

 private:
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
#define QW_CHARACTER_CAPABILITY(Name, member)                     \
  DocumentCapability Name() const { return member.Get(); }        \
  void Set##Name(DocumentCapability value) { member.Set(value); } \
  bool Name##Allowed() const { return IsAllowed(member.Get()); }
  QW_CHARACTER_CAPABILITY(AllCaps, all_caps_)
  QW_CHARACTER_CAPABILITY(BackColor, back_color_)
  QW_CHARACTER_CAPABILITY(FontBold, font_bold_)
  QW_CHARACTER_CAPABILITY(FontItalic, font_italic_)
  QW_CHARACTER_CAPABILITY(FontName, font_name_)
  QW_CHARACTER_CAPABILITY(FontSize, font_size_)
  QW_CHARACTER_CAPABILITY(FontStrikeout, font_strikeout_)
  QW_CHARACTER_CAPABILITY(FontUnderline, font_underline_)
  QW_CHARACTER_CAPABILITY(ForeColor, fore_color_)
  QW_CHARACTER_CAPABILITY(Hidden, hidden_)
  QW_CHARACTER_CAPABILITY(Script, script_)
  QW_CHARACTER_CAPABILITY(StrikeoutColor, strikeout_color_)
  QW_CHARACTER_CAPABILITY(StrikeoutWordsOnly, strikeout_words_only_)
  QW_CHARACTER_CAPABILITY(UnderlineColor, underline_color_)
  QW_CHARACTER_CAPABILITY(UnderlineWordsOnly, underline_words_only_)
#undef QW_CHARACTER_CAPABILITY
  void Assign(const CharacterFormattingDetailedOptions& source) { AssignOptions(source); }

 private:
  using Capability = Option<DocumentCapability>;
  static constexpr DocumentCapability kDefault = DocumentCapability::Default;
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

class DocumentCapabilitiesOptions : public SimpleDocumentCapabilitiesOptions {
 public:
  DocumentCapabilitiesOptions();

#define QW_DOCUMENT_CAPABILITY(Name, member)                      \
  DocumentCapability Name() const { return member.Get(); }        \
  void Set##Name(DocumentCapability value) { member.Set(value); } \
  bool Name##Allowed() const override { return IsAllowed(member.Get()); }
  QW_DOCUMENT_CAPABILITY(Bookmarks, bookmarks_)
  QW_DOCUMENT_CAPABILITY(CharacterStyle, character_style_)
  QW_DOCUMENT_CAPABILITY(EndNotes, end_notes_)
  QW_DOCUMENT_CAPABILITY(Fields, fields_)
  QW_DOCUMENT_CAPABILITY(FloatingObjects, floating_objects_)
  QW_DOCUMENT_CAPABILITY(FootNotes, foot_notes_)
  QW_DOCUMENT_CAPABILITY(HeadersFooters, headers_footers_)
  QW_DOCUMENT_CAPABILITY(ParagraphFrames, paragraph_frames_)
  QW_DOCUMENT_CAPABILITY(ParagraphStyle, paragraph_style_)
  QW_DOCUMENT_CAPABILITY(ParagraphTabs, paragraph_tabs_)
  QW_DOCUMENT_CAPABILITY(Sections, sections_)
  QW_DOCUMENT_CAPABILITY(TableCellStyle, table_cell_style_)
  QW_DOCUMENT_CAPABILITY(Tables, tables_)
  QW_DOCUMENT_CAPABILITY(TableStyle, table_style_)
  QW_DOCUMENT_CAPABILITY(TabSymbol, tab_symbol_)
#undef QW_DOCUMENT_CAPABILITY

  NumberingOptions& Numbering() const { return *numbering_; }
  // Copies into the owned object.
  void SetNumbering(const NumberingOptions& value) { numbering_->Assign(value); }
  CharacterFormattingDetailedOptions& CharacterFormattingDetailed() const {
    return *character_formatting_detailed_;
  }
  bool BulletedAllowed() const override { return numbering_->BulletedAllowed(); }
  bool SimpleAllowed() const override { return numbering_->SimpleAllowed(); }
  bool MultiLevelAllowed() const override { return numbering_->MultiLevelAllowed(); }

  // Any capability by name, the numbering kinds included.
  DocumentCapability Get(DocumentCapabilityOption option) const;
  void Set(DocumentCapabilityOption option, DocumentCapability value);

  // Every value and the nested ones, as one event.
  void Assign(const DocumentCapabilitiesOptions& source);

 protected:
  void DoReset() override;

 private:
  // The numbering and character-formatting options, whose changes are this object's.
  void CreateInnerOptions();

  using Capability = Option<DocumentCapability>;
  static constexpr DocumentCapability kDefault = DocumentCapability::Default;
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
  std::unique_ptr<NumberingOptions> numbering_;
  std::unique_ptr<CharacterFormattingDetailedOptions> character_formatting_detailed_;
};

}  // namespace qw
