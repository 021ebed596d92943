// typing_batches [CHARACTERS]
//
// Types a text into the published control (offscreen, an empty document) as Qt key events on the
// control's injected clock, 30 ms and then 150 ms apart, with the typed-text timer ticking every
// 100 ms of that clock, and prints per 1,000 characters the insert commands that ran (the model
// updates that made the text longer) and the undo items they left. Typing faster than the 100 ms
// rule batches the characters into word-sized insertions; at 150 ms each character is inserted at
// once.
#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/history.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"

namespace qw {
namespace {

struct Figures {
  double insert_commands = 0;
  double undo_items = 0;
};

Figures Type(int32_t characters, uint32_t apart_ms) {
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(1000, 800);
  uint32_t now = 100000;
  control.Typing().SetTickSource([&now] { return now; });
  control.show();
  control.setFocus();
  QApplication::processEvents();
  DocumentModel& model = *control.DocumentServer().GetDocumentModelOrNull();
  // An insertion is an update after which the text is longer.
  int32_t updates = 0;
  size_t length = control.DocumentServer().Text().size();
  model.Events().EndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs&) {
        const size_t now_length = control.DocumentServer().Text().size();
        if (now_length != length) ++updates;
        length = now_length;
      });
  const int32_t undo_before = model.History().Count();
  const std::u16string text =
      u"The quick brown fox jumps over the lazy dog, and pack my box with five dozen jugs. ";
  uint32_t next_tick = now + 100;
  for (int32_t i = 0; i < characters; ++i) {
    now += apart_ms;
    while (next_tick <= now) {
      control.Typing().FlushTimer()->Tick();
      next_tick += 100;
    }
    const QChar c(text[static_cast<size_t>(i) % text.size()]);
    const Qt::Key key = c == u' ' ? Qt::Key_Space : static_cast<Qt::Key>(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&control, &release);
  }
  now += 1000;
  control.Typing().FlushTimer()->Tick();
  QApplication::processEvents();
  const double per = 1000.0 / characters;
  if (control.DocumentServer().Text().size() != static_cast<size_t>(characters))
    std::fprintf(stderr, "typing_batches: %zu characters arrived of %d\n",
                 control.DocumentServer().Text().size(), characters);
  return {updates * per, (model.History().Count() - undo_before) * per};
}

}  // namespace
}  // namespace qw

int main(int argc, char** argv) {
  const int32_t characters = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  qw::InitializeDocumentEngine();
  for (const uint32_t apart : {30U, 150U}) {
    const qw::Figures figures = qw::Type(characters, apart);
    std::printf("insert_commands_per_1000_at_%ums=%.1f\nundo_items_per_1000_at_%ums=%.1f\n", apart,
                figures.insert_commands, apart, figures.undo_items);
  }
  return 0;
}
