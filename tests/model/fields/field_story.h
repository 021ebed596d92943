// Builds stories with fields for the field tests: in the text, '{' starts a field's code, '|'
// ends the code and '}' ends the result, so "{PAGE|3}" is a PAGE field showing "3".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"

namespace qw::testing_support {

// Runs `first` to `last` of the story in the notation above: marks as '{', '|' and '}', other runs
// as their text.
inline std::u16string MarkedText(const PieceTable& story, int32_t first, int32_t last) {
  std::u16string result;
  for (int32_t i = first; i <= last; ++i) {
    const TextRunBase* run = story.Run(i);
    if (dynamic_cast<const FieldCodeStartRun*>(run))
      result += u'{';
    else if (dynamic_cast<const FieldCodeEndRun*>(run))
      result += u'|';
    else if (dynamic_cast<const FieldResultEndRun*>(run))
      result += u'}';
    else
      result += story.GetRunText(i);
  }
  return result;
}

class FieldStory {
 public:
  explicit FieldStory(std::u16string_view text) {
    PieceTable& story = *model_->MainPieceTable();
    model_->BeginUpdate();
    int32_t position = 0;
    std::u16string chunk;
    auto flush = [&] {
      if (chunk.empty()) return;
      story.InsertTextCore(0, position, chunk, false);
      position += static_cast<int32_t>(chunk.size());
      chunk.clear();
    };
    for (char16_t ch : text) {
      if (ch != u'{' && ch != u'|' && ch != u'}') {
        chunk += ch;
        continue;
      }
      flush();
      if (ch == u'{') story.InsertFieldCodeStartRunCore(0, position, false);
      if (ch == u'|') story.InsertFieldCodeEndRunCore(0, position, false);
      if (ch == u'}') story.InsertFieldResultEndRunCore(0, position, false);
      ++position;
    }
    flush();
    model_->EndUpdate();
  }

  DocumentModel& Model() { return *model_; }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  // The run indexes of the first field's code start and its matching code end.
  int32_t FirstCodeStart() const { return RunOf<FieldCodeStartRun>(0); }
  int32_t FirstCodeEnd() const {
    int32_t depth = 0;
    for (int32_t i = FirstCodeStart(); i < RunCount(); ++i) {
      if (Is<FieldCodeStartRun>(i)) ++depth;
      if (Is<FieldCodeEndRun>(i) && --depth == 0) return i;
    }
    return RunCount() - 1;
  }

 private:
  int32_t RunCount() const { return model_->MainPieceTable()->Runs().Count(); }
  template <typename T>
  bool Is(int32_t run_index) const {
    return dynamic_cast<const T*>(model_->MainPieceTable()->Run(run_index)) != nullptr;
  }
  template <typename T>
  int32_t RunOf(int32_t from) const {
    for (int32_t i = from; i < RunCount(); ++i) {
      if (Is<T>(i)) return i;
    }
    ADD_FAILURE() << "no such run";
    return 0;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

}  // namespace qw::testing_support
