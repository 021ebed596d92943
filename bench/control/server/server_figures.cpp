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
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"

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

// layoutstat's synthetic document: paragraphs of varied length, about 36 rows a page, with tables
// and floating objects the text wraps around.
void FillSynthetic(qw::DocumentModel& model, int32_t pages) {
  const std::u16string sentence =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. ";
  qw::PieceTable& story = *model.MainPieceTable();
  const int32_t paragraphs = pages * 9;
  int32_t position = 0;
  for (int32_t i = 0; i < paragraphs; ++i) {
    if (i > 0) {
      story.InsertParagraph(position);
      ++position;
    }
    std::u16string text;
    for (int32_t s = 0; s < 3 + i % 3; ++s) text += sentence;
    story.InsertText(position, text);
    position += static_cast<int32_t>(text.size());
  }
  for (int32_t first = (paragraphs - 10) / 18 * 18; first >= 0; first -= 18) {
    if (first + 9 >= story.Paragraphs().Count()) continue;
    qw::Table* table = qw::ConvertParagraphsToTable(story, first, 3, 3);
    if (!table) continue;
    table->Rows().GetItem(0)->GetCell(1)->SetVerticalMerging(qw::MergingState::Restart);
    table->Rows().GetItem(1)->GetCell(1)->SetVerticalMerging(qw::MergingState::Continue);
  }
  using HPos = qw::RichEditShapeRelativeHorizontalPosition;
  using VPos = qw::RichEditShapeRelativeVerticalPosition;
  int32_t objects = 0;
  for (int32_t p = story.Paragraphs().Count() - 1; p > 0; --p) {
    if (p % 12 != 5 || story.Paragraphs()[p]->GetCellCore()) continue;
    qw::FloatingObjectAnchorRun* run =
        qw::InsertFloatingObjectAnchor(story, story.Paragraphs()[p]->LogPosition());
    if (!run) continue;
    qw::FloatingObjectProperties& properties = run->FloatingObjectProperties();
    properties.SetActualSize({2160, 1440});
    properties.SetTextWrapType(qw::DrawingObjectTextWrapType::Square);
    properties.SetHorizontalPositionType(HPos::Column);
    properties.SetVerticalPositionType(VPos::Paragraph);
    properties.SetOffset({objects % 2 == 0 ? 0 : 7200, objects % 2 == 0 ? 0 : -360});
    ++objects;
  }
}

double EndUpdateUs() {
  qw::testing::RecordingOwner owner;
  qw::InnerRichEditDocumentServer server(owner);
  server.BeginInitialize();
  server.EndInitialize();
  qw::DocumentModel& model = server.GetDocumentModel();
  {
    qw::UpdateScope update(model);
    FillSynthetic(model, 500);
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
