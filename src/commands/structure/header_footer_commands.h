// Editing headers and footers: moving the editing focus between the main text and the header or
// footer of the caret's page, creating the one a page shows where none exists, going from a header
// to the footer of the same type (and back), linking to the previous section, a different first
// page and different odd and even pages. Editing a header means making its story the active piece
// table; all of it happens only in the print layout view, where pages show their headers.
//
// The header and footer forms of each class differ only in the section's collection they use and
// the insert command they make (HeaderFooterKind).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commands/core/multi_command.h"
#include "commands/editing/insert_object_command.h"
#include "commands/navigation/selection_command.h"
#include "model/core/api_enums.h"

namespace qw {

class DocumentLayoutPosition;
class PieceTable;
class RichEditView;
class Section;
class SectionFooter;
class SectionHeader;
class SectionHeaderFooterBase;
class SectionHeadersFootersBase;

enum class HeaderFooterKind : uint8_t { Header, Footer };

// What a command makes active: a story, the section it is edited for and the page the caret
// should go to (-1 for none).
class IPieceTableProvider {
 public:
  virtual ~IPieceTableProvider() = default;
  virtual qw::PieceTable* PieceTable() const = 0;
  virtual qw::Section* Section() const = 0;
  virtual int32_t PreferredPageIndex() const = 0;
};

// The three values given at creation; the story and section belong to the document model.
class ExplicitPieceTableProvider final : public IPieceTableProvider {
 public:
  ExplicitPieceTableProvider(qw::PieceTable* piece_table, qw::Section* section,
                             int32_t preferred_page_index)
      : piece_table_(piece_table), section_(section), preferred_page_index_(preferred_page_index) {}
  qw::PieceTable* PieceTable() const override { return piece_table_; }
  qw::Section* Section() const override { return section_; }
  int32_t PreferredPageIndex() const override { return preferred_page_index_; }

 private:
  qw::PieceTable* piece_table_;  // not owned
  qw::Section* section_;         // not owned
  int32_t preferred_page_index_;
};

// Asks its functions on every read, so that a command can queue the activation of what an insert
// command has not inserted yet. Valid only while the objects the functions read live.
class FakePieceTableProvider final : public IPieceTableProvider {
 public:
  FakePieceTableProvider(std::function<qw::PieceTable*()> get_piece_table,
                         std::function<qw::Section*()> get_section,
                         std::function<int32_t()> get_preferred_page_index)
      : get_piece_table_(std::move(get_piece_table)),
        get_section_(std::move(get_section)),
        get_preferred_page_index_(std::move(get_preferred_page_index)) {}
  qw::PieceTable* PieceTable() const override { return get_piece_table_(); }
  qw::Section* Section() const override { return get_section_(); }
  int32_t PreferredPageIndex() const override { return get_preferred_page_index_(); }

 private:
  std::function<qw::PieceTable*()> get_piece_table_;
  std::function<qw::Section*()> get_section_;
  std::function<int32_t()> get_preferred_page_index_;
};

// Brings the view's caret down to its page area; true when its place is found there, whether or
// not its page is scrolled into view.
bool UpdateCaretPageArea(RichEditView* view);

// The header or footer whose story `piece_table` is; null for any other story.
SectionHeaderFooterBase* TryGetSectionHeaderFooter(const PieceTable& piece_table);
SectionHeader* TryGetSectionHeader(const PieceTable& piece_table);
SectionFooter* TryGetSectionFooter(const PieceTable& piece_table);
// The section's Headers or Footers.
SectionHeadersFootersBase& GetHeadersFooters(const Section& section, HeaderFooterKind kind);

// Makes the provider's story active for its section; nothing when it yields no story.
// The caret then stands on the provider's page (a header shown on many pages is edited on one).
class MakeHeaderFooterActiveCommand final : public RichEditCaretBasedCommand {
 public:
  MakeHeaderFooterActiveCommand(IRichEditControl& control,
                                std::shared_ptr<IPieceTableProvider> provider)
      : RichEditCaretBasedCommand(control), provider_(std::move(provider)) {}
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& /*state*/) override {}

 private:
  std::shared_ptr<IPieceTableProvider> provider_;
};

// The state and helpers the edit, link and toggle commands share. Enabled on an editable control
// as the headers-and-footers capability and section protection allow, in print layout only, and
// only while the main text is active (RequiresMainPieceTable) or while it is not. Each subclass
// replaces the execution step, which runs inside the transaction of the transacted command.
class HeaderFooterRelatedMultiCommandBase : public TransactedMultiCommand {
 public:
  using TransactedMultiCommand::TransactedMultiCommand;
  // The own state and the outside rules, not the children's rule (there are no children).
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  void CreateCommands() override {}
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  }
  void UpdateUIStateCore(ICommandUIState& state) override;

  virtual bool RequiresMainPieceTable() const { return false; }
  // Brings the active view's caret down to its page area; false without a view or a place.
  bool IsCaretPositionValid() const;
  // The caret's layout position; call after IsCaretPositionValid answered true.
  DocumentLayoutPosition& CaretLayoutPosition() const;
  virtual void ActivatePieceTableProvider(std::shared_ptr<IPieceTableProvider> provider);
  virtual void ActivateHeaderFooter(SectionHeaderFooterBase* header_footer, int32_t page_index,
                                    Section* section);
  // The page is the first of its section: the first page, or the previous page's first area
  // belongs to another section.
  bool IsFirstPageOfSection(const DocumentLayoutPosition& position) const;
};

// Gives the active section (by selection end) its own, empty header or footer of one type; a
// neighbour that was linked to this section stays linked to the new object.
class InsertPageHeaderFooterCoreCommandBase : public InsertObjectCommandBase {
 public:
  using InsertObjectCommandBase::InsertObjectCommandBase;
  // What the command inserted, read when asked (so it can be handed out before the run).
  virtual std::shared_ptr<IPieceTableProvider> GetPieceTableProvider() = 0;
  virtual SectionHeaderFooterBase* InsertHeaderFooter(Section* section) = 0;
};

class InsertPageHeaderFooterCoreCommand : public InsertPageHeaderFooterCoreCommandBase {
 public:
  InsertPageHeaderFooterCoreCommand(IRichEditControl& control, HeaderFooterKind kind,
                                    RichEditHeaderFooterType type)
      : InsertPageHeaderFooterCoreCommandBase(control), kind_(kind), type_(type) {}

  RichEditHeaderFooterType Type() const { return type_; }
  void ModifyModelAtCaret() override;
  std::shared_ptr<IPieceTableProvider> GetPieceTableProvider() override;
  SectionHeaderFooterBase* InsertHeaderFooter(Section* section) override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  SectionHeadersFootersBase& GetHeadersFooters(Section& section) const;
  SectionHeaderFooterBase* CreateHeaderFooter(Section& section);
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  HeaderFooterKind kind_;
  RichEditHeaderFooterType type_;
  Section* section_ = nullptr;                                 // not owned
  SectionHeaderFooterBase* inserted_header_footer_ = nullptr;  // not owned
};

class InsertPageHeaderCoreCommand final : public InsertPageHeaderFooterCoreCommand {
 public:
  InsertPageHeaderCoreCommand(IRichEditControl& control, RichEditHeaderFooterType type)
      : InsertPageHeaderFooterCoreCommand(control, HeaderFooterKind::Header, type) {}
};

class InsertPageFooterCoreCommand final : public InsertPageHeaderFooterCoreCommand {
 public:
  InsertPageFooterCoreCommand(IRichEditControl& control, RichEditHeaderFooterType type)
      : InsertPageHeaderFooterCoreCommand(control, HeaderFooterKind::Footer, type) {}
};

// The insert core of the kind for the type.
std::unique_ptr<InsertPageHeaderFooterCoreCommand> CreateInsertHeaderFooterCommand(
    IRichEditControl& control, HeaderFooterKind kind, RichEditHeaderFooterType type);

// "Header" / "Footer": edits the one the caret's page shows, created when the page shows none.
class EditPageHeaderFooterCommand : public HeaderFooterRelatedMultiCommandBase {
 public:
  EditPageHeaderFooterCommand(IRichEditControl& control, HeaderFooterKind kind)
      : HeaderFooterRelatedMultiCommandBase(control), kind_(kind) {
    CreateCommands();
  }
  RichEditCommandId Id() const override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override;

 protected:
  bool RequiresMainPieceTable() const override { return true; }
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  std::unique_ptr<InsertPageHeaderFooterCoreCommand> CreateInsertCommand(
      RichEditHeaderFooterType type) const;

 private:
  HeaderFooterKind kind_;
};

class EditPageHeaderCommand final : public EditPageHeaderFooterCommand {
 public:
  explicit EditPageHeaderCommand(IRichEditControl& control)
      : EditPageHeaderFooterCommand(control, HeaderFooterKind::Header) {}
};

class EditPageFooterCommand final : public EditPageHeaderFooterCommand {
 public:
  explicit EditPageFooterCommand(IRichEditControl& control)
      : EditPageHeaderFooterCommand(control, HeaderFooterKind::Footer) {}
};

// "Go to Header" from a footer, "Go to Footer" from a header: the object of the same type on the
// other side, created when the section has none; one undo step.
class GoToPageHeaderFooterCommand : public TransactedInsertObjectCommand {
 public:
  GoToPageHeaderFooterCommand(IRichEditControl& control, HeaderFooterKind kind);
  void UpdateUIState(ICommandUIState& state) override;
  RichEditCommandId Id() const override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override;
  std::u16string GetObjectDescription() const override { return GetDescription(); }
  std::u16string GetObjectMenuCaption() const override { return GetMenuCaption(); }

 protected:
  void CreateCommands() override;
  std::unique_ptr<Command> CreateInsertChildCommand() override { return nullptr; }
  // The active story is not already of the target kind.
  bool CanGoFromActiveContent() const;
  SectionHeaderFooterBase* GetCorrespondingHeaderFooter() const;

 private:
  HeaderFooterKind kind_;
};

class GoToPageHeaderCommand final : public GoToPageHeaderFooterCommand {
 public:
  explicit GoToPageHeaderCommand(IRichEditControl& control)
      : GoToPageHeaderFooterCommand(control, HeaderFooterKind::Header) {}
};

class GoToPageFooterCommand final : public GoToPageHeaderFooterCommand {
 public:
  explicit GoToPageFooterCommand(IRichEditControl& control)
      : GoToPageHeaderFooterCommand(control, HeaderFooterKind::Footer) {}
};

// Back to the main text; enabled only while a header or footer is edited in print layout.
class ClosePageHeaderFooterCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ClosePageHeaderFooter; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"Actions\\Close.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Links the edited header or footer to the previous section's, or gives the section its own;
// the focus follows to the object the section now shows.
class ToggleHeaderFooterLinkToPreviousCoreCommand final : public InsertObjectCommandBase {
 public:
  using InsertObjectCommandBase::InsertObjectCommandBase;
  void ModifyModelAtCaret() override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  // The section of the caret's page area, when the caret has one.
  Section* CaretSection() const;

  Section* section_ = nullptr;                                   // not owned
  SectionHeaderFooterBase* new_active_header_footer_ = nullptr;  // not owned
};

class ToggleHeaderFooterLinkToPreviousCommand final : public HeaderFooterRelatedMultiCommandBase {
 public:
  explicit ToggleHeaderFooterLinkToPreviousCommand(IRichEditControl& control)
      : HeaderFooterRelatedMultiCommandBase(control) {
    CreateCommands();
  }
  RichEditCommandId Id() const override {
    return RichEditCommandId::ToggleHeaderFooterLinkToPrevious;
  }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\LinkToPrevious.png"; }

 protected:
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// A header and footer setting toggled from inside a header or footer; the focus moves to the
// object the caret's page then shows, created when needed.
class ToggleHeaderFooterCommandBase : public HeaderFooterRelatedMultiCommandBase {
 public:
  using HeaderFooterRelatedMultiCommandBase::HeaderFooterRelatedMultiCommandBase;

 protected:
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  virtual void ToggleSetting(Section& section, int32_t page_index);
  virtual bool GetSettingValue(const Section& section) const = 0;
  virtual void SetSettingValue(Section& section, bool value) = 0;
};

class ToggleDifferentFirstPageCommand final : public ToggleHeaderFooterCommandBase {
 public:
  explicit ToggleDifferentFirstPageCommand(IRichEditControl& control)
      : ToggleHeaderFooterCommandBase(control) {
    CreateCommands();
  }
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleDifferentFirstPage; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\DifferentFirstPage.png"; }

 protected:
  bool GetSettingValue(const Section& section) const override;
  void SetSettingValue(Section& section, bool value) override;
};

// One setting for the whole document, not per section.
class ToggleDifferentOddAndEvenPagesCommand final : public ToggleHeaderFooterCommandBase {
 public:
  explicit ToggleDifferentOddAndEvenPagesCommand(IRichEditControl& control)
      : ToggleHeaderFooterCommandBase(control) {
    CreateCommands();
  }
  RichEditCommandId Id() const override {
    return RichEditCommandId::ToggleDifferentOddAndEvenPages;
  }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\DifferentOddEvenPages.png"; }

 protected:
  bool GetSettingValue(const Section& section) const override;
  void SetSettingValue(Section& section, bool value) override;
};

}  // namespace qw
