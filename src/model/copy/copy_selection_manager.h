// A selection of a story turned into data for the clipboard, drag and drop and the document API:
// the selected ranges are copied into a new, temporary document model, which is exported as RTF,
// plain text or DOCX, and a copy puts RTF, plain text and the scales of pictures that keep no size
// on the clipboard.
//
// Every getter builds its own temporary model (the numbering and field-update options differ) and
// frees it afterwards, also on a failure. While it is exported, the temporary model's export
// events are passed on to the document the selection belongs to, and its document-variable
// questions are answered from that document. A copied picture still on its way arrives through
// that document's interface-thread queue, which the temporary model's writers run first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/core/text_fragment_options.h"
#include "model/core/utils_types.h"

namespace qw {

class DocumentModel;
class IDataObject;
class IExporterOptions;
class PieceTable;
class PlainTextDocumentExporterOptions;
class SelectionRangeCollection;

class CopySelectionManager {
 public:
  CopySelectionManager() = default;
  virtual ~CopySelectionManager() = default;
  CopySelectionManager(const CopySelectionManager&) = delete;
  CopySelectionManager& operator=(const CopySelectionManager&) = delete;

  bool FixLastParagraph() const { return fix_last_paragraph_; }
  void SetFixLastParagraph(bool value) { fix_last_paragraph_ = value; }
  bool AllowCopyWholeFieldResult() const { return allow_copy_whole_field_result_; }
  void SetAllowCopyWholeFieldResult(bool value) { allow_copy_whole_field_result_ = value; }
  bool KeepFieldCodeViewState() const { return keep_field_code_view_state_; }
  void SetKeepFieldCodeViewState(bool value) { keep_field_code_view_state_ = value; }
  qw::DefaultPropertiesCopyOptions DefaultPropertiesCopyOptions() const {
    return default_properties_copy_options_;
  }
  void SetDefaultPropertiesCopyOptions(qw::DefaultPropertiesCopyOptions value) {
    default_properties_copy_options_ = value;
  }

  // Empty on any failure.
  std::u16string GetRtfText(PieceTable& piece_table, const SelectionRangeCollection& ranges,
                            IExporterOptions* options, bool force_raise_before_export,
                            bool force_raise_after_export,
                            const RichEditTextFragmentOptions* text_options = nullptr);
  // Empty on any failure.
  std::u16string GetPlainText(PieceTable& piece_table, const SelectionRangeCollection& ranges,
                              PlainTextDocumentExporterOptions* options,
                              const RichEditTextFragmentOptions* text_options = nullptr);
  // Failures pass on.
  std::vector<uint8_t> GetOpenXmlBytes(PieceTable& piece_table,
                                       const SelectionRangeCollection& ranges,
                                       IExporterOptions* options);
  // "horizontal,vertical" scale per inline picture that keeps no size, ";" between pictures,
  // numbers written the same in every locale; empty without such pictures. Failures pass on.
  std::u16string GetSuppressStoreImageSizeCollection(PieceTable& piece_table,
                                                     const SelectionRangeCollection& ranges);
  // Puts the selection on the clipboard through `data_object`, unless the first range is empty.
  void CopyDocumentRange(PieceTable& piece_table, const SelectionRangeCollection& ranges,
                         IDataObject& data_object);
  // The same on the clipboard the story's document offers (the IClipboard of its services): true
  // when the clipboard took the selection; false when nothing was written (no clipboard, an empty
  // first range) or the clipboard refused it.
  bool CopyToClipboard(PieceTable& piece_table, const SelectionRangeCollection& ranges);

  // The ranges copied into a new model made by the source's model.
  virtual std::unique_ptr<DocumentModel> CreateSelectionDocumentModel(
      ParagraphNumerationCopyOptions paragraph_numeration, FormattingCopyOptions formatting,
      PieceTable& source, const SelectionRangeCollection& ranges, bool suppress_fields_update,
      const RichEditTextFragmentOptions* text_options);

  // The ranges with every field they cut trimmed to what holds no field code.
  static SelectionRangeCollection TrimRangesToFields(const PieceTable& piece_table,
                                                     const SelectionRangeCollection& ranges);
  // Whether the last non-empty range ends where a paragraph starts or right after one ends.
  static bool SelectionEndsAtParagraphBoundary(const PieceTable& piece_table,
                                               const SelectionRangeCollection& ranges);

 private:
  bool fix_last_paragraph_ = false;
  bool allow_copy_whole_field_result_ = false;
  bool keep_field_code_view_state_ = false;
  qw::DefaultPropertiesCopyOptions default_properties_copy_options_ =
      qw::DefaultPropertiesCopyOptions::Never;
  // While a copy to the clipboard writes its RTF (see RtfContentOptions::selection_copy).
  bool selection_copy_ = false;
};

}  // namespace qw
