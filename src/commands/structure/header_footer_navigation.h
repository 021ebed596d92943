// "Show Previous" and "Show Next" while a header or footer is edited: the focus goes to the header
// (footer) before or after the edited one in page order, created where the page that should show
// it has none; and the activation of a given header or footer on the nearest page that shows it
// (a link to a bookmark inside a footer, the document API). The searches walk the pages of the
// active view's layout from the caret's page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "commands/navigation/selection_command.h"
#include "commands/structure/header_footer_commands.h"

namespace qw {

class Page;

// Where a search lands: an existing object on a page, or a page and type to create one for.
class NextHeaderFooterInfo {
 public:
  static NextHeaderFooterInfo CreateNoJump() { return {}; }
  static NextHeaderFooterInfo CreateJumpToExisting(SectionHeaderFooterBase* header_footer,
                                                   qw::Page* page, qw::Section* section);
  static NextHeaderFooterInfo CreateJumpToNonExisting(qw::Page* page, qw::Section* section,
                                                      RichEditHeaderFooterType type);

  SectionHeaderFooterBase* HeaderFooter() const { return header_footer_; }
  qw::Page* Page() const { return page_; }
  qw::Section* Section() const { return section_; }
  RichEditHeaderFooterType Type() const { return type_; }
  bool CanGo() const { return header_footer_ != nullptr && CanGoOrCreate(); }
  bool CanGoOrCreate() const { return page_ != nullptr && section_ != nullptr; }

 private:
  SectionHeaderFooterBase* header_footer_ = nullptr;  // not owned
  qw::Page* page_ = nullptr;                          // not owned: the layout's
  qw::Section* section_ = nullptr;                    // not owned
  RichEditHeaderFooterType type_ = RichEditHeaderFooterType::Odd;
};

// Finds the header (or footer) before or after the edited one; run it, then read
// NextHeaderFooterInfo.
class PrevNextHeaderFooterInfoCalculator : public RichEditCaretBasedCommand {
 public:
  PrevNextHeaderFooterInfoCalculator(IRichEditControl& control, HeaderFooterKind kind, bool forward)
      : RichEditCaretBasedCommand(control), kind_(kind), forward_(forward) {}

  const std::optional<qw::NextHeaderFooterInfo>& NextHeaderFooterInfo() const { return info_; }
  // Creates the object an info that cannot go describes; null when nothing was created.
  SectionHeaderFooterBase* CreateNewHeaderFooter(const qw::NextHeaderFooterInfo& info);
  // The nearest page after `page` in this direction whose area shows `expected`.
  qw::NextHeaderFooterInfo CalculateNextPageHeaderFooterInfoForHeaderFooter(
      SectionHeaderFooterBase& expected, Page& page);

  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

  qw::NextHeaderFooterInfo CalculateNextHeaderFooterInfo(const SectionHeaderFooterBase& current,
                                                         Page& page);
  std::vector<RichEditHeaderFooterType> GetSectionHeaderFooterTypes(const Section& section) const;
  qw::NextHeaderFooterInfo CalculateInSameSection(const SectionHeaderFooterBase& current,
                                                  Page& page, RichEditHeaderFooterType type);
  qw::NextHeaderFooterInfo CalculateForPage(Page& page);
  bool IsLastTypeIndex(int32_t index, int32_t count) const;
  Page* GetNeighbourPage(const Page& page) const;
  Section* GetPageSection(const Page& page) const;
  PageArea* GetPageHeaderFooterArea(const Page& page) const;
  qw::NextHeaderFooterInfo CalculateInNeighbourSection(const SectionHeaderFooterBase& current,
                                                       Page& page);
  // The type the page shows by its place in its section and its parity, as the layout decides.
  RichEditHeaderFooterType GetTypeForPage(const Page& page) const;

 private:
  bool IsFirstPageOfSection(const Page& page) const;

  HeaderFooterKind kind_;
  bool forward_;
  std::optional<qw::NextHeaderFooterInfo> info_;
};

// "Show Previous" / "Show Next".
class GoToPrevNextPageHeaderFooterCommand : public HeaderFooterRelatedMultiCommandBase {
 public:
  GoToPrevNextPageHeaderFooterCommand(IRichEditControl& control, bool forward)
      : HeaderFooterRelatedMultiCommandBase(control), forward_(forward) {
    CreateCommands();
  }
  RichEditCommandId Id() const override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override;

 protected:
  std::unique_ptr<PrevNextHeaderFooterInfoCalculator> CreateCalculator() const;
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  bool forward_;
};

class GoToPreviousPageHeaderFooterCommand final : public GoToPrevNextPageHeaderFooterCommand {
 public:
  explicit GoToPreviousPageHeaderFooterCommand(IRichEditControl& control)
      : GoToPrevNextPageHeaderFooterCommand(control, false) {}
};

class GoToNextPageHeaderFooterCommand final : public GoToPrevNextPageHeaderFooterCommand {
 public:
  explicit GoToNextPageHeaderFooterCommand(IRichEditControl& control)
      : GoToPrevNextPageHeaderFooterCommand(control, true) {}
};

// Activates `target` on the caret's page when it shows it, else on the nearest earlier page that
// does, else on the nearest later one; nothing when no page shows it.
class MakeNearestHeaderFooterActiveCommand : public RichEditCaretBasedCommand {
 public:
  MakeNearestHeaderFooterActiveCommand(IRichEditControl& control, HeaderFooterKind kind,
                                       SectionHeaderFooterBase& target)
      : RichEditCaretBasedCommand(control), kind_(kind), target_table_(target) {}
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ActivateNearest(const DocumentLayoutPosition& position);
  bool TryActivateOnPreviousPages(Page& page);
  void ActivateOnNextPages(Page& page);
  void ActivateTargetPieceTable(PieceTable* piece_table, Section* section, int32_t page_index);

 private:
  bool ActivateFound(bool forward, Page& page);

  HeaderFooterKind kind_;
  SectionHeaderFooterBase& target_table_;
};

class MakeNearestHeaderActiveCommand final : public MakeNearestHeaderFooterActiveCommand {
 public:
  MakeNearestHeaderActiveCommand(IRichEditControl& control, SectionHeader& target);
};

class MakeNearestFooterActiveCommand final : public MakeNearestHeaderFooterActiveCommand {
 public:
  MakeNearestFooterActiveCommand(IRichEditControl& control, SectionFooter& target);
};

}  // namespace qw
