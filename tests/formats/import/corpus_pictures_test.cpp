// Pictures and metafiles of real documents: our sizes against python3-pil and against the sizes
// the documents state.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/utf.h"
#include "formats/import/package_file.h"
#include "model/images/office_image.h"

namespace qw {
namespace {

const std::filesystem::path kCorpus = QW_CORPUS_DIR;

// A file that cannot be opened gives an empty vector rather than an error, so a missing corpus
// file shows up only later, as a failed count or a failed parse in the test that asked for it.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the Python script on one package and returns all it wrote to standard output. The single
// quotes keep a path with spaces in one argument. A script that fails or cannot be started gives
// an empty string, which the caller reads as a package without pictures.
std::string RunOracle(const std::filesystem::path& package) {
  const std::string command = "/usr/bin/python3 '" + std::string(QW_SOURCE_DIR) +
                              "/tests/formats/import/pil_picture_sizes.py' '" + package.string() +
                              "' 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// The script's output holds one picture per line: part name, width, height and the two
// resolutions, split by tabs. Each picture is looked up by name in our own package list, decoded
// from its bytes and compared field by field.
TEST(CorpusPictures, PixelSizesAndResolutionsAgreeWithPil) {
  // Without PIL the script would print nothing and the final count would fail, so the test skips
  // itself first.
  if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-pil is not installed (scripts/install-deps.sh installs it)";
  }
  int32_t compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus / "docx")) {
    MemoryStream archive(ReadFile(entry.path()));
    PackageFileList files;
    try {
      files = ReadPackageFiles(archive);
    } catch (const ZipException&) {
      continue;  // a damaged package is the DOCX reader's matter
    }
    std::istringstream lines(RunOracle(entry.path()));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string name, width, height, dpi_x, dpi_y;
      std::getline(fields, name, '\t');
      std::getline(fields, width, '\t');
      // For a picture PIL cannot open, this word stands in the width column; leaving here keeps
      // std::stoi from throwing on it further down.
      if (width == "unreadable") continue;
      std::getline(fields, height, '\t');
      std::getline(fields, dpi_x, '\t');
      std::getline(fields, dpi_y, '\t');
      PackageFile* part = FindPackageFile(files, Utf8ToUtf16(name));
      ASSERT_NE(part, nullptr) << name;
      PackageStreamList owner;
      const std::vector<uint8_t> bytes = part->GetMemoryStream(owner).ReadToEnd();
      const std::string where = entry.path().filename().string() + ":" + name;
      std::shared_ptr<OfficeImage> image;
      try {
        image = OfficeImage::CreateImage(bytes);
      } catch (const Exception& e) {
        // Recorded without leaving the test, so one refused picture does not hide the results of
        // the others; the ASSERT lines around it end the whole test.
        ADD_FAILURE() << where << ": " << Utf16ToUtf8(e.Message());
        continue;
      }
      ASSERT_NE(image, nullptr) << where;
      EXPECT_EQ(image->SizeInPixels(), (Size{std::stoi(width), std::stoi(height)})) << where;
      // A dash means that the script has no resolution to offer. Only the horizontal field is
      // tested, so the script must give both or neither: std::stod throws on a dash.
      if (dpi_x != "-") {
        // The margin lets a whole-number resolution match a fractional one: 2835 pixels per metre
        // is 72.009 dpi and still agrees with 72.
        EXPECT_NEAR(image->HorizontalResolution(), std::stod(dpi_x), 0.51) << where;
        EXPECT_NEAR(image->VerticalResolution(), std::stod(dpi_y), 0.51) << where;
      }
      ++compared;
    }
  }
  // Guards against passing on nothing: if the script printed no lines, every loop above would run
  // without comparing anything.
  EXPECT_GT(compared, 20);
}

// The \pict groups of an RTF file with a WMF: the stated \picw and \pich (hundredths of a
// millimetre for metafiles) and the bits (hexadecimal, or raw after \binN).
struct RtfPicture {
  int32_t picw = 0;
  int32_t pich = 0;
  std::vector<uint8_t> bits;
};

// A small scanner rather than an RTF parser. From each \pict it walks to the brace that closes the
// group, counting nested groups in depth; control words for size and kind, and hexadecimal digits,
// count only at depth 0, so text in nested groups cannot end up in the picture.
std::vector<RtfPicture> WmfPictures(const std::vector<uint8_t>& rtf) {
  const std::string text(rtf.begin(), rtf.end());
  std::vector<RtfPicture> pictures;
  size_t at = 0;
  while ((at = text.find("\\pict", at)) != std::string::npos) {
    RtfPicture picture;
    bool wmf = false;
    std::string hex;
    size_t i = at + 5;
    int depth = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        // The depth is tested before it is lowered: at 0 this brace closes the picture's own
        // group, and i stays on it.
        if (depth-- == 0) break;
      } else if (c == '\\') {
        // A control word is letters, an optional minus, digits and one optional space that belongs
        // to the word. In "\picw1058 " j stops behind the w, k behind the 8, the value is 1058 and
        // the space is skipped.
        size_t j = i + 1;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
        const std::string word = text.substr(i + 1, j - i - 1);
        size_t k = j;
        if (k < text.size() && text[k] == '-') ++k;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
        const int64_t value = k > j ? std::stoll(text.substr(j, k - j)) : 0;
        if (k < text.size() && text[k] == ' ') ++k;
        if (depth == 0 && word == "wmetafile") wmf = true;
        if (depth == 0 && word == "picw") picture.picw = static_cast<int32_t>(value);
        if (depth == 0 && word == "pich") picture.pich = static_cast<int32_t>(value);
        // Raw bytes may hold braces and backslashes, so they are taken in one piece and jumped
        // over at any depth; read as text they would upset the group count. A length reaching past
        // the end of the file is ignored.
        if (word == "bin" && value > 0 && k + value <= text.size()) {
          picture.bits.insert(picture.bits.end(), text.begin() + k, text.begin() + k + value);
          k += value;
        }
        // The loop's own increment then lands on k, the first character behind the word or its raw
        // data.
        i = k - 1;
      } else if (depth == 0 && std::isxdigit(static_cast<unsigned char>(c))) {
        // Digits are paired across line breaks, since any other character at this depth is passed
        // over without clearing the half-built pair.
        hex += c;
        if (hex.size() == 2) {
          picture.bits.push_back(static_cast<uint8_t>(std::stoi(hex, nullptr, 16)));
          hex.clear();
        }
      }
    }
    if (wmf) pictures.push_back(std::move(picture));
    // The search goes on from the end of this group, so the letters \pict inside raw data do not
    // start another picture.
    at = i;
  }
  return pictures;
}

// Within 1 %, or within a logical unit and a half (25.4 / 96 mm each) of a small extent: the
// first WMF of tika-testRTFRegularImages.rtf states 1058 x 720 but its records span 41 x 28
// units, which cannot come closer than 1085 x 741.
void ExpectNear(int32_t ours, int32_t stated, const std::string& where) {
  // The fixed part is 39.69 hundredths of a millimetre and rules up to a stated size of about
  // 3969, where one percent overtakes it. For 1058 one percent would be only 10.58, too little for
  // the 27 by which 1085 differs.
  const double tolerance = std::max(stated * 0.01, 1.5 * 2540.0 / 96.0);
  EXPECT_NEAR(ours, stated, tolerance) << where;
}

TEST(CorpusPictures, MetafilesAreSizedFromTheirOwnRecords) {
  struct Stated {
    const char* file;
    size_t count;
  };
  const Stated rtf_files[] = {{"tika-testRTFRegularImages.rtf", 2},
                              {"tika-testBinControlWord.rtf", 1}};
  for (const Stated& stated : rtf_files) {
    const std::vector<RtfPicture> pictures = WmfPictures(ReadFile(kCorpus / "rtf" / stated.file));
    // The exact count keeps a scanner that finds no pictures from passing through an empty loop.
    ASSERT_EQ(pictures.size(), stated.count) << stated.file;
    for (const RtfPicture& picture : pictures) {
      const std::string where = std::string(stated.file) + " " + std::to_string(picture.picw);
      std::shared_ptr<OfficeImage> image;
      try {
        image = MetafileHelper::CreateMetafile(picture.bits, 8, picture.picw, picture.pich);
      } catch (const Exception&) {
        // tika-testBinControlWord.rtf carries ten bytes that are no metafile under \wmetafile8:
        // it is refused as a picture, not sized.
        EXPECT_LT(picture.bits.size(), 18u) << where;
        continue;
      }
      ASSERT_NE(dynamic_cast<OfficeWmfImage*>(image.get()), nullptr) << where;
      const Size size = MetafilePhysicalDimensionCalculator().Calculate(*image, picture.bits);
      ExpectNear(size.cx, picture.picw, where);
      ExpectNear(size.cy, picture.pich, where);
    }
  }

  // The EMF of a DOCX against its drawing's extent (EMU, 360 to a hundredth of a millimetre).
  MemoryStream archive(ReadFile(kCorpus / "docx" / "pandoc-image_with_textbox_caption.docx"));
  PackageFileList files = ReadPackageFiles(archive);
  PackageFile* emf = FindPackageFile(files, u"word/media/image1.emf");
  ASSERT_NE(emf, nullptr);
  PackageStreamList owner;
  const std::vector<uint8_t> bytes = emf->GetMemoryStream(owner).ReadToEnd();
  auto image = OfficeImage::CreateImage(bytes);
  ASSERT_NE(dynamic_cast<OfficeEmfImage*>(image.get()), nullptr);
  const Size size = MetafilePhysicalDimensionCalculator().Calculate(*image, bytes);
  constexpr int32_t kExtentCx = 2165350;
  constexpr int32_t kExtentCy = 854075;
  // The drawing asks for 6014.9 x 2372.4 hundredths of a millimetre, so the margins come to about
  // 60 and 24.
  EXPECT_NEAR(size.cx, kExtentCx / 360.0, kExtentCx / 360.0 * 0.01);
  EXPECT_NEAR(size.cy, kExtentCy / 360.0, kExtentCy / 360.0 * 0.01);
}

}  // namespace
}  // namespace qw
