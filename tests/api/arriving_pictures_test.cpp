// A page's picture that arrives after the load, on every way out of the document: the document
// API's saves and content getters, a copy to the clipboard, and the printed (PDF) pages. The test
// runs the fetch itself; the fetched picture then waits in the interface thread's queue, which
// nobody has run when the document is written. What is written is the picture, never its
// placeholder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api_test_support.h"
#include "base/base64.h"
#include "base/stream.h"
#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "model/controllers/background_task_controller.h"
#include "model/core/service_manager.h"
#include "model/document/arriving_pictures.h"
#include "model/fields/uri_stream_service.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "platform/input/clipboard.h"
#include "platform/input/paste_source.h"
#include "printing/link/rich_edit_printer.h"
#include "printing/link/rich_edit_report_link.h"
#include "printing/pdf/export/export_flow.h"
#include "support/run_tool.h"

namespace qw::testing {
namespace {

namespace fs = std::filesystem;

// A 50 x 40 pixel PNG at 96 dpi.
constexpr char kPng50x40[] =
    "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tLS0"
    "tLS0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";

// Keeps the fetches until the test runs them.
class HeldTasks final : public IThreadPoolService {
 public:
  void AddTask(std::shared_ptr<ITask> task) override { tasks.push_back(std::move(task)); }
  std::vector<std::shared_ptr<ITask>> tasks;
};

template <typename T>
void Replace(ServiceManager& services, std::shared_ptr<T> service) {
  if (services.ServiceExists<T>()) services.RemoveService<T>();
  services.AddService<T>(std::move(service));
}

InlinePictureRun* FirstPicture(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (auto* run = RunAs<InlinePictureRun>(story.Run(i))) return run;
  return nullptr;
}

// The pixel size of the first picture of a document in the format; 0 x 0 without one.
Size FirstPictureSizeIn(const std::vector<uint8_t>& bytes, RichEditDocumentFormat format) {
  std::unique_ptr<DocumentModel> back = DocumentModel::Create();
  AddDocumentFormatServices(*back);
  MemoryStream input(bytes);
  LoadDocument(*back, input, format, {});
  const InlinePictureRun* picture = FirstPicture(*back);
  return picture != nullptr ? picture->Image().SizeInPixels() : Size{0, 0};
}

std::vector<uint8_t> AsciiBytes(const std::u16string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "a", the picture, "b": a page in a folder of its own, behind the document API. Its picture is
// fetched when the test says, on a worker of the test's, and placed by the document's queue.
class LatePicturePage {
 public:
  LatePicturePage() {
    static std::atomic<int> pages{0};
    folder_ = fs::temp_directory_path() /
              ("qw_api_late_picture_" + std::to_string(getpid()) + "_" + std::to_string(++pages));
    fs::create_directories(folder_);
    const std::vector<uint8_t> png = *DecodeBase64(std::string_view(kPng50x40));
    std::ofstream(folder_ / "pic.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder_ / "page.html") << "<p>a<img src=\"pic.png\">b</p>";
    ServiceManager& services = *doc_.Model().Services();
    Replace<IUriStreamService>(services, std::make_shared<UriStreamService>());
    Replace<IThreadPoolService>(services, pool_);
    Replace<IUiDispatcher>(services, queue_);
    doc_.Api().LoadDocument(Utf8ToUtf16((folder_ / "page.html").string()),
                            RichEditDocumentFormat::Html);
  }
  ~LatePicturePage() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  LatePicturePage(const LatePicturePage&) = delete;
  LatePicturePage& operator=(const LatePicturePage&) = delete;

  // The one fetch of the page, not yet run.
  ITask& FetchTask() const { return *pool_->tasks.at(0); }
  // After it the picture waits in the queue.
  void Fetch() const { FetchTask().Execute(); }
  ApiDocument& Doc() { return doc_; }
  const InlinePictureRun* Picture() { return FirstPicture(doc_.Model()); }
  QueueUiDispatcher& Queue() const { return *queue_; }
  fs::path File(const std::string& name) const { return folder_ / name; }

 private:
  fs::path folder_;
  std::shared_ptr<HeldTasks> pool_ = std::make_shared<HeldTasks>();
  std::shared_ptr<QueueUiDispatcher> queue_ = std::make_shared<QueueUiDispatcher>();
  ApiDocument doc_;
};

TEST(ArrivingPictures, ThePageLoadsWithAPlaceholderAndOneFetchToRun) {
  LatePicturePage page;
  ASSERT_NE(page.Picture(), nullptr);
  EXPECT_FALSE(page.Picture()->Image().IsLoaded());
  page.Fetch();
  EXPECT_FALSE(page.Picture()->Image().IsLoaded());  // fetched; placing it is the queue's
}

TEST(ArrivingPictures, EverySaveAndGetterOfTheDocumentApiWritesAPictureStillInTheQueue) {
  struct Way {
    const char* name;
    RichEditDocumentFormat format;
    std::function<std::vector<uint8_t>(LatePicturePage&)> write;
  };
  const std::vector<Way> ways = {
      {"save to a stream", RichEditDocumentFormat::Rtf,
       [](LatePicturePage& page) {
         MemoryStream saved;
         page.Doc().Api().SaveDocument(saved, RichEditDocumentFormat::Rtf);
         return saved.Data();
       }},
      {"save to a file", RichEditDocumentFormat::OpenXml,
       [](LatePicturePage& page) {
         const fs::path file = page.File("saved.docx");
         page.Doc().Api().SaveDocument(Utf8ToUtf16(file.string()), RichEditDocumentFormat::OpenXml);
         return FileBytes(file);
       }},
      {"RtfText", RichEditDocumentFormat::Rtf,
       [](LatePicturePage& page) { return AsciiBytes(page.Doc().Api().RtfText()); }},
      {"OpenXmlBytes", RichEditDocumentFormat::OpenXml,
       [](LatePicturePage& page) { return page.Doc().Api().OpenXmlBytes(); }},
      {"DocBytes", RichEditDocumentFormat::Doc,
       [](LatePicturePage& page) { return page.Doc().Api().DocBytes(); }},
      {"GetRtfText of a range", RichEditDocumentFormat::Rtf,
       [](LatePicturePage& page) {
         IRichEditDocument& api = page.Doc().Api();
         return AsciiBytes(api.GetRtfText(api.CreateRange(0, 3)));
       }},
      {"GetOpenXmlBytes of a range", RichEditDocumentFormat::OpenXml,
       [](LatePicturePage& page) {
         IRichEditDocument& api = page.Doc().Api();
         return api.GetOpenXmlBytes(api.CreateRange(0, 3));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    LatePicturePage page;
    page.Fetch();
    const std::vector<uint8_t> written = way.write(page);
    EXPECT_EQ(FirstPictureSizeIn(written, way.format), (Size{50, 40}));
    EXPECT_TRUE(page.Picture()->Image().IsLoaded());
  }
}

TEST(ArrivingPictures, ACopyToTheClipboardHoldsAPictureStillInTheQueue) {
  LatePicturePage page;
  auto clipboard = std::make_shared<MemoryClipboard>();
  page.Doc().Model().Services()->AddService<IClipboard>(clipboard);
  page.Fetch();
  page.Doc().Api().Copy(page.Doc().Api().CreateRange(0, 3));
  const ClipboardPasteSource copied(*clipboard);
  ASSERT_TRUE(copied.ContainsData(u"Rich Text Format", false));
  EXPECT_EQ(
      FirstPictureSizeIn(copied.GetData(u"Rich Text Format", false), RichEditDocumentFormat::Rtf),
      (Size{50, 40}));
  // The queue placed it in the document as well.
  EXPECT_TRUE(page.Picture()->Image().IsLoaded());
}

// A copy made while the fetch runs used to take the picture's end-of-fetch signal with it: the
// document's next save then waited for nothing and wrote the placeholder.
TEST(ArrivingPictures, ACopyMadeBeforeTheFetchEndsLeavesTheDocumentWaitingForIt) {
  LatePicturePage page;
  auto clipboard = std::make_shared<MemoryClipboard>();
  page.Doc().Model().Services()->AddService<IClipboard>(clipboard);
  const int32_t longest = OfficeImage::MaxLoadWaitMilliseconds();
  OfficeImage::SetMaxLoadWaitMilliseconds(0);  // the copy gives up on the picture at once
  page.Doc().Api().Copy(page.Doc().Api().CreateRange(0, 3));
  OfficeImage::SetMaxLoadWaitMilliseconds(longest);
  ASSERT_FALSE(page.Picture()->Image().IsLoaded());
  // The fetch ends a little after the save has begun.
  ITask& fetch = page.FetchTask();
  std::thread worker([&fetch] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    fetch.Execute();
  });
  MemoryStream saved;
  page.Doc().Api().SaveDocument(saved, RichEditDocumentFormat::Rtf);
  worker.join();
  EXPECT_EQ(FirstPictureSizeIn(saved.Data(), RichEditDocumentFormat::Rtf), (Size{50, 40}));
}

// The pixel sizes of the pictures in a PDF file, as pdfimages lists them ("50x40").
std::vector<std::string> PdfImageSizes(const fs::path& file) {
  const ToolResult listed = RunTool({"pdfimages", "-list", file.string()});
  EXPECT_EQ(listed.exit_code, 0) << listed.output;
  std::vector<std::string> sizes;
  std::istringstream lines(listed.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    std::string page, number, type, width, height;
    if (!(columns >> page >> number >> type >> width >> height) || type != "image") continue;
    sizes.push_back(width + "x" + height);
  }
  return sizes;
}

TEST(ArrivingPictures, PrintedAndPdfPagesShowAPictureStillInTheQueue) {
  LatePicturePage page;
  page.Fetch();
  DocumentModelPrintingControl control(page.Doc().Model());
  RichEditControlReportLink link(control);
  const fs::path file = page.File("printed.pdf");
  // The PDF export builds the pages as printing does.
  ASSERT_TRUE(pdf::ExportToPDF(link, file, false, nullptr, {}));
  EXPECT_TRUE(page.Picture()->Image().IsLoaded());
  EXPECT_EQ(PdfImageSizes(file), std::vector<std::string>{"50x40"});
}

// Work in the queue may be meant for the document being written; running it then would change
// that document half-way through the writing.
TEST(ArrivingPictures, TheQueueIsLeftAloneWhileADocumentIsBeingWritten) {
  LatePicturePage page;
  page.Fetch();
  DocumentModel& model = page.Doc().Model();
  {
    const DocumentWritingScope writing;
    PlaceArrivingPictures(model);
    EXPECT_FALSE(page.Picture()->Image().IsLoaded());
  }
  PlaceArrivingPictures(model);
  EXPECT_TRUE(page.Picture()->Image().IsLoaded());
}

}  // namespace
}  // namespace qw::testing
