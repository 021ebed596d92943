// The ribbon's column gallery: one, two or three columns of equal width for the section that
// holds the selection's end (only that one, whatever else the selection spans), and the entry
// that carries the gallery's caption. The spacing and the separator line stay as they are.
#pragma once

#include <cstdint>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"

namespace qw {

class Section;

class SetSectionColumnCountCommandBase : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;
  virtual int32_t RequestedColumnCount() const = 0;

 protected:
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& /*start*/,
                                                 const DocumentModelPosition& /*end*/,
                                                 ICommandUIState& /*state*/) override {
    return {};
  }
  // A section that has the count already keeps its columns, equal or not.
  void ModifyDocumentModelCore(ICommandUIState& state) override;
  // Checked for exactly the count in equal columns.
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void UpdateUIStateForSection(ICommandUIState& /*state*/, const Section& /*section*/) {}
};

class SetSectionOneColumnCommand final
    : public CommandWithTexts<SetSectionColumnCountCommandBase,
                              CommandStringId::RichEditCommandSetSectionOneColumnDescription,
                              CommandStringId::RichEditCommandSetSectionOneColumnMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetSectionOneColumn; }
  std::u16string GetImageName() const override { return u"RichEdit\\ColumnsOne.png"; }
  int32_t RequestedColumnCount() const override { return 1; }
};

class SetSectionTwoColumnsCommand final
    : public CommandWithTexts<SetSectionColumnCountCommandBase,
                              CommandStringId::RichEditCommandSetSectionTwoColumnsDescription,
                              CommandStringId::RichEditCommandSetSectionTwoColumnsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetSectionTwoColumns; }
  std::u16string GetImageName() const override { return u"RichEdit\\ColumnsTwo.png"; }
  int32_t RequestedColumnCount() const override { return 2; }
};

class SetSectionThreeColumnsCommand final
    : public CommandWithTexts<SetSectionColumnCountCommandBase,
                              CommandStringId::RichEditCommandSetSectionThreeColumnsDescription,
                              CommandStringId::RichEditCommandSetSectionThreeColumnsMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetSectionThreeColumns; }
  std::u16string GetImageName() const override { return u"RichEdit\\ColumnsThree.png"; }
  int32_t RequestedColumnCount() const override { return 3; }
};

// Never checked (no section has -1 columns); changes nothing; disabled in a comment.
class SetSectionColumnsPlaceholderCommand final
    : public CommandWithTexts<SetSectionColumnCountCommandBase,
                              CommandStringId::RichEditCommandSetSectionColumnsDescription,
                              CommandStringId::RichEditCommandSetSectionColumnsDescription> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetSectionColumnsPlaceholder; }
  int32_t RequestedColumnCount() const override { return -1; }

 protected:
  void ModifyDocumentModelCore(ICommandUIState& /*state*/) override {}
  void UpdateUIStateForSection(ICommandUIState& state, const Section& section) override;
};

}  // namespace qw
