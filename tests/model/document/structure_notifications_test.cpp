// The order in which a story's structure notifications reach its listeners and the model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/core/structure_changed_listener.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model_dump.h"

namespace qw {
namespace {

using Log = std::vector<std::string>;

// Names each notification it hears, prefixed with who heard it.
class Recorder : public IDocumentModelStructureChangedListener {
 public:
  Recorder(const char* who, Log& log) : who_(who), log_(log) {}
  void OnParagraphInserted(const ParagraphInserted&) override { Note("ParagraphInserted"); }
  void OnParagraphRemoved(const ParagraphRemoved&) override { Note("ParagraphRemoved"); }
  void OnParagraphMerged(const ParagraphMerged&) override { Note("ParagraphMerged"); }
  void OnRunInserted(const RunInserted&) override { Note("RunInserted"); }
  void OnRunRemoved(const RunRemoved&) override { Note("RunRemoved"); }
  void OnRunSplit(const RunSplit&) override { Note("RunSplit"); }
  void OnRunJoined(const RunJoined&) override { Note("RunJoined"); }
  void OnRunMerged(const RunMerged&) override { Note("RunMerged"); }
  void OnRunUnmerged(const RunUnmerged&) override { Note("RunUnmerged"); }
  void OnFieldRemoved(const FieldRemoved&) override { Note("FieldRemoved"); }
  void OnFieldInserted(const FieldInserted&) override { Note("FieldInserted"); }
  void OnBeginMultipleRunSplit(const BeginMultipleRunSplit&) override {
    Note("BeginMultipleRunSplit");
  }
  void OnEndMultipleRunSplit(const EndMultipleRunSplit&) override { Note("EndMultipleRunSplit"); }

 private:
  void Note(const char* what) { log_.push_back(std::string(who_) + " " + what); }

  const char* who_;
  Log& log_;
};

// The model notes what it hears, then handles it as usual: its structure listener is a tap that
// notes each notification and passes it to the model's own.
class RecordingModel : public DocumentModel {
 public:
  using DocumentModel::DocumentModel;
  Log log;

  IDocumentModelStructureChangedListener& StructureListener() override { return tap_; }

 private:
  class Tap final : public IDocumentModelStructureChangedListener {
   public:
    explicit Tap(RecordingModel& model) : model_(model) {}
    void OnParagraphInserted(const ParagraphInserted& n) override { Pass(n); }
    void OnParagraphRemoved(const ParagraphRemoved& n) override { Pass(n); }
    void OnParagraphMerged(const ParagraphMerged& n) override { Pass(n); }
    void OnRunInserted(const RunInserted& n) override { Pass(n); }
    void OnRunRemoved(const RunRemoved& n) override { Pass(n); }
    void OnRunSplit(const RunSplit& n) override { Pass(n); }
    void OnRunJoined(const RunJoined& n) override { Pass(n); }
    void OnRunMerged(const RunMerged& n) override { Pass(n); }
    void OnRunUnmerged(const RunUnmerged& n) override { Pass(n); }
    void OnFieldRemoved(const FieldRemoved& n) override { Pass(n); }
    void OnFieldInserted(const FieldInserted& n) override { Pass(n); }
    void OnBeginMultipleRunSplit(const BeginMultipleRunSplit& n) override { Pass(n); }
    void OnEndMultipleRunSplit(const EndMultipleRunSplit& n) override { Pass(n); }

   private:
    // The model's own entry is made by a recorder sharing the log, so both spell alike.
    template <typename N>
    void Pass(const N& n) {
      Recorder recorder("model", model_.log);
      Notify(recorder, n);
      Notify(model_.DocumentModel::StructureListener(), n);
    }

    RecordingModel& model_;
  };

  Tap tap_{*this};
};

// Each notification is sent as a history item or editor sends it, in pairs that leave the story as
// it was. A note story is used: its paragraphs move no section and no selection.
struct Case {
  const char* name;
  std::function<void(PieceTable&)> send;
  Log expected;
};

TEST(StructureNotifications, ReachListenersAndTheModelInTheirOrder) {
  const std::vector<Case> cases = {
      {"paragraph inserted and removed",
       [](PieceTable& pt) {
         pt.OnParagraphInserted({.piece_table = &pt, .paragraph_index = 1, .run_index = 1});
         pt.OnParagraphRemoved({.piece_table = &pt, .paragraph_index = 1, .run_index = 1});
       },
       {"listener ParagraphInserted", "model ParagraphInserted", "listener ParagraphRemoved",
        "model ParagraphRemoved"}},
      {"paragraph merged",
       [](PieceTable& pt) {
         pt.OnParagraphMerged({.piece_table = &pt, .paragraph_index = 1, .run_index = 1});
       },
       {"listener ParagraphMerged", "model ParagraphMerged"}},
      {"run inserted and removed",
       [](PieceTable& pt) {
         pt.OnRunInserted({.piece_table = &pt, .new_run_index = 0, .length = 0});
         pt.OnRunRemoved({.piece_table = &pt, .run_index = 0, .length = 0});
       },
       {"listener RunInserted", "model RunInserted", "listener RunRemoved", "model RunRemoved"}},
      {"run split and joined",
       [](PieceTable& pt) {
         pt.OnRunSplit({.piece_table = &pt, .run_index = 0, .split_offset = 0});
         pt.OnRunJoined({.piece_table = &pt, .joined_run_index = 0, .split_offset = 0});
       },
       {"listener RunSplit", "model RunSplit", "listener RunJoined", "model RunJoined"}},
      // Typing: the model (and through it the selection) hears first.
      {"run merged and unmerged",
       [](PieceTable& pt) {
         pt.OnRunMerged({.piece_table = &pt, .run_index = 0, .delta_run_length = 1});
         pt.OnRunUnmerged({.piece_table = &pt, .run_index = 0, .delta_run_length = -1});
       },
       {"model RunMerged", "listener RunMerged", "model RunUnmerged", "listener RunUnmerged"}},
      // Fields and multiple splits are the story's and the model's business only.
      {"field inserted and removed",
       [](PieceTable& pt) {
         pt.OnFieldInserted({.piece_table = &pt, .field_index = 0});
         pt.OnFieldRemoved({.piece_table = &pt, .field_index = 0});
       },
       {"model FieldInserted", "model FieldRemoved"}},
      {"multiple run split",
       [](PieceTable& pt) {
         pt.OnBeginMultipleRunSplit({.piece_table = &pt});
         pt.OnEndMultipleRunSplit({.piece_table = &pt});
       },
       {"model BeginMultipleRunSplit", "model EndMultipleRunSplit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = DocumentModel::Create<RecordingModel>();
    auto& pt = static_cast<PieceTable&>(*model->Stories().CreateFootNote()->PieceTable());
    Recorder listener("listener", model->log);
    StructureChangedSubscription subscription = pt.AddStructureListener(listener);
    model->log.clear();  // what making the note story told
    model->BeginUpdate();
    c.send(pt);
    model->EndUpdate();
    EXPECT_EQ(model->log, c.expected);
  }
}

// The story has done its own bookkeeping before anyone hears, and a listener that typing tells
// after the model finds the selection already moved.
TEST(StructureNotifications, ListenersSeeTheStoryAndTheModelUpdated) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  struct Seen : IDocumentModelStructureChangedListener {
    PieceTable* pt = nullptr;
    DocumentModel* model = nullptr;
    std::vector<int32_t> lengths;
    std::vector<int32_t> carets;
    void OnRunInserted(const RunInserted&) override { Note(); }
    void OnRunMerged(const RunMerged&) override { Note(); }
    void Note() {
      lengths.push_back(pt->Paragraphs().GetItem(0)->Length());
      carets.push_back(model->Selection().End());
    }
  } seen;
  seen.pt = &pt;
  seen.model = model.get();
  StructureChangedSubscription subscription = pt.AddStructureListener(seen);
  model->Selection().SetStart(0);
  model->Selection().SetEnd(0);
  pt.InsertText(0, u"ab");  // a new run: the caret moves after the listener heard
  pt.InsertText(2, u"c");   // typing merges: the model moved the caret first
  EXPECT_EQ(seen.lengths, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(seen.carets, (std::vector<int32_t>{0, 3}));
}

// While content is set in bulk the listeners hear nothing, unless the model forces it.
TEST(StructureNotifications, SettingContentInBulkSilencesListeners) {
  for (bool force : {false, true}) {
    SCOPED_TRACE(force);
    auto model = DocumentModel::Create<RecordingModel>();
    PieceTable& pt = *model->MainPieceTable();
    Recorder listener("listener", model->log);
    StructureChangedSubscription subscription = pt.AddStructureListener(listener);
    model->SetForceNotifyStructureChanged(force);
    model->log.clear();
    model->BeginUpdate();
    model->DeferredChanges()->SetIsSetContentMode(true);
    pt.InsertText(0, u"ab");
    model->EndUpdate();
    const Log expected =
        force ? Log{"listener RunInserted", "model RunInserted"} : Log{"model RunInserted"};
    EXPECT_EQ(model->log, expected);
  }
}

// Splitting and joining runs are edits of their own, made without the model's update bracket; the
// selection hears them all the same and keeps its ends in the runs that hold them.
TEST(StructureNotifications, TheSelectionFollowsRunsSplitAndJoinedOutsideAnUpdate) {
  struct Case {
    const char* name;
    std::function<void(PieceTable&)> edit;
  };
  const std::vector<Case> cases = {
      {"split", [](PieceTable& pt) { pt.SplitTextRun(0, 0, 3); }},
      {"split and joined",
       [](PieceTable& pt) {
         pt.SplitTextRun(0, 0, 3);
         pt.JoinTextRuns(0, 0);
       }},
      {"split undone",
       [](PieceTable& pt) {
         pt.SplitTextRun(0, 0, 3);
         pt.DocumentModel()->Undo();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<DocumentModel> owned_model = DocumentModel::Create();
    DocumentModel& model = *owned_model;
    PieceTable& pt = *model.MainPieceTable();
    pt.InsertText(0, u"abcdef");
    auto& selection = static_cast<qw::Selection&>(model.Selection());
    selection.SetStart(1);
    selection.SetEnd(5);
    c.edit(pt);
    EXPECT_EQ(selection.Start(), 1);
    EXPECT_EQ(selection.End(), 5);
    EXPECT_EQ(testing_dump::PositionFault(selection.Interval().Start()), u"");
    EXPECT_EQ(testing_dump::PositionFault(selection.Interval().End()), u"");
  }
}

}  // namespace
}  // namespace qw
