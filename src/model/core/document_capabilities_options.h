// Which features a document allows: the part of the editing control's options that the model
// reads. Changing a value raises Changed with the option that changed.
#pragma once

#include <array>
#include <cstdint>

#include "base/multicast_event.h"

namespace qw {

enum class DocumentCapability : uint8_t { Default, Disabled, Enabled, Hidden };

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
};

// The base answers no to every question; the document's options answer from their values.
class CustomDocumentCapabilitiesOptions {
 public:
  virtual ~CustomDocumentCapabilitiesOptions() = default;

  virtual bool UndoAllowed() const { return false; }
  virtual bool CharacterFormattingAllowed() const { return false; }
  virtual bool CharacterStyleAllowed() const { return false; }
  virtual bool ParagraphFormattingAllowed() const { return false; }
  virtual bool ParagraphStyleAllowed() const { return false; }
  virtual bool InlinePicturesAllowed() const { return false; }
  virtual bool ParagraphsAllowed() const { return false; }
  virtual bool FieldsAllowed() const { return false; }
  virtual bool HyperlinksAllowed() const { return false; }
  virtual bool BulletedAllowed() const { return false; }
  virtual bool SimpleAllowed() const { return false; }
  virtual bool MultiLevelAllowed() const { return false; }
  virtual bool FloatingObjectsAllowed() const { return false; }
  virtual bool SectionsAllowed() const { return false; }
  virtual bool HeadersFootersAllowed() const { return false; }
  virtual bool TablesAllowed() const { return false; }
  virtual bool BookmarksAllowed() const { return false; }
  virtual bool TabSymbolAllowed() const { return false; }

  MulticastEvent<DocumentCapabilityOption>& Changed() { return changed_; }

 private:
  MulticastEvent<DocumentCapabilityOption> changed_;
};

class DocumentCapabilitiesOptions : public CustomDocumentCapabilitiesOptions {
 public:
  DocumentCapability Get(DocumentCapabilityOption option) const {
    return values_[static_cast<size_t>(option)];
  }
  void Set(DocumentCapabilityOption option, DocumentCapability value) {
    if (Get(option) == value) return;
    values_[static_cast<size_t>(option)] = value;
    Changed().Invoke(option);
  }
  // Copies every value, raising Changed for each one that differs.
  void Assign(const DocumentCapabilitiesOptions& other) {
    for (size_t i = 0; i < values_.size(); ++i)
      Set(static_cast<DocumentCapabilityOption>(i), other.values_[i]);
  }

  bool UndoAllowed() const override { return IsAllowed(DocumentCapabilityOption::Undo); }
  bool CharacterFormattingAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::CharacterFormatting);
  }
  bool CharacterStyleAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::CharacterStyle);
  }
  bool ParagraphFormattingAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::ParagraphFormatting);
  }
  bool ParagraphStyleAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::ParagraphStyle);
  }
  bool InlinePicturesAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::InlinePictures);
  }
  bool ParagraphsAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::Paragraphs);
  }
  bool FieldsAllowed() const override { return IsAllowed(DocumentCapabilityOption::Fields); }
  bool HyperlinksAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::Hyperlinks);
  }
  bool BulletedAllowed() const override { return IsAllowed(DocumentCapabilityOption::Bulleted); }
  bool SimpleAllowed() const override { return IsAllowed(DocumentCapabilityOption::Simple); }
  bool MultiLevelAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::MultiLevel);
  }
  bool FloatingObjectsAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::FloatingObjects);
  }
  bool SectionsAllowed() const override { return IsAllowed(DocumentCapabilityOption::Sections); }
  bool HeadersFootersAllowed() const override {
    return IsAllowed(DocumentCapabilityOption::HeadersFooters);
  }
  bool TablesAllowed() const override { return IsAllowed(DocumentCapabilityOption::Tables); }
  bool BookmarksAllowed() const override { return IsAllowed(DocumentCapabilityOption::Bookmarks); }
  bool TabSymbolAllowed() const override { return IsAllowed(DocumentCapabilityOption::TabSymbol); }

 private:
  bool IsAllowed(DocumentCapabilityOption option) const {
    DocumentCapability v = Get(option);
    return v == DocumentCapability::Default || v == DocumentCapability::Enabled;
  }

  std::array<DocumentCapability, 18> values_{};
};

}  // namespace qw
