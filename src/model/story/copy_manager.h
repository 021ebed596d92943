// Bases of copying content between stories and of deleting content.
//
// A copy manager knows the source and target stories and walks a target position forward as the
// run kinds insert their copies there. When the source formatting is kept, each new run and
// paragraph gets the source's effective (style-resolved) values as direct formatting, and the
// result is cached per distinct source formatting, so repeated formatting costs one look-up.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "model/core/document_model_position.h"
#include "model/core/utils_types.h"

namespace qw {

class SimpleDocumentModel;
class PieceTable;
class SimpleParagraph;
class SimplePieceTable;
class TextRunBase;

struct RunCharacterFormatting {
  int32_t character_style_index = 0;
  int32_t character_properties_index = 0;
  friend bool operator==(const RunCharacterFormatting&, const RunCharacterFormatting&) = default;
};

struct RunParagraphFormattingKey {
  int32_t paragraph_style_index = 0;
  int32_t paragraph_properties_index = 0;
  int32_t numbering_list_index = 0;
  int32_t numbering_list_level = 0;
  friend bool operator==(const RunParagraphFormattingKey&,
                         const RunParagraphFormattingKey&) = default;
};

struct RunParagraphFormatting {
  int32_t paragraph_style_index = 0;
  int32_t paragraph_properties_index = 0;
};

struct RunFormattingHash {
  size_t operator()(const RunCharacterFormatting& k) const {
    return std::hash<int64_t>()((int64_t{k.character_style_index} << 32) ^
                                static_cast<uint32_t>(k.character_properties_index));
  }
  size_t operator()(const RunParagraphFormattingKey& k) const {
    uint64_t h = static_cast<uint32_t>(k.paragraph_style_index);
    h = h * 1000003u ^ static_cast<uint32_t>(k.paragraph_properties_index);
    h = h * 1000003u ^ static_cast<uint32_t>(k.numbering_list_index);
    h = h * 1000003u ^ static_cast<uint32_t>(k.numbering_list_level);
    return std::hash<uint64_t>()(h);
  }
};

class CustomDocumentModelCopyManager {
 public:
  CustomDocumentModelCopyManager(SimplePieceTable* source_piece_table,
                                 SimplePieceTable* target_piece_table,
                                 ParagraphNumerationCopyOptions paragraph_numeration_copy_options,
                                 FormattingCopyOptions formatting_copy_options);
  virtual ~CustomDocumentModelCopyManager() = default;
  CustomDocumentModelCopyManager(const CustomDocumentModelCopyManager&) = delete;
  CustomDocumentModelCopyManager& operator=(const CustomDocumentModelCopyManager&) = delete;

  SimplePieceTable* SourcePieceTable() const { return source_piece_table_; }
  SimplePieceTable* TargetPieceTable() const { return target_piece_table_; }
  SimpleDocumentModel* SourceModel() const;
  SimpleDocumentModel* TargetModel() const;
  ParagraphNumerationCopyOptions ParagraphNumerationCopyOptionsValue() const {
    return paragraph_numeration_copy_options_;
  }
  FormattingCopyOptions FormattingCopyOptionsValue() const { return formatting_copy_options_; }
  bool ParagraphWasInsertedBeforeTable() const { return paragraph_was_inserted_before_table_; }
  void SetParagraphWasInsertedBeforeTable(bool value) {
    paragraph_was_inserted_before_table_ = value;
  }
  bool IsInserted() const { return is_inserted_; }
  void SetIsInserted(bool value) { is_inserted_ = value; }
  // Where the next copied object goes in the target story.
  DocumentModelPosition& TargetPosition() { return target_position_; }

  virtual void CopyAdditionalInfo(bool) {}

 protected:
  std::unordered_map<RunCharacterFormatting, RunCharacterFormatting, RunFormattingHash>
      character_formatting_cache_;
  std::unordered_map<RunParagraphFormattingKey, RunParagraphFormatting, RunFormattingHash>
      paragraph_formatting_cache_;

 private:
  SimplePieceTable* source_piece_table_;
  SimplePieceTable* target_piece_table_;
  ParagraphNumerationCopyOptions paragraph_numeration_copy_options_;
  FormattingCopyOptions formatting_copy_options_;
  bool paragraph_was_inserted_before_table_ = false;
  bool is_inserted_ = false;
  DocumentModelPosition target_position_;
};

class SimpleDocumentModelCopyManager : public CustomDocumentModelCopyManager {
 public:
  using CustomDocumentModelCopyManager::CustomDocumentModelCopyManager;

  // After each copied run is in the target: the target position moves past it.
  void OnTargetRunInserted(const TextRunBase& source_run, TextRunBase& target_run);
  // After a copied paragraph mark.
  void OnTargetParagraphInserted(const SimpleParagraph& source_paragraph,
                                 SimpleParagraph& target_paragraph, const TextRunBase& source_run,
                                 TextRunBase& target_run);
  int32_t CachedCharacterFormattingCount() const {
    return static_cast<int32_t>(character_formatting_cache_.size());
  }

 private:
  void CopyCharacterFormatting(const TextRunBase& source_run, TextRunBase& target_run);
  void CopyParagraphFormatting(const SimpleParagraph& source, SimpleParagraph& target);
};

// Copies the runs of one paragraph but its mark to the manager's target position, which moves past
// them.
void CopyParagraphRuns(const PieceTable& source, const SimpleParagraph& paragraph,
                       SimpleDocumentModelCopyManager& manager);

}  // namespace qw
