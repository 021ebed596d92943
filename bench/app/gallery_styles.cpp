// The quick-styles gallery over a document of 500 primary paragraph styles: the idle check that
// finds nothing changed, and the rebuild after a style was added (its items and 64 x 48
// previews made again).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/actions/action_catalog.h"
#include "app/gallery_actions.h"
#include "app/ribbon.h"
#include "app/rich_edit_control_host.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/formatting/styles.h"

namespace {

// Fixture for both benchmarks. Members are destroyed in reverse order, so the gallery goes before
// the groups and the host it was given.
struct Setup {
  Setup() {
    qw::InitializeDocumentEngine();
    host.Widget()->resize(900, 700);
    qw::DocumentModel& model = *host.Control().DocumentServer().GetDocumentModelOrNull();
    for (int i = 0; i < 500; ++i) {
      auto style = std::make_unique<qw::ParagraphStyle>(
          &model, nullptr, u"Bench style " + qw::Utf8ToUtf16(std::to_string(i)));
      style->SetPrimary(true);
      model.ParagraphStyles().Add(std::move(style));
    }
    gallery = std::make_unique<qw::RichEditControlQuickStylesGallery>(
        *qw::FindActionClass("RichEditControlQuickStylesGallery"));
    gallery->PopulateGallery(groups);
    // This first update takes in the 500 styles outside any timed loop, so the idle benchmark's
    // own calls meet a gallery that is already current.
    gallery->UpdateTarget(&host);
  }
  qw::RichEditControlHost host;
  qw::CustomGalleryGroups groups;
  std::unique_ptr<qw::RichEditControlQuickStylesGallery> gallery;
};

// Built on the first call, from inside a running benchmark. A namespace-scope object would be
// constructed before main has made the QApplication that the host's widget needs.
Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_QuickStylesIdleCheckWith500Styles(benchmark::State& state) {
  Setup& setup = Shared();
  for (auto _ : state) setup.gallery->UpdateTarget(&setup.host);
  state.counters["items"] = setup.gallery->GalleryGroup()->Count();
}
BENCHMARK(BM_QuickStylesIdleCheckWith500Styles)->Unit(benchmark::kMicrosecond);

// Added styles stay in the shared document, so the gallery grows with each pass: 20 iterations
// take the bench styles from 500 to 520. The fixed iteration count bounds that growth.
void BM_QuickStylesRebuildAfterAStyleWasAdded(benchmark::State& state) {
  Setup& setup = Shared();
  qw::DocumentModel& model = *setup.host.Control().DocumentServer().GetDocumentModelOrNull();
  int added = 0;
  for (auto _ : state) {
    // Creating and adding the style is kept off the clock; only the update that notices it is
    // timed.
    state.PauseTiming();
    auto style = std::make_unique<qw::ParagraphStyle>(
        &model, nullptr, u"Bench added " + qw::Utf8ToUtf16(std::to_string(added++)));
    style->SetPrimary(true);
    model.ParagraphStyles().Add(std::move(style));
    state.ResumeTiming();
    setup.gallery->UpdateTarget(&setup.host);
  }
  state.counters["items"] = setup.gallery->GalleryGroup()->Count();
}
BENCHMARK(BM_QuickStylesRebuildAfterAStyleWasAdded)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. It must come before QApplication,
  // which picks its platform plugin on construction.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
