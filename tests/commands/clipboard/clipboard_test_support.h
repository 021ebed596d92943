// A control over a real model with the RTF reader and writer and a clipboard held in memory, and a
// paste source of fixed formats, for the clipboard and drag tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/rich_edit_options.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/paste_source.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw::testing {

class ClipboardTest : public EditingTest {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  // The document, with the clipboard given to the control.
  void Open(std::u16string_view text) {
    SetText(text);
    AddDocumentFormatServices(Model());
    control_->SetClipboard(&clipboard_);
  }
  // Writes the formats as one clipboard change.
  void PutOnClipboard(const std::map<std::u16string, std::vector<uint8_t>>& formats) {
    clipboard_.Open();
    for (const auto& [name, bytes] : formats)
      clipboard_.SetData(ClipboardFormatNumber(name), bytes);
    clipboard_.Close();
  }
  RichEditBehaviorOptions& BehaviorOptions() { return *control_->Options().Behavior(); }
  static std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

  MemoryClipboard clipboard_;
};

// Offers the formats it is given, as text.
class MapPasteSource final : public PasteSource {
 public:
  explicit MapPasteSource(std::map<std::u16string, std::u16string> data) : data_(std::move(data)) {}
  bool ContainsData(std::u16string_view format, bool) const override {
    return data_.contains(std::u16string(format));
  }
  std::vector<uint8_t> GetData(std::u16string_view format, bool) const override {
    const auto found = data_.find(std::u16string(format));
    if (found == data_.end()) return {};
    return {found->second.begin(), found->second.end()};
  }
  std::u16string GetDataAsText(std::u16string_view format, bool) const override {
    const auto found = data_.find(std::u16string(format));
    return found == data_.end() ? std::u16string() : found->second;
  }

 private:
  std::map<std::u16string, std::u16string> data_;
};

}  // namespace qw::testing
