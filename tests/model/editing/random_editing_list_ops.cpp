// The driver's numbering steps: paragraphs of any story put into a list at a level or moved to
// another level, numbering restarted with a new list instance, numbering removed, new lists, and
// list indexes and levels that do not exist, which must be refused without a trace.
#include <array>
#include <utility>

#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

using StepKind = RandomEditingDriver::Impl::StepKind;

StepKind RandomEditingDriver::Impl::AddToList() {
  PieceTable& story = AnyStory();
  const int32_t paragraph = Pick(story.Paragraphs().Count());
  const int32_t lists = model_.Numbering().NumberingLists().Count();
  const uint32_t way = Below(8);
  expected_text_ = Text();
  if (way == 0) {
    // Refused: a list past the last, a level past the ninth or below the first.
    static constexpr std::array<std::pair<int32_t, int32_t>, 3> kBad = {{{5, 0}, {0, 9}, {0, -1}}};
    const auto [list_offset, bad_level] = kBad[Below(kBad.size())];
    const int32_t level = bad_level;  // lambdas cannot capture structured bindings in clang 14
    const int32_t list = list_offset == 0 ? Pick(lists) : lists + list_offset;
    last_step_ = "paragraph " + Number(paragraph) + " of " + StoryName(story) + " into list " +
                 Number(list) + " level " + Number(level);
    return Refused([&] { story.Numbering().AddParagraphToList(paragraph, list, level); });
  }
  const int32_t list = Pick(lists);
  const int32_t level = Pick(9);
  last_step_ = "paragraph " + Number(paragraph) + " of " + StoryName(story) + " into list " +
               Number(list) + " level " + Number(level);
  story.Numbering().AddParagraphToList(paragraph, list, level);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::RemoveFromList() {
  PieceTable& story = AnyStory();
  const int32_t index = Pick(story.Paragraphs().Count());
  Paragraph& paragraph = *story.Paragraphs()[index];
  expected_text_ = Text();
  last_step_ = "remove the number of paragraph " + Number(index) + " of " + StoryName(story);
  if (!paragraph.IsInList())
    return Refused([&] { story.Numbering().RemoveNumberingFromParagraph(paragraph); });
  if (Below(2) == 0) {
    story.Numbering().RemoveNumberingFromParagraph(paragraph);
  } else {
    last_step_ += " with its indent";
    story.Numbering().DeleteNumerationFromParagraph(paragraph);
  }
  return StepKind::Edit;
}

// A new instance of a list's abstract list whose level starts again at a number, given to one
// paragraph: the number restarts there.
StepKind RandomEditingDriver::Impl::RestartNumbering() {
  const int32_t index = Pick(Story().Paragraphs().Count());
  const int32_t abstract = Pick(model_.Numbering().AbstractNumberingLists().Count());
  const int32_t level = Pick(3);
  const int32_t start = 1 + Pick(5);
  expected_text_ = Text();
  last_step_ = "restart paragraph " + Number(index) + " at level " + Number(level) + " from " +
               Number(start) + " over abstract list " + Number(abstract);
  return EditInOneStep([&] {
    auto list = std::make_unique<NumberingList>(model_.Numbering(), abstract);
    list->Levels()[level].SetOverrideStart(true);
    list->Levels()[level].SetNewStart(start);
    model_.Numbering().AddNumberingListUsingHistory(std::move(list));
    Story().Numbering().AddParagraphToList(index, model_.Numbering().NumberingLists().Count() - 1,
                                           level);
  });
}

StepKind RandomEditingDriver::Impl::CreateList() {
  const bool new_abstract = Below(2) == 0;
  expected_text_ = Text();
  last_step_ = new_abstract ? "new list" : "new instance of list 0";
  return EditInOneStep([&] {
    if (new_abstract)
      model_.Numbering().AddAbstractNumberingListUsingHistory(
          std::make_unique<AbstractNumberingList>(model_.Numbering()));
    model_.Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
        model_.Numbering(), model_.Numbering().AbstractNumberingLists().Count() - 1));
  });
}

}  // namespace qw::random_editing
