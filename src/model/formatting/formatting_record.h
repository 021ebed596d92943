// A value record paired with its use flags, as the character, paragraph and frame formatting
// caches hold it. The flags say which values are set at this level; a value whose flag is clear
// comes from the style or the defaults when records are merged.
#pragma once
#include <cstddef>

#include "base/hash.h"

namespace qw {

class CustomDocumentModel;
class CustomPieceTable;

template <typename TInfo, typename TOptions>
class FormattingRecord {
 public:
  FormattingRecord(CustomPieceTable* piece_table, CustomDocumentModel* document_model,
                   const TInfo* info, TOptions options)
      : piece_table_(piece_table),
        document_model_(document_model),
        info_(info ? *info : TInfo()),
        options_(options) {}
  virtual ~FormattingRecord() = default;
  FormattingRecord(const FormattingRecord&) = default;
  FormattingRecord& operator=(const FormattingRecord&) = default;

  const TInfo& Info() const { return info_; }
  TOptions Options() const { return options_; }
  void SetOptions(TOptions options) { options_ = options; }
  CustomPieceTable* PieceTable() const { return piece_table_; }
  CustomDocumentModel* DocumentModel() const { return document_model_; }

  void ReplaceInfo(const TInfo& info) { info_ = info; }
  void ReplaceInfo(const TInfo& info, TOptions options) {
    ReplaceInfo(info);
    options_ = options;
  }
  // Takes the value and flags; the record stays with its own document.
  void CopyFrom(const FormattingRecord& source) {
    options_ = source.options_;
    ReplaceInfo(source.info_);
  }
  // Records compare by value and flags, whatever document they belong to.
  bool PropertyEquals(const FormattingRecord& other) const {
    return options_ == other.options_ && info_ == other.info_;
  }
  bool operator==(const FormattingRecord& other) const { return PropertyEquals(other); }
  // Consistent with operator==: the document links take no part.
  size_t Hash() const { return HashFields(info_, options_.Value()); }
  // Whether the document lets this kind of formatting change.
  virtual bool IsChangeAllowed() const { return true; }
  // The setter of a drawing record: an equal value whose flag is set changes nothing; the flag is
  // set even where the document refuses the value.
  template <typename V, typename TOption>
  void SetFlaggedValue(V TInfo::*field, const V& value, TOption option) {
    if (info_.*field == value && options_.GetValue(option)) return;
    if (IsChangeAllowed()) info_.*field = value;
    options_.SetValue(option, true);
  }

 protected:
  TInfo& MutableInfo() { return info_; }
  TOptions& MutableOptions() { return options_; }

 private:
  CustomPieceTable* piece_table_;        // not owned
  CustomDocumentModel* document_model_;  // not owned
  TInfo info_;
  TOptions options_;
};

// The accumulator of a merge of such records: merge from the most specific level to the most
// general. Each kind defines Merge(info, options).
template <typename TInfo, typename TOptions, typename TProperties>
class MergedProperties {
 public:
  MergedProperties() = default;
  explicit MergedProperties(const TProperties& properties)
      : MergedProperties(properties.Info().Info(), properties.Info().Options()) {}
  MergedProperties(const TInfo& info, TOptions options) : info_(info), options_(options) {}

  const TInfo& Info() const { return info_; }
  TOptions Options() const { return options_; }
  void SetOptions(TOptions options) { options_ = options; }

  // Fills each value whose flag is clear here and set in the source; a value set earlier wins.
  void Merge(const TInfo& info, TOptions options);
  void Merge(const TProperties& properties) {
    Merge(properties.Info().Info(), properties.Info().Options());
  }
  void Merge(const MergedProperties& other) { Merge(other.info_, other.options_); }

 protected:
  TInfo info_;
  TOptions options_;
};

}  // namespace qw
