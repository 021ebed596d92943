/*
 * Holds what a reader has gathered until it can enter the story, and checks or converts it on the
 * way. Bookmarks and permissions pass their own tests first and then share the base's ordering and
 * clamping of the ends. A field record owns its field until the story takes it or another field
 * replaces it. The shading functions reduce a pattern and two colours to one background colour.
 */
#include "formats/import/import_records.h"

#include <algorithm>
#include <array>

#include "model/document/model_tiers.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/simple_document_model.h"

namespace qw {

namespace {

// The story's model at the story's own tier, which makes and caches the formatting records.
SimpleDocumentModel& StoryModel(const SimplePieceTable& story) { return *story.DocumentModel(); }

}  // namespace

bool ImportBookmarkInfoCore::Validate(const SimplePieceTable& piece_table) {
  if (start_ < 0 || end_ < 0) return false;
  if (end_ < start_) std::swap(start_, end_);
  // The end of the story plus one: a bookmark may take in the last paragraph mark. Computed in
  // 64 bits as the story's end comes from the model and the ends from the file.
  const int64_t limit = int64_t{piece_table.DocumentEndLogPosition()} + 1;
  // With the story's end at 100, ends read as 120 and 40 are swapped to 40 and 120 and then held
  // to 40 and 101.
  start_ = static_cast<int32_t>(std::min<int64_t>(start_, limit));
  end_ = static_cast<int32_t>(std::min<int64_t>(end_, limit));
  return true;
}

bool ImportBookmarkInfo::Validate(const SimplePieceTable& piece_table) {
  if (name_.empty()) return false;
  const auto& story = AsPieceTable(piece_table);
  // Names compare without case, as everywhere in the model: "Here" is taken once "here" is.
  if (story.Marks().Bookmarks().ContainsFoldedName(CaseFolded(name_))) return false;
  // Comes last, as it may change the ends: a bookmark refused for its name keeps them as read.
  return ImportBookmarkInfoCore::Validate(piece_table);
}

bool ImportRangePermissionInfo::Validate(const SimplePieceTable& piece_table) {
  if (permission_info_.UserName().empty() && permission_info_.Group().empty()) return false;
  // Before any swap: a reversed range is refused, not turned round.
  if (int64_t{End()} - Start() <= 0) return false;
  // A missing start can get this far: -1 and 5 give a length of 6. The base refuses it.
  return ImportBookmarkInfoCore::Validate(piece_table);
}

ImportFieldInfo::ImportFieldInfo(SimplePieceTable* piece_table)
    : owned_field_(std::make_unique<qw::Field>(piece_table)) {
  // Set in the body because field_ is declared before owned_field_ and would be initialized before
  // the field exists.
  field_ = owned_field_.get();
}

ImportFieldInfo::~ImportFieldInfo() = default;

void ImportFieldInfo::SetField(qw::Field* value) {
  // Without this return, setting the owned field again would free it and leave field_ dangling.
  if (value == field_) return;
  owned_field_.reset();
  is_field_used_ = true;
  field_ = value;
}

std::unique_ptr<qw::Field> ImportFieldInfo::TakeField() {
  is_field_used_ = true;
  // field_ is left alone, so Field() still works after the hand-over; a second call returns null.
  return std::move(owned_field_);
}

ImportInputPosition::ImportInputPosition(qw::PieceTable* piece_table)
    : InputPosition(piece_table),
      paragraph_mark_character_formatting_(
          StoryModel(*piece_table).CreateEmptyCharacterFormatting()),
      paragraph_formatting_(StoryModel(*piece_table).CreateEmptyParagraphFormatting()),
      paragraph_tabs_(std::make_unique<TabFormattingInfo>()) {
  SimpleDocumentModel& model = StoryModel(*piece_table);
  const ParagraphFrameFormattingBase& empty =
      model.Cache().ParagraphFrameFormattingCache().DefaultItem();
  // Made in the body because it needs the model and the default item of its cache. It starts from
  // that item's info with empty options.
  paragraph_frame_formatting_ = std::make_unique<ParagraphFrameFormattingBase>(
      piece_table, &model, &empty.Info(), ParagraphFrameFormattingOptions::CreateEmpty());
}

ImportInputPosition::~ImportInputPosition() = default;

ImportPieceTableInfo::ImportPieceTableInfo(qw::PieceTable* piece_table)
    : ImportPieceTableInfoBase(piece_table),
      position_(std::make_unique<ImportInputPosition>(piece_table)) {}

// The stacks go before the position and the dictionaries, as the members are declared.
ImportPieceTableInfo::~ImportPieceTableInfo() {
  // Members are destroyed in reverse order of declaration, which would free the position first,
  // hence the explicit clears. Clearing the second stack frees the field records still open, along
  // with fields they still own; the tables are not owned and live on.
  table_stack_.Clear();
  field_info_stack_.Clear();
}

namespace {

constexpr uint32_t kEmptyColor = 0;
constexpr uint32_t kEmptyWhite = 0x00FFFFFF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Opaque white is not empty here; CalculateShadingBackColor accepts it in addition, for the fill
// alone.
bool IsEmptyColor(uint32_t color) { return color == kEmptyColor || color == kEmptyWhite; }

}  // namespace

// Tenths of a percent keep the half steps whole: Pct12 is 125, Pct37 is 375. Patterns not listed,
// Nil among them, give -1, which callers must test before using the value as a shade.
int32_t ShadingPatternShade(ShadingPattern pattern) {
  using P = ShadingPattern;
  switch (pattern) {
    case P::Clear:
      return 0;
    case P::Solid:
      return 1000;
    case P::Pct5:
      return 50;
    case P::Pct10:
      return 100;
    case P::Pct12:
      return 125;
    case P::Pct15:
      return 150;
    case P::Pct20:
      return 200;
    case P::Pct25:
      return 250;
    case P::Pct30:
      return 300;
    case P::Pct35:
      return 350;
    case P::Pct37:
      return 375;
    case P::Pct40:
      return 400;
    case P::Pct45:
      return 450;
    case P::Pct50:
      return 500;
    case P::Pct55:
      return 550;
    case P::Pct60:
      return 600;
    case P::Pct62:
      return 625;
    case P::Pct65:
      return 650;
    case P::Pct70:
      return 700;
    case P::Pct75:
      return 750;
    case P::Pct80:
      return 800;
    case P::Pct85:
      return 850;
    case P::Pct87:
      return 875;
    case P::Pct90:
      return 900;
    case P::Pct95:
      return 950;
    default:
      return -1;
  }
}

uint32_t CalculateShadingBackColor(uint32_t fill_color, uint32_t pattern_color,
                                   ShadingPattern pattern) {
  // Clear has shade 0 and would turn an empty fill into opaque white below; returning here keeps
  // it empty.
  if (pattern == ShadingPattern::Clear || pattern == ShadingPattern::Nil) return fill_color;
  const int32_t shade = ShadingPatternShade(pattern);
  if ((IsEmptyColor(fill_color) || fill_color == kOpaqueWhite) && IsEmptyColor(pattern_color) &&
      shade >= 0) {
    // Without colours of its own the pattern becomes an opaque grey, darker as the shade grows.
    // Pct25 gives 750 * 255 / 1000 = 191, so 0xFFBFBFBF; Solid gives level 0, black.
    const auto level = static_cast<uint32_t>((1000 - shade) * 255 / 1000);
    return 0xFF000000u | level << 16 | level << 8 | level;
  }
  // Colours are not blended: Solid shows the pattern colour, and other patterns keep the fill
  // whatever their density.
  return pattern == ShadingPattern::Solid ? pattern_color : fill_color;
}

}  // namespace qw
