// The formatting framework inside a document model: undo items, batches, caches and merging.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>

#include "base/exception.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/inline_object_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"
#include "model/formatting/unit_properties.h"
#include "section_test_model.h"

namespace qw {
namespace {

// Owns formatting the way a run or a paragraph does: on the main story, addressed by handle,
// counting the change notifications and answering a fixed run range.
class Owner : public IPropertiesOwner<CharacterProperties>,
              public IPropertiesOwner<ParagraphProperties>,
              public IPropertiesOwner<FrameProperties>,
              public IObtainAffectedRangeListener {
 public:
  explicit Owner(CustomDocumentModel& model) : model_(model) {}
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }
  CustomPieceTable* GetPieceTable() const override { return model_.MainPieceTable(); }
  void OnPropertiesChanged(CharacterProperties& /*properties*/) override { ++character_changes; }
  void OnPropertiesChanged(ParagraphProperties& /*properties*/) override { ++paragraph_changes; }
  void OnPropertiesChanged(FrameProperties& /*properties*/) override { ++paragraph_changes; }
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override {
    args.start = 0;
    args.end = 0;
    ++range_requests;
  }

  CharacterProperties* character = nullptr;
  ParagraphProperties* paragraph = nullptr;
  int character_changes = 0;
  int paragraph_changes = 0;
  int range_requests = 0;

 private:
  CustomDocumentModel& model_;
};

class FormattingPropertiesTest : public ::testing::Test {
 protected:
  FormattingPropertiesTest()
      : owner_(*model_),
        character_(std::make_unique<CharacterProperties>(&owner_)),
        paragraph_(std::make_unique<ParagraphProperties>(&owner_)) {
    owner_.character = character_.get();
    owner_.paragraph = paragraph_.get();
  }
  int32_t HistoryCount() { return model_->History().Count(); }

  std::unique_ptr<testing_support::SectionTestModel> model_ =
      testing_support::SectionTestModel::Create();
  Owner owner_;
  std::unique_ptr<CharacterProperties> character_;
  std::unique_ptr<ParagraphProperties> paragraph_;
};

TEST_F(FormattingPropertiesTest, NewPropertiesReadTheDefaultRecords) {
  EXPECT_EQ(character_->Index(), 0);
  EXPECT_EQ(character_->FontName(), u"Calibri");
  EXPECT_EQ(character_->DoubleFontSize(), 22);
  EXPECT_EQ(character_->BackColor(), 0x00FFFFFFu);
  EXPECT_FALSE(character_->Uses(character_value::kFontName));
  EXPECT_EQ(paragraph_->Index(), 0);
  EXPECT_EQ(paragraph_->SpacingAfter(), model_->UnitConverter().PointsToModelUnits(10));
  EXPECT_EQ(paragraph_->LineSpacingType(), ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(paragraph_->LineSpacing(), 1.15f);
  EXPECT_TRUE(paragraph_->WidowOrphanControl());
  EXPECT_FALSE(paragraph_->Uses(paragraph_value::kSpacingAfter));
}

TEST_F(FormattingPropertiesTest, SettingTheCurrentValueRecordsNothing) {
  const int32_t before = HistoryCount();
  character_->SetFontBold(false);  // same value, but the flag is new
  EXPECT_TRUE(character_->Uses(character_value::kFontBold));
  EXPECT_NE(character_->Index(), 0);
  EXPECT_EQ(HistoryCount(), before + 1);
  const int32_t index = character_->Index();
  character_->SetFontBold(false);
  EXPECT_EQ(character_->Index(), index);
  EXPECT_EQ(HistoryCount(), before + 1);
  // Font names compare ignoring case: the stored spelling stays.
  character_->SetFontName(u"Arial");
  const int32_t arial = character_->Index();
  character_->SetFontName(u"ARIAL");
  EXPECT_EQ(character_->Index(), arial);
  EXPECT_EQ(character_->FontName(), u"Arial");
}

TEST_F(FormattingPropertiesTest, ThreeSetsInOneBatchGiveOneUndoItem) {
  const int32_t before = HistoryCount();
  const int32_t changes_before = owner_.character_changes;
  character_->BeginUpdate();
  character_->SetFontBold(true);
  character_->SetFontItalic(true);
  character_->SetDoubleFontSize(40);
  EXPECT_TRUE(character_->FontItalic());  // reads see the batch's values
  EXPECT_EQ(character_->Index(), 0);
  character_->EndUpdate();
  EXPECT_EQ(HistoryCount(), before + 1);
  EXPECT_EQ(owner_.character_changes, changes_before + 1);
  EXPECT_EQ(character_->DoubleFontSize(), 40);
  model_->Undo();
  EXPECT_EQ(character_->Index(), 0);
  EXPECT_FALSE(character_->FontBold());
  model_->Redo();
  EXPECT_TRUE(character_->FontBold() && character_->FontItalic());
}

TEST_F(FormattingPropertiesTest, ACancelledBatchAddsNothing) {
  const int32_t before = HistoryCount();
  const int32_t cached = model_->Cache().CharacterFormattingCache().Count();
  character_->BeginUpdate();
  character_->SetFontBold(true);
  character_->SetForeColor(0xFF112233u);
  character_->CancelUpdate();
  EXPECT_EQ(character_->Index(), 0);
  EXPECT_FALSE(character_->FontBold());
  EXPECT_EQ(HistoryCount(), before);
  EXPECT_EQ(model_->Cache().CharacterFormattingCache().Count(), cached);
}

TEST_F(FormattingPropertiesTest, InitBatchesRecordNoUndoAndCancelledOnesStillApply) {
  const int32_t before = HistoryCount();
  paragraph_->BeginInit();
  paragraph_->SetLeftIndent(720);
  paragraph_->CancelInit();
  EXPECT_EQ(paragraph_->LeftIndent(), 720);
  EXPECT_EQ(HistoryCount(), before);
  // Update and init begins nest as one update batch, fixed by the outermost begin.
  paragraph_->BeginUpdate();
  paragraph_->BeginInit();
  paragraph_->SetRightIndent(360);
  paragraph_->EndInit();
  paragraph_->EndUpdate();
  EXPECT_EQ(HistoryCount(), before + 1);
}

TEST_F(FormattingPropertiesTest, EqualValuesShareOneIndex) {
  Owner other_owner(*model_);
  CharacterProperties other(&other_owner);
  other_owner.character = &other;
  character_->SetFontItalic(true);
  other.SetFontItalic(true);
  EXPECT_EQ(character_->Index(), other.Index());
}

// Random sets, batches, cancels, undos and redos against a plain list of states: the properties'
// value must always be the reference's current state, and each committed change one undo step.
TEST_F(FormattingPropertiesTest, RandomEditsMatchAReferenceHistory) {
  using State = std::tuple<bool, bool, int32_t, uint16_t>;  // bold, italic, size, flags
  auto state_of = [&] {
    return State(character_->FontBold(), character_->FontItalic(), character_->DoubleFontSize(),
                 character_->Info().Options().Value());
  };
  const uint32_t seed = 20261216;
  std::mt19937 random(seed);
  std::vector<State> states{state_of()};
  size_t current = 0;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
    const int op = static_cast<int>(random() % 6);
    if (op == 4) {
      if (current > 0) {
        model_->Undo();
        --current;
      }
    } else if (op == 5) {
      if (current + 1 < states.size()) {
        model_->Redo();
        ++current;
      }
    } else {
      const bool batch = op == 3;
      if (batch) character_->BeginUpdate();
      const int sets = batch ? 1 + static_cast<int>(random() % 3) : 1;
      for (int i = 0; i < sets; ++i) {
        switch (random() % 3) {
          case 0:
            character_->SetFontBold(random() % 2 == 0);
            break;
          case 1:
            character_->SetFontItalic(random() % 2 == 0);
            break;
          default:
            character_->SetDoubleFontSize(20 + static_cast<int32_t>(random() % 3));
            break;
        }
      }
      const bool cancel = batch && random() % 4 == 0;
      if (batch) cancel ? character_->CancelUpdate() : character_->EndUpdate();
      const State now = state_of();
      if (cancel) {
        ASSERT_EQ(now, states[current]);
      } else if (now != states[current]) {
        states.resize(current + 1);  // a new change cuts off the redo tail
        states.push_back(now);
        ++current;
      }
    }
    ASSERT_EQ(state_of(), states[current]);
  }
}

TEST_F(FormattingPropertiesTest, OneFaceWritesRecordsAndProperties) {
  CharacterFormattingBase record(model_->MainPieceTable(), model_.get(), nullptr, {});
  for (ICharacterProperties* target : {static_cast<ICharacterProperties*>(&record),
                                       static_cast<ICharacterProperties*>(character_.get())}) {
    target->SetFontItalic(true);
    target->SetFontName(u"Caladea");
    EXPECT_TRUE(target->FontItalic());
    EXPECT_EQ(target->FontName(), u"Caladea");
  }
  EXPECT_TRUE(record.Options().GetValue(UsedCharacterFormattingOption::UseFontItalic));
  ApplyFontToCharacterProperties(record, {u"Carlito", 13, true, false, true, false});
  EXPECT_EQ(record.FontName(), u"Carlito");
  EXPECT_EQ(record.DoubleFontSize(), 26);
  EXPECT_TRUE(record.FontBold());
  EXPECT_FALSE(record.FontItalic());
  EXPECT_EQ(record.FontUnderlineType(), UnderlineType::Single);
  EXPECT_EQ(record.FontStrikeoutType(), StrikeoutType::None);
}

TEST_F(FormattingPropertiesTest, MergedFormattingFillsUnsetValuesFirstLevelWins) {
  character_->SetFontBold(true);
  character_->SetDoubleFontSize(30);
  character_->ResetUse(
      CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseFontBold));
  EXPECT_TRUE(character_->FontBold());  // the value stays, only the flag went

  Owner style_owner(*model_);
  CharacterProperties style(&style_owner);
  style_owner.character = &style;
  style.SetDoubleFontSize(50);
  style.SetFontItalic(true);

  MergedCharacterProperties merged(*character_);
  merged.Merge(style);
  // The document's defaults as the model makes them: the cache's record with every value used.
  Owner defaults_owner(*model_);
  CharacterProperties defaults(&defaults_owner);
  defaults.SetIndexInitial(1);
  merged.Merge(defaults);
  EXPECT_EQ(merged.Info().double_font_size, 30);  // the run's own value wins
  EXPECT_TRUE(merged.Info().font_italic);         // from the style
  EXPECT_FALSE(merged.Info().font_bold);          // unset here: the defaults' false
  EXPECT_EQ(merged.Info().font_name, u"Calibri");
  EXPECT_EQ(merged.Options().Value(), CharacterFormattingOptions::kAll);
}

TEST_F(FormattingPropertiesTest, RefusedValuesLeaveTheIndex) {
  character_->SetFontBold(true);
  const int32_t index = character_->Index();
  const int32_t before = HistoryCount();
  EXPECT_THROW(character_->SetDoubleFontSize(-1), RichEditException);
  character_->SetDoubleFontSize(0);  // accepted
  EXPECT_EQ(character_->DoubleFontSize(), 0);
  character_->SetDoubleFontSize(100000);  // clamped, not wrapped
  EXPECT_EQ(character_->DoubleFontSize(), 65535);
  EXPECT_NE(character_->Index(), index);
  const int32_t paragraph_index = paragraph_->Index();
  try {
    paragraph_->SetSpacingAfter(-1);
    ADD_FAILURE() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"'-1' is not a valid value for 'SpacingAfter'");
  }
  EXPECT_THROW(paragraph_->SetLineSpacing(std::nanf("")), RichEditException);
  EXPECT_EQ(paragraph_->Index(), paragraph_index);
  EXPECT_EQ(HistoryCount(), before + 2);
}

TEST_F(FormattingPropertiesTest, LineSpacingTypeResetsItsValue) {
  paragraph_->SetLineSpacingType(ParagraphLineSpacing::Exactly);
  EXPECT_EQ(paragraph_->LineSpacing(), 0.0f);
  paragraph_->SetLineSpacing(240);
  EXPECT_EQ(paragraph_->LineSpacingType(), ParagraphLineSpacing::Exactly);
  paragraph_->SetFirstLineIndent(360);
  paragraph_->SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(paragraph_->FirstLineIndent(), 0);
  EXPECT_EQ(paragraph_->UseFirstLineIndentType(),
            paragraph_->Uses(paragraph_value::kFirstLineIndent));
}

TEST_F(FormattingPropertiesTest, MultipleLineSpacingFromAFactor) {
  const struct {
    float factor;
    ParagraphLineSpacing type;
    float value;
  } cases[] = {
      {1.5f, ParagraphLineSpacing::Sesquialteral, 1.5f},
      {2.0f, ParagraphLineSpacing::Double, 2.0f},
      {1.0f, ParagraphLineSpacing::Single, 1.0f},
      {1.15f, ParagraphLineSpacing::Multiple, 1.15f},
      {0.0f, ParagraphLineSpacing::Single, 0.0f},
  };
  for (const auto& c : cases) {
    ParagraphFormattingBase record(model_->MainPieceTable(), model_.get(), nullptr, {});
    record.SetMultipleLineSpacing(c.factor);
    EXPECT_EQ(record.LineSpacingType(), c.type) << c.factor;
    EXPECT_FLOAT_EQ(record.LineSpacing(), c.value) << c.factor;
  }
}

TEST_F(FormattingPropertiesTest, UndoAppliesTheChangeActionsToTheAffectedRange) {
  character_->SetFontBold(true);
  const int requests = owner_.range_requests;
  model_->Undo();
  EXPECT_EQ(owner_.range_requests, requests + 1);
  model_->Redo();
  EXPECT_EQ(owner_.range_requests, requests + 2);
}

TEST_F(FormattingPropertiesTest, UndoOfFreedFramePropertiesTouchesNothing) {
  auto frame = std::make_unique<FrameProperties>(&owner_);
  frame->SetWidth(0);  // the flag is new: one undo item
  EXPECT_TRUE(frame->UseWidth());
  frame->SetWidth(0);
  frame.reset();   // the paragraph dropped its frame
  model_->Undo();  // must not reach the freed object
  model_->Redo();
  SUCCEED();
}

TEST_F(FormattingPropertiesTest, MakeDefaultMeansNoFrame) {
  FrameProperties frame(&owner_);
  // The full default value resolves to the newest of its two equal records, index 2, which is
  // the index that stands for "no frame".
  const auto& all_used = model_->Cache().ParagraphFrameFormattingCache().GetItem(1);
  frame.CopyFrom(all_used);
  EXPECT_EQ(frame.Index(), FrameProperties::kDefaultIndex);
  frame.Reset();
  EXPECT_EQ(frame.Index(), FrameProperties::kResetIndex);
  frame.MakeDefault();
  EXPECT_EQ(frame.Index(), FrameProperties::kDefaultIndex);
  EXPECT_FALSE(MergedFrameProperties(frame).IsParagraphFrame());
}

// A table property set in miniature: records what borders and units report.
class RecordingContainer : public IPropertiesContainer {
 public:
  void BeginChanging(Properties property) override { began.push_back(property); }
  void EndChanging() override { ++ended; }
  void BeginPropertiesUpdate() override { ++batches; }
  void EndPropertiesUpdate() override {}
  void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs&) override {}
  void ResetPropertyUse(Properties property) override { cleared.push_back(property); }
  void ApplyChanges(DocumentModelChangeActions actions) override { applied.push_back(actions); }
  bool GetUse(int32_t) const override { return false; }
  bool IsPropertyUsed(Properties property) const override {
    return property == Properties::TopMargin;
  }

  std::vector<Properties> began, cleared;
  std::vector<DocumentModelChangeActions> applied;
  int ended = 0;
  int batches = 0;
};

TEST_F(FormattingPropertiesTest, BordersReportToTheirOwner) {
  RecordingContainer owner;
  TopBorder border(model_->MainPieceTable(), &owner);
  EXPECT_EQ(border.Style(), BorderLineStyle::Nil);
  const int32_t before = HistoryCount();
  border.SetColor(border.Color());  // unchanged: still marks the property used
  EXPECT_EQ(owner.began, std::vector<Properties>{Properties::TopBorder});
  EXPECT_EQ(owner.ended, 1);
  EXPECT_EQ(HistoryCount(), before);
  border.SetColor(0xFFFF0000u);
  ASSERT_EQ(owner.applied.size(), 1u);
  EXPECT_EQ(owner.applied[0], BorderChangeActions(BorderChangeKind::Color));
  EXPECT_FALSE(owner.applied[0].Contains(DocumentModelChangeAction::ResetPrimaryLayout));
  try {
    border.SetWidth(-1);
    ADD_FAILURE() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"'-1' is not a valid value for 'Width'");
  }
  border.ResetBorder();
  EXPECT_EQ(owner.cleared, std::vector<Properties>{Properties::TopBorder});
}

TEST_F(FormattingPropertiesTest, UnitsAndMargins) {
  RecordingContainer owner;
  PreferredWidth width(model_->MainPieceTable(), &owner);
  width.SetValue(0);  // unchanged
  EXPECT_EQ(owner.began, std::vector<Properties>{Properties::PreferredWidth});
  width.SetValue(-5);  // widths take any value
  EXPECT_EQ(width.Value(), -5);
  HeightUnit height(model_->MainPieceTable(), &owner);
  EXPECT_EQ(height.Type(), HeightUnitType::Auto);
  EXPECT_THROW(height.SetValue(-1), RichEditException);

  CellMargins margins(model_->MainPieceTable(), &owner), other(model_->MainPieceTable(), &owner);
  other.Left().SetValue(100);
  EXPECT_FALSE(margins.AreSame(other));
  margins.CopyFrom(other);
  EXPECT_TRUE(margins.AreSame(other));
  EXPECT_EQ(&LeftMarginUnit::SharedAccessor().GetValue(margins), &margins.Left());
  EXPECT_EQ(TopMarginUnit::SharedAccessor().CellPropertiesMask(), 64u);
}

TEST_F(FormattingPropertiesTest, ABatchThatChangesNothingNotifiesASameValueCopyOnce) {
  RecordingContainer owner;
  LeftBorder border(model_->MainPieceTable(), &owner);
  const int32_t before = HistoryCount();
  border.BeginUpdate();
  border.SetWidth(30);
  border.SetWidth(0);                          // back where it started
  border.CopyFrom(BorderInfo(border.Info()));  // a same-value whole-record copy
  border.EndUpdate();
  EXPECT_EQ(HistoryCount(), before);
  EXPECT_EQ(owner.began, std::vector<Properties>{Properties::LeftBorder});
  EXPECT_EQ(owner.ended, 1);
}

TEST_F(FormattingPropertiesTest, EmptyTabListsRecordNothing) {
  TabProperties tabs(&owner_);
  const int32_t before = HistoryCount();
  tabs.SetTabs(TabFormattingInfo());
  EXPECT_EQ(HistoryCount(), before);
  TabFormattingInfo list;
  list.Add(TabInfo(720, TabAlignmentType::Center));
  tabs.SetTabs(list);
  EXPECT_EQ(HistoryCount(), before + 1);
  tabs.SetItem(0, TabInfo(720, TabAlignmentType::Right));
  EXPECT_EQ(tabs.GetItem(0).alignment, TabAlignmentType::Right);
  model_->Undo();
  EXPECT_EQ(tabs.GetItem(0).alignment, TabAlignmentType::Center);
}

class PictureOwner : public IPropertiesOwner<InlinePictureProperties> {
 public:
  explicit PictureOwner(CustomDocumentModel& model) : model_(model) {}
  CustomPieceTable* GetPieceTable() const override { return model_.MainPieceTable(); }
  std::unique_ptr<IndexChangedHistoryItemCore> CreatePropertiesChangedHistoryItem(
      InlinePictureProperties& /*picture*/, const IndexChange& change) override {
    return std::make_unique<IndexChangedHistoryItem>(model_.MainPieceTable(), properties->Handle(),
                                                     change);
  }
  void OnPropertiesChanged(InlinePictureProperties& /*picture*/) override { ++changes; }
  InlinePictureProperties* properties = nullptr;
  int changes = 0;

 private:
  CustomDocumentModel& model_;
};

TEST_F(FormattingPropertiesTest, InlinePicturesShareRecordsAndRefuseBadScales) {
  PictureOwner owner(*model_);
  InlinePictureProperties picture(&owner);
  owner.properties = &picture;
  EXPECT_EQ(picture.Index(), 0);
  EXPECT_EQ(picture.ScaleX(), 100.0f);
  const int32_t before = HistoryCount();
  picture.SetLockAspectRatio(false);
  EXPECT_EQ(HistoryCount(), before + 1);
  EXPECT_EQ(owner.changes, 1);
  model_->Undo();
  EXPECT_TRUE(picture.LockAspectRatio());
  EXPECT_THROW(picture.SetScaleY(std::nanf("")), RichEditException);
  EXPECT_EQ(picture.Index(), 0);
}

TEST_F(FormattingPropertiesTest, ListLevelsStartFromTheDefaultLevel) {
  ListLevelProperties level(*model_);
  EXPECT_EQ(level.Start(), 1);
  EXPECT_EQ(level.DisplayFormatString(), u"%0:s.");
  EXPECT_EQ(level.Separator(), u'\t');
  EXPECT_THROW(level.SetStart(-1), RichEditException);
  level.SetFormat(NumberingFormat::UpperRoman);
  auto copy = level.Clone();
  EXPECT_EQ(copy->Index(), level.Index());
  EXPECT_EQ(copy->Format(), NumberingFormat::UpperRoman);
}

TEST_F(FormattingPropertiesTest, DocumentSettingsRaiseTheirEventOnEveryChange) {
  DocumentSettings settings(*model_);
  int events = 0;
  settings.OnPageBackgroundChanged().Add([&](DocumentSettings&) { ++events; });
  EXPECT_EQ(settings.DefaultTabWidth(), model_->UnitConverter().TwipsToModelUnits(720));
  const int32_t before = HistoryCount();
  settings.SetDefaultTabWidth(settings.DefaultTabWidth());
  EXPECT_EQ(events, 0);
  EXPECT_EQ(HistoryCount(), before);
  settings.SetUpdateDocVariablesBeforePrint(UpdateDocVariablesBeforePrint::Never);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(settings.GetUpdateFieldsBeforePrintDocVarValue(), u"never");
}

}  // namespace
}  // namespace qw
