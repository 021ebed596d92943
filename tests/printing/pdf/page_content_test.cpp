/*
 * Draws on a fresh page and compares the operator text with exact strings, covering coordinates,
 * colours, paint operators, scaling and clipping. Further tests check that equal hatch fills share
 * a pattern and that a pattern with an empty cell is still saved as a stream.
 */
#include "printing/pdf/page_content.h"

#include <gtest/gtest.h>

#include <functional>

#include "printing/pdf/document.h"
#include "printing/pdf/pattern.h"

namespace qw::pdf {
namespace {

struct OperatorCase {
  const char* name;
  std::function<void(PageContent&)> draw;
  const char* expected;
};

TEST(PageContent, WritesOperators) {
  const OperatorCase cases[] = {
      {"rectangle flips y",
       [](auto& c) {
         // PDF counts y upwards from the bottom of the 792 point page, so the bottom edge 70
         // becomes 792 - 70 = 722. Colours keep red in the low byte, which makes 0xFF0000 blue.
         c.FillRect({10, 20, 110, 70}, 0xFF0000);
       },
       "10.0000 722.0000 100.0000 50.0000 re \r\n0.0000 0.0000 1.0000 rg\r\nf\r\n"},
      {"clNone paints nothing",
       [](auto& c) {
         c.FillRect({10, 20, 110, 70}, kClNone);
       },
       ""},
      {"one point writes no polyline",
       [](auto& c) {
         const Point p[] = {{1, 2}};
         c.Polyline(p, 0, 1);
       },
       ""},
      {"polygon without brush only strokes",
       [](auto& c) {
         const Point p[] = {{0, 0}, {10, 0}};
         c.Polygon(p, 1, 0, kClNone, 0);
       },
       "0.0000 792.0000 m \r\n10.0000 792.0000 l \r\n1.0000 w\r\n0.0000 0.0000 0.0000 RG\r\ns\r\n"},
      {"polygon without pen and brush ends the path",
       [](auto& c) {
         // The path is already written, so it has to be ended with n, which paints nothing;
         // otherwise it would still be open when the next operators follow.
         const Point p[] = {{0, 0}, {10, 0}};
         c.Polygon(p, 1, kClNone, kClNone, 0);
       },
       "0.0000 792.0000 m \r\n10.0000 792.0000 l \r\n1.0000 w\r\nn\r\n"},
      {"alternate fill with pen", [](auto& c) { c.FillPolygon(0, 0xFFFFFF, 1); },
       "0.0000 0.0000 0.0000 RG\r\n1.0000 1.0000 1.0000 rg\r\nb*\r\n"},
      {"scale twice and back",
       [](auto& c) {
         // cm multiplies the current matrix, so returning from 2 to 1 writes 1 / 2 = 0.5. Setting
         // the same factor again writes nothing.
         c.SetScaleFactor(2);
         c.SetScaleFactor(2);
         c.SetScaleFactor(1);
       },
       "2.0000 0.0000 0.0000 2.0000 0.0000 0.0000 cm\r\n"
       "0.5000 0.0000 0.0000 0.5000 0.0000 0.0000 cm\r\n"},
      {"two-colour frame paints two paths",
       [](auto& c) {
         // The first colour paints the left and top edges, the second the right and bottom ones.
         // Each edge is a filled rectangle one unit thick.
         c.DrawFrame({0, 0, 10, 10}, 0xFF, 0xFF00, 1, kFrameAll);
       },
       "0.0000 782.0000 1.0000 10.0000 re \r\n0.0000 791.0000 10.0000 1.0000 re \r\n"
       "1.0000 0.0000 0.0000 rg\r\nf\r\n"
       "9.0000 782.0000 1.0000 10.0000 re \r\n0.0000 782.0000 10.0000 1.0000 re \r\n"
       "0.0000 1.0000 0.0000 rg\r\nf\r\n"},
      {"clDefault is the text colour",
       [](auto& c) {
         // Setting the font colour writes rg at once; Fill then resolves kClDefault to that colour
         // and writes it again.
         c.SetFontColor(0x0000FF);
         c.Fill(kClDefault);
       },
       "1.0000 0.0000 0.0000 rg\r\n1.0000 0.0000 0.0000 rg\r\nf\r\n"},
      {"complex clip region",
       [](auto& c) {
         // Both rectangles go into one path, so W clips to their union. W takes effect with the n
         // that ends the path.
         ClipRegion r{{{0, 0, 1, 1}, {2, 2, 3, 3}}};
         c.SelectClipRegion(&r);
       },
       "0.0000 791.0000 1.0000 1.0000 re \r\n2.0000 789.0000 1.0000 1.0000 re \r\nW\r\nn\r\n"},
  };
  for (const OperatorCase& c : cases) {
    // A new document for each case keeps scale, colours and earlier operators from leaking into
    // the next one.
    File file;
    PageContent& content = file.AddPage().Content();
    c.draw(content);
    EXPECT_EQ(content.Operators(), c.expected) << c.name;
  }
}

TEST(PageContent, HatchPatternsAreSharedByStyleAndColour) {
  File file;
  PageContent& content = file.AddPage().Content();
  content.FillRectByBrush({0, 0, 10, 10}, 0xFF, BrushStyle::Cross);
  content.FillRectByBrush({20, 0, 30, 10}, 0xFF, BrushStyle::Cross);
  content.FillRectByBrush({40, 0, 50, 10}, 0xFF00, BrushStyle::Cross);
  PatternList& patterns = content.PatternList();
  ASSERT_EQ(patterns.Count(), 2u);
  // The cross cell is 6 x 6, with one line along y = 3 and one along x = 3, in red for 0xFF.
  EXPECT_EQ(patterns.GetItem(0).GetContentData(),
            "0.5 w 1.0000 0.0000 0.0000 RG 0.0000 3.0000 m 6.0000 3.0000 l "
            "3.0000 0.0000 m 3.0000 6.0000 l S");
  EXPECT_NE(content.Operators().find("/Pattern cs\r\n/Pattern1 scn\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qw::pdf

namespace qw::pdf {
namespace {

// A pattern whose cell draws nothing (as an edge pattern can be).
class EmptyPattern final : public CustomPattern {
 public:
  using CustomPattern::CustomPattern;
};

TEST(CustomPattern, EmptyCellIsStillAStream) {
  File file;
  PageContent& content = file.AddPage().Content();
  content.FillRectByPattern({0, 0, 10, 10},
                            content.PatternList().AddPattern(
                                std::make_unique<EmptyPattern>(content.PatternList(), 4, 4)));
  MemoryStream stream;
  file.SaveToStream(stream);
  const std::string pdf(stream.Data().begin(), stream.Data().end());
  // The searches below start at the pattern's dictionary, so an earlier object cannot satisfy
  // them. The expected text is an empty body between stream and endstream.
  const size_t pattern = pdf.find("/Type /Pattern");
  ASSERT_NE(pattern, std::string::npos);
  EXPECT_NE(pdf.find(">>\r\nstream\r\n\r\nendstream", pattern), std::string::npos);
  EXPECT_NE(pdf.find("/Length ", pattern), std::string::npos);
}

}  // namespace
}  // namespace qw::pdf
