// Links pasted into a story of links: after the paste, its undo and its redo, the story's fields
// are exactly the ones a reader would build from the story's marks, and every hyperlink keeps
// its own address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/copy_fields_operation.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// A field as its run indexes and its parent's place in the collection (-1 at the top level).
struct FieldRuns {
  int32_t code_start;
  int32_t code_end;
  int32_t result_end;
  int32_t parent;
  friend bool operator==(const FieldRuns&, const FieldRuns&) = default;
};

std::ostream& operator<<(std::ostream& out, const FieldRuns& field) {
  return out << "{" << field.code_start << " " << field.code_end << " " << field.result_end
             << " parent " << field.parent << "}";
}

// The fields the story holds, in collection order.
std::vector<FieldRuns> HeldFields(const PieceTable& story) {
  const FieldCollection& fields = story.Fields();
  std::vector<FieldRuns> result;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const Field& field = *fields[i];
    EXPECT_EQ(field.Code().End() + 1, field.Result().Start());
    result.push_back({field.Code().Start(), field.Code().End(), field.Result().End(),
                      field.Parent() ? fields.IndexOf(field.Parent()) : -1});
  }
  return result;
}

// The fields a reader builds from the marks alone: each code start opens a field, its code end
// and result end close it, and the fields still open hold it; ordered by result end.
std::vector<FieldRuns> FieldsFromMarks(const PieceTable& story) {
  struct Open {
    int32_t code_start;
    int32_t code_end = -1;
  };
  std::vector<Open> open;
  std::vector<FieldRuns> result;
  std::vector<std::vector<size_t>> children(1);
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (RunAs<FieldCodeStartRun>(run)) {
      open.push_back({i});
      children.emplace_back();
    } else if (RunAs<FieldCodeEndRun>(run)) {
      open.back().code_end = i;
    } else if (RunAs<FieldResultEndRun>(run)) {
      const auto index = static_cast<int32_t>(result.size());
      result.push_back({open.back().code_start, open.back().code_end, i, -1});
      for (size_t child : children.back()) result[child].parent = index;
      children.pop_back();
      children.back().push_back(static_cast<size_t>(index));
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty());
  return result;
}

// Each hyperlink keyed by its field's index, and its address in that field's code.
void ExpectLinksKeepTheirAddresses(const PieceTable& story) {
  const std::vector<int32_t> keys = story.HyperlinkInfos().Keys();
  ASSERT_EQ(static_cast<int32_t>(keys.size()), story.Fields().Count());
  for (int32_t key : keys) {
    const Field& field = *story.Fields()[key];
    const std::u16string code = field.Code().GetText(story);
    EXPECT_NE(code.find(story.HyperlinkInfos().GetItem(key).navigate_uri), std::u16string::npos)
        << Utf16ToUtf8(code);
  }
}

// `count` links, three to a paragraph, each "see " before it and its text "link i" as result;
// every fifth link's result holds another link.
std::unique_ptr<DocumentModel> StoryWithLinks(int32_t count) {
  auto model = DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  PieceTable& story = *model->MainPieceTable();
  struct Link {
    int32_t start;
    int32_t code;
    int32_t result;
  };
  std::vector<Link> links;
  const auto code_of = [](int32_t i) {
    return u"HYPERLINK \"http://example.com/" + Utf8ToUtf16(std::to_string(i)) + u"\"";
  };
  for (int32_t i = 0; i < count; ++i) {
    const std::u16string code = code_of(i);
    const std::u16string result = u"link " + Utf8ToUtf16(std::to_string(i));
    story.InsertText(story.DocumentEndLogPosition(), u"see ");
    links.push_back({story.DocumentEndLogPosition(), static_cast<int32_t>(code.size()),
                     static_cast<int32_t>(result.size())});
    story.InsertText(story.DocumentEndLogPosition(), code + result + u" ");
    if (i % 3 == 2) story.InsertParagraph(story.DocumentEndLogPosition());
  }
  for (int32_t i = count - 1; i >= 0; --i) {
    const Link& link = links[static_cast<size_t>(i)];
    if (i % 5 == 4) {
      // The inner link takes the "link" of the result, after its code.
      const std::u16string inner = code_of(1000 + i);
      const int32_t at = link.start + link.code;
      story.InsertText(at, inner);
      story.CreateFieldWithResult(at, at + static_cast<int32_t>(inner.size()), 4);
      // The outer result holds the inner link's code and three marks besides its own text.
      story.CreateFieldWithResult(link.start, link.start + link.code,
                                  link.result + 3 + static_cast<int32_t>(inner.size()));
    } else {
      story.CreateFieldWithResult(link.start, link.start + link.code, link.result);
    }
  }
  for (int32_t i = 0; i < story.Fields().Count(); ++i) {
    const Field& field = *story.Fields()[i];
    const std::u16string code = field.Code().GetText(story);
    const size_t from = code.find(u"http");
    HyperlinkInfo info;
    info.navigate_uri = code.substr(from, code.find(u'"', from) - from);
    story.InsertHyperlinkInfo(i, info);
  }
  model->SwitchToNormalHistory(true);
  return model;
}

// The `link`th top-level link.
const Field& TopLevelLink(const PieceTable& story, int32_t link) {
  int32_t seen = 0;
  for (int32_t i = 0; i < story.Fields().Count(); ++i) {
    const Field& field = *story.Fields()[i];
    if (!field.Parent() && seen++ == link) return field;
  }
  ADD_FAILURE() << "no link " << link;
  return *story.Fields()[0];
}

TEST(PasteFields, ManyLinksPastedUndoneAndRedoneAreTheFieldsTheirMarksMake) {
  constexpr int32_t kLinks = 60;
  const struct {
    const char* name;
    // Copied from link `from` (its "see ") to link `to` (the end past the last link), pasted
    // before link `at`, or into the text of its result when `inside`.
    int32_t from;
    int32_t to;
    int32_t at;
    bool inside;
  } cases[] = {
      {"a block into the middle", 10, 50, 30, false},
      {"everything at the start", 0, kLinks, 0, false},
      {"a block into a link's result", 20, 45, 12, true},
      {"a block at the end", 5, 40, kLinks, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DocumentModel> model = StoryWithLinks(kLinks);
    PieceTable& story = *model->MainPieceTable();
    const auto before_link = [&](int32_t link) {
      if (link == kLinks) return story.DocumentEndLogPosition();
      return story.GetRunLogPosition(TopLevelLink(story, link).FirstRunIndex()) - 4;
    };
    const std::vector<FieldRuns> before = HeldFields(story);
    ASSERT_EQ(before, FieldsFromMarks(story));

    auto clip = DocumentModel::Create();
    const int32_t from = before_link(c.from);
    DocumentModelCopyOptions options(from, before_link(c.to) - from);
    DocumentModelCopyCommand copy(story, *clip, options);
    copy.SetSuppressFieldsUpdate(true);
    copy.Execute();
    // A fifth of the links hold another one.
    const int32_t copied = (c.to - c.from) * 6 / 5;
    ASSERT_EQ(clip->MainPieceTable()->Fields().Count(), copied);

    const int32_t at = c.inside
                           ? story.GetRunLogPosition(TopLevelLink(story, c.at).Result().Start()) + 2
                           : before_link(c.at);
    PieceTableInsertContentConvertedToDocumentModelCommand paste(
        story, *clip, at, RichEditInsertOptions::KeepSourceFormatting, false);
    paste.SetSuppressFieldsUpdate(true);
    paste.Execute();
    const std::vector<FieldRuns> pasted = HeldFields(story);
    EXPECT_EQ(static_cast<int32_t>(pasted.size()), kLinks * 6 / 5 + copied);
    EXPECT_EQ(pasted, FieldsFromMarks(story));
    ExpectLinksKeepTheirAddresses(story);

    model->History().Undo();
    EXPECT_EQ(HeldFields(story), before);
    ExpectLinksKeepTheirAddresses(story);

    model->History().Redo();
    EXPECT_EQ(HeldFields(story), pasted);
    EXPECT_EQ(HeldFields(story), FieldsFromMarks(story));
    ExpectLinksKeepTheirAddresses(story);
  }
}

}  // namespace
}  // namespace qw
