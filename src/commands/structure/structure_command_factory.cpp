#include "commands/structure/structure_command_factory.h"

#include <algorithm>
#include <array>

#include "commands/structure/bookmark_commands.h"
#include "commands/structure/field_commands.h"
#include "commands/structure/floating_object_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/header_footer_navigation.h"
#include "commands/structure/hyperlink_commands.h"
#include "commands/structure/hyperlink_form_commands.h"
#include "commands/structure/object_layout_commands.h"
#include "commands/structure/protection_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/structure/toc_commands.h"

namespace qw {

namespace {

using Factory = std::unique_ptr<RichEditCommand> (*)(IRichEditControl& control);

template <class T>
std::unique_ptr<RichEditCommand> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}

struct Entry {
  RichEditCommandId id;
  Factory make;
};

const Entry* Find(RichEditCommandId id) {
  using Id = RichEditCommandId;
  static const std::array kEntries{
      Entry{Id::EditPageHeader, &Make<EditPageHeaderCommand>},
      Entry{Id::EditPageFooter, &Make<EditPageFooterCommand>},
      Entry{Id::ClosePageHeaderFooter, &Make<ClosePageHeaderFooterCommand>},
      Entry{Id::GoToPageHeader, &Make<GoToPageHeaderCommand>},
      Entry{Id::GoToPageFooter, &Make<GoToPageFooterCommand>},
      Entry{Id::ToggleHeaderFooterLinkToPrevious, &Make<ToggleHeaderFooterLinkToPreviousCommand>},
      Entry{Id::ToggleDifferentFirstPage, &Make<ToggleDifferentFirstPageCommand>},
      Entry{Id::ToggleDifferentOddAndEvenPages, &Make<ToggleDifferentOddAndEvenPagesCommand>},
      Entry{Id::GoToPreviousHeaderFooter, &Make<GoToPreviousPageHeaderFooterCommand>},
      Entry{Id::GoToNextHeaderFooter, &Make<GoToNextPageHeaderFooterCommand>},
      Entry{Id::CreateField, &Make<CreateFieldCommand>},
      Entry{Id::UpdateField, &Make<UpdateFieldCommand>},
      Entry{Id::ToggleFieldCodes, &Make<ToggleFieldCodesCommand>},
      Entry{Id::ShowAllFieldCodes, &Make<ShowAllFieldCodesCommand>},
      Entry{Id::ShowAllFieldResults, &Make<ShowAllFieldResultsCommand>},
      Entry{Id::InsertPageNumberField, &Make<InsertPageNumberFieldCommand>},
      Entry{Id::InsertPageCountField, &Make<InsertPageCountFieldCommand>},
      Entry{Id::InsertMailMergeField, &Make<InsertMergeFieldCommand>},
      Entry{Id::ShowInsertMergeFieldForm, &Make<ShowInsertMergeFieldFormCommand>},
      Entry{Id::ToggleViewMergedData, &Make<ToggleViewMergedDataCommand>},
      Entry{Id::UpdateFields, &Make<UpdateFieldsCommand>},
      Entry{Id::OpenHyperlink, &Make<OpenHyperlinkCommand>},
      Entry{Id::RemoveHyperlink, &Make<RemoveHyperlinkFieldCommand>},
      Entry{Id::InsertTableOfContents, &Make<InsertTableOfContentsCommand>},
      Entry{Id::InsertTableOfFigures, &Make<InsertTableOfFiguresCommand>},
      Entry{Id::InsertTableOfTables, &Make<InsertTableOfTablesCommand>},
      Entry{Id::InsertTableOfEquations, &Make<InsertTableOfEquationsCommand>},
      Entry{Id::InsertTableOfFiguresPlaceholder, &Make<InsertTableOfFiguresPlaceholderCommand>},
      Entry{Id::InsertFigureCaption, &Make<InsertFigureCaptionCommand>},
      Entry{Id::InsertTableCaption, &Make<InsertTableCaptionCommand>},
      Entry{Id::InsertEquationCaption, &Make<InsertEquationCaptionCommand>},
      Entry{Id::InsertCaptionPlaceholder, &Make<InsertCaptionPlaceholderCommand>},
      Entry{Id::UpdateTableOfContents, &Make<UpdateTableOfContentsCommand>},
      Entry{Id::UpdateTableOfFigures, &Make<UpdateTableOfFiguresCommand>},
      Entry{Id::AddParagraphsToTableOfContents, &Make<AddParagraphsToTableOfContentsCommand>},
      Entry{Id::IncrementParagraphOutlineLevel, &Make<IncrementParagraphOutlineLevelCommand>},
      Entry{Id::DecrementParagraphOutlineLevel, &Make<DecrementParagraphOutlineLevelCommand>},
      Entry{Id::SetParagraphBodyTextLevel, &Make<SetParagraphBodyTextLevelCommand>},
      Entry{Id::SetParagraphHeading1Level, &Make<SetParagraphHeadingLevelCommand<1>>},
      Entry{Id::SetParagraphHeading2Level, &Make<SetParagraphHeadingLevelCommand<2>>},
      Entry{Id::SetParagraphHeading3Level, &Make<SetParagraphHeadingLevelCommand<3>>},
      Entry{Id::SetParagraphHeading4Level, &Make<SetParagraphHeadingLevelCommand<4>>},
      Entry{Id::SetParagraphHeading5Level, &Make<SetParagraphHeadingLevelCommand<5>>},
      Entry{Id::SetParagraphHeading6Level, &Make<SetParagraphHeadingLevelCommand<6>>},
      Entry{Id::SetParagraphHeading7Level, &Make<SetParagraphHeadingLevelCommand<7>>},
      Entry{Id::SetParagraphHeading8Level, &Make<SetParagraphHeadingLevelCommand<8>>},
      Entry{Id::SetParagraphHeading9Level, &Make<SetParagraphHeadingLevelCommand<9>>},
      Entry{Id::ShowBookmarkForm, &Make<ShowBookmarkFormCommand>},
      Entry{Id::CreateBookmark, &Make<CreateBookmarkContextMenuItemCommand>},
      Entry{Id::ShowHyperlinkForm, &Make<ShowHyperlinkFormCommand>},
      Entry{Id::EditHyperlink, &Make<EditHyperlinkCommand>},
      Entry{Id::CreateHyperlink, &Make<CreateHyperlinkContextMenuItemCommand>},
      // Registered by the editing control window (ControlDialogCommandClasses).
      Entry{Id::Find, &Make<FindCommand>},
      Entry{Id::Replace, &Make<ReplaceCommand>},
      Entry{Id::ProtectDocument, &Make<ProtectDocumentCommand>},
      Entry{Id::UnprotectDocument, &Make<UnprotectDocumentCommand>},
      Entry{Id::ShowRangeEditingPermissionsForm, &Make<ShowRangeEditingPermissionsFormCommand>},
      Entry{Id::EncryptDocument, &Make<EncryptDocumentCommand>},
      Entry{Id::ShowSymbolForm, &Make<ShowSymbolFormCommand>},
      Entry{Id::ShowTOCForm, &Make<ShowTOCFormCommand>},
      Entry{Id::ShowFloatingObjectLayoutOptionsForm,
            &Make<ShowFloatingObjectLayoutOptionsFormCommand>},
      // The table-style command: the one the table makes for this identifier.
      Entry{Id::ShowEditStyleForm, &Make<ShowTableStyleFormCommand>},
  };
  const auto* found = std::find_if(kEntries.begin(), kEntries.end(),
                                   [id](const Entry& entry) { return entry.id == id; });
  return found != kEntries.end() ? found : nullptr;
}

}  // namespace

std::unique_ptr<RichEditCommand> CreateStructureCommand(IRichEditControl& control,
                                                        RichEditCommandId id) {
  const Entry* entry = Find(id);
  if (entry == nullptr) return CreateFloatingObjectCommand(control, id);
  return entry->make(control);
}

bool IsStructureCommand(RichEditCommandId id) {
  return Find(id) != nullptr || IsFloatingObjectCommand(id);
}

}  // namespace qw
