#include "printing/pdf/writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <regex>

#include "pdf_test_support.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pdf_text.h"
#include "printing/pdf/signature.h"

namespace qw::pdf {
namespace {

std::string Save(File& file) {
  MemoryStream stream;
  file.SaveToStream(stream);
  return {stream.Data().begin(), stream.Data().end()};
}

TEST(PDFText, FormatsNumbersColoursAndRectangles) {
  EXPECT_EQ(PDFFloatToStr(12), "12.0000");
  EXPECT_EQ(PDFFloatToStr(0.5), "0.5000");
  EXPECT_EQ(PDFFloatToStr(-1.23456), "-1.2346");
  EXPECT_EQ(PDFFloatToStr(-0.00001), "0.0000");
  EXPECT_EQ(PDFColorToStr(0x0000FF), "1.0000 0.0000 0.0000");  // red is the low byte
  EXPECT_EQ(PDFRectToStr({10, 20, 110, 70}, 792), "10.0000 722.0000 100.0000 50.0000 re ");
  EXPECT_EQ(PDFEscapeText("a\\b(c)\r\n\xE9"), "a\\\\b\\(c\\)\\r\\n\xE9");
  EXPECT_EQ(PDFTextToHex(u"A\u010D"), "0041010D");
}

// Numbers are written with four decimals of their exact value, rounded to nearest with ties to
// even, as printf writes them; no sign on zero, and 0 for what is not a number or is too long.
TEST(PDFText, FormatsNumbersAsPrintfRoundsThem) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0000"},
      {-0.0, "0.0000"},
      {-548, "-548.0000"},
      {6504.78515625, "6504.7852"},
      {0.03125, "0.0312"},  // a tie: to the even digit
      {0.09375, "0.0938"},
      {-0.00005, "-0.0001"},  // a little more than half, as binary
      {0.00004999, "0.0000"},
      {5e-320, "0.0000"},
      {1e14, "100000000000000.0000"},
      {-999999999999999.0, "-999999999999999.0000"},
      {4503599627370495.5, "4503599627370495.5000"},
      {2.5e20, "250000000000000000000.0000"},
      {1e70, "0.0000"},
      {std::nan(""), "0.0000"},
      {-std::numeric_limits<double>::infinity(), "0.0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(PDFFloatToStr(c.value), c.text) << c.value;
  auto printf_text = [](double x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), x, std::chars_format::fixed, 4);
    std::string s = ec == std::errc() ? std::string(buf, end) : "0.0000";
    return s == "-0.0000" ? std::string("0.0000") : s;
  };
  std::mt19937_64 random(130);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    double x = 0;
    switch (i % 3) {
      case 0:  // any mantissa, from 2^-40 to 2^60
        x = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 101) - 93);
        break;
      case 1:  // binary fractions, many of them ties
        x = static_cast<double>(static_cast<int64_t>(bits >> 40) - (1 << 23)) / 65536.0;
        break;
      default:  // page coordinates
        x = static_cast<double>(static_cast<int64_t>(bits % 2000000) - 1000000) / 997.0;
        break;
    }
    if (bits & 1) x = -x;
    ASSERT_EQ(PDFFloatToStr(x), printf_text(x)) << std::hexfloat << x;
  }
}

TEST(PDFText, EscapesEveryDelimiterAndNonAsciiByteInNames) {
  EXPECT_EQ(PDFEscapeName(std::string_view("Times New Roman")), "Times#20New#20Roman");
  EXPECT_EQ(PDFEscapeName(std::string_view("a(b)c<d>[e]{f}/g%h#i")),
            "a#28b#29c#3Cd#3E#5Be#5D#7Bf#7D#2Fg#25h#23i");
  EXPECT_EQ(PDFEscapeName(u"Písmo"), "P#C3#ADsmo");
  EXPECT_EQ(PDFEscapeName(std::string_view("\t\x7F")), "#09#7F");
}

TEST(PDFText, WritesDatesWithTheZoneOfTheBias) {
  const DateTime dt{2024, 3, 5, 7, 8, 9};
  EXPECT_EQ(PDFDateTimeToStr(dt, true), "D:20240305070809Z");
  EXPECT_EQ(PDFDateTimeToStr(dt, false, 0), "D:20240305070809Z");
  EXPECT_EQ(PDFDateTimeToStr(dt, false, -60), "D:20240305070809+01'00'");
  EXPECT_EQ(PDFDateTimeToStr(dt, false, -120), "D:20240305070809+02'00'");
  EXPECT_EQ(PDFDateTimeToStr(dt, false, 300), "D:20240305070809-05'00'");
  EXPECT_EQ(PDFDateTimeToStr(dt, false, -330), "D:20240305070809+05'30'");
}

TEST(PDFText, CodePageEncoderRefusesWhatItCannotHoldOnlyWhenExact) {
  CodePageEncoder cp1250(1250);
  EXPECT_EQ(cp1250.Encode(u"\u00E2\u0103\u010E\u00D3"), "\xE2\xE3\xCF\xD3");
  EXPECT_EQ(cp1250.EncodeExact(u"\u0416"), std::nullopt);  // Cyrillic is not in 1250
  EXPECT_EQ(cp1250.Encode(u"\u0416"), "?");
  EXPECT_TRUE(cp1250.CanEncode(u'\u010D'));
  // Shown text keeps a look-alike where the code page has one; only the rest becomes "?".
  EXPECT_EQ(CodePageEncoder(1252).Encode(u"\uFF21\u0416b\U0001F600"), "A?b?");
  EXPECT_EQ(CodePageEncoder(1252).EncodeExact(u"\uFF21"), std::nullopt);
  EXPECT_THROW(CodePageEncoder(-5), Exception);
}

TEST(Writer, WritesOneEmptyPageWithExactStructure) {
  File file;
  file.AddPage();
  const std::string pdf = Save(file);

  // The binary comment is four fixed bytes, whatever the code page.
  EXPECT_EQ(pdf.substr(0, 17), std::string("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n"));
  EXPECT_EQ(pdf.substr(pdf.size() - 7), "\r\n%%EOF");

  // Objects: 1 info, 2 catalog, 3 resources, 4 pages, 5 page, 6 content, 7 its length.
  size_t previous = 0;
  for (int n = 1; n <= 7; ++n) {
    const size_t at = pdf.find("\r\n" + std::to_string(n) + " 0 obj\r\n");
    ASSERT_NE(at, std::string::npos) << n;
    EXPECT_GT(at, previous) << n;
    previous = at;
  }
  EXPECT_NE(pdf.find("2 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 4 0 R\r\n>>"), std::string::npos);
  EXPECT_NE(pdf.find("3 0 obj\r\n<<\r\n/Font <<>>\r\n/ProcSet [/PDF /Text /ImageC]\r\n"
                     "/XObject <<>>\r\n>>"),
            std::string::npos);
  EXPECT_NE(pdf.find("/Kids [5 0 R ] /Count 1"), std::string::npos);
  EXPECT_NE(pdf.find("/Annots []"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [0 0 612 792]"), std::string::npos);
  // An empty page content is an empty stream, never a bare dictionary.
  EXPECT_NE(pdf.find("6 0 obj\r\n<<\r\n/Length 7 0 R\r\n>>\r\nstream\r\n\r\nendstream"),
            std::string::npos);
  EXPECT_NE(pdf.find("7 0 obj\r\n0\r\nendobj"), std::string::npos);
  EXPECT_NE(pdf.find("/Title ()\r\n"), std::string::npos);
  EXPECT_EQ(pdf.find("/ID"), std::string::npos);
  EXPECT_EQ(pdf.find("/Encrypt"), std::string::npos);
}

// Each entry of the file's cross-reference table points at its object.
void ExpectCrossReferenceMatches(const std::string& pdf) {
  const size_t startxref = pdf.rfind("startxref\r\n");
  ASSERT_NE(startxref, std::string::npos);
  const size_t xref = std::stoul(pdf.substr(startxref + 11));
  ASSERT_EQ(pdf.compare(xref, 6, "xref\r\n"), 0);
  const size_t count_line = xref + 6;
  const size_t count_end = pdf.find("\r\n", count_line);
  const std::string header = pdf.substr(count_line, count_end - count_line);
  ASSERT_EQ(header.substr(0, 2), "0 ");
  const int size = std::stoi(header.substr(2));
  size_t entry = count_end + 2;
  EXPECT_EQ(pdf.substr(entry, 20), "0000000000 65535 f\r\n");
  for (int n = 1; n < size; ++n) {
    entry += 20;
    const std::string line = pdf.substr(entry, 20);
    ASSERT_TRUE(std::regex_match(line, std::regex("\\d{10} 00000 n\r\n"))) << line;
    const size_t offset = std::stoul(line.substr(0, 10));
    EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0)
        << "object " << n;
  }
  EXPECT_NE(pdf.find("/Size " + std::to_string(size) + "\r\n"), std::string::npos);
  EXPECT_EQ(pdf.compare(entry + 20, 9, "trailer\r\n"), 0);
}

// Whether the file is small, has many objects or a stream of more than a megabyte, the table
// gives each object's offset in the file as written.
TEST(Writer, CrossReferenceEntriesPointAtTheirObjects) {
  const struct {
    int pages;
    size_t filler;  // bytes of each page's content after its rectangle
  } cases[] = {{2, 0}, {60, 3000}, {3, 70000}, {2, 1500000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pages << " pages, " << c.filler << " bytes");
    File file;
    file.AddPage();
    for (int p = 1; p < c.pages; ++p) {
      PageContent& content = file.AddPage().Content();
      content.FillRect({0, 0, 10, 10}, 0x00FF00);
      if (c.filler > 0) content.WriteCommand(std::string(c.filler, ' '));
    }
    ExpectCrossReferenceMatches(Save(file));
  }
}

TEST(Writer, LengthCountsTheStoredStreamBytes) {
  for (bool compress : {false, true}) {
    File file;
    file.SetCompressStreams(compress);
    file.AddPage().Content().FillRect({10, 20, 110, 70}, 0x0000FF);
    const std::string pdf = Save(file);
    const size_t stream = pdf.find("stream\r\n");
    const size_t end = pdf.find("\r\nendstream");
    ASSERT_NE(stream, std::string::npos);
    const size_t length_ref = pdf.rfind("/Length ", stream);
    const int length_object = std::stoi(pdf.substr(length_ref + 8));
    const size_t length_obj = pdf.find(std::to_string(length_object) + " 0 obj\r\n");
    const size_t value_at = pdf.find("\r\n", length_obj) + 2;
    EXPECT_EQ(std::stoul(pdf.substr(value_at)), end - (stream + 8)) << compress;
    EXPECT_EQ(pdf.find("/Filter /FlateDecode") != std::string::npos, compress);
  }
}

TEST(Writer, EncodesTextStrings) {
  MemoryStream target;
  CodePageEncoder encoder(1252);
  SecurityOptions off;
  auto helper = CreateEncryptHelper(off, encoder);
  Writer writer(target, *helper, encoder, {.jpeg_quality = 90});
  EXPECT_EQ(writer.EncodeString(u"", true), "()");
  EXPECT_EQ(writer.EncodeString(u"", false), "()");
  EXPECT_EQ(writer.EncodeString(u"A\u010D", true), "<FEFF0041010D>");
  EXPECT_EQ(writer.EncodeString(u"(a)\u00E9", false), "(\\(a\\)\xE9)");
}

// The cross-reference table follows the object numbers, whatever order the objects come in; an
// object written twice, or one without a number, is refused, and so is a file that gave out a
// number it never wrote.
TEST(Writer, CrossReferenceFollowsObjectNumbers) {
  CodePageEncoder encoder(1252);
  SecurityOptions off;
  auto helper = CreateEncryptHelper(off, encoder);
  MemoryStream target;
  Writer writer(target, *helper, encoder, {});
  CustomObject first;
  CustomObject second;
  CustomObject unnumbered;
  first.SetIndex(1);
  second.SetIndex(2);
  second.SaveTo(writer);
  first.SaveTo(writer);
  EXPECT_THROW(first.SaveTo(writer), Exception);
  EXPECT_THROW(unnumbered.SaveTo(writer), Exception);
  writer.Close();
  const std::string pdf(target.Data().begin(), target.Data().end());
  const std::string table_start = "xref\r\n0 3\r\n0000000000 65535 f\r\n";
  const size_t xref = pdf.find(table_start);
  ASSERT_NE(xref, std::string::npos) << pdf;
  const size_t entries = xref + table_start.size();
  for (int n = 1; n <= 2; ++n) {
    const size_t offset = std::stoul(pdf.substr(entries + (n - 1) * 20, 10));
    EXPECT_EQ(pdf.compare(offset, 8, std::to_string(n) + " 0 obj\r"), 0) << n;
  }

  MemoryStream gap_target;
  Writer gap(gap_target, *helper, encoder, {});
  CustomObject third;
  third.SetIndex(3);
  third.SaveTo(gap);
  EXPECT_THROW(gap.Close(), Exception);
}

// Page by page, each page is written as soon as it is done and its operators dropped; the
// finished file has every page, font and document object a whole save has.
TEST(File, PageByPageWritesPagesFirstAndDropsTheirContent) {
  File file;
  file.SetFontFactory(testing::AsciiTestFontFactory());
  MemoryStream stream;
  file.BeginPageByPage(stream);
  CustomFont* font = file.AddFont({u"Arial", kDefaultCharset, {}});
  file.AddFont({u"Courier New", kDefaultCharset, {}});  // never used: left out
  for (int p = 0; p < 3; ++p) {
    PageContent& content = file.AddPage().Content();
    content.SelectFont(*font);
    content.WriteCommand("BT (page " + std::to_string(p + 1) + ") Tj ET");
    content.WriteCommand(std::string(4000, ' '));
    file.WritePendingPages();
    const std::string written(stream.Data().begin(), stream.Data().end());
    EXPECT_NE(written.find("(page " + std::to_string(p + 1) + ") Tj"), std::string::npos) << p;
    EXPECT_TRUE(content.Operators().empty()) << p;
    // The operators' buffer goes too, not only their text.
    EXPECT_LT(content.Operators().capacity(), 100u) << p;
  }
  file.FinishPageByPage();
  const std::string pdf(stream.Data().begin(), stream.Data().end());
  // Document information, catalog, resources and the page tree keep the first numbers.
  EXPECT_NE(pdf.find("/Root 2 0 R"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("/Info 1 0 R"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("/Pages 4 0 R"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("/Count 3"), std::string::npos) << pdf;
  EXPECT_LT(pdf.find("(page 3) Tj"), pdf.find("/Font <<"));
  EXPECT_EQ(pdf.find("Courier"), std::string::npos);
  testing::TempDir dir;
  const auto path = dir.File("paged.pdf");
  SaveFileAtomically(path, [&](Stream& out) { out.Write(stream.Data()); });
  EXPECT_EQ(testing::RunTool({"qpdf", "--check", path.string()}).exit_code, 0);

  File signed_file;
  SignatureOptions signing;
  signing.SetEnabled(true);
  signed_file.SetSignatureOptions(signing);
  EXPECT_FALSE(signed_file.CanSavePageByPage());
  MemoryStream refused;
  EXPECT_THROW(signed_file.BeginPageByPage(refused), Exception);
}

TEST(File, KeepsOnlyUsedFontsWithTheirNames) {
  File file;
  file.SetFontFactory(testing::AsciiTestFontFactory());
  Page& page = file.AddPage();
  CustomFont* arial = file.AddFont({u"Arial", kDefaultCharset, {}});
  EXPECT_EQ(file.AddFont({u"ARIAL", kDefaultCharset, {}}), arial);
  CustomFont* bold = file.AddFont({u"Arial", kDefaultCharset, {FontStyle::Bold}});
  CustomFont* italic = file.AddFont({u"Times New Roman", kDefaultCharset, {FontStyle::Italic}});
  EXPECT_EQ(bold->Name(), "F1");
  EXPECT_EQ(bold->EncodeFontName(), "Arial,Bold");
  EXPECT_EQ(italic->EncodeFontName(), "Times#20New#20Roman,Italic");
  page.Content().SelectFont(*arial);
  page.Content().SelectFont(*italic);
  const std::string pdf = Save(file);
  EXPECT_NE(pdf.find("/Font <</F0 4 0 R /F2 5 0 R>>"), std::string::npos);
  EXPECT_EQ(pdf.find("/F1 "), std::string::npos);
}

TEST(File, DocumentInformationAndCreationDate) {
  File file;
  file.AddPage();
  file.DocumentInfo().title = u"Zpráva";
  file.DocumentInfo().created = {2025, 1, 2, 3, 4, 5};
  const std::string pdf = Save(file);
  EXPECT_NE(pdf.find("/Title <FEFF005A0070007200E100760061>\r\n/Author ()"), std::string::npos);
  EXPECT_NE(pdf.find("/CreationDate (D:20250102030405"), std::string::npos);
  EXPECT_EQ(pdf.find("/ModDate"), std::string::npos);
}

TEST(File, PassesQpdfCheckWithShapesPatternsAndText) {
  testing::TempDir dir;
  for (bool compress : {false, true}) {
    File file;
    file.SetCompressStreams(compress);
    file.SetFontFactory(testing::AsciiTestFontFactory());
    Page& page = file.AddPage();
    PageContent& c = page.Content();
    c.FillRectByBrush({10, 10, 100, 100}, 0x0000FF, BrushStyle::Cross);
    c.FillRectByBrush({110, 10, 200, 100}, 0x0000FF, BrushStyle::Cross);
    c.FillRectByBrush({210, 10, 300, 100}, 0xFF0000, BrushStyle::DiagCross);
    c.SaveState();
    c.WriteEllipse({20, 200, 120, 260});
    c.Stroke(0, 1, true);
    c.RestoreState();
    c.Pie({200, 200, 300, 300}, {300, 250}, {250, 200}, 0x00FF00);
    const Point poly[] = {{10, 400}, {60, 450}, {110, 400}};
    c.Polygon(poly, 1, 0, 0xFFFF00, 1);
    c.DrawFrame({300, 400, 400, 500}, 0xFF, 0xFF00, 2, kFrameAll);
    c.SetFont(file.AddFont({u"Helvetica", kDefaultCharset, {}}));
    c.SelectFont(*c.Font());
    c.WriteCommand("BT");
    c.WriteTextOffset(50, 700);
    c.WriteText(u"Hello (world)");
    c.WriteCommand("ET");
    file.AddPage();
    const auto path = dir.File(compress ? "c.pdf" : "u.pdf");
    file.SaveToFile(path);
    const auto check = testing::RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;
    const std::string pdf = testing::ReadFileBytes(path);
    // Two equal hatches share one pattern; the second colour adds Pattern1.
    EXPECT_NE(pdf.find("/Pattern0 "), std::string::npos);
    EXPECT_NE(pdf.find("/Pattern1 "), std::string::npos);
    EXPECT_EQ(pdf.find("/Pattern2 "), std::string::npos);
    const auto text = testing::RunTool({"pdftotext", path.string(), "-"});
    EXPECT_NE(text.output.find("Hello (world)"), std::string::npos) << text.output;
  }
}

}  // namespace
}  // namespace qw::pdf

namespace qw::pdf {
namespace {

// The bias is the one in force on the given date, daylight saving time included.
TEST(PDFText, LocalBiasFollowsDaylightSavingTime) {
  const char* old = getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // no time zone database needed
  tzset();
  EXPECT_EQ(LocalTimeZoneBias({2024, 1, 15, 12, 0, 0}), -60);
  EXPECT_EQ(LocalTimeZoneBias({2024, 7, 15, 12, 0, 0}), -120);
  EXPECT_EQ(PDFDateTimeToStr({2024, 7, 15, 12, 0, 0}, false), "D:20240715120000+02'00'");
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace qw::pdf
