/*
 * Builds, resets and copies the full set of document capabilities, and maps a capability chosen at
 * run time to its getter or setter. Two nested objects hold the numbering kinds and the single
 * character properties, so whatever handles the whole set has to visit them besides the object's
 * own values. The constructor creates them before anything else can run, and the other methods use
 * them without a null check.
 */
#include "model/core/document_capabilities_options.h"

namespace qw {

DocumentCapabilitiesOptions::DocumentCapabilitiesOptions() { CreateInnerOptions(); }

// The subscriptions belong to these two objects, so code that put another object in either pointer
// would have to subscribe again. Later copies therefore go into the existing objects.
void DocumentCapabilitiesOptions::CreateInnerOptions() {
  numbering_ = std::make_unique<NumberingOptions>();
  character_formatting_detailed_ = std::make_unique<CharacterFormattingDetailedOptions>();
  SubscribeInnerOptions(*numbering_);
  SubscribeInnerOptions(*character_formatting_detailed_);
}

void DocumentCapabilitiesOptions::DoReset() {
  RichEditNotificationOptions::DoReset();
  // The base reset does not know the nested objects, so each is reset here. The numbering kinds go
  // back silently; the character options are declared without that use.
  numbering_->Reset();
  character_formatting_detailed_->Reset();
}

void DocumentCapabilitiesOptions::Assign(const DocumentCapabilitiesOptions& source) {
  Locked([this, &source] {
    AssignOptions(source);
    numbering_->Assign(*source.numbering_);
    character_formatting_detailed_->Assign(*source.character_formatting_detailed_);
  });
}

// The switch has no default branch, which lets a compiler warn when a new enumerator has no case.
DocumentCapability DocumentCapabilitiesOptions::Get(DocumentCapabilityOption option) const {
  using O = DocumentCapabilityOption;
  switch (option) {
    case O::Undo:
      return Undo();
    case O::CharacterFormatting:
      return CharacterFormatting();
    case O::CharacterStyle:
      return CharacterStyle();
    case O::ParagraphFormatting:
      return ParagraphFormatting();
    case O::ParagraphStyle:
      return ParagraphStyle();
    case O::InlinePictures:
      return InlinePictures();
    case O::Paragraphs:
      return Paragraphs();
    case O::Fields:
      return Fields();
    case O::Hyperlinks:
      return Hyperlinks();
    case O::Bulleted:
      // The three numbering kinds are stored in the nested object, not in an option of this one.
      return numbering_->Bulleted();
    case O::Simple:
      return numbering_->Simple();
    case O::MultiLevel:
      return numbering_->MultiLevel();
    case O::FloatingObjects:
      return FloatingObjects();
    case O::Sections:
      return Sections();
    case O::HeadersFooters:
      return HeadersFooters();
    case O::Tables:
      return Tables();
    case O::Bookmarks:
      return Bookmarks();
    case O::TabSymbol:
      return TabSymbol();
    case O::EndNotes:
      return EndNotes();
    case O::FootNotes:
      return FootNotes();
    case O::ParagraphFrames:
      return ParagraphFrames();
    case O::ParagraphTabs:
      return ParagraphTabs();
    case O::TableCellStyle:
      return TableCellStyle();
    case O::TableStyle:
      return TableStyle();
  }
  // Reached only by a value that matches no case, such as a number cast to the enum; the answer
  // then counts as allowed.
  return DocumentCapability::Default;
}

// Has to list the same members as Get. A value without a case changes nothing and reports nothing.
void DocumentCapabilitiesOptions::Set(DocumentCapabilityOption option, DocumentCapability value) {
  using O = DocumentCapabilityOption;
  switch (option) {
    case O::Undo:
      return SetUndo(value);
    case O::CharacterFormatting:
      return SetCharacterFormatting(value);
    case O::CharacterStyle:
      return SetCharacterStyle(value);
    case O::ParagraphFormatting:
      return SetParagraphFormatting(value);
    case O::ParagraphStyle:
      return SetParagraphStyle(value);
    case O::InlinePictures:
      return SetInlinePictures(value);
    case O::Paragraphs:
      return SetParagraphs(value);
    case O::Fields:
      return SetFields(value);
    case O::Hyperlinks:
      return SetHyperlinks(value);
    case O::Bulleted:
      return numbering_->SetBulleted(value);
    case O::Simple:
      return numbering_->SetSimple(value);
    case O::MultiLevel:
      return numbering_->SetMultiLevel(value);
    case O::FloatingObjects:
      return SetFloatingObjects(value);
    case O::Sections:
      return SetSections(value);
    case O::HeadersFooters:
      return SetHeadersFooters(value);
    case O::Tables:
      return SetTables(value);
    case O::Bookmarks:
      return SetBookmarks(value);
    case O::TabSymbol:
      return SetTabSymbol(value);
    case O::EndNotes:
      return SetEndNotes(value);
    case O::FootNotes:
      return SetFootNotes(value);
    case O::ParagraphFrames:
      return SetParagraphFrames(value);
    case O::ParagraphTabs:
      return SetParagraphTabs(value);
    case O::TableCellStyle:
      return SetTableCellStyle(value);
    case O::TableStyle:
      return SetTableStyle(value);
  }
}

}  // namespace qw
