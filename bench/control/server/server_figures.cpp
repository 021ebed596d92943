// server_figures
//
// Prints key=value lines: service_lookup_ns (one look-up among 32 registered services),
// end_update_us (one character typed on page 250 of layoutstat's 500-page synthetic document,
// through the server in Manual mode: the end of the model's update, the change handling and the
// deferred events dispatched from the queue, no relayout), load_fallback_ms (a DOCX named .rtf,
// the RTF reader tried first) beside load_direct_ms (the same file named .docx).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "base/utf.h"
#include "control/server/inner_rich_edit_document_server.h"
#include "control/server/recording_owner.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/synthetic_document.h"
#include "model/core/service_manager.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

template <int N>
struct Service {
  int value = N;
};

template <int... N>
void AddServices(qw::ServiceManager& services, std::integer_sequence<int, N...>) {
  (services.AddService(std::make_shared<Service<N>>()), ...);
}

double ServiceLookupNs() {
  qw::ServiceManager services;
  AddServices(services, std::make_integer_sequence<int, 32>());
  constexpr int kLookups = 2'000'000;
  int64_t sum = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kLookups; ++i) sum += services.GetService<Service<17>>()->value;
  const double ns = Microseconds(Clock::now() - start) * 1000.0 / kLookups;
  if (sum != int64_t{17} * kLookups) std::fprintf(stderr, "unexpected service\n");
  return ns;
}

double EndUpdateUs() {
  qw::testing::RecordingOwner owner;
  qw::InnerRichEditDocumentServer server(owner);
  server.BeginInitialize();
  server.EndInitialize();
  qw::DocumentModel& model = server.GetDocumentModel();
  {
    qw::UpdateScope update(model);
    qw::bench::FillSynthetic(model, 500);
  }
  owner.Pump(server);
  qw::PieceTable& story = *model.MainPieceTable();
  // The start of a paragraph on page 250.
  const int32_t at = story.Paragraphs()[250 * 9 + 1]->LogPosition();
  constexpr int kKeys = 200;
  Clock::duration total{};
  for (int i = 0; i < kKeys; ++i) {
    model.BeginUpdate();
    story.InsertText(at, u"x");
    const Clock::time_point start = Clock::now();
    model.EndUpdate();
    owner.Pump(server);
    total += Clock::now() - start;
  }
  return Microseconds(total) / kKeys;
}

double LoadMs(qw::InnerRichEditDocumentServer& server, const std::filesystem::path& file) {
  constexpr int kLoads = 10;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kLoads; ++i) server.LoadDocument(qw::Utf8ToUtf16(file.string()));
  return Microseconds(Clock::now() - start) / 1000.0 / kLoads;
}

}  // namespace

int main() {
  qw::InitializeDocumentEngine();
  std::printf("service_lookup_ns=%.1f\n", ServiceLookupNs());
  std::printf("end_update_us=%.1f\n", EndUpdateUs());

  const std::filesystem::path source =
      std::filesystem::path(QW_SOURCE_DIR) / "tests/corpus/docx/pandoc-golden-tables.docx";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qw_server_figures_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(source, dir / "x.rtf");
  std::filesystem::copy_file(source, dir / "x.docx");
  qw::testing::RecordingOwner owner;
  qw::InnerRichEditDocumentServer server(owner);
  server.BeginInitialize();
  server.EndInitialize();
  std::printf("load_fallback_ms=%.2f\n", LoadMs(server, dir / "x.rtf"));
  std::printf("load_direct_ms=%.2f\n", LoadMs(server, dir / "x.docx"));
  std::filesystem::remove_all(dir);
  return 0;
}
