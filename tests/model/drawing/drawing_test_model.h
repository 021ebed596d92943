// A document over the story tier (support/story_test_model.h) with what the floating objects ask
// of it: the text boxes of its story, and anchors inserted into the main story as one undo step
// each, as the document root inserts them. It copies no anchors: copying is the root's. The
// drawing is tested with only its own library and what it stands on.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/core/batch_update_helper.h"
#include "model/core/chunked_string_builder.h"
#include "model/drawing/drawing_document.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/run_history_items.h"
#include "model/story/simple_paragraph.h"
#include "support/story_test_model.h"

namespace qw::testing_support {

class DrawingTestModel : public StoryTestModel<SimplePieceTable>, public IDrawingDocument {
 public:
  explicit DrawingTestModel(CreationKey key) : StoryTestModel(key) {}
  static std::unique_ptr<DrawingTestModel> Create() {
    return CustomDocumentModel::Create<DrawingTestModel>();
  }

  // A new anchor at `log_position` of the main story.
  FloatingObjectAnchorRun* InsertAnchor(int32_t log_position) {
    SimplePieceTable& story = *MainPieceTable();
    UpdateScope<CustomDocumentModel> update(*this);
    story.TextBuffer().Append(FloatingObjectAnchorRun::kAnchorCharacter);
    AnchorInserter inserter(story);
    story.InsertObjectCore(inserter, story.FindParagraphIndex(log_position), log_position, false);
    return inserter.run;
  }

  std::vector<TextBoxContentType*>& StoryTextBoxes(CustomPieceTable&) override {
    return text_boxes_;
  }
  TextRunBase* CopyFloatingObjectAnchorRun(const FloatingObjectAnchorRun&,
                                           SimpleDocumentModelCopyManager&) override {
    throw std::logic_error("the test model copies no anchors");
  }
  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) override {
    return CustomPieceTable::Create<SimplePieceTable>(this, &content_type);
  }

 private:
  class AnchorInserter final : public SimplePieceTableObjectInserter {
   public:
    explicit AnchorInserter(SimplePieceTable& story) : SimplePieceTableObjectInserter(story) {
      SetTextLength(1);
    }
    void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t,
                       bool force_visible) override {
      run =
          ExecuteRunInsertion<FloatingObjectAnchorRunInsertedHistoryItem>(
              PieceTable(), PlaceAtBufferEnd(PieceTable(), paragraph, run_index, 1, force_visible))
              .NewRun();
    }
    FloatingObjectAnchorRun* run = nullptr;
  };

  std::vector<TextBoxContentType*> text_boxes_;
};

}  // namespace qw::testing_support
