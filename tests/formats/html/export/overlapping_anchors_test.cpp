// Links, bookmarks and note references that overlap in the document: the writer never opens an a
// element inside another, as HTML parsers end the outer one there (the link's text after a
// bookmark in it came back without its link). Our reader and html5lib (the distribution's
// python3-html5lib, as an independent parser) read the same links and bookmarks from the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_read.h"
#include "html_page_support.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/run_inserters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/outside_tool.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field_hyperlink_info.h"

namespace qw::html {
namespace {

// The deepest nesting of a elements in the page: its tags scanned with quoted attribute values,
// comments and the content of style and script elements skipped.
int AnchorDepth(std::string_view page) {
  int depth = 0;
  int deepest = 0;
  size_t at = 0;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  const auto starts_with = [&](size_t from, std::string_view word) {
    if (page.size() - from < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (lower(page[from + i]) != word[i]) return false;
    return true;
  };
  while ((at = page.find('<', at)) != std::string_view::npos) {
    if (page.compare(at, 4, "<!--") == 0) {
      const size_t end = page.find("-->", at);
      at = end == std::string_view::npos ? page.size() : end + 3;
      continue;
    }
    for (std::string_view raw : {"style", "script"}) {
      if (!starts_with(at + 1, raw)) continue;
      const size_t end = page.find(std::string("</") + std::string(raw), at + 1);
      at = end == std::string_view::npos ? page.size() : end;
    }
    if (at >= page.size()) break;
    const bool closing = at + 1 < page.size() && page[at + 1] == '/';
    const size_t name = at + (closing ? 2 : 1);
    const bool anchor =
        name + 1 < page.size() && lower(page[name]) == 'a' &&
        std::string_view(" \t\r\n/>").find(page[name + 1]) != std::string_view::npos;
    size_t end = name;
    for (char quote = 0; end < page.size() && (quote != 0 || page[end] != '>'); ++end) {
      if (quote == 0 && (page[end] == '"' || page[end] == '\''))
        quote = page[end];
      else if (page[end] == quote)
        quote = 0;
    }
    if (anchor && closing) {
      depth = std::max(0, depth - 1);
    } else if (anchor && page[end - 1] != '/') {
      deepest = std::max(deepest, ++depth);
    }
    at = end;
  }
  return deepest;
}

TEST(AnchorDepth, CountsOpenAnchorsOnly) {
  const struct {
    std::string_view page;
    int depth;
  } cases[] = {
      {"<p><a href=x>a</a><a name=y></a></p>", 1},
      {"<a name=y>a <A HREF='x'>b</A></a>", 2},
      {"<a name=y/><a href=x>b</a>", 1},
      {"<abbr><area><a title='<a href=x>'>t</a></abbr>", 1},
      {"<style>a<a {}</style><!-- <a><a> --><p>x</p>", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AnchorDepth(c.page), c.depth) << c.page;
}

// One paragraph, "ONE TWO THREE FOUR", with links, notes and bookmarks placed over the text they
// cover: a range runs from just after the character before that text to just before the one
// after it, so that it holds the field marks at its edges (a bookmark over "TWO THREE" where
// that is a link's text covers the whole field, as our reader makes it).
class Document {
 public:
  Document() { Main().InsertText(0, u"ONE TWO THREE FOUR"); }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  DocumentModel& Model() { return *model_; }

  void Link(std::u16string_view over, std::u16string_view uri) {
    HyperlinkInfo info;
    info.navigate_uri = std::u16string(uri);
    const auto [start, end] = Find(over);
    FieldHyperlinkOperations(Main()).CreateHyperlink(start, end - start, info);
  }
  // A field that is no link, with `code` as its code and the characters after it as its result.
  void PlainField(std::u16string_view code, int32_t result_length) {
    const auto [start, end] = Find(code);
    Main().CreateFieldWithResult(start, end, result_length);
  }
  // A text box anchored just before `before`, holding "BOX" and a link over it.
  void TextBox(std::u16string_view before, std::u16string_view uri) {
    const int32_t position = Find(before).first;
    InModelUpdate(*model_, [&] {
      FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), position);
      TextBoxContentType* box = TextBoxContentType::Create(*model_);
      box->PieceTable().InsertText(0, u"BOX");
      run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
      HyperlinkInfo info;
      info.navigate_uri = std::u16string(uri);
      FieldHyperlinkOperations(box->PieceTable()).CreateHyperlink(0, 3, info);
    });
  }
  // An empty bookmark when `over` is empty: just before `at`.
  void Mark(std::u16string_view name, std::u16string_view over, std::u16string_view at = u"") {
    const auto [start, end] = Find(over.empty() ? at : over);
    Main().Marks().CreateBookmark(start, over.empty() ? 0 : end - start, name);
  }
  // A footnote whose reference stands just before `before`.
  void Note(std::u16string_view before) {
    const int32_t index = model_->Stories().FootNotes().Count();
    DocumentModel::PieceTableOf(*model_->Stories().CreateFootNote()).InsertText(0, u"NOTE");
    const int32_t position = Find(before).first;
    InModelUpdate(*model_, [&] { return InsertFootNoteRun(Main(), 0, position, index); });
  }

 private:
  // The range over the text as the class comment says.
  std::pair<int32_t, int32_t> Find(std::u16string_view text) {
    // The text runs outside field codes, with the log position of each character.
    std::u16string visible;
    std::vector<int32_t> positions;
    std::vector<bool> in_code(static_cast<size_t>(Main().Runs().Count()), false);
    for (int32_t f = 0; f < Main().Fields().Count(); ++f) {
      const Field& field = *Main().Fields().GetItem(f);
      for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r)
        in_code[static_cast<size_t>(r)] = true;
    }
    int32_t at = 0;
    for (int32_t i = 0; i < Main().Runs().Count(); ++i) {
      const TextRunBase& run = *Main().Run(i);
      if (run.Kind() == RunKind::Text && !in_code[static_cast<size_t>(i)]) {
        visible += run.GetRawText(Main().TextBuffer());
        for (int32_t k = 0; k < run.Length(); ++k) positions.push_back(at + k);
      }
      at += run.Length();
    }
    const size_t found = visible.find(text);
    EXPECT_NE(found, std::u16string::npos) << Utf16ToUtf8(text);
    EXPECT_EQ(visible.find(text, found + 1), std::u16string::npos) << Utf16ToUtf8(text);
    const size_t after = found + text.size();
    const int32_t start = found == 0 ? 0 : positions[found - 1] + 1;
    const int32_t end = after < positions.size() ? positions[after] : at - 1;
    return {start, end};
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The text between two log positions, field codes and marks left out.
std::string VisibleText(const PieceTable& story, int32_t from, int32_t to) {
  std::vector<bool> hidden(static_cast<size_t>(story.Runs().Count()), false);
  for (int32_t f = 0; f < story.Fields().Count(); ++f) {
    const Field& field = *story.Fields().GetItem(f);
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r)
      hidden[static_cast<size_t>(r)] = true;
    hidden[static_cast<size_t>(field.Result().End())] = true;
  }
  std::u16string text;
  int32_t at = 0;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase& run = *story.Run(i);
    const int32_t start = at;
    at += run.Length();
    if (hidden[static_cast<size_t>(i)] || run.Kind() != RunKind::Text) continue;
    const int32_t begin = std::max(from, start);
    const int32_t end = std::min(to, at);
    if (begin < end)
      text += run.GetRawText(story.TextBuffer())
                  .substr(static_cast<size_t>(begin - start), static_cast<size_t>(end - begin));
  }
  return Utf16ToUtf8(text);
}

int32_t RunStart(const PieceTable& story, int32_t run_index) {
  int32_t at = 0;
  for (int32_t i = 0; i < run_index; ++i) at += story.Run(i)->Length();
  return at;
}

// "L <href> <text>" for every link, "B <name> <text>" for every bookmark, sorted.
std::vector<std::string> LinksAndBookmarks(const PieceTable& story) {
  std::vector<std::string> lines;
  for (int32_t f = 0; f < story.Fields().Count(); ++f) {
    const Field& field = *story.Fields().GetItem(f);
    if (!story.IsHyperlinkField(field)) continue;
    const HyperlinkInfo& info = story.GetHyperlinkInfo(field);
    const std::u16string href =
        info.navigate_uri + (info.anchor.empty() ? u"" : u"#" + info.anchor);
    lines.push_back("L\t" + Utf16ToUtf8(href) + "\t" +
                    VisibleText(story, RunStart(story, field.Code().End() + 1),
                                RunStart(story, field.Result().End())));
  }
  const BookmarkCollection& bookmarks = story.Marks().Bookmarks();
  for (int32_t b = 0; b < bookmarks.Count(); ++b) {
    const Bookmark& bookmark = *bookmarks.GetItem(b);
    lines.push_back("B\t" + Utf16ToUtf8(bookmark.Name()) + "\t" +
                    VisibleText(story, bookmark.Start(), bookmark.End()));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

constexpr const char* kScript = R"(
import sys, html5lib
tree = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
def text(element):
    # Our reader reads a no-break space as a space.
    return ''.join(element.itertext()).translate({9: None, 10: None, 13: None, 160: ' '})
for a in tree.iter('a'):
    if a.get('href') is not None:
        print('L', a.get('href'), text(a), sep='\t')
    if a.get('name') or a.get('id'):
        print('B', a.get('name') or a.get('id'), text(a), sep='\t')
)";

// What html5lib reads as links and bookmarks, as LinksAndBookmarks gives them; nothing without
// python3-html5lib.
std::optional<std::vector<std::string>> Html5libLinksAndBookmarks(const std::string& page) {
  std::optional<std::vector<std::string>> lines =
      RunScriptOnPage(page, kScript, "qw-overlapping-anchors");
  if (!lines) return std::nullopt;
  std::sort(lines->begin(), lines->end());
  return lines;
}

// What each case leaves of a bookmark that cannot stay as it was: it ends where a link or a note
// reference starts, and one that starts inside a link starts where the link ends (empty when it
// ends there too); a bookmark over exactly a link names the link's anchor. A link holding a note
// reference or another link goes on after it as a second link to the same place.
TEST(OverlappingAnchors, NoAnchorOpensInsideAnotherAndBothParsersReadTheSame) {
  struct Case {
    const char* name;
    std::function<void(Document&)> build;
    std::vector<std::string> expected;
  };
  const std::string kLink = "L\thttp://example.com/a\t";
  const Case cases[] = {
      {"bookmark inside a link",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Mark(u"inside", u"THR");
       },
       {"B\tinside\t", kLink + "TWO THREE"}},
      {"empty bookmark inside a link",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Mark(u"here", u"", u"HREE");
       },
       {"B\there\t", kLink + "TWO THREE"}},
      {"bookmark over a link's start",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Mark(u"start", u"ONE TW");
       },
       {"B\tstart\tONE ", kLink + "TWO THREE"}},
      {"bookmark over a link's end",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Mark(u"end", u"REE FO");
       },
       {"B\tend\t FO", kLink + "TWO THREE"}},
      {"bookmark around a link",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Mark(u"around", u"ONE TWO THREE FOUR");
       },
       {"B\taround\tONE ", kLink + "TWO THREE"}},
      {"bookmark over exactly a link",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Mark(u"exact", u"TWO THREE");
       },
       {"B\texact\tTWO THREE", kLink + "TWO THREE"}},
      {"bookmark inside another field inside a link",
       [](Document& d) {
         d.Link(u"ONE TWO THREE FOUR", u"http://example.com/a");
         d.PlainField(u"TWO", 6);
         d.Mark(u"nested", u"HRE");
       },
       {"B\tnested\t", kLink + "ONE  THREE FOUR"}},
      {"note reference inside a link",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.Note(u" THREE");
       },
       {"B\t_ftn_GoBack0\t[1]", kLink + " THREE", kLink + "TWO", "L\t#_ftn0\t[1]"}},
      {"note reference inside a bookmark",
       [](Document& d) {
         d.Mark(u"noted", u"TWO THREE");
         d.Note(u" THREE");
       },
       {"B\t_ftn_GoBack0\t[1]", "B\tnoted\tTWO", "L\t#_ftn0\t[1]"}},
      {"link inside a link",
       [](Document& d) {
         d.Link(u"ONE TWO THREE FOUR", u"http://example.com/a");
         d.Link(u"TWO", u"http://example.com/b");
       },
       {kLink + " THREE FOUR", kLink + "ONE ", "L\thttp://example.com/b\tTWO"}},
      {"bookmark inside a link inside a link",
       [](Document& d) {
         d.Link(u"ONE TWO THREE FOUR", u"http://example.com/a");
         d.Link(u"TWO", u"http://example.com/b");
         d.Mark(u"deep", u"W");
       },
       {"B\tdeep\t", kLink + " THREE FOUR", kLink + "ONE ", "L\thttp://example.com/b\tTWO"}},
      {"text box inside a link: the box follows its paragraph, the link stays whole",
       [](Document& d) {
         d.Link(u"TWO THREE", u"http://example.com/a");
         d.TextBox(u" THREE", u"http://example.com/b");
       },
       {kLink + "TWO THREE", "L\thttp://example.com/b\tBOX"}},
  };
  bool html5lib_missing = false;
  for (const Case& c : cases) {
    std::vector<std::string> expected = c.expected;
    std::sort(expected.begin(), expected.end());
    Document document;
    c.build(document);
    const std::string page = WritePage(document.Model());
    EXPECT_EQ(AnchorDepth(page), 1) << c.name << "\n" << page;
    const HtmlRead read = ReadHtml(page);
    EXPECT_EQ(LinksAndBookmarks(*read.model->MainPieceTable()), expected) << c.name << "\n" << page;
    const std::string again = WritePage(*read.model);
    EXPECT_EQ(WritePage(*ReadHtml(again).model), again) << c.name;
    const std::optional<std::vector<std::string>> html5lib = Html5libLinksAndBookmarks(page);
    if (html5lib)
      EXPECT_EQ(*html5lib, expected) << c.name << "\n" << page;
    else
      html5lib_missing = true;
  }
  if (html5lib_missing) GTEST_SKIP() << "python3-html5lib is not installed";
}

// Pages of the corpus written again hold no a element inside another.
TEST(OverlappingAnchors, CorpusPagesWriteNoAnchorInsideAnother) {
  namespace fs = std::filesystem;
  int written = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(QW_CORPUS_DIR) / "html")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string page = WritePage(*ReadHtml(bytes).model);
    EXPECT_LE(AnchorDepth(page), 1) << entry.path().filename().string();
    ++written;
  }
  EXPECT_GT(written, 10);
}

}  // namespace
}  // namespace qw::html
