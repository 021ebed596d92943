/*
 * Plays small metafiles, built record by record, and checks what arrives at a canvas that logs its
 * calls. A builder produces the bytes, ExportMetaFile or a MetaFileExportProvider plays them into
 * a target rectangle, and the tests then look at the log, the collected paths or the provider's
 * own state. Log lines are compared as text, so a change in their wording breaks the expectations.
 * Where the canvas's depth is checked it must be 0 again after playing, even if an exception ended
 * it.
 */
#include "platform/metafile/metafile_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/metafile_builder.h"
#include "support/recording_canvas.h"

namespace qw {
namespace {

using painting::Rect;
using testing::EmfBuilder;
using testing::RecordingCanvas;

// EMF record types used below.
namespace record {
// A plain enum converts to the builder's numeric record type without a cast, and the namespace
// around it keeps names such as Rectangle apart from others.
enum : uint32_t {
  PolyBezier = 2,
  SetMapMode = 17,
  SetViewportExtEx = 11,
  SelectObject = 37,
  CreatePen = 38,
  CreateBrushIndirect = 39,
  Rectangle = 43,
  BeginPath = 59,
  EndPath = 60,
  StrokePath = 64,
  ExtSelectClipRgn = 75,
  IntersectClipRect = 30,
  BitBlt = 76,
  ExtCreateFontIndirectW = 82,
  ExtTextOutA = 83,
  ExtTextOutW = 84,
};
}  // namespace record
// Stock objects are selected by their number with the top bit set, here number 5. The cast is
// needed because record parameters are signed words.
constexpr int32_t kNullBrush = static_cast<int32_t>(0x80000005);

// A 96 x 48 pixel picture (25.4 x 12.7 mm on the builder's reference device).
EmfBuilder Picture96() { return EmfBuilder(96, 48, 2540, 1270); }

// EXTTEXTOUTW with the text after the fixed part and the advances after the text.
std::vector<int32_t> TextRecord(std::u16string_view text, int32_t x, int32_t y,
                                std::array<int32_t, 4> bounds, int32_t advance,
                                uint32_t options = 0) {
  const auto n = static_cast<int32_t>(text.size());
  const int32_t text_words = (n + 1) / 2;
  // These 17 words and the 8-byte record header make 76 bytes, which is where the text starts. The
  // advances follow the text padded to whole words: "Hel" takes 2 words, so they start at 76 + 8 =
  // 84.
  std::vector<int32_t> p = {bounds[0],
                            bounds[1],
                            bounds[2],
                            bounds[3],
                            1,
                            0,
                            0,
                            x,
                            y,
                            n,
                            76,
                            static_cast<int32_t>(options),
                            0,
                            0,
                            0,
                            0,
                            76 + 4 * text_words};
  // Packs two characters into a word, the first in the low half. With an odd count the last high
  // half is filled with 0.
  for (int32_t i = 0; i < text_words; ++i) {
    const int32_t lo = text[2 * i];
    const int32_t hi = 2 * i + 1 < n ? text[2 * i + 1] : 0;
    p.push_back(lo | (hi << 16));
  }
  for (int32_t i = 0; i < n; ++i) p.push_back(advance);
  return p;
}

// EXTCREATEFONTINDIRECTW for Arial of the given logical height.
std::vector<int32_t> FontRecord(int32_t slot, int32_t height) {
  std::vector<int32_t> p = {slot, height, 0, 0, 0, 400, 0, 0};
  const std::u16string face = u"Arial";
  for (int32_t i = 0; i < 16; ++i) {
    const int32_t lo = 2 * i < int32_t(face.size()) ? face[2 * i] : 0;
    const int32_t hi = 2 * i + 1 < int32_t(face.size()) ? face[2 * i + 1] : 0;
    p.push_back(lo | (hi << 16));
  }
  // The slot and the 23 words of the font description are complete at this point: 8 words above
  // plus 16 for the 32-character face name. The rest of the record is left zero.
  p.resize(1 + 23 + 80, 0);
  return p;
}

// Keeps the entries that start with the prefix, in their order, so a test isn't disturbed by other
// canvas calls in the log.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  std::copy_if(log.begin(), log.end(), std::back_inserter(out),
               [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  return out;
}

TEST(MetaFilePlayer, MappingAndPens) {
  struct Case {
    int32_t map_mode;
    int32_t mapped_x;
  };
  // Mode 8 uses the window and viewport extents: 100 × 500 / 1000 = 50, doubled by the target of
  // twice the picture's size to 100. Mode 1 ignores the extents, so 100 is only doubled to 200.
  for (const Case c : {Case{8, 100}, Case{1, 200}}) {
    RecordingCanvas canvas;
    MetaFileExportProvider provider(canvas);
    const auto emf = Picture96()
                         .Record(record::SetMapMode, {c.map_mode})
                         .WindowExtEx(1000, 1000)
                         .Record(record::SetViewportExtEx, {500, 500})
                         .Bytes();
    provider.Render(emf, {0, 0, 192, 96}, 2);
    EXPECT_EQ(provider.MapX(100), c.mapped_x) << c.map_mode;
    EXPECT_EQ(canvas.depth, 0);
  }
  struct PenCase {
    int32_t width;
    int32_t mapped;
  };
  // A pen of width 0 is drawn one unit wide, so it maps to 1 × 2 = 2, and width 3 maps to 6.
  for (const PenCase c : {PenCase{0, 2}, PenCase{3, 6}}) {
    RecordingCanvas canvas;
    MetaFileExportProvider provider(canvas);
    provider.Render(Picture96()
                        .Record(record::SetMapMode, {1})
                        .Record(record::CreatePen, {1, 0, c.width, 0, 0})
                        .Record(record::SelectObject, {1})
                        .Bytes(),
                    {0, 0, 192, 96}, 2);
    EXPECT_EQ(provider.MappedPenWidth(), c.mapped) << c.width;
  }

  RecordingCanvas canvas;
  MetaFileExportProvider provider(canvas);
  // Stock objects can be selected without playing anything. Number 5 is the hollow brush, which
  // has no fill colour, and number 0 the white one.
  provider.SelectStockObject(5);
  EXPECT_EQ(provider.BrushFillColor(), painting::kCanvasColorNone);
  provider.SelectStockObject(0);
  EXPECT_EQ(provider.State().brush.style, painting::CanvasBrushStyle::Solid);
  EXPECT_EQ(provider.BrushFillColor(), 0xFFFFFFu);
}

// "lo" starts at x = 15, just where the three characters of "Hel" at 5 each end, with the same y
// and font, so the two runs join. Selecting the same font again in between must not split them.
TEST(MetaFilePlayer, TextRunsOnOneLineBecomeOneText) {
  RecordingCanvas canvas;
  ExportMetaFile(canvas,
                 Picture96()
                     .Record(record::ExtCreateFontIndirectW, FontRecord(1, -10))
                     .Record(record::SelectObject, {1})
                     .Record(record::ExtTextOutW, TextRecord(u"Hel", 0, 0, {0, 0, 15, 10}, 5))
                     .Record(record::SelectObject, {1})
                     .Record(record::ExtTextOutW, TextRecord(u"lo", 15, 0, {15, 0, 25, 10}, 5))
                     // Drawn right to left: stays apart.
                     .Record(record::ExtTextOutW, TextRecord(u"ab", 40, 20, {40, 20, 50, 30}, 5))
                     .Record(record::ExtTextOutW, TextRecord(u"cd", 30, 20, {30, 20, 40, 30}, 5))
                     // Bounds not recorded: at the reference point, the advances wide.
                     .Record(record::ExtTextOutW, TextRecord(u"xyz", 60, 30, {0, 0, -1, -1}, 4))
                     .Bytes(),
                 {0, 0, 96, 48});
  // The number after the position is the sum of the advances plus 1: 5 × 5 + 1 = 26 for the joined
  // text, 2 × 5 + 1 = 11 and 3 × 4 + 1 = 13.
  EXPECT_EQ(Only(canvas.log, "DrawTextLine"),
            (std::vector<std::string>{
                "DrawTextLine Hello 0,0 26 10.000000", "DrawTextLine ab 40,20 11 10.000000",
                "DrawTextLine cd 30,20 11 10.000000", "DrawTextLine xyz 60,30 13 10.000000"}));
  EXPECT_EQ(canvas.depth, 0);

  // Glyph indexes are turned back into characters.
  RecordingCanvas glyphs;
  // Option 16 marks the characters as glyph indexes, which only the callback can translate. Here
  // 0x24 + 29 = 65 gives A and 0x25 gives B.
  ExportMetaFile(
      glyphs,
      Picture96()
          .Record(record::ExtTextOutW, TextRecord(u"\x0024\x0025", 0, 0, {0, 0, 10, 10}, 5, 16))
          .Bytes(),
      {0, 0, 96, 48}, [](const painting::CanvasFont&, std::span<const uint16_t> g) {
        std::u16string s;
        for (uint16_t id : g) s += static_cast<char16_t>(id + 29);
        return s;
      });
  EXPECT_EQ(Only(glyphs.log, "DrawTextLine").at(0).rfind("DrawTextLine AB ", 0), 0u);
}

// Glyph indices are 16 bits wide in the ANSI record too, though its size check counts one byte
// a character: the indices past the record's end read as no glyph, not as the bytes after it.
TEST(MetaFilePlayer, GlyphIndicesPastTheRecordReadAsNone) {
  // An empty text leaves just the 17 fixed words. The character count and the offset of the
  // advances are then overwritten by their position in the record.
  std::vector<int32_t> text = TextRecord(u"", 0, 0, {0, 0, 10, 10}, 5, 16);
  text[9] = 4;                  // characters
  text[16] = 0;                 // no advances
  text.push_back(0x0025'0024);  // four bytes: two glyph indices
  RecordingCanvas canvas;
  ExportMetaFile(canvas, Picture96().Record(record::ExtTextOutA, text).Bytes(), {0, 0, 96, 48},
                 [](const painting::CanvasFont&, std::span<const uint16_t> g) {
                   std::u16string s;
                   // Index 0 becomes an underscore, so the two indices that lie past the record
                   // show up as the end of "AB__".
                   for (uint16_t id : g) s += id == 0 ? u'_' : static_cast<char16_t>(id + 29);
                   return s;
                 });
  EXPECT_EQ(Only(canvas.log, "DrawTextLine").at(0).rfind("DrawTextLine AB__ ", 0), 0u)
      << Only(canvas.log, "DrawTextLine").at(0);
}

TEST(MetaFilePlayer, PathsRectanglesAndBlits) {
  RecordingCanvas canvas;
  // Seven points make two curves: a start and three points for each. Point i lies at (10i, 5i).
  std::vector<int32_t> bezier = {0, 0, 60, 60, 7};
  for (int32_t i = 0; i < 7; ++i) {
    bezier.push_back(i * 10);
    bezier.push_back(i * 5);
  }
  ExportMetaFile(canvas,
                 Picture96()
                     .Record(record::SelectObject, {kNullBrush})
                     .Record(record::BeginPath, {})
                     .Record(record::PolyBezier, bezier)
                     .Record(record::EndPath, {})
                     .Record(record::StrokePath, {0, 0, 60, 60})
                     .Bytes(),
                 {0, 0, 96, 48});
  ASSERT_EQ(canvas.paths.size(), 1u);
  const auto& path = canvas.paths[0];
  // Each curve is kept as a figure of its own with four points, so the shared point at x = 30
  // appears twice: as the end of the first and, at index 4, as the start of the second.
  ASSERT_EQ(path.size(), 8u);
  EXPECT_EQ(path[4].type, painting::kPathPointStart);
  EXPECT_EQ(path[4].point.x, 30);
  EXPECT_EQ(path[7].point.x, 60);

  struct PenCase {
    std::vector<int32_t> pen;  // CREATEPEN parameters
    bool framed;
  };
  // Black pen of width 0 (cosmetic): framed; a created null pen: no frame.
  for (const PenCase& c : {PenCase{{1, 0, 0, 0, 0}, true}, PenCase{{1, 5, 1, 0, 0}, false}}) {
    RecordingCanvas boxes;
    ExportMetaFile(boxes,
                   Picture96()
                       .Record(record::CreatePen, c.pen)
                       .Record(record::SelectObject, {1})
                       .Record(record::Rectangle, {10, 10, 40, 30})
                       .Bytes(),
                   {0, 0, 96, 48});
    // The pen decides only about the frame; the rectangle is filled in both cases.
    EXPECT_EQ(Only(boxes.log, "FillRect").size(), 1u);
    EXPECT_EQ(Only(boxes.log, "DrawFrame").size(), c.framed ? 1u : 0u);
  }

  RecordingCanvas blit;
  // Only the target rectangle and the raster operation are set, and the zeros leave the record
  // without a source bitmap. The selected brush is what gets painted: from 5,6 with size 20 × 10
  // to 25,16, in red, 0x0000FF = 255.
  std::vector<int32_t> bitblt(23, 0);
  bitblt[4] = 5;
  bitblt[5] = 6;
  bitblt[6] = 20;
  bitblt[7] = 10;
  bitblt[8] = 0x00F00021;  // pattern copy
  ExportMetaFile(blit,
                 Picture96()
                     .Record(record::CreateBrushIndirect, {1, 0, 0x0000FF, 0})
                     .Record(record::SelectObject, {1})
                     .Record(record::BitBlt, bitblt)
                     .Bytes(),
                 {0, 0, 96, 48});
  EXPECT_EQ(Only(blit.log, "FillRect"), (std::vector<std::string>{"FillRect 5,6,25,16 255"}));
}

TEST(MetaFilePlayer, ClipsObjectsAndFailures) {
  RecordingCanvas canvas;
  // A region of 0 bytes with mode 5, copy, removes the clip. The handles 77 and -1 name no object,
  // and selecting them must not stop the playing.
  ExportMetaFile(canvas,
                 Picture96()
                     .Record(record::IntersectClipRect, {0, 0, 10, 10})
                     .Record(record::ExtSelectClipRgn, {0, 5})
                     .Record(record::SelectObject, {77})
                     .Record(record::SelectObject, {-1})
                     .Bytes(),
                 {0, 0, 96, 48});
  // The metafile's clip goes, the caller's (set at the start) comes back.
  const auto clips = Only(canvas.log, "SetClip");
  EXPECT_EQ(clips.size(), 1u);
  EXPECT_EQ(canvas.depth, 0);

  // Lets the output fail in the middle of a picture, at the first fill.
  struct Throwing : RecordingCanvas {
    void FillRect(const Rect&, painting::CanvasColor) override {
      throw Exception(u"the output failed");
    }
  } failing;
  // The stock brush 0 is selected so that the rectangle is filled and reaches the failing call.
  // The SAVEDC before it has no matching restore, so the exception comes while a state is still
  // saved.
  EXPECT_THROW(ExportMetaFile(failing,
                              Picture96()
                                  .Record(record::SelectObject, {static_cast<int32_t>(0x80000000)})
                                  .Record(0x21, {})  // SAVEDC
                                  .Record(record::Rectangle, {1, 1, 5, 5})
                                  .Bytes(),
                              {0, 0, 96, 48}),
               Exception);
  // The exception reaches the caller, but the canvas has been brought back to its starting level
  // on the way out.
  EXPECT_EQ(failing.depth, 0);
}

// WMF records list their parameters backwards, so the text position is y before x. The brush takes
// the first free slot, 0, which is the handle selected after it. Text characters are packed two to
// a word, the first in the low byte.
TEST(MetaFilePlayer, WmfRecordsPlayAsTheirEmfCounterparts) {
  // A placeable WMF of 1000 x 500 units at 1000 units per inch: a red brush, a rectangle, and
  // "Hi" at (100, 100).
  const auto wmf = testing::WmfBuilder(1000, 1000, 500)
                       .MapMode(8)
                       .Record(0x020B, {0, 0})  // SETWINDOWORG
                       .WindowExt(1000, 500)
                       .Record(0x02FC, {0, 0xFF, 0, 0})       // CREATEBRUSHINDIRECT solid red
                       .Record(0x012D, {0})                   // SELECTOBJECT
                       .Record(0x041B, {400, 600, 200, 100})  // RECTANGLE b, r, t, l
                       .Record(0x0521, {2, 'H' | ('i' << 8), 100, 100})  // TEXTOUT
                       .Bytes();
  RecordingCanvas canvas;
  ExportMetaFile(canvas, wmf, {0, 0, 500, 250});
  // Half size: the rectangle (100, 200)-(600, 400) lands at (50, 100)-(300, 200).
  EXPECT_EQ(Only(canvas.log, "FillRect"),
            (std::vector<std::string>{"FillRect 50,100,300,200 255"}));
  const auto text = Only(canvas.log, "DrawTextLine");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].rfind("DrawTextLine Hi 50,50 ", 0), 0u) << text[0];
  EXPECT_EQ(canvas.depth, 0);
}

}  // namespace
}  // namespace qw
