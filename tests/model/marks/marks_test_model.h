// A document over the story tier (support/story_test_model.h) with what the marks ask of it: a
// main story whose bookmarks, range permissions and custom marks follow its edits, the bookmark,
// permission and user options, the protection object and the document's format. It has no root:
// the marks are tested with only their own library and what it stands on.
#pragma once
#include <cstdint>
#include <memory>

#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/marks/document_protection.h"
#include "model/marks/marks_document.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_piece_table.h"
#include "support/story_test_model.h"

namespace qw::testing_support {

// A story whose marks hear its structure notifications, as the root's stories' marks do, and
// whose editable ranges are the marks' answer.
class MarksTestStory : public SimplePieceTable {
 public:
  MarksTestStory(CreationKey key, SimpleDocumentModel* document_model, IMarksDocument& document,
                 ContentTypeBase* content_type)
      : SimplePieceTable(key, document_model, content_type),
        marks_(std::make_unique<PieceTableMarks>(*this, document, listeners_)) {}

  PieceTableMarks& Marks() const { return *marks_; }
  bool CanEditRange(int32_t start, int32_t end) override {
    return marks_->CanEditRange(start, end);
  }
  void Clear() override {
    SimplePieceTable::Clear();
    marks_->Clear();
  }

 protected:
  void NotifyIntervalsParagraphInserted(const ParagraphInserted& n) override {
    listeners_.Notify(n);
  }
  void NotifyIntervalsParagraphRemoved(const ParagraphRemoved& n) override { listeners_.Notify(n); }
  void NotifyIntervalsParagraphMerged(const ParagraphMerged& n) override { listeners_.Notify(n); }
  void NotifyIntervalsRunInserted(const RunInserted& n) override { listeners_.Notify(n); }
  void NotifyIntervalsRunRemoved(const RunRemoved& n) override { listeners_.Notify(n); }
  void NotifyIntervalsRunMerged(const RunMerged& n) override { listeners_.Notify(n); }
  void NotifyIntervalsRunUnmerged(const RunUnmerged& n) override { listeners_.Notify(n); }
  void NotifyIntervalsRunSplit(const RunSplit& n) override { listeners_.Notify(n); }
  void NotifyIntervalsRunJoined(const RunJoined& n) override { listeners_.Notify(n); }

 private:
  StructureChangedListenerList listeners_;  // before the marks, which subscribe to it
  std::unique_ptr<PieceTableMarks> marks_;
};

class MarksTestModel : public StoryTestModel<MarksTestStory>, public IMarksDocument {
 public:
  explicit MarksTestModel(CreationKey key) : StoryTestModel(key) {}
  static std::unique_ptr<MarksTestModel> Create() {
    return CustomDocumentModel::Create<MarksTestModel>();
  }

  void SetDocumentFormat(RichEditDocumentFormat format) { format_ = format; }

  // What the marks ask.
  PieceTableMarks& StoryMarks(const CustomPieceTable& story) const override {
    return static_cast<const MarksTestStory&>(story).Marks();
  }
  qw::BookmarkOptions& BookmarkOptions() const override { return *bookmark_options_; }
  qw::RangePermissionOptions& RangePermissionOptions() const override {
    return *range_permission_options_;
  }
  qw::AuthenticationOptions& AuthenticationOptions() const override {
    return *authentication_options_;
  }
  qw::DocumentProtection& Protection() const override { return *protection_; }
  RichEditDocumentFormat DocumentFormat() const override { return format_; }
  bool IsDocumentProtectionEnabled() const override {
    return protection_->IsDocumentProtectionEnabled();
  }

  std::unique_ptr<CustomPieceTable> CreatePieceTable(ContentTypeBase& content_type) override {
    return CustomPieceTable::Create<MarksTestStory>(this, *this, &content_type);
  }

 protected:
  void CreateOptions() override {
    StoryTestModel::CreateOptions();
    bookmark_options_ = std::make_unique<qw::BookmarkOptions>();
    range_permission_options_ = std::make_unique<qw::RangePermissionOptions>();
    authentication_options_ = std::make_unique<qw::AuthenticationOptions>();
  }
  void CreateDocumentProperties() override {
    protection_ = std::make_unique<qw::DocumentProtection>(*this, *this);
  }

 private:
  RichEditDocumentFormat format_ = RichEditDocumentFormat::Undefined;
  std::unique_ptr<qw::BookmarkOptions> bookmark_options_;
  std::unique_ptr<qw::RangePermissionOptions> range_permission_options_;
  std::unique_ptr<qw::AuthenticationOptions> authentication_options_;
  std::unique_ptr<qw::DocumentProtection> protection_;
};

}  // namespace qw::testing_support
