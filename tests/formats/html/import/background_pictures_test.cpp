// Pictures of a page that arrive after the load: a stream service double serves them, a worker
// pool the test runs by hand fetches them and a queued interface thread places them. And a web
// picture served over http on this machine, which is fetched only with the user's consent.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.h"
#include "base/stream.h"
#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "formats/html/import/html_importer.h"
#include "formats/import/web_fetching.h"
#include "model/controllers/background_task_controller.h"
#include "model/core/history.h"
#include "model/core/service_manager.h"
#include "model/core/unit_converters.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/uri_stream_service.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"

namespace qw::html {
namespace {

namespace fs = std::filesystem;

// A 50 x 40 pixel PNG at 96 dpi.
constexpr char kPng50x40[] =
    "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tLS0"
    "tLS0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";

// The dereference relies on the literal above being valid Base64.
std::vector<uint8_t> Png() { return *DecodeBase64(std::string_view(kPng50x40)); }

// Serves its files by address and remembers every address asked for.
class FileStreams final : public IUriStreamService {
 public:
  // Every way of asking ends in Serve, so `requests` lists each fetch whether it was made at once
  // or in the background.
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri) override {
    return Serve(uri);
  }
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view uri, int32_t) override {
    return Serve(uri);
  }
  std::optional<std::vector<uint8_t>> AsyncGetStream(std::u16string_view uri, int32_t,
                                                     const UriCancelStatus&) override {
    return Serve(uri);
  }
  void RegisterProvider(std::shared_ptr<IUriStreamProvider>) override {}
  void UnregisterProvider(const IUriStreamProvider*) override {}
  // Answering true for every address lets the importer put off any picture, so whether one is
  // deferred depends on the options and the registered threads.
  bool IsAsyncLoadingSupported(std::u16string_view) const override { return true; }

  std::vector<std::pair<std::u16string, std::vector<uint8_t>>> files;
  std::vector<std::u16string> requests;

 private:
  std::optional<std::vector<uint8_t>> Serve(std::u16string_view uri) {
    // The address is noted before the lookup, so requests for files that do not exist are counted
    // as well. Neither list has a lock: the tasks run on the test's own thread.
    requests.emplace_back(uri);
    for (const auto& [address, bytes] : files)
      if (address == uri) return bytes;
    return std::nullopt;
  }
};

// Keeps the tasks until the test runs them, on its own thread.
class ManualPool final : public IThreadPoolService {
 public:
  void AddTask(std::shared_ptr<ITask> task) override { tasks.push_back(std::move(task)); }
  void RunAll() {
    // The list is moved out first, so a task that adds another one cannot disturb the loop; the
    // new task waits for the next RunAll. The clear() puts the moved-from vector into a known
    // state.
    std::vector<std::shared_ptr<ITask>> now = std::move(tasks);
    tasks.clear();
    for (const std::shared_ptr<ITask>& task : now) task->Execute();
  }
  std::vector<std::shared_ptr<ITask>> tasks;
};

// Takes the place of a service whether or not one is registered. A null pointer only removes,
// leaving the model without that service.
template <typename T>
void Replace(DocumentModel& model, std::shared_ptr<T> service) {
  ServiceManager& services = *model.Services();
  if (services.ServiceExists(ServiceTypeOf<T>())) services.RemoveService(ServiceTypeOf<T>());
  if (service) services.AddService<T>(std::move(service));
}

// A model wired to the test doubles, with one picture served at pic.png in its folder. The tests
// follow the same path: Read queues tasks in the pool, RunAll performs the fetches, and the
// dispatcher's RunPending then places the results in the document.
struct Page {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  std::shared_ptr<FileStreams> streams = std::make_shared<FileStreams>();
  std::shared_ptr<ManualPool> pool = std::make_shared<ManualPool>();
  std::shared_ptr<QueueUiDispatcher> dispatcher = std::make_shared<QueueUiDispatcher>();
  std::shared_ptr<HtmlDocumentImporterOptions> options =
      std::make_shared<HtmlDocumentImporterOptions>();
  const std::u16string folder;

  // A page in a local folder, or on the web.
  explicit Page(bool with_threads = true, std::u16string page_folder = u"/srv/pages/site")
      : folder(std::move(page_folder)) {
    Replace<IUriStreamService>(*model, streams);
    // Without threads the pool and dispatcher still exist but the model does not know them, so a
    // test can check that the pool stayed empty.
    if (with_threads) {
      Replace<IThreadPoolService>(*model, pool);
      Replace<IUiDispatcher>(*model, dispatcher);
    }
    streams->files.emplace_back(folder + u"/pic.png", Png());
    // Relative addresses are resolved against this, so "pic.png" is asked for as the folder plus
    // "/pic.png", the address served above.
    options->SetSourceUri(folder + u"/index.html");
  }
  void Read(const std::string& html) {
    // Importer and stream are gone when Read returns, before the tests run any task, so a deferred
    // picture must not depend on either.
    HtmlImporter importer(*model, options);
    MemoryStream stream(html);
    importer.Import(&stream);
  }
  // The pointers belong to the model. The tests collect them again after the dispatcher has run
  // instead of relying on runs found earlier.
  std::vector<FloatingObjectAnchorRun*> FloatingPictures() const {
    std::vector<FloatingObjectAnchorRun*> pictures;
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < story.Runs().Count(); ++i)
      if (auto* run = dynamic_cast<FloatingObjectAnchorRun*>(story.Runs()[i]);
          run != nullptr && run->PictureContent() != nullptr)
        pictures.push_back(run);
    return pictures;
  }
  std::vector<InlinePictureRun*> Pictures() const {
    std::vector<InlinePictureRun*> pictures;
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < story.Runs().Count(); ++i)
      if (auto* run = dynamic_cast<InlinePictureRun*>(story.Runs()[i])) pictures.push_back(run);
    return pictures;
  }
  // Twips make the expected sizes independent of the model's unit: at 96 dpi one pixel is 15
  // twips, so 100 pixels are 1500.
  Size InTwips(Size model_units) const {
    return model->UnitConverter().ModelUnitsToTwips(model_units);
  }
};

TEST(HtmlBackgroundPictures, ArriveAfterTheLoadFetchedOnceAndPlacedInOneUpdateEach) {
  Page page;
  page.Read("<p>a<img src=\"pic.png\" width=100><img src=\"pic.png\"></p>");
  // The load waited for nothing: placeholders of the target sizes stand in the text.
  EXPECT_TRUE(page.streams->requests.empty());
  std::vector<InlinePictureRun*> pictures = page.Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  for (const InlinePictureRun* run : pictures) EXPECT_FALSE(run->Image().IsLoaded());
  // The width is the page's 100 pixels; the height it left open falls back to the placeholder's
  // 28.
  EXPECT_EQ(pictures[0]->Image().SizeInPixels(), (Size{100, 28}));

  int32_t updates = 0;
  // The handler refers to a local counter, so it is removed again before that counter goes out of
  // scope.
  const auto token = page.model->Events().EndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs&) { ++updates; });
  page.pool->RunAll();
  // Two pictures share the address, yet it is fetched once.
  EXPECT_EQ(page.streams->requests, std::vector<std::u16string>{page.folder + u"/pic.png"});
  EXPECT_EQ(updates, 0);  // nothing touches the document off its thread
  page.dispatcher->RunPending();
  page.model->Events().EndDocumentUpdate().Remove(token);
  // One update for each picture, not one for each fetch.
  EXPECT_EQ(updates, 2);
  pictures = page.Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  for (const InlinePictureRun* run : pictures) {
    EXPECT_TRUE(run->Image().IsLoaded());
    EXPECT_EQ(run->Image().SizeInPixels(), (Size{50, 40}));
  }
  // The page's width of 100 pixels, the height following the picture's shape; the other at
  // the picture's own size.
  EXPECT_EQ(page.InTwips(pictures[0]->ActualSize()), (Size{1500, 1200}));
  EXPECT_EQ(page.InTwips(pictures[1]->ActualSize()), (Size{750, 600}));
}

TEST(HtmlBackgroundPictures, FloatingPicturesArriveAfterTheLoadAndTheirFrameIsSizedThen) {
  Page page;
  page.Read(
      "<p>a<img src=\"pic.png\" align=right width=100>b<img src=\"pic.png\" align=left>"
      "<img src=\"pic.png\" style=\"float:left\" width=20 height=30></p>");
  EXPECT_TRUE(page.streams->requests.empty());
  std::vector<FloatingObjectAnchorRun*> pictures = page.FloatingPictures();
  ASSERT_EQ(pictures.size(), 3u);
  for (const FloatingObjectAnchorRun* run : pictures) {
    EXPECT_FALSE(run->PictureContent()->Image().IsLoaded());
    // The flag is set even on the third picture, whose sides the page gave in full; it is cleared
    // when the picture arrives.
    EXPECT_TRUE(run->PictureContent()->InvalidActualSize());
  }
  // Until then the frames show placeholders: 100 x 28 pixels, 28 x 28, and the page's size.
  EXPECT_EQ(page.InTwips(pictures[0]->ActualSize()), (Size{1500, 420}));
  EXPECT_EQ(page.InTwips(pictures[1]->ActualSize()), (Size{420, 420}));
  EXPECT_EQ(page.InTwips(pictures[2]->ActualSize()), (Size{300, 450}));
  // Both values are taken after the load, so the comparison at the end sees only what the arrival
  // itself changes.
  const bool could_undo = page.model->History().CanUndo();
  const bool modified = page.model->History().Modified();

  int32_t updates = 0;
  const auto token = page.model->Events().EndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs&) { ++updates; });
  page.pool->RunAll();
  EXPECT_EQ(page.streams->requests, std::vector<std::u16string>{page.folder + u"/pic.png"});
  EXPECT_EQ(updates, 0);
  page.dispatcher->RunPending();
  page.model->Events().EndDocumentUpdate().Remove(token);
  EXPECT_EQ(updates, 3);
  pictures = page.FloatingPictures();
  ASSERT_EQ(pictures.size(), 3u);
  for (const FloatingObjectAnchorRun* run : pictures) {
    EXPECT_TRUE(run->PictureContent()->Image().IsLoaded());
    EXPECT_FALSE(run->PictureContent()->InvalidActualSize());
    // The original size is the picture's own 50 x 40 pixels in all three frames, whatever size the
    // page asked for.
    EXPECT_EQ(page.InTwips(run->OriginalSize()), (Size{750, 600}));
  }
  // The page's width with the height from the picture's shape (never 0); the picture's own
  // size; and both sides the page gave.
  EXPECT_EQ(page.InTwips(pictures[0]->ActualSize()), (Size{1500, 1200}));
  // The scale is a percentage of the original width: 1500 / 750 is 200.
  EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), 200.0f);
  EXPECT_EQ(page.InTwips(pictures[1]->ActualSize()), (Size{750, 600}));
  EXPECT_EQ(page.InTwips(pictures[2]->ActualSize()), (Size{300, 450}));
  // Arriving is no edit of the user's.
  EXPECT_EQ(page.model->History().CanUndo(), could_undo);
  EXPECT_EQ(page.model->History().Modified(), modified);
}

TEST(HtmlBackgroundPictures, AddressesThePageMayNotReadAreNeverAskedFor) {
  Page page;
  // A path climbing out of the page's folder, an absolute path and a file address outside it. The
  // last picture is allowed and shows that fetching works on this very page, so the missing
  // requests are due to refusal.
  page.Read(
      "<img src=\"../other/secret.png\"><img src=\"/etc/passwd\"><img src=\"file:///etc/hosts\">"
      "<img src=\"pic.png\">");
  page.pool->RunAll();
  page.dispatcher->RunPending();
  // The check is on the requests, not just on the result: a refused address must not reach the
  // stream service at all.
  EXPECT_EQ(page.streams->requests, std::vector<std::u16string>{page.folder + u"/pic.png"});
  const std::vector<InlinePictureRun*> pictures = page.Pictures();
  ASSERT_EQ(pictures.size(), 4u);
  // Refused pictures still take their place in the text, as 28 x 28 placeholders.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pictures[i]->Image().SizeInPixels(), (Size{28, 28})) << i;
  EXPECT_EQ(pictures[3]->Image().SizeInPixels(), (Size{50, 40}));
}

// (A web picture read at once goes through the address service, as one read later does.)
TEST(HtmlBackgroundPictures, AreReadAtOnceWhenTheyCannotArriveLater) {
  struct Case {
    const char* what;
    bool async_option;
    bool with_threads;
    std::string html;
  };
  // Either reason is enough to read at once: the option turned off with threads present, or the
  // option on with no pool registered. The third case takes the floating path, which ends in
  // another kind of run.
  const std::vector<Case> cases = {
      {"option off", false, true, "<img src=\"pic.png\">"},
      {"no worker thread", true, false, "<img src=\"pic.png\">"},
      {"floating, no worker thread", true, false, "<img src=\"pic.png\" align=right>"},
  };
  for (const Case& c : cases) {
    Page page(c.with_threads, u"https://example.test/site");
    page.options->SetAsyncImageLoading(c.async_option);
    page.Read(c.html);
    // Nothing is run by hand here, so the single request must have been made during Read itself.
    EXPECT_TRUE(page.pool->tasks.empty()) << c.what;
    EXPECT_EQ(page.streams->requests.size(), 1u) << c.what;
    PieceTable& story = *page.model->MainPieceTable();
    const OfficeImageReference* image = nullptr;
    // Stops at the first picture of either kind, since the cases yield an inline run or an
    // anchored one.
    for (int32_t i = 0; i < story.Runs().Count() && !image; ++i) {
      if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(i)))
        image = &run->Image();
      else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i));
               anchor && anchor->PictureContent())
        image = &anchor->PictureContent()->Image();
    }
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_TRUE(image->IsLoaded()) << c.what;
    EXPECT_EQ(image->SizeInPixels(), (Size{50, 40})) << c.what;
  }
}

TEST(HtmlBackgroundPictures, APictureThatDoesNotArriveKeepsItsPlaceholder) {
  Page page;
  page.Read("<img src=\"missing.png\" width=40 height=30>");
  page.pool->RunAll();
  page.dispatcher->RunPending();
  const std::vector<InlinePictureRun*> pictures = page.Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  // The failed fetch leaves the reference unloaded and the placeholder at the 40 x 30 pixels the
  // page gave.
  EXPECT_FALSE(pictures[0]->Image().IsLoaded());
  EXPECT_EQ(pictures[0]->Image().SizeInPixels(), (Size{40, 30}));
  // A writer asking for it does not wait: its fetch has ended.
  EXPECT_FALSE(pictures[0]->Image().EnsureLoadComplete(-1));
}

// python3's http.server on 127.0.0.1, serving a folder and logging each request it answers.
class LocalHttpServer {
 public:
  // The port is chosen before the fork so that parent and child both know it. If none was found,
  // pid_ stays -1 and WaitUntilListening reports false.
  explicit LocalHttpServer(const fs::path& folder) : log_(folder / "requests.log") {
    port_ = FreePort();
    if (port_ == 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const std::string port = std::to_string(port_);
      const std::string directory = folder.string();
      const std::string log = log_.string();
      // http.server writes its request log to standard error, so sending that to the file is what
      // RequestsFor later reads.
      if (!freopen(log.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
      execlp("python3", "python3", "-m", "http.server", port.c_str(), "--bind", "127.0.0.1",
             "--directory", directory.c_str(), static_cast<char*>(nullptr));
      // Reached only if execlp failed. _exit ends the child without running the test program's
      // exit handlers or flushing its buffers a second time.
      _exit(127);
    }
  }
  ~LocalHttpServer() {
    // The guard matters: kill with -1 would signal every process the user may signal. The waitpid
    // after it reaps the child so no zombie remains.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // True once the server takes connections, within a few seconds.
  bool WaitUntilListening() const {
    if (pid_ <= 0) return false;
    // 100 attempts with pauses of 50 ms give the server about 5 seconds to start.
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (Connects()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  int Port() const { return port_; }
  int RequestsFor(const std::string& path) const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    // Matches the start of the quoted request line, such as "GET /p.png HTTP/1.1". The blank after
    // the path keeps longer paths with the same beginning from being counted.
    const std::string needle = "\"GET " + path + " ";
    int count = 0;
    for (size_t at = text.str().find(needle); at != std::string::npos;
         at = text.str().find(needle, at + 1))
      ++count;
    return count;
  }

 private:
  // Binding with port 0 lets the system pick a free one, which getsockname then reads back. The
  // socket is closed so the server can bind that port; 0 is returned when either call fails.
  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    close(fd);
    return port;
  }
  // Only connects and closes without sending a request, so the probing adds no GET line to the
  // log.
  bool Connects() const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
  }

  fs::path log_;
  int port_ = 0;
  pid_t pid_ = -1;
};

TEST(HtmlBackgroundPictures, AWebPictureServedHereArrivesOnlyWithConsent) {
  if (std::system("python3 -c 'import http.server' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is not installed";
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("html_http_" + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    const std::vector<uint8_t> png = Png();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(folder / "p.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  {
    // The inner block stops the server before the folder, which also holds its log, is deleted.
    LocalHttpServer server(folder);
    ASSERT_TRUE(server.WaitUntilListening());
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/p.png";
    // The refused round must come first. The log runs on across both rounds, so the expected
    // counts are 0 and then 1; in the other order the refused round would still see the earlier
    // request.
    for (const bool allowed : {false, true}) {
      auto model = DocumentModel::Create();
      auto service = std::make_shared<UriStreamService>();
      HttpFetchOptions bounded;
      // Both limits keep a server that does not answer from holding up the test.
      bounded.timeout_milliseconds = 5000;
      bounded.connect_timeout_milliseconds = 2000;
      InstallHttpFetcher(*service, bounded);
      service->SetWebAccessAllowed(allowed);
      Replace<IUriStreamService>(*model, service);
      HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
      MemoryStream stream("<p><img src=\"" + address + "\"></p>");
      importer.Import(&stream);
      const InlinePictureRun* picture = nullptr;
      PieceTable& story = *model->MainPieceTable();
      for (int32_t i = 0; i < story.Runs().Count() && !picture; ++i)
        picture = dynamic_cast<const InlinePictureRun*>(story.Run(i));
      ASSERT_NE(picture, nullptr) << allowed;
      // Without consent the import still succeeds and leaves the 28 x 28 placeholder. With it the
      // picture is there as soon as Import returns, since nothing is waited for in between.
      EXPECT_EQ(picture->Image().SizeInPixels(), (allowed ? Size{50, 40} : Size{28, 28}))
          << allowed;
      EXPECT_EQ(server.RequestsFor("/p.png"), allowed ? 1 : 0) << allowed;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qw::html
