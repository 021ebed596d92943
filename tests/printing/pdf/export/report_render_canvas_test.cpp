/*
 * Draws on a fresh page through a ReportRenderCanvas and checks the PDF operators that end up in
 * the page's content stream. CanvasFixture ties together a document, the content of its first page
 * and a canvas writing to it. Many tests note the length of the stream before a call and read only
 * what was added after that mark. Canvas rectangles have y growing downward from the top of a page
 * 792 units high, while the expected operators use PDF coordinates with y growing upward.
 */
#include "printing/pdf/export/report_render_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/exception.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/text_helpers.h"
#include "printing/pdf/pattern.h"
#include "printing/pdf/pdf_test_support.h"

namespace qw::pdf {
namespace {

using painting::CanvasBrush;
using painting::CanvasBrushStyle;
using painting::CanvasFont;
using painting::kCanvasColorNone;
using painting::Matrix;
using painting::Point;
using painting::Rect;

// Counts matches that do not overlap, since the search resumes behind each one. The needle must
// not be empty: it would be found at the same place forever.
size_t Count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// The operator lines of a content stream.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  // A line counts only once its "\r\n" is there, so "q\r\nQ" gives just "q".
  for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", start)) {
    out.push_back(s.substr(start, at - start));
    start = at + 2;
  }
  return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length is compared first because the unsigned subtraction would wrap around for a tail
  // longer than the string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Matrix Rotation(float degrees) {
  Matrix m;
  m.Rotate(degrees);
  return m;
}

// Every test font is 500/1000 of the em per character: an em of 10 gives 5 units a character.
struct CanvasFixture {
  // The order of these members matters: content refers to a page owned by file, and canvas is
  // built from both.
  File file;
  PageContent& content;
  ReportRenderCanvas canvas;

  CanvasFixture() : content(file.AddPage().Content()), canvas(file, content) {
    // The factory arrives after the canvas is built but before a test can draw any text.
    file.SetFontFactory(testing::AsciiTestFontFactory());
  }
  const std::string& Ops() const { return content.Operators(); }
  static CanvasFont Font(double em = 10) {
    CanvasFont f;
    f.family = u"Arial";
    f.em_height = em;
    return f;
  }
};

TEST(ReportRenderCanvasState, ClipPathOnlyWhenAClipIsSet) {
  CanvasFixture t;
  t.canvas.FillRect({10, 10, 20, 20}, 0x0000FF);
  EXPECT_EQ(t.Ops().find('W'), std::string::npos);
  EXPECT_EQ(Lines(t.Ops()).front(), "q");
  EXPECT_EQ(Lines(t.Ops()).back(), "Q");

  CanvasFixture c;
  EXPECT_EQ(c.canvas.IntersectClipRgn({0, 0, 100, 50}), 3);
  // Leaves out whatever setting the clip may have written, so the lines checked belong to the
  // fill.
  const size_t mark = c.Ops().size();
  c.canvas.FillRect({10, 10, 20, 20}, 0x0000FF);
  const auto lines = Lines(c.Ops().substr(mark));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "q");
  EXPECT_TRUE(EndsWith(lines[1], " re ")) << lines[1];
  // The re operator takes the lower left corner: a clip from the top down to 50 starts at y = 792
  // - 50 = 742.
  EXPECT_EQ(lines[1].rfind("0.0000 742.0000 100.0000 50.0000", 0), 0u) << lines[1];
  // W makes the rectangle the clip and n ends the path without painting it, so the clip itself
  // leaves no mark on the page.
  EXPECT_EQ(lines[2], "W");
  EXPECT_EQ(lines[3], "n");
}

TEST(ReportRenderCanvasState, ClipUnderARotationStartsASecondRegion) {
  CanvasFixture t;
  t.canvas.IntersectClipRgn({0, 0, 300, 300});
  t.canvas.SetWorldTransform(Rotation(30));
  // Clips set under different transforms do not share axes and cannot be reduced to one rectangle,
  // so the list grows from one region to two and later to three.
  EXPECT_EQ(t.canvas.IntersectClipRgn({10, 10, 50, 50}), 3);
  ASSERT_EQ(t.canvas.ClipRegion().Regions().size(), 2u);
  // The new region covers the whole canvas as seen under the rotation: no rotation angle loses it.
  t.canvas.SetWorldTransform(Rotation(120));
  t.canvas.IntersectClipRgn({-20, -20, 40, 40});
  ASSERT_EQ(t.canvas.ClipRegion().Regions().size(), 3u);
  EXPECT_FALSE(t.canvas.ClipRegion().Regions()[2]->IsEmpty());

  CanvasFixture c;
  c.canvas.IntersectClipRgn({0, 0, 300, 300});
  c.canvas.SetWorldTransform(Rotation(30));
  c.canvas.IntersectClipRgn({10, 10, 50, 50});
  const size_t mark = c.Ops().size();
  c.canvas.FillRect({10, 10, 20, 20}, 0x0000FF);
  const auto lines = Lines(c.Ops().substr(mark));
  std::vector<std::string> kinds;
  for (const auto& l : lines) {
    // Just the clips and the matrix changes are kept, because their order decides which
    // coordinates each clip is read in.
    if (l == "W" || EndsWith(l, " cm")) kinds.push_back(l == "W" ? "W" : "cm");
  }
  // First clip, the rotation, the second clip, the undoing transform, then the world transform.
  const std::vector<std::string> expected = {"W", "cm", "W", "cm", "cm"};
  EXPECT_EQ(kinds, expected) << c.Ops().substr(mark);
}

TEST(ReportRenderCanvasState, ZeroAreaWritesNothing) {
  CanvasFixture t;
  t.canvas.FillRect({10, 10, 10, 40}, 0x0000FF);
  t.canvas.FillEllipse({10, 10, 40, 10}, 0x0000FF, nullptr);
  t.canvas.DrawFrame({5, 5, 5, 5}, 0, 0, 1, painting::kCanvasFrameAll);
  EXPECT_TRUE(t.Ops().empty());
}

TEST(ReportRenderCanvasState, SaveAndRestore) {
  CanvasFixture t;
  t.canvas.SetWorldTransform(Rotation(45));
  t.canvas.SaveState();
  t.canvas.SetWorldTransform(Matrix{});
  // Assigning the identity matrix counts as having no transform.
  EXPECT_FALSE(t.canvas.WorldTransformAssigned());
  t.canvas.RestoreState();
  EXPECT_TRUE(t.canvas.WorldTransformAssigned());
  EXPECT_TRUE(SameTransform(t.canvas.WorldTransform(), Rotation(45)));
  const size_t mark = t.Ops().size();
  t.canvas.FillRect({10, 10, 20, 20}, 0);
  // One matrix is written again, so the restored transform reaches the output and not just the
  // getter.
  EXPECT_EQ(Count(t.Ops().substr(mark), " cm"), 1u);

  EXPECT_EQ(t.canvas.ExcludeClipRect({0, 0, 5, 5}), 3);
  // New extents drop the clip that was just set. Mapping 600 by 800 units onto 300 by 400 gives
  // the scale factor of 0.5.
  t.canvas.SetCanvasExts({600, 800}, 1, 1, {0, 0, 300, 400});
  EXPECT_TRUE(t.canvas.ClipRegion().Regions().empty());
  EXPECT_EQ(t.canvas.PageSize(), (painting::Size{600, 800}));
  EXPECT_FLOAT_EQ(t.content.ScaleFactor(), 0.5f);

  CanvasFixture empty;
  // With nothing saved, restoring throws instead of being ignored, so calls to save and restore
  // have to be paired.
  EXPECT_THROW(empty.canvas.RestoreState(), Exception);
  EXPECT_THROW(empty.canvas.RestoreClipRgn(), Exception);
}

TEST(ReportRenderCanvasState, ExcludedAndClippedRectanglesAreNotVisible) {
  CanvasFixture t;
  t.canvas.IntersectClipRgn({0, 0, 100, 100});
  // A partial overlap is enough to be visible, while a rectangle that starts at x = 100 only
  // touches the clip's right edge and is not.
  EXPECT_TRUE(t.canvas.IsRectVisible({90, 90, 120, 120}));
  EXPECT_FALSE(t.canvas.IsRectVisible({100, 0, 120, 20}));
  t.canvas.ExcludeClipRect({0, 0, 50, 100});
  EXPECT_FALSE(t.canvas.IsRectVisible({10, 10, 40, 40}));
  // The window origin moves what the clip sees.
  t.canvas.SetWindowOrg({-60, 0});
  // An origin of -60 shifts x by 60: -5 to 5 becomes 55 to 65, in the part still open, while -40
  // to -30 becomes 20 to 30, in the excluded half.
  EXPECT_TRUE(t.canvas.IsRectVisible({-5, 10, 5, 20}));
  EXPECT_FALSE(t.canvas.IsRectVisible({-40, 10, -30, 20}));
  // Under a transform the canvas does not guess: rotated content is never culled.
  t.canvas.SetWorldTransform(Rotation(90));
  EXPECT_TRUE(t.canvas.IsRectVisible({500, 500, 510, 510}));
}

TEST(ReportRenderCanvasDrawing, Fills) {
  CanvasFixture t;
  t.canvas.FillRect({0, 0, 10, 10}, kCanvasColorNone);
  t.canvas.FillRect({0, 0, 0, 10}, 0xFF);
  EXPECT_TRUE(t.Ops().empty());

  const CanvasBrush hatch{CanvasBrushStyle::DiagCross, 0x008000};
  t.canvas.FillRectEx({0, 0, 50, 50}, 0, &hatch);
  t.canvas.FillRectEx({60, 0, 90, 50}, 0, &hatch);
  // Both fills select a pattern, but the second reuses that of the first: the two name /Pattern0
  // and the list holds one entry.
  EXPECT_EQ(Count(t.Ops(), "/Pattern cs"), 2u);
  EXPECT_EQ(Count(t.Ops(), "/Pattern0 scn"), 2u);
  EXPECT_EQ(t.content.PatternList().Count(), 1u);

  const size_t mark = t.Ops().size();
  const CanvasBrush clear{CanvasBrushStyle::Clear, 0};
  t.canvas.FillEllipse({0, 0, 40, 20}, 0xFF, &clear);
  const std::string ellipse = t.Ops().substr(mark);
  // With a clear brush the ellipse still becomes a clip path, but no f operator follows to fill
  // it.
  EXPECT_NE(ellipse.find("W\r\nn"), std::string::npos);
  EXPECT_EQ(ellipse.find("\r\nf\r\n"), std::string::npos);
}

// Every hatch of the canvas becomes the page pattern of the same hatch; solid brushes and styles
// the canvas does not have fill without a pattern.
TEST(ReportRenderCanvasDrawing, HatchBrushesKeepTheirStyle) {
  const struct {
    CanvasBrushStyle canvas;
    BrushStyle pattern;
  } kCases[] = {
      {CanvasBrushStyle::Horizontal, BrushStyle::Horizontal},
      {CanvasBrushStyle::Vertical, BrushStyle::Vertical},
      {CanvasBrushStyle::FDiagonal, BrushStyle::FDiagonal},
      {CanvasBrushStyle::BDiagonal, BrushStyle::BDiagonal},
      {CanvasBrushStyle::Cross, BrushStyle::Cross},
      {CanvasBrushStyle::DiagCross, BrushStyle::DiagCross},
  };
  CanvasFixture t;
  // 200 lies outside the styles that the canvas knows and must behave like Solid, not fail.
  for (const CanvasBrushStyle plain :
       {CanvasBrushStyle::Solid, static_cast<CanvasBrushStyle>(200)}) {
    const CanvasBrush brush{plain, 0x008000};
    t.canvas.FillRectEx({0, 0, 50, 50}, 0, &brush);
  }
  EXPECT_EQ(t.content.PatternList().Count(), 0u);
  for (const auto& c : kCases) {
    const CanvasBrush brush{c.canvas, 0x008000};
    t.canvas.FillRectEx({0, 0, 50, 50}, 0, &brush);
    const PatternList& patterns = t.content.PatternList();
    ASSERT_GT(patterns.Count(), 0u);
    // A new pattern goes to the end of the list, so the last item belongs to the fill just made.
    const auto* pattern =
        dynamic_cast<const BrushPattern*>(&patterns.GetItem(patterns.Count() - 1));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->Style(), c.pattern) << static_cast<int>(c.canvas);
  }
  // The colour is the same throughout, so six entries show that patterns of different styles are
  // not shared.
  EXPECT_EQ(t.content.PatternList().Count(), std::size(kCases));
}

TEST(ReportRenderCanvasDrawing, PolygonsCurvesAndPaths) {
  struct Case {
    int32_t fill_mode;
    const char* op;
  };
  const Point triangle[] = {{0, 0}, {10, 0}, {5, 10}};
  // Mode 2 gives b, which fills by the nonzero winding rule, and mode 1 gives b*, which fills by
  // the even-odd rule. Whole lines are compared because a search for "b" would also find "b*".
  for (const Case c : {Case{2, "b"}, Case{1, "b*"}}) {
    CanvasFixture t;
    t.canvas.Polygon(triangle, 0, 0xFF, 1, c.fill_mode);
    const auto lines = Lines(t.Ops());
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.op), lines.end()) << c.fill_mode;
  }

  CanvasFixture bezier;
  // A start point and two groups of three make two curve segments.
  const Point seven[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  bezier.canvas.PolyBezier(seven, 0, 1, kCanvasColorNone);
  EXPECT_EQ(Count(bezier.Ops(), " c\r\n"), 2u);
  EXPECT_NE(bezier.Ops().find("\r\nS\r\n"), std::string::npos);

  CanvasFixture wrap;
  // One point short of two segments: the second has its two control points but no end point.
  const Point six[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  wrap.canvas.PolyBezier(six, 0, 1, kCanvasColorNone);
  ASSERT_EQ(Count(wrap.Ops(), " c\r\n"), 2u);
  // The segment short of its third point ends where the curve began.
  const std::string ops = wrap.Ops();
  const size_t last_c = ops.rfind(" c\r\n");
  // Steps back to the line break before the last curve and past its two characters, which leaves
  // the operands of that curve alone.
  const size_t line_start = ops.rfind("\r\n", last_c - 1) + 2;
  // The last pair of operands is the end point, and canvas point (0, 0) is (0, 792) in PDF
  // coordinates.
  EXPECT_TRUE(EndsWith(ops.substr(line_start, last_c - line_start), "0.0000 792.0000"))
      << ops.substr(line_start, last_c - line_start);

  using painting::CanvasPathPoint;
  // The last type differs from a plain 1 by the bit 0x80. With it the path ends in s, which closes
  // and strokes, where the open path ends in S.
  const CanvasPathPoint closed[] = {{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 1}, {{0, 10}, 0x81}};
  const CanvasPathPoint open[] = {{{0, 0}, 0}, {{10, 10}, 1}};
  CanvasFixture p;
  p.canvas.DrawPath(closed, {0, 0, 10, 10}, 0, 1, kCanvasColorNone);
  EXPECT_NE(p.Ops().find("\r\ns\r\n"), std::string::npos);
  CanvasFixture q;
  q.canvas.DrawPath(open, {0, 0, 10, 10}, 0, 1, kCanvasColorNone);
  EXPECT_NE(q.Ops().find("\r\nS\r\n"), std::string::npos);
}

TEST(ReportRenderCanvasDrawing, EdgePatternCells) {
  CanvasFixture t;
  // Cells 1 and 2 of the four are set and merge into one rectangle from 1 to 3; the vertical
  // pattern swaps the axes.
  const uint32_t row[] = {0b0110};
  const painting::EdgePatternBits bits{4, row};
  EdgePattern horizontal(t.content.PatternList(), 0, bits, false);
  ASSERT_EQ(horizontal.Lines().size(), 1u);
  EXPECT_EQ(horizontal.Lines()[0], (Rect{1, 0, 3, 1}));
  EXPECT_EQ(horizontal.PatternWidth(), 4);
  EXPECT_EQ(horizontal.PatternHeight(), 1);
  EdgePattern vertical(t.content.PatternList(), 0, bits, true);
  ASSERT_EQ(vertical.Lines().size(), 1u);
  EXPECT_EQ(vertical.Lines()[0], (Rect{0, 1, 1, 3}));
  EXPECT_EQ(vertical.PatternWidth(), 1);
  EXPECT_EQ(vertical.PatternHeight(), 4);
  // Cell (1, 0) 2 wide, y flipped within the cell.
  EXPECT_EQ(horizontal.GetContentData(),
            "0.0000 0.0000 0.0000 rg 1.0000 0.0000 2.0000 1.0000 re f");

  const uint32_t dots[] = {0b1, 0b0};
  t.canvas.FillEdgeRegion({0, 0, 100, 4}, 0xFF, false, {1, dots});
  t.canvas.FillEdgeRegion({0, 10, 100, 14}, 0xFF, false, {1, dots});
  // The regions lie apart but have the same colour and bits, so one pattern serves both.
  EXPECT_EQ(t.content.PatternList().Count(), 1u);
}

TEST(ReportRenderCanvasText, RunsAreFittedToTheirBounds) {
  // "abcdefghij" is 50 units wide at an em of 10.
  CanvasFixture wider;
  // The bounds are 49 wide, one unit short. Spread over ten characters that is -0.1 each, and the
  // font size stays at 10.
  wider.canvas.DrawMeasuredText({10, 10, 59, 22}, CanvasFixture::Font(), u"abcdefghij", {}, {});
  EXPECT_NE(wider.Ops().find("-0.1000 Tc"), std::string::npos) << wider.Ops();
  EXPECT_NE(wider.Ops().find("/F0 10.0000 Tf"), std::string::npos);

  CanvasFixture much_wider;
  // Here the bounds are 30 wide, too narrow for spacing alone, so the font shrinks to 10 * 30 / 50
  // = 6.
  much_wider.canvas.DrawMeasuredText({10, 10, 40, 22}, CanvasFixture::Font(), u"abcdefghij", {},
                                     {});
  EXPECT_EQ(much_wider.Ops().find(" Tc"), std::string::npos);
  EXPECT_NE(much_wider.Ops().find("/F0 6.0000 Tf"), std::string::npos) << much_wider.Ops();

  CanvasFixture narrower;
  // Three characters take 15.75 of 190 units, and text with room to spare is not stretched.
  narrower.canvas.DrawMeasuredText({10, 10, 200, 22}, CanvasFixture::Font(10.5), u"abc", {}, {});
  EXPECT_EQ(narrower.Ops().find(" Tc"), std::string::npos);
  // Fractional sizes are kept; the text starts at the left edge (x = 10).
  EXPECT_NE(narrower.Ops().find("/F0 10.5000 Tf"), std::string::npos) << narrower.Ops();
  EXPECT_NE(narrower.Ops().find("10.0000 "), std::string::npos);

  CanvasFixture none;
  EXPECT_EQ(none.Ops(), "");
  try {
    // DrawTextLine takes no font argument and depends on an earlier SelectTextFont, unlike
    // DrawMeasuredText, which is given its font.
    none.canvas.DrawTextLine(u"x", painting::PointF{0, 0}, {0, 0, 10, 10}, 10, 0, 0, 0, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Font not selected");
  }
}

TEST(ReportRenderCanvasText, RowsOfATextBlock) {
  CanvasFixture t;
  // The helpers below get the canvas but no font, so one has to be selected before they measure.
  t.canvas.SelectTextFont(CanvasFixture::Font(), 0);
  {
    ExportHorizontalTextHelper h(t.canvas, painting::kTextHidePrefix);
    // A doubled prefix character stands for one literal "&" and is not hidden.
    h.CalculateTextOutParams({0, 0, 200, 100}, 0, 1, u"A&&B");
    ASSERT_EQ(h.TextRowCount(), 1);
    EXPECT_EQ(h.GetTextRowText(0), u"A&B");
  }
  {
    // Three rows of 12 units where two fit: the second is cut so that it and "..." fit by PDF
    // widths (5 a character: 40 units hold "abcde" and "...").
    ExportHorizontalTextHelper h(t.canvas, painting::kTextWordBreak | painting::kTextEndEllipsis);
    h.CalculateTextOutParams({0, 0, 40, 24}, 0, 1, u"aaaaaa bbbbbbb ccc");
    ASSERT_EQ(h.TextRowCount(), 2);
    EXPECT_EQ(h.GetTextRowText(1), u"bbbbb...");
    EXPECT_LE(h.GetTextRow(1).width, 40);
  }
  {
    ExportHorizontalTextHelper single(t.canvas, painting::kTextWordBreak);
    single.CalculateTextOutParams({0, 0, 40, 1000}, 0, 1, u"aa bb cc");
    ExportHorizontalTextHelper spaced(t.canvas, painting::kTextWordBreak);
    spaced.CalculateTextOutParams({0, 0, 40, 1000}, 0, 1.5f, u"aa bb cc");
    ASSERT_EQ(single.TextRowCount(), spaced.TextRowCount());
    for (int32_t i = 0; i < single.TextRowCount(); ++i) {
      // Rounding matches nearbyint, which by default takes halves to the even number; a row of 12
      // becomes 18.
      EXPECT_EQ(spaced.GetTextRow(i).height,
                static_cast<int32_t>(std::nearbyint(single.GetTextRow(i).height * 1.5)));
    }
  }
  // Six characters fit into 30 units, so the rows are "aa bb" and "cc dd". The row count is
  // returned, and the rectangle keeps its width while its bottom moves from 10 to 2 * 12 = 24.
  Rect r{0, 0, 30, 10};
  EXPECT_EQ(t.canvas.CalculateTextRect(u"aa bb cc dd", r,
                                       painting::kTextWordBreak | painting::kTextCalcRowCount,
                                       CanvasFixture::Font(), 0, 0, 1),
            2);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 24);
}

TEST(ReportRenderCanvasText, DrawTextWritesEveryRowInsideItsState) {
  CanvasFixture t;
  t.canvas.DrawText({0, 0, 30, 100}, u"one two three", CanvasFixture::Font(),
                    painting::kTextWordBreak, 0xFF, 0, 1);
  // "one two" needs 35 units where 30 are available, so each word gets a row and a text object of
  // its own.
  EXPECT_EQ(Count(t.Ops(), "BT\r\n"), 3u) << t.Ops();
  const auto lines = Lines(t.Ops());
  // An unmatched q or Q would carry this text's graphics state over into whatever is drawn next.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "q"),
            std::count(lines.begin(), lines.end(), "Q"));
  // A clip used while drawing must not stay behind on the canvas.
  EXPECT_EQ(t.canvas.ClipRegion().Regions().size(), 0u);
}

}  // namespace
}  // namespace qw::pdf
