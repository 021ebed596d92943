// Replays any bytes as a metafile onto a PDF page and writes the file. Nothing may read outside
// the data, loop without end, allocate by a size in the data, or leave the canvas's state
// unbalanced.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/exception.h"
#include "base/stream.h"
#include "platform/metafile/metafile_player.h"
#include "printing/pdf/custom_font.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/report_render_canvas.h"

namespace {

// Half an em per character, every character written as a byte: enough for the text paths
// without loading installed fonts on every input.
class FuzzFont final : public qw::pdf::CustomFont {
 public:
  FuzzFont(qw::pdf::FontList& owner, const qw::pdf::FontSpec& spec)
      : CustomFont(owner, false, spec, owner.DefaultCharset()) {}
  bool CanEncodeText(char32_t) const override { return true; }
  std::string EncodeText(std::u16string_view text) override {
    std::string s = "(";
    for (char16_t c : text)
      s += static_cast<char>(c >= 0x20 && c < 0x7F && c != '(' && c != ')' && c != '\\' ? c : '?');
    return s + ")";
  }
  int32_t TextWidth(std::u16string_view text) override {
    return static_cast<int32_t>(text.size() * 500);
  }
  std::string GetSubType() const override { return "/Type1"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::pdf::File file;
  file.SetFontFactory(
      [](qw::pdf::FontList& owner, const qw::pdf::FontSpec& spec, qw::pdf::FontCreationOptions) {
        return std::make_unique<FuzzFont>(owner, spec);
      });
  qw::pdf::Page& page = file.AddPage();
  qw::pdf::ReportRenderCanvas canvas(file, page.Content());
  canvas.SetCanvasExts({612, 792}, 1, 1, {0, 0, 612, 792});
  try {
    qw::ExportMetaFile(canvas, std::span<const uint8_t>(data, size), {10, 10, 600, 780});
    qw::MemoryStream out;
    file.SaveToStream(out);
  } catch (const qw::Exception&) {
  }
  return 0;
}
