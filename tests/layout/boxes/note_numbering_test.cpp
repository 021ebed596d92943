/*
 * Checks that footnote and endnote references show the numbers given by the layout's counters, and
 * show the same ones when asked again. The test puts references into the main story and into a
 * note's own story, then moves a small formatter to each reference before asking for its text. The
 * formatter reports that place and passes the counting on to the counters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "layout/boxes/counters.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/drawing/foot_notes.h"

namespace qw {
namespace {

// The formatter's side of note numbering over the layout's own counters.
class CountersFormatter : public ILayoutDependentTextFormatter {
 public:
  CountersFormatter() {
    counters_.RegisterCounter(kFootNotesCounterId).Reset();
    counters_.RegisterCounter(kEndNotesCounterId).Reset();
  }
  void At(qw::PieceTable& story, int32_t log_position) {
    // The story is null until this call, and PieceTable() dereferences it, so the formatter must
    // be placed before a reference is asked for its text.
    story_ = &story;
    position_ = log_position;
  }
  qw::PieceTable& PieceTable() const override { return *story_; }
  int32_t CurrentLogPosition() const override { return position_; }
  int32_t IncrementCounter(std::u16string_view name, int32_t log_position) override {
    // The position goes along with the request, so a place already counted can get its old number
    // back.
    return counters_.GetCounter(name)->Increment(log_position);
  }
  const Section* CurrentSection() const override { return nullptr; }

 private:
  Counters counters_;
  qw::PieceTable* story_ = nullptr;
  int32_t position_ = 0;
};

TEST(NoteNumbering, ReferencesKeepTheNumbersTheLayoutCountersGaveThem) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"abcdef");
  FootNote* note = model->Stories().CreateFootNote();
  FootNoteRunBase* first = nullptr;
  FootNoteRunBase* second = nullptr;
  FootNoteRunBase* end = nullptr;
  InModelUpdate(*model, [&] {
    first = InsertFootNoteRun(main, 0, 2, 0);
    // Positions include the references inserted before: with one at 2, position 5 lies between "d"
    // and "e".
    second = InsertFootNoteRun(main, 0, 5, -1);
    end = InsertEndNoteRun(main, 0, 7, -1);
  });
  PieceTable& note_story = DocumentModel::PieceTableOf(*note);
  FootNoteRunBase* inner = nullptr;
  InModelUpdate(*model, [&] { inner = InsertFootNoteRun(note_story, 0, 0, -1); });

  CountersFormatter formatter;
  auto show = [&](PieceTable& story, FootNoteRunBase* run) {
    formatter.At(story, story.GetRunLogPosition(run));
    return run->FieldResultFormatting()->GetValue(formatter, *model);
  };
  EXPECT_EQ(show(main, first), u"1");
  EXPECT_EQ(show(main, second), u"2");
  EXPECT_EQ(show(main, end), u"1");  // endnotes count apart
  EXPECT_EQ(show(note_story, inner), u"1");
  // Relayout: the same numbers.
  EXPECT_EQ(show(main, second), u"2");
  // Asked after the second reference and still 1, so the number goes with the place and not with
  // the order of asking.
  EXPECT_EQ(show(main, first), u"1");
}

}  // namespace
}  // namespace qw
