// The img tag of the HTML reader: the picture its address names goes into the text at its
// displayed size. Addresses are read as safely as the rest of the program reads outside data: a
// "data:" address carries its picture; a web address goes through the document's address service,
// which fetches nothing until the user allows it; a relative path is read only when it stays
// inside the page's own folder. Absolute paths, "file:" and other schemes named by a page are
// not read, so that a page cannot make the reader open files elsewhere on the machine.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/html/css/css_length.h"
#include "formats/html/import/html_importer.h"
#include "formats/html/import/html_tags.h"
#include "formats/import/floating_object_import_info.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/measurement_units.h"
#include "model/core/service_manager.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/uri_office_image.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/floating_object_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"

namespace qw::html {

namespace {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// A length attribute in twips: a bare number counts as pixels; nothing for a relative or
// unreadable value.
std::optional<int32_t> ReadLengthTwips(std::u16string_view value) {
  std::u16string text(value);
  const bool digits_only = !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
  });
  if (digits_only) text += u"px";
  LengthValueParser parser(text, DefaultScreenDpi());
  if (!parser.IsValidNumber() || parser.IsRelativeUnit()) return std::nullopt;
  const double twips =
      std::clamp(static_cast<double>(parser.PointsValue()) * 20, 0.0, 31680.0 * 20);
  return static_cast<int32_t>(std::lround(twips));
}

class ImageTag final : public TagBase {
 public:
  using TagBase::TagBase;
  bool ApplyStylesToInnerHtml() const override { return false; }
  void ApplyTagProperties() override {}
  // The float comes from this tag's own style, never from an enclosing one.
  uint32_t ApplyCssProperties() override {
    Importer().Position().ImageProperties().ResetFloat();
    return TagBase::ApplyCssProperties();
  }
  void EmptyTagProcess() override {
    Importer().OpenProcess(*this);
    Importer().CloseProcess(*this);
  }
  void AfterOpenTagProcess() override {
    HtmlImporter& importer = Importer();
    SimpleDocumentModel& model = importer.SimpleModel();
    if (!model.DocumentCapabilities().InlinePicturesAllowed()) {
      importer.AppendText(u" ");
      return;
    }
    const std::u16string address =
        is_data_ ? std::u16string() : GetAbsoluteUri(importer.AbsoluteBaseUri(), uri_);
    // A picture from a file or the web may arrive after the load: it shows a placeholder of
    // the size the page wants until then. A floating one's frame is sized again when its
    // picture arrives.
    if (!is_data_) {
      if (std::unique_ptr<UriOfficeImage> later = importer.CreateUriBasedRichEditImage(
              address, TargetPixels(width_), TargetPixels(height_))) {
        if (InsertFloatingToArrive(*later)) return;
        InsertInline(*later, 100, 100);
        return;
      }
    }
    std::shared_ptr<OfficeImage> image =
        is_data_ ? HtmlImporter::CreatePicture(data_) : importer.GetUriImage(address);
    data_.reset();  // the tag may stay open; its picture is in the document now
    // Only finished pictures go in: nothing (a save, a print) may wait for one that never loads.
    if (!image || !image->IsLoaded()) {
      // A picture that cannot be had shows a placeholder of the size the page wants; the
      // placeholder's own pixels are held to what a picture may cost.
      const auto pixels = [](const std::optional<int32_t>& twips) {
        return TargetPixels(twips) > 0 ? TargetPixels(twips) : UriOfficeImage::kPlaceholderSize;
      };
      const std::shared_ptr<OfficeImage> placeholder =
          UriOfficeImage::GetPlaceholder(nullptr, pixels(width_), pixels(height_));
      if (!placeholder) return;
      // No fetch will ever complete it: it goes in as a finished picture of its own (and not
      // through the document's cache, which would hand back the unfinished shared one), so
      // that nothing (a save, a print) waits for it to load.
      try {
        image = OfficeImage::CreateImage(placeholder->GetImageBytesSafe(OfficeImageFormat::Png));
      } catch (const Exception&) {
        return;
      }
      if (!image || !image->IsLoaded()) return;
    }
    const Size natural = image->SizeInTwips();
    // A side the page does not give follows the other's scale, so the picture keeps its shape.
    float scale_x = 100;
    float scale_y = 100;
    if (width_ && natural.cx > 0) scale_x = static_cast<float>(100.0 * *width_ / natural.cx);
    if (height_ && natural.cy > 0) scale_y = static_cast<float>(100.0 * *height_ / natural.cy);
    if (width_ && !height_) scale_y = scale_x;
    if (height_ && !width_) scale_x = scale_y;
    scale_x = std::clamp(scale_x, 1.0f, 10000.0f);
    scale_y = std::clamp(scale_y, 1.0f, 10000.0f);
    std::unique_ptr<OfficeImageReference> reference = model.CreateImage(image);
    if (InsertFloating(*image, std::move(reference), scale_x, scale_y)) return;
    InsertInline(*model.CreateImage(image), scale_x, scale_y);
  }

 protected:
  bool ProcessAttribute(std::u16string_view name, const std::u16string& value) override {
    if (name == u"SRC") {
      // A "data:" address carries its picture: it is decoded here, straight from the tag's
      // text, and not kept.
      is_data_ = StartsWithNoCase(value, u"data:");
      if (is_data_)
        data_ = DecodeDataUri(value);
      else
        uri_ = value;  // kept encoded: the address decodes its escapes once, as a path
    } else if (name == u"WIDTH") {
      width_ = ReadLengthTwips(value);
    } else if (name == u"HEIGHT") {
      height_ = ReadLengthTwips(value);
    } else if (name == u"ALIGN") {
      std::u16string word(value);
      for (char16_t& c : word)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      alignment_ = word == u"left"     ? HtmlImageAlignment::Left
                   : word == u"right"  ? HtmlImageAlignment::Right
                   : word == u"top"    ? HtmlImageAlignment::Top
                   : word == u"bottom" ? HtmlImageAlignment::Bottom
                   : word == u"middle" ? HtmlImageAlignment::Middle
                                       : HtmlImageAlignment::None;
    } else if (name != u"ALT" && name != u"BORDER" && name != u"HSPACE" && name != u"VSPACE" &&
               name != u"ISMAP") {
      return TagBase::ProcessAttribute(name, value);
    }
    return true;
  }

 private:
  // A length in twips as pixels at 96 dpi; 0 for none.
  static int32_t TargetPixels(const std::optional<int32_t>& twips) {
    constexpr int32_t kTwipsPerPixel = 15;
    return twips && *twips > 0 ? std::max(1, *twips / kTwipsPerPixel) : 0;
  }
  bool Floats() const {
    const HtmlImporter& importer = Importer();
    return FloatSide() && !importer.HtmlOptions().IgnoreFloatProperty() &&
           importer.DocumentModel().DocumentCapabilities().FloatingObjectsAllowed();
  }
  void InsertInline(const OfficeImageReference& reference, float scale_x, float scale_y) {
    HtmlImporter& importer = Importer();
    PieceTable& piece_table = importer.PieceTable();
    HtmlInputPosition& position = importer.Position();
    const int32_t run_index =
        InsertInlineImageCore(piece_table, position.ParagraphIndex(), position.LogPosition(),
                              reference, scale_x, scale_y, false);
    static_cast<InlinePictureRun*>(piece_table.Runs()[run_index])->ApplyFormatting(position, false);
    position.SetLogPosition(position.LogPosition() + 1);
    importer.SetAppendObjectProperty();
  }
  // The side a picture floats to: CSS float first, else the align attribute.
  std::optional<RichEditShapeHorizontalAlignment> FloatSide() const {
    const HtmlImageProperties& css = Importer().Position().ImageProperties();
    if (css.UseCssFloat()) {
      if (css.CssFloat() == HtmlCssFloat::Left) return RichEditShapeHorizontalAlignment::Left;
      if (css.CssFloat() == HtmlCssFloat::Right) return RichEditShapeHorizontalAlignment::Right;
      if (css.CssFloat() == HtmlCssFloat::None) return std::nullopt;
    }
    if (alignment_ == HtmlImageAlignment::Left) return RichEditShapeHorizontalAlignment::Left;
    if (alignment_ == HtmlImageAlignment::Right) return RichEditShapeHorizontalAlignment::Right;
    return std::nullopt;
  }
  // A floating picture whose picture is still to come: its frame takes the size the page gives
  // when it gives both sides, else the placeholder's, and is sized again on arrival. False when
  // the picture stands in the line.
  bool InsertFloatingToArrive(const UriOfficeImage& image) {
    if (!Floats()) return false;
    const Size natural = image.SizeInTwips();
    const bool both = width_ && height_ && *width_ > 0 && *height_ > 0;
    const Size twips = both ? Size{*width_, *height_} : natural;
    FloatingObjectAnchorRun* run =
        InsertFloating(twips, image.Clone(Importer().SimpleModel().ImageCache()));
    if (!run) return false;
    if (FloatingObjectPictureContent* picture = run->PictureContent())
      picture->SetInvalidActualSize(true);
    return true;
  }
  bool InsertFloating(const OfficeImage& image, std::unique_ptr<OfficeImageReference> reference,
                      float scale_x, float scale_y) {
    const Size natural = image.SizeInTwips();
    return InsertFloating({static_cast<int32_t>(std::lround(natural.cx * scale_x / 100)),
                           static_cast<int32_t>(std::lround(natural.cy * scale_y / 100))},
                          std::move(reference)) != nullptr;
  }
  // A floating picture of that size, text wrapped on its other side; nullptr when it stands in
  // the line.
  FloatingObjectAnchorRun* InsertFloating(Size twips,
                                          std::unique_ptr<OfficeImageReference> reference) {
    HtmlImporter& importer = Importer();
    const std::optional<RichEditShapeHorizontalAlignment> side = FloatSide();
    if (!side || !Floats()) return nullptr;
    FloatingObjectImportInfo info(&importer.PieceTable());
    FloatingObjectProperties& properties = info.FloatingObjectProperties();
    const DocumentModelUnitConverter& units = importer.UnitConverter();
    properties.SetActualSize(
        {units.TwipsToModelUnits(twips.cx), units.TwipsToModelUnits(twips.cy)});
    properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
    properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Line);
    properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
    properties.SetHorizontalPositionAlignment(*side);
    properties.SetTextWrapSide(*side == RichEditShapeHorizontalAlignment::Left
                                   ? DrawingObjectTextWrapSide::Right
                                   : DrawingObjectTextWrapSide::Left);
    info.SetImage(std::move(reference));
    info.SetIsFloatingObject(true);
    HtmlInputPosition& position = importer.Position();
    if (!info.InsertFloatingObject(position)) return nullptr;
    importer.SetAppendObjectProperty();
    // The anchor stands just before the position, which moved past it.
    PieceTable& piece_table = importer.PieceTable();
    int32_t run_index = -1;
    piece_table.FindRunStartLogPosition(*piece_table.Paragraphs()[position.ParagraphIndex()],
                                        position.LogPosition() - 1, run_index);
    return run_index < 0 ? nullptr : RunAs<FloatingObjectAnchorRun>(piece_table.Runs()[run_index]);
  }

  std::u16string uri_;
  bool is_data_ = false;
  std::optional<std::vector<uint8_t>> data_;  // a "data:" address's picture, until it goes in
  std::optional<int32_t> width_;
  std::optional<int32_t> height_;
  HtmlImageAlignment alignment_ = HtmlImageAlignment::None;
};

}  // namespace

std::unique_ptr<TagBase> CreateImageTag(HtmlImporter& importer) {
  return std::make_unique<ImageTag>(importer);
}

bool IsDataAddress(std::u16string_view uri) { return StartsWithNoCase(uri, u"data:"); }

std::optional<std::vector<uint8_t>> ReadPictureAddress(std::u16string_view address,
                                                       IUriStreamService* service) {
  if (StartsWithNoCase(address, u"data:")) return DecodeDataUri(address);
  if (UriStreamService::IsHttpAddress(address)) {
    // Consent and time-outs are the service's.
    if (!service) return std::nullopt;
    return service->GetStream(address);
  }
  namespace fs = std::filesystem;
  const fs::path target(Utf16ToUtf8(address));
  std::error_code error;
  if (!fs::is_regular_file(target, error)) return std::nullopt;
  const auto size = fs::file_size(target, error);
  if (error || size > static_cast<uintmax_t>(UriStreamService::kMaxStreamSize)) return std::nullopt;
  LocalUriStreamProvider local;
  return local.GetStream(address, 0);
}

}  // namespace qw::html
