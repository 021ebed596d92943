// The caret moves of the keyboard and their Shift twins: characters, words, paragraphs and the
// ends of the document. Each moving command answers the selection protocol's questions; its twin
// extends the selection instead and keeps the table selection in step. Every target lands on a
// code-point boundary: a character above U+FFFF is one step, never split.
#pragma once

#include <memory>
#include <optional>

#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"
#include "model/tables/table_selection.h"

namespace qw {

class Row;

// Answers shared by the moves that need no layout and keep no caret X.
class ModelCaretMoveCommand : public RichEditSelectionCommand {
 public:
  using RichEditSelectionCommand::RichEditSelectionCommand;

 protected:
  bool ShouldKeepCaretX() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::None;
  }
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  // Moved off the middle of a surrogate pair, in the direction of the move.
  int32_t ToCodePointBoundary(int32_t log_position, bool forward) const;
  bool IsSelectionEmpty() const;
};

// How a Shift twin keeps the table selection in step: as its move does, by moving the table
// selection's end, its start and then its end, or its end and then its start.
enum class TwinTableSelection : uint8_t { AsMove, End, StartAndEnd, EndAndStart };

// The Shift twin of a move: the same target, but the selection is extended (the anchor stays).
// Its texts are its move's.
template <class Move, RichEditCommandId kId, TwinTableSelection kTable = TwinTableSelection::AsMove>
class ShiftTwinCommand final : public Move {
 public:
  using Move::Move;
  RichEditCommandId Id() const override { return kId; }

 protected:
  bool ExtendsSelection() const override { return true; }
  void UpdateTableSelection(Selection& selection, int32_t log_position) override {
    if constexpr (kTable == TwinTableSelection::AsMove) {
      Move::UpdateTableSelection(selection, log_position);
    } else {
      if constexpr (kTable == TwinTableSelection::StartAndEnd)
        UpdateTableSelectionStart(selection, log_position);
      UpdateTableSelectionEnd(selection, log_position, false);
      if constexpr (kTable == TwinTableSelection::EndAndStart)
        UpdateTableSelectionStart(selection, log_position);
    }
  }
};

class PreviousCharacterCommand
    : public CommandWithTexts<ModelCaretMoveCommand,
                              CommandStringId::RichEditCommandMoveBackwardDescription,
                              CommandStringId::RichEditCommandMoveBackwardMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::PreviousCharacter; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  // A selection collapses to its start; else one visible character back.
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class NextCharacterCommand
    : public CommandWithTexts<ModelCaretMoveCommand,
                              CommandStringId::RichEditCommandMoveForwardDescription,
                              CommandStringId::RichEditCommandMoveForwardMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::NextCharacter; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  // A selection collapses to its end; else one visible character on, up to the story's end
  // (extending: past the final paragraph mark).
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class PreviousWordCommand
    : public CommandWithTexts<ModelCaretMoveCommand,
                              CommandStringId::RichEditCommandMovePreviousWordDescription,
                              CommandStringId::RichEditCommandMovePreviousWordMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::PreviousWord; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class NextWordCommand
    : public CommandWithTexts<ModelCaretMoveCommand,
                              CommandStringId::RichEditCommandMoveNextWordDescription,
                              CommandStringId::RichEditCommandMoveNextWordMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::NextWord; }

 protected:
  // A selection collapses to its start, as for the previous word.
  bool UseSelectionStartAsCurrent() const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

// Paragraph moves stop at the visible start of a paragraph.
class ParagraphMoveCommandBase : public ModelCaretMoveCommand {
 public:
  using ModelCaretMoveCommand::ModelCaretMoveCommand;

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  // The paragraph's own start when its first run is visible, else the next visible run's start
  // (backwards: the previous one's, when the next lies in a later paragraph).
  int32_t VisibleParagraphStart(int32_t paragraph_index, bool backward) const;
  int32_t FirstVisiblePosition() const;
  int32_t LastVisiblePosition() const;
};

class PreviousParagraphCommand
    : public CommandWithTexts<ParagraphMoveCommandBase,
                              CommandStringId::RichEditCommandMovePreviousParagraphDescription,
                              CommandStringId::RichEditCommandMovePreviousParagraphMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::PreviousParagraph; }

 protected:
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class NextParagraphCommand
    : public CommandWithTexts<ParagraphMoveCommandBase,
                              CommandStringId::RichEditCommandMoveNextParagraphDescription,
                              CommandStringId::RichEditCommandMoveNextParagraphMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::NextParagraph; }

 protected:
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class StartOfDocumentCommand
    : public CommandWithTexts<ModelCaretMoveCommand,
                              CommandStringId::RichEditCommandMoveToBeginOfDocumentDescription,
                              CommandStringId::RichEditCommandMoveToBeginOfDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::StartOfDocument; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

class EndOfDocumentCommand
    : public CommandWithTexts<ModelCaretMoveCommand,
                              CommandStringId::RichEditCommandMoveToEndOfDocumentDescription,
                              CommandStringId::RichEditCommandMoveToEndOfDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::EndOfDocument; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

// Home and End: the ends of the caret's row, which the layout must have reached.
class LineEndMoveCommandBase : public ModelCaretMoveCommand {
 public:
  using ModelCaretMoveCommand::ModelCaretMoveCommand;

 protected:
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::Row;
  }
  // The caret's row; null while the layout has not reached it.
  const Row* CaretRow() const;
};

class StartOfLineCommand
    : public CommandWithTexts<LineEndMoveCommandBase,
                              CommandStringId::RichEditCommandMoveToStartOfLineDescription,
                              CommandStringId::RichEditCommandMoveToStartOfLineMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::StartOfLine; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

// After the row's last character, drawn on that row; before a line break or paragraph mark.
class EndOfLineCommand
    : public CommandWithTexts<LineEndMoveCommandBase,
                              CommandStringId::RichEditCommandMoveToEndOfLineDescription,
                              CommandStringId::RichEditCommandMoveToEndOfLineMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::EndOfLine; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
  bool ChangeSelectionEnd(Selection& selection, int32_t log_position) override;
  int32_t CalculateExtendedSelectionEnd(const Selection& /*selection*/,
                                        int32_t log_position) const override {
    return log_position;
  }
};

class NextCaretPositionVerticalDirectionCalculator;

// Up and Down keep the caret's remembered X, so they come back to the column they started in.
class LineMoveCommandBase : public LineEndMoveCommandBase {
 public:
  using LineEndMoveCommandBase::LineEndMoveCommandBase;

 protected:
  bool ShouldKeepCaretX() const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
  virtual std::unique_ptr<NextCaretPositionVerticalDirectionCalculator> CreateCalculator() = 0;
};

class PreviousLineCommand
    : public CommandWithTexts<LineMoveCommandBase,
                              CommandStringId::RichEditCommandMoveLineUpDescription,
                              CommandStringId::RichEditCommandMoveLineUpMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::PreviousLine; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  // The line-up calculator; for the Shift twin, its extending form.
  std::unique_ptr<NextCaretPositionVerticalDirectionCalculator> CreateCalculator() override;
};

class NextLineCommand
    : public CommandWithTexts<LineMoveCommandBase,
                              CommandStringId::RichEditCommandMoveLineDownDescription,
                              CommandStringId::RichEditCommandMoveLineDownMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::NextLine; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  // The line-down calculator; for the Shift twin, its extending form.
  std::unique_ptr<NextCaretPositionVerticalDirectionCalculator> CreateCalculator() override;
};

using ExtendPreviousLineCommand =
    ShiftTwinCommand<PreviousLineCommand, RichEditCommandId::ExtendPreviousLine,
                     TwinTableSelection::StartAndEnd>;
using ExtendNextLineCommand = ShiftTwinCommand<NextLineCommand, RichEditCommandId::ExtendNextLine,
                                               TwinTableSelection::EndAndStart>;

// Ctrl+Page Up and Ctrl+Page Down: the first position of the previous or next page.
class PageMoveCommandBase : public ModelCaretMoveCommand {
 public:
  using ModelCaretMoveCommand::ModelCaretMoveCommand;

 protected:
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::Page;
  }
  // The index of the caret's page among the view's pages; -1 while it has none.
  int32_t CaretPageIndex() const;
  // The page's first position in the active story, made visible.
  int32_t PageStart(int32_t page_index) const;
  // The target row is shown an inch below the top of the window.
  std::unique_ptr<Command> CreateEnsureCaretVisibleVerticallyCommand() override;
};

class PreviousPageCommand
    : public CommandWithTexts<PageMoveCommandBase,
                              CommandStringId::RichEditCommandMovePreviousPageDescription,
                              CommandStringId::RichEditCommandMovePreviousPageMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::PreviousPage; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

// On the last page: that page's start (extending: the story's end).
class NextPageCommand
    : public CommandWithTexts<PageMoveCommandBase,
                              CommandStringId::RichEditCommandMoveNextPageDescription,
                              CommandStringId::RichEditCommandMoveNextPageMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::NextPage; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
};

using ExtendPreviousPageCommand =
    ShiftTwinCommand<PreviousPageCommand, RichEditCommandId::ExtendPreviousPage>;
using ExtendNextPageCommand = ShiftTwinCommand<NextPageCommand, RichEditCommandId::ExtendNextPage>;

// Page Up and Page Down: the view scrolls by one window and the caret goes to the place on screen
// where it stood before; at the top or bottom of the document, to the story's start or end.
class ScreenMoveCommandBase : public LineEndMoveCommandBase {
 public:
  using LineEndMoveCommandBase::LineEndMoveCommandBase;

 protected:
  bool ShouldKeepCaretX() const override { return true; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::Character;
  }
  void ChangeSelection(Selection& selection) override;
  // Used when the view cannot scroll: the story's start or end.
  int32_t CalculateNewPosition(const DocumentModelPosition& current) override;
  virtual bool IsUp() const = 0;

 private:
  // True when the view moved by a window.
  bool ScrollScreen();
  // The position at the physical point when the click placement found none there; nullopt when
  // no page lies under it.
  [[nodiscard]] std::optional<int32_t> PositionAtPoint(Point physical, int32_t remembered_end);
};

class PreviousScreenCommand
    : public CommandWithTexts<ScreenMoveCommandBase,
                              CommandStringId::RichEditCommandMoveScreenUpDescription,
                              CommandStringId::RichEditCommandMoveScreenUpMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::PreviousScreen; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return true; }
  bool IsUp() const override { return true; }
};

class NextScreenCommand
    : public CommandWithTexts<ScreenMoveCommandBase,
                              CommandStringId::RichEditCommandMoveScreenDownDescription,
                              CommandStringId::RichEditCommandMoveScreenDownMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::NextScreen; }

 protected:
  bool UseSelectionStartAsCurrent() const override { return false; }
  bool IsUp() const override { return false; }
};

using ExtendPreviousScreenCommand =
    ShiftTwinCommand<PreviousScreenCommand, RichEditCommandId::ExtendPreviousScreen>;
using ExtendNextScreenCommand =
    ShiftTwinCommand<NextScreenCommand, RichEditCommandId::ExtendNextScreen>;

using ExtendStartOfLineCommand =
    ShiftTwinCommand<StartOfLineCommand, RichEditCommandId::ExtendStartOfLine>;
using ExtendEndOfLineCommand =
    ShiftTwinCommand<EndOfLineCommand, RichEditCommandId::ExtendEndOfLine>;
using ExtendPreviousCharacterCommand =
    ShiftTwinCommand<PreviousCharacterCommand, RichEditCommandId::ExtendPreviousCharacter,
                     TwinTableSelection::End>;
using ExtendNextCharacterCommand =
    ShiftTwinCommand<NextCharacterCommand, RichEditCommandId::ExtendNextCharacter,
                     TwinTableSelection::End>;
using ExtendPreviousWordCommand =
    ShiftTwinCommand<PreviousWordCommand, RichEditCommandId::ExtendPreviousWord,
                     TwinTableSelection::End>;
using ExtendNextWordCommand =
    ShiftTwinCommand<NextWordCommand, RichEditCommandId::ExtendNextWord, TwinTableSelection::End>;
using ExtendPreviousParagraphCommand =
    ShiftTwinCommand<PreviousParagraphCommand, RichEditCommandId::ExtendPreviousParagraph,
                     TwinTableSelection::End>;
using ExtendNextParagraphCommand =
    ShiftTwinCommand<NextParagraphCommand, RichEditCommandId::ExtendNextParagraph,
                     TwinTableSelection::End>;
using ExtendStartOfDocumentCommand =
    ShiftTwinCommand<StartOfDocumentCommand, RichEditCommandId::ExtendStartOfDocument>;
using ExtendEndOfDocumentCommand =
    ShiftTwinCommand<EndOfDocumentCommand, RichEditCommandId::ExtendEndOfDocument,
                     TwinTableSelection::StartAndEnd>;

}  // namespace qw
