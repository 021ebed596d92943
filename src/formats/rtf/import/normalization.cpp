// Read formatting into the model's normal form: every paragraph and run keeps as its own only the
// values that differ from what its styles and the document defaults give it, so that a later
// change of a style reaches the text. One-entry caches keep long stretches of equally formatted
// paragraphs and runs at one comparison each.
#include <map>
#include <typeindex>

#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::rtf {
namespace {

struct ParagraphCache {
  int32_t initial_index = -1;
  int32_t final_index = -1;
  int32_t style_index = -1;
};

struct RunCache {
  int32_t initial_index = -1;
  int32_t final_index = -1;
  int32_t character_style_index = -1;
  int32_t paragraph_style_index = -1;
};

ParagraphFormattingOptions DifferingParagraphValues(const qw::ParagraphFormattingInfo& own,
                                                    const qw::ParagraphFormattingInfo& parent) {
  ParagraphFormattingOptions options;
#define QW_DIFFER(Name, Type, Param, Flag, Kind) \
  if (!(own.Name() == parent.Name())) options.SetValue(UsedParagraphFormattingOption::Flag, true);
  QW_PARAGRAPH_VALUES(QW_DIFFER)
#undef QW_DIFFER
  return options;
}

CharacterFormattingOptions DifferingCharacterValues(const CharacterFormattingInfo& own,
                                                    const CharacterFormattingInfo& parent) {
  CharacterFormattingOptions options;
#define QW_DIFFER(Name, Type, Param, Flag, Kind) \
  if (!(own.Name() == parent.Name())) options.SetValue(UsedCharacterFormattingOption::Flag, true);
  QW_CHARACTER_VALUES(QW_DIFFER)
#undef QW_DIFFER
  return options;
}

}  // namespace

void Importer::InsertBookmarks(qw::PieceTable& piece_table) {
  if (!document_model_->DocumentCapabilities().BookmarksAllowed()) return;
  auto& bookmarks = GetPieceTableInfo().Bookmarks();
  for (const std::u16string& name : bookmarks.Keys()) {
    ImportBookmarkInfo& info = *bookmarks.GetItem(name);
    // Marks that never came, a name the story holds already: nothing is made.
    if (!info.Validate(piece_table)) continue;
    piece_table.CreateBookmarkCore(info.Start(), info.End() - info.Start(), info.Name(), false);
  }
}

void Importer::InsertRangePermissions(qw::PieceTable& piece_table) {
  auto& permissions = GetPieceTableInfo().RangePermissions();
  for (const std::u16string& name : permissions.Keys()) {
    ImportRangePermissionInfo& info = *permissions.GetItem(name);
    if (!info.Validate(piece_table)) continue;
    piece_table.ApplyDocumentPermission(info.Start(), info.End(), info.PermissionInfo());
  }
}

void Importer::NormalizeProperties(qw::PieceTable& piece_table) {
  DocumentCache& cache = document_model_->Cache();
  ParagraphCache paragraph_cache;
  std::map<std::type_index, RunCache> run_caches;
  RunCollection& runs = piece_table.Runs();
  const int32_t paragraph_count = piece_table.Paragraphs().Count();
  for (int32_t p = 0; p < paragraph_count; ++p) {
    Paragraph& paragraph = *piece_table.Paragraphs()[p];
    const int32_t own_index = paragraph.ParagraphPropertiesIndex();
    const int32_t style_index = paragraph.ParagraphStyleIndex();
    if (own_index != paragraph_cache.initial_index || style_index != paragraph_cache.style_index) {
      const ParagraphFormattingBase& own = paragraph.ParagraphPropertiesInfo();
      const qw::ParagraphFormattingInfo info = own.Info();
      const MergedParagraphProperties parent = paragraph.GetParentMergedParagraphProperties();
      const ParagraphFormattingBase normal(&piece_table, document_model_, &info,
                                           DifferingParagraphValues(info, parent.Info()));
      paragraph_cache = {own_index, cache.ParagraphFormattingCache().GetItemIndex(normal),
                         style_index};
      ++paragraph_merges_;
    }
    if (paragraph_cache.final_index != own_index) {
      paragraph.ParagraphProperties().SetIndexInitial(paragraph_cache.final_index);
      paragraph.OnParagraphPropertiesChanged();
    }
    for (int32_t r = paragraph.FirstRunIndex(), last = paragraph.LastRunIndex(); r <= last; ++r) {
      auto* run = dynamic_cast<TextRunBase*>(runs[r]);
      if (!run) continue;
      RunCache& run_cache = run_caches[std::type_index(typeid(*run))];
      qw::CharacterProperties& properties = run->CharacterProperties();
      const int32_t run_index = properties.Index();
      if (run_index != run_cache.initial_index ||
          run->CharacterStyleIndex() != run_cache.character_style_index ||
          style_index != run_cache.paragraph_style_index) {
        const CharacterFormattingInfo info = properties.Info().Info();
        const MergedCharacterProperties parent = run->GetParentMergedCharacterProperties();
        const CharacterFormattingBase normal(&piece_table, document_model_, &info,
                                             DifferingCharacterValues(info, parent.Info()));
        run_cache = {run_index, cache.CharacterFormattingCache().GetItemIndex(normal),
                     run->CharacterStyleIndex(), style_index};
        ++run_merges_;
      }
      if (run_cache.final_index != run_index) {
        properties.SetIndexInitial(run_cache.final_index);
        run->ResetCachedIndices(ResetFormattingCacheType::All);
      }
    }
  }
}

}  // namespace qw::rtf
