// text_similarity DOCUMENT [REFERENCE]: loads DOCUMENT (format detected), takes its plain text
// and prints how close it is, word by word, to REFERENCE (default: the corpus's
// reference/txt/<file name>.txt beside the document's folder): similarity=, words=,
// reference_words=.
//
// text_similarity --dir FOLDER [REFERENCE_FOLDER]: the same for every file of FOLDER, one line
// each, then files=, compared=, failed=, no_reference=, mean=, at_least_0.99=, below_0.9=.
// A file that does not load is a failed line with its error; the exit code is non-zero then.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "base/utf.h"
#include "corpus/corpus_text.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/document/document_model.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& file) {
  // Binary mode keeps the bytes as stored, without newline translation. A file that cannot be
  // opened yields no value rather than an error, which Compare reports as a missing reference.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Our text of the document, as the plain text writer gives it.
std::u16string PlainTextOf(const fs::path& file) {
  auto model = qw::DocumentModel::Create();
  // The format services are added before loading, which is asked to detect the format.
  qw::AddDocumentFormatServices(*model);
  qw::LoadDocument(*model, file, qw::RichEditDocumentFormat::Undefined);
  qw::PlainTextDocumentExporterOptions options;
  // The encoding must stay UTF-8 because the saved bytes are decoded as UTF-8 below; the preamble
  // is left off so that they hold text alone.
  options.SetEncoding(qw::kCodePageUtf8);
  options.SetWriteEncodingPreamble(false);
  qw::MemoryStream stream;
  qw::InternalAPIOf(*model).SaveDocumentPlainTextContent(stream, options);
  // Refers to the stream's data, so the conversion has to happen while stream is alive.
  const auto& bytes = stream.Data();
  return qw::Utf8ToUtf16(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::u16string> ReferenceText(const fs::path& file) {
  std::optional<std::string> bytes = ReadBytes(file);
  if (!bytes) return std::nullopt;
  std::string_view text = *bytes;
  // Skips a UTF-8 byte order mark. The view points into bytes, which lives until the conversion is
  // done.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return qw::Utf8ToUtf16(text);
}

// For corpus/doc this gives corpus/reference/txt.
fs::path DefaultReferenceFolder(const fs::path& folder) {
  return folder.parent_path() / "reference" / "txt";
}

// Holds one of three outcomes: a filled error, no reference, or a comparison. The numbers mean
// something only when has_reference is true.
struct Result {
  std::string error;
  bool has_reference = false;
  double similarity = 0;
  size_t words = 0;
  size_t reference_words = 0;
};

// The document is loaded before the reference is looked for, so a file that fails to load counts
// as failed even if it has no reference either.
Result Compare(const fs::path& file, const fs::path& reference_file) {
  Result result;
  std::u16string ours;
  try {
    ours = PlainTextOf(file);
  } catch (const qw::Exception& e) {
    result.error = qw::Utf16ToUtf8(e.Message());
    return result;
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  const std::optional<std::u16string> reference = ReferenceText(reference_file);
  if (!reference) return result;
  result.has_reference = true;
  // Counted separately because TextSimilarity returns just the ratio.
  result.words = qw::corpus::WordsOf(ours).size();
  result.reference_words = qw::corpus::WordsOf(*reference).size();
  result.similarity = qw::corpus::TextSimilarity(ours, *reference);
  return result;
}

// Has to run before the first document is loaded; main calls it in both modes, after the arguments
// are accepted.
void RegisterFormats() {
  qw::RegisterPlainTextFileFormats();
  qw::RegisterOpenXmlImportFormat();
  qw::RegisterRtfImportFileFormat();
  qw::RegisterDocImportFormat();
}

int CompareFolder(const fs::path& folder, const fs::path& references) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no fixed order, so sorting keeps the output of two runs comparable.
  std::sort(files.begin(), files.end());
  int compared = 0;
  int failed = 0;
  int no_reference = 0;
  int excellent = 0;
  int poor = 0;
  double sum = 0;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    // The document's extension stays in the name, so a.doc is compared with a.doc.txt and a.rtf
    // with a.rtf.txt.
    const Result result = Compare(file, references / (name + ".txt"));
    if (!result.error.empty()) {
      ++failed;
      std::printf("file=%s error=%s\n", name.c_str(), result.error.c_str());
    } else if (!result.has_reference) {
      ++no_reference;
      std::printf("file=%s reference=none\n", name.c_str());
    } else {
      ++compared;
      sum += result.similarity;
      // Scores from 0.9 up to but not including 0.99 enter neither count. The unrounded value
      // decides: 0.98996 prints as 0.9900 yet is not counted here.
      if (result.similarity >= 0.99) ++excellent;
      if (result.similarity < 0.9) ++poor;
      std::printf("file=%s similarity=%.4f words=%zu reference_words=%zu\n", name.c_str(),
                  result.similarity, result.words, result.reference_words);
    }
  }
  // The mean covers compared files only and is 0 when there are none.
  std::printf(
      "files=%zu\ncompared=%d\nfailed=%d\nno_reference=%d\nmean=%.4f\nat_least_0.99=%d\n"
      "below_0.9=%d\n",
      files.size(), compared, failed, no_reference, compared ? sum / compared : 0.0, excellent,
      poor);
  // A missing reference does not affect the exit code here, whereas main returns 1 for it when
  // given a single document.
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--dir") == 0 && argc <= 4) {
    RegisterFormats();
    const fs::path folder = argv[2];
    return CompareFolder(folder, argc == 4 ? fs::path(argv[3]) : DefaultReferenceFolder(folder));
  }
  // A leading dash always ends here, which also catches --dir without a folder or with too many
  // arguments.
  if (argc < 2 || argc > 3 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: text_similarity DOCUMENT [REFERENCE] | text_similarity --dir FOLDER "
                 "[REFERENCE_FOLDER]\n");
    return 2;
  }
  RegisterFormats();
  const fs::path file = argv[1];
  // For corpus/doc/a.doc the default is corpus/reference/txt/a.doc.txt, the same file the folder
  // mode would pick.
  const fs::path reference =
      argc == 3 ? fs::path(argv[2])
                : DefaultReferenceFolder(file.parent_path()) / (file.filename().string() + ".txt");
  const Result result = Compare(file, reference);
  if (!result.error.empty()) {
    std::printf("error=%s\n", result.error.c_str());
    return 1;
  }
  if (!result.has_reference) {
    std::printf("error=no reference text %s\n", reference.c_str());
    return 1;
  }
  std::printf("similarity=%.4f\nwords=%zu\nreference_words=%zu\n", result.similarity, result.words,
              result.reference_words);
  return 0;
}
