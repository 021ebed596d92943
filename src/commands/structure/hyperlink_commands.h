// Removing and opening the hyperlink at the caret (or the one hyperlink the selection holds). A
// hyperlink is a HYPERLINK field whose address, anchor and visited flag its story keeps by field
// index. Opening goes through the editing commands' link rules (the web and mail schemes open at
// once, anything else after a question, never through a shell).
#pragma once

#include <string>
#include <string_view>

#include "commands/structure/field_commands.h"
#include "model/story/field.h"

namespace qw {

class Bookmark;
class PieceTable;
class Selection;

// The hyperlink fields between the runs of the selection's ends (the one around the caret for an
// empty selection); a selection ending right after a field does not take the next one along.
FieldList HyperlinkFieldsInSelection(const PieceTable& story, const Selection& selection);

class HyperlinkFieldCommandBase : public FieldBasedRichEditMenuItemSimpleCommand {
 public:
  using FieldBasedRichEditMenuItemSimpleCommand::FieldBasedRichEditMenuItemSimpleCommand;

 protected:
  // The field at the caret when it is a hyperlink, else the one hyperlink the selection holds.
  bool TryFindField() override;
  // Only the hyperlinks capability, then exactly one modifiable hyperlink selected.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // One hyperlink selected (or around the caret), not nested and hidden by its parent, in a
  // selection of one range.
  bool CanModifySelectedHyperlink() const;
  // The hyperlink fields the selection reaches (the one around the caret for an empty one).
  FieldList SelectedHyperlinks() const;
};

class ModifyHyperlinkCommandBase : public HyperlinkFieldCommandBase {
 public:
  using HyperlinkFieldCommandBase::HyperlinkFieldCommandBase;

 protected:
  // The capability with the editability test and the selection's protection, then the
  // modifiability test.
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The link goes, its text stays as plain text; one undo step.
class RemoveHyperlinkFieldCommand final : public ModifyHyperlinkCommandBase {
 public:
  using ModifyHyperlinkCommandBase::ModifyHyperlinkCommandBase;
  RichEditCommandId Id() const override { return RichEditCommandId::RemoveHyperlink; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"SpreadSheet\\DeleteHyperlink.png"; }

 protected:
  void ExecuteCore() override;
};

// Follows the link; it is marked visited only when it has an address or an anchor. An anchor
// without an address names a bookmark of any story (letter case aside): its header or footer is
// made active on the nearest page showing it and the bookmark selected; an anchor naming none
// moves the caret to the document's start.
class FollowHyperlinkCommand : public HyperlinkFieldCommandBase {
 public:
  using HyperlinkFieldCommandBase::HyperlinkFieldCommandBase;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ExecuteCore() override;
  void NavigateToBookmark(std::u16string_view anchor);
  void ActivateBookmarkPieceTable(PieceTable& story);
  Bookmark* FindBookmarkByName(std::u16string_view name) const;
  // A relative address is a file next to the document (`document` is its file name); false when
  // the user declined or the target would not open.
  bool OpenRelativeToDocument(std::u16string_view address, std::u16string_view document);
};

// The control's hyperlink-click event comes first; when no handler takes the click, the link is
// followed.
class OpenHyperlinkCommand final : public FollowHyperlinkCommand {
 public:
  using FollowHyperlinkCommand::FollowHyperlinkCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::OpenHyperlink; }

 protected:
  void ExecuteCore() override;
};

}  // namespace qw
