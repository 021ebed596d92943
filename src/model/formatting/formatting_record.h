// A value record paired with its use flags, as the character, paragraph and frame formatting
// caches hold it. The flags say which values are set at this level; a value whose flag is clear
// comes from the style or the defaults when records are merged.
#pragma once
#include <memory>

#include "model/formatting/cloneable.h"

namespace qw {

class CustomDocumentModel;
class CustomPieceTable;

template <typename TInfo, typename TOptions>
class FormattingRecord : public Cloneable {
 public:
  FormattingRecord(CustomPieceTable* piece_table, CustomDocumentModel* document_model,
                   const TInfo* info, TOptions options)
      : piece_table_(piece_table),
        document_model_(document_model),
        info_(info ? CloneOf(*info) : std::make_unique<TInfo>()),
        options_(options) {}

  const TInfo& Info() const { return *info_; }
  TOptions Options() const { return options_; }
  void SetOptions(TOptions options) { options_ = options; }
  CustomPieceTable* PieceTable() const { return piece_table_; }
  CustomDocumentModel* DocumentModel() const { return document_model_; }

  void ReplaceInfo(const TInfo& info) {
    if (&info != info_.get()) info_->CopyFrom(info);
  }
  void ReplaceInfo(const TInfo& info, TOptions options) {
    ReplaceInfo(info);
    options_ = options;
  }
  void CopyFrom(const FormattingRecord& source) {
    options_ = source.options_;
    ReplaceInfo(*source.info_);
  }
  void CopyFrom(const Cloneable& source) override {
    if (auto* typed = dynamic_cast<const FormattingRecord*>(&source)) CopyFrom(*typed);
  }
  // Records of one document compare info and flags; across documents PropertyEquals decides.
  bool Equals(const Cloneable& other) const override {
    auto* o = dynamic_cast<const FormattingRecord*>(&other);
    if (!o) return false;
    if (document_model_ == o->document_model_)
      return options_ == o->options_ && info_->Equals(*o->info_);
    return PropertyEquals(*o);
  }
  virtual bool PropertyEquals(const FormattingRecord& other) const {
    return options_ == other.options_ && info_->Equals(*other.info_);
  }
  // Hashes the value and flags, so that the caches find an equal record in constant time.
  uint32_t GetHashCode() const override {
    return info_->GetHashCode() ^ (static_cast<uint32_t>(options_.Value()) * 2654435761u);
  }
  // Whether the document lets this kind of formatting change.
  virtual bool IsChangeAllowed() const { return true; }

 protected:
  TInfo& MutableInfo() { return *info_; }
  TOptions& MutableOptions() { return options_; }

 private:
  CustomPieceTable* piece_table_;        // not owned
  CustomDocumentModel* document_model_;  // not owned
  std::unique_ptr<TInfo> info_;
  TOptions options_;
};

}  // namespace qw
