// Loads a synthetic DOCX body of N and 2N paragraphs (two formatted runs each) through the
// model's load entry point: the pull loop's speed in bytes of document.xml per second, and the
// peak resident memory, which grows with the document, not with the package held twice.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/docx/import/docx_test_package.h"
#include "formats/docx/import/open_xml_format.h"
#include "model/document/document_model.h"
#include "peak_rss.h"
#include "platform/images/picture.h"

namespace {

// The first run carries bold and a size of 24 half-points (12 pt), the second no properties. The
// second run's text begins and ends with a space, which xml:space="preserve" keeps.
std::string Body(int64_t paragraphs) {
  std::string body;
  for (int64_t i = 0; i < paragraphs; ++i) {
    body +=
        "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t>Paragraph text of the "
        "synthetic body</w:t></w:r><w:r><w:t xml:space=\"preserve\"> and a second run "
        "</w:t></w:r></w:p>";
  }
  return body;
}

using qw::bench::PeakRssKb;

// The XML and the package are made once before the loop. A pass covers creating the model, adding
// its services, loading, and freeing the model at the end of the loop body.
void BM_DocxImport(benchmark::State& state) {
  // Registered before the load that asks for OpenXml, and unregistered at the end, so that each
  // benchmark in this program sets up the format for itself.
  qw::RegisterOpenXmlImportFormat();
  // Kept in a variable because its length is needed again for the byte count after the loop.
  const std::string document = qw::docx::testing::DocumentXml(Body(state.range(0)));
  const std::vector<uint8_t> package = qw::docx::testing::MakeZip(
      {{"_rels/.rels", qw::docx::testing::PackageRels("word/document.xml")},
       {"word/document.xml", document}});
  for (auto _ : state) {
    const auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::MemoryStream stream(package);
    qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::OpenXml, u"");
    benchmark::DoNotOptimize(model->MainPieceTable());
  }
  // Counts the uncompressed XML, not the package, so the speed does not depend on how well the
  // text compresses.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
  qw::UnregisterOpenXmlImportFormat();
}
// A single iteration means that each size is loaded once, so the reported time is one load and not
// an average.
BENCHMARK(BM_DocxImport)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 500 styles and 1,000 lists over N paragraphs that each name a style and a list: style and
// list lookups go through maps, so N and 2N take time in proportion.
std::string Styles() {
  std::string styles =
      "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
  for (int i = 0; i < 500; ++i) {
    const std::string id = std::to_string(i);
    // Each style is based on the one before it, and S0 on none, so S499 ends a chain of 500. Sizes
    // run from 16 to 25 half-points and repeat every ten styles: S10 has 16 again.
    styles += "<w:style w:styleId=\"S" + id + "\"><w:name w:val=\"Style " + id + "\"/>" +
              (i > 0 ? "<w:basedOn w:val=\"S" + std::to_string(i - 1) + "\"/>" : "") +
              "<w:rPr><w:sz w:val=\"" + std::to_string(16 + i % 10) + "\"/></w:rPr></w:style>";
  }
  return styles + "</w:styles>";
}

// Writes 1,000 abstract definitions of one level each, then 1,000 lists that point to them one to
// one.
std::string Numbering() {
  std::string numbering =
      "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
  for (int i = 0; i < 1000; ++i) {
    const std::string id = std::to_string(i);
    numbering += "<w:abstractNum w:abstractNumId=\"" + id +
                 "\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:lvlText w:val=\"%1.\"/>"
                 "</w:lvl></w:abstractNum>";
  }
  // A second loop is needed because the schema wants all abstractNum elements before the first
  // num. List ids start at 1, since a numId of 0 in a paragraph means no list: list 1 uses
  // definition 0.
  for (int i = 0; i < 1000; ++i) {
    const std::string id = std::to_string(i);
    numbering += "<w:num w:numId=\"" + std::to_string(i + 1) + "\"><w:abstractNumId w:val=\"" + id +
                 "\"/></w:num>";
  }
  return numbering + "</w:numbering>";
}

// The remainders must match the counts in Styles and Numbering, or paragraphs would name ids that
// do not exist. Paragraph 1,500 gets style S0 and list 501. At 50,000 paragraphs each style is
// used 100 times and each list 50 times.
std::string StyledBody(int64_t paragraphs) {
  std::string body;
  for (int64_t i = 0; i < paragraphs; ++i) {
    body += "<w:p><w:pPr><w:pStyle w:val=\"S" + std::to_string(i % 500) +
            "\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(i % 1000 + 1) +
            "\"/></w:numPr></w:pPr><w:r><w:t>Item</w:t></w:r></w:p>";
  }
  return body;
}

// Wraps ready-made Relationship elements, which the caller joins into one string, as the
// relationships part of the main document.
std::string DocumentRels(const std::string& extra) {
  return "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         extra + "</Relationships>";
}

// The type is only the last word of the relationship URI, such as "styles" or "image". The target
// is relative to the word folder, where the document part lies. Nothing is escaped, so the
// arguments must be free of XML special characters.
std::string Relation(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
         "\" Target=\"" + target + "\"/>";
}

// One full pass for the benchmarks below. The model is freed on return, so its destruction is part
// of the measured time.
void Load(const std::vector<uint8_t>& package) {
  const auto model = qw::DocumentModel::Create();
  qw::AddDocumentFormatServices(*model);
  qw::MemoryStream stream(package);
  qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::OpenXml, u"");
  benchmark::DoNotOptimize(model->MainPieceTable());
}

void BM_DocxImportStylesAndLists(benchmark::State& state) {
  qw::RegisterOpenXmlImportFormat();
  // No id in the body refers to "s" or "n": the styles and numbering parts are found by the type
  // of their relationship. All parts are built here, before the loop.
  const std::vector<uint8_t> package = qw::docx::testing::MakeZip(
      {{"_rels/.rels", qw::docx::testing::PackageRels("word/document.xml")},
       {"word/document.xml", qw::docx::testing::DocumentXml(StyledBody(state.range(0)))},
       {"word/_rels/document.xml.rels", DocumentRels(Relation("s", "styles", "styles.xml") +
                                                     Relation("n", "numbering", "numbering.xml"))},
       {"word/styles.xml", Styles()},
       {"word/numbering.xml", Numbering()}});
  for (auto _ : state) Load(package);
  state.counters["paragraphs"] = static_cast<double>(state.range(0));
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
  qw::UnregisterOpenXmlImportFormat();
}
BENCHMARK(BM_DocxImportStylesAndLists)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// N sections, each with a header part of its own.
void BM_DocxImportSectionsWithHeaders(benchmark::State& state) {
  qw::RegisterOpenXmlImportFormat();
  std::map<std::string, std::string> parts = {
      {"_rels/.rels", qw::docx::testing::PackageRels("word/document.xml")}};
  std::string body;
  std::string relations;
  for (int64_t i = 0; i < state.range(0); ++i) {
    // This id ties three places together: the reference in the body, the relationship and the
    // part's name. For i = 3, r:id "h3" leads to target h3.xml, which is the part word/h3.xml with
    // the text "Header 3".
    const std::string id = "h" + std::to_string(i);
    // A sectPr inside a paragraph's properties ends a section with that paragraph, so each
    // paragraph written here is a whole section. The page size is in twentieths of a point and
    // equals A4.
    body += "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"" + id +
            "\"/><w:pgSz w:w=\"11907\" w:h=\"16839\"/></w:sectPr></w:pPr><w:r><w:t>Section "
            "text</w:t></w:r></w:p>";
    relations += Relation(id, "header", id + ".xml");
    parts["word/" + id + ".xml"] =
        "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
        "<w:r><w:t>Header " +
        std::to_string(i) + "</w:t></w:r></w:p></w:hdr>";
  }
  // The empty paragraph comes after the last section break, so the body has a closing section
  // beyond the N that name a header.
  parts["word/document.xml"] = qw::docx::testing::DocumentXml(body + "<w:p/>");
  parts["word/_rels/document.xml.rels"] = DocumentRels(relations);
  const std::vector<uint8_t> package = qw::docx::testing::MakeZip(parts);
  for (auto _ : state) Load(package);
  state.counters["sections"] = static_cast<double>(state.range(0));
  qw::UnregisterOpenXmlImportFormat();
}
BENCHMARK(BM_DocxImportSectionsWithHeaders)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// N anchored pictures of one image, each in a paragraph of its own, wrapped square at an offset.
void BM_DocxImportFloatingPictures(benchmark::State& state) {
  qw::RegisterOpenXmlImportFormat();
  const std::vector<uint8_t> png_bytes =
      qw::EncodePng(qw::Bitmap::Create(4, 4, qw::PixelFormat::Rgb24));
  // MakeZip is given its parts as strings here. Copying by iterators keeps the zero bytes of the
  // PNG, at which a C string would end.
  const std::string png(png_bytes.begin(), png_bytes.end());
  std::string body;
  // The loop index becomes relativeHeight, so no two pictures share a stacking height. Offsets and
  // extents are in EMU, 12,700 to the point: 635,000 is 50 pt, so the 4 by 4 pixel image is shown
  // as a 50 pt square.
  for (int64_t i = 0; i < state.range(0); ++i) {
    body +=
        "<w:p><w:r><w:drawing><wp:anchor xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/"
        "2006/wordprocessingDrawing\" behindDoc=\"0\" relativeHeight=\"" +
        std::to_string(i) +
        "\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:posOffset>"
        "635000</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\">"
        "<wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=\"635000\" cy=\"635000\"/>"
        "<wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"1\" name=\"Picture\"/><a:graphic "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill>"
        "<a:blip r:embed=\"rIdP\"/></pic:blipFill><pic:spPr><a:solidFill><a:srgbClr "
        "val=\"FF0000\"/></a:solidFill></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:anchor></w:drawing></w:r></w:p>";
  }
  // The package holds the image once. All N pictures embed rIdP, whose target resolves to
  // word/media/p.png, so the document grows with N but the media does not.
  const std::vector<uint8_t> package = qw::docx::testing::MakeZip(
      {{"_rels/.rels", qw::docx::testing::PackageRels("word/document.xml")},
       {"word/document.xml", qw::docx::testing::DocumentXml(body)},
       {"word/_rels/document.xml.rels", DocumentRels(Relation("rIdP", "image", "media/p.png"))},
       {"word/media/p.png", png}});
  for (auto _ : state) Load(package);
  state.counters["pictures"] = static_cast<double>(state.range(0));
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
  qw::UnregisterOpenXmlImportFormat();
}
BENCHMARK(BM_DocxImportFloatingPictures)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
