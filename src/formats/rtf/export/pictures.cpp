// Pictures as "\pict" groups with their bytes in hexadecimal (inline ones in "\*\shppict", a WMF
// one bare), floating objects as "\shp" groups with their position and drawing properties.
#include <cmath>

#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/office_image.h"

namespace qw::rtf {
namespace {

constexpr int32_t kDefaultSideDistanceEmu = 114305;

struct PictureSource {
  const OfficeImage& image;
  float scale_x;
  float scale_y;
};

std::string_view FormatKeyword(OfficeImageFormat format) {
  switch (format) {
    case OfficeImageFormat::Emf:
      return "\\emfblip";
    case OfficeImageFormat::Wmf:
      return "\\wmetafile8";
    case OfficeImageFormat::Jpeg:
      return "\\jpegblip";
    default:
      return "\\pngblip";
  }
}

// The format the bytes go in: metafiles and JPEG as they are, every other raster as PNG.
OfficeImageFormat ExportFormat(OfficeImageFormat stored) {
  switch (stored) {
    case OfficeImageFormat::Emf:
    case OfficeImageFormat::Wmf:
    case OfficeImageFormat::Jpeg:
      return stored;
    default:
      return OfficeImageFormat::Png;
  }
}

void WritePicture(Builder& builder, const PictureSource& source, OfficeImageFormat format,
                  const std::vector<uint8_t>& bytes) {
  const OfficeImage& image = source.image;
  const Size size = image.SizeInHundredthsOfMillimeter();
  const Size goal = image.SizeInTwips();
  int64_t w = size.cx;
  int64_t h = size.cy;
  int64_t gw = goal.cx;
  int64_t gh = goal.cy;
  double sx = source.scale_x;
  double sy = source.scale_y;
  // The reader keeps goals within 16 bits: larger pictures go at half size and twice the scale.
  while (gw > 32767 || gh > 32767) {
    w /= 2;
    h /= 2;
    gw /= 2;
    gh /= 2;
    sx *= 2;
    sy *= 2;
  }
  const auto at_least_one = [](double value) {
    return static_cast<int32_t>(std::clamp<double>(std::round(value), 1, INT32_MAX));
  };
  builder.OpenGroup();
  builder.WriteCommand("\\pict");
  builder.WriteCommand(FormatKeyword(format));
  builder.WriteCommand("\\picw", at_least_one(static_cast<double>(w)));
  builder.WriteCommand("\\pich", at_least_one(static_cast<double>(h)));
  builder.WriteCommand("\\picwgoal", at_least_one(static_cast<double>(gw)));
  builder.WriteCommand("\\pichgoal", at_least_one(static_cast<double>(gh)));
  builder.WriteCommand("\\picscalex", at_least_one(sx));
  builder.WriteCommand("\\picscaley", at_least_one(sy));
  if (!image.Uri().empty()) {
    builder.OpenGroup();
    builder.WriteCommand("\\*\\dximageuri");
    builder.WriteText(image.Uri());
    builder.CloseGroup();
  }
  builder.WriteStreamAsHex(bytes);
  builder.CloseGroup();
}

// Writes the picture between the strategy's wrapper groups; a WMF picture goes alone. A
// picture whose bytes cannot be given in its format leaves the wrapper empty. With a metafile
// copy asked for, a WMF of the picture follows in the strategy's copy groups when the image can
// give one.
template <typename Open, typename Close, typename OpenCopy, typename CloseCopy>
void ExportPictureWith(Builder& builder, const PictureSource& source, bool metafile_copy,
                       Open&& open, Close&& close, OpenCopy&& open_copy, CloseCopy&& close_copy) {
  const OfficeImage& image = source.image;
  const OfficeImageFormat stored = image.RawFormat();
  if (stored == OfficeImageFormat::Wmf) {
    if (image.CanGetImageBytes(OfficeImageFormat::Wmf))
      WritePicture(builder, source, OfficeImageFormat::Wmf,
                   image.GetImageBytes(OfficeImageFormat::Wmf));
    return;
  }
  open();
  const OfficeImageFormat format = ExportFormat(stored);
  if (image.CanGetImageBytes(format))
    WritePicture(builder, source, format, image.GetImageBytes(format));
  close();
  if (!metafile_copy) return;
  const std::vector<uint8_t> wmf = image.GetWmfImageBytes();
  if (wmf.empty()) return;
  open_copy();
  WritePicture(builder, source, OfficeImageFormat::Wmf, wmf);
  close_copy();
}

int32_t RtfAngle(int32_t rotation) {
  // The model counts 60000 per degree, RTF 65536.
  return static_cast<int32_t>(int64_t{rotation} * 65536 / 60000);
}

}  // namespace

void ExportInlinePicture(ContentExporter& content, const InlinePictureRun& run) {
  Builder& builder = content.RtfBuilder();
  // The picture goes in a group with its character formatting, so that a reader gives the
  // picture its own font and size rather than those of the text before it.
  builder.OpenGroup();
  const MergedCharacterProperties merged = run.GetMergedCharacterProperties();
  content.CharacterProperties().ExportCharacterProperties(merged.Info(), merged.Options(), {});
  const PictureSource source{run.Image().Image(), run.ScaleX(), run.ScaleY()};
  ExportPictureWith(
      builder, source, content.RtfOptions().Compatibility().DuplicateObjectAsMetafile(),
      [&builder] {
        builder.OpenGroup();
        builder.WriteCommand("\\*\\shppict");
      },
      [&builder] { builder.CloseGroup(); },
      [&builder] {
        builder.OpenGroup();
        builder.WriteCommand("\\nonshppict");
      },
      [&builder] { builder.CloseGroup(); });
  builder.CloseGroup();
}

void ExportFloatingObject(ContentExporter& content, const FloatingObjectAnchorRun& run) {
  Builder& builder = content.RtfBuilder();
  const qw::FloatingObjectProperties& properties = run.FloatingObjectProperties();
  const qw::Shape& shape = run.Shape();
  const DocumentModelUnitConverter& units = content.DocumentModel().UnitConverter();
  const auto twips = [&units](int32_t value) { return units.ModelUnitsToTwips(value); };
  const auto emu = [&units](int32_t value) { return units.ModelUnitsToEmu(value); };

  int64_t left = twips(properties.HorizontalOffset());
  int64_t top = twips(properties.VerticalOffset());
  int64_t width = twips(properties.ActualWidth());
  int64_t height = twips(properties.ActualHeight());
  const int32_t rotation = shape.UseRotation() ? shape.Rotation() : 0;
  // The reader exchanges width and height of a shape turned near 90° or 270° about its centre;
  // the inverse keeps the shape where it was.
  int64_t degrees = (int64_t{rotation} / 60000) % 360;
  if (degrees < 0) degrees += 360;
  if ((degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315)) {
    left += (width - height) / 2;
    top += (height - width) / 2;
    std::swap(width, height);
  }
  const auto clamp32 = [](int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  builder.OpenGroup();
  builder.WriteCommand("\\shp");
  builder.OpenGroup();
  builder.WriteCommand("\\*\\shpinst");
  builder.WriteCommand("\\shpleft", clamp32(left));
  builder.WriteCommand("\\shptop", clamp32(top));
  builder.WriteCommand("\\shpright", clamp32(left + width));
  builder.WriteCommand("\\shpbottom", clamp32(top + height));
  switch (properties.TextWrapType()) {
    case DrawingObjectTextWrapType::None:
      builder.WriteCommand("\\shpwr", 3);
      builder.WriteCommand("\\shpfblwtxt", properties.IsBehindDoc() ? 1 : 0);
      break;
    case DrawingObjectTextWrapType::TopAndBottom:
      builder.WriteCommand("\\shpwr", 1);
      break;
    case DrawingObjectTextWrapType::Square:
      builder.WriteCommand("\\shpwr", 2);
      break;
    case DrawingObjectTextWrapType::Inline:
      builder.WriteCommand("\\shpwr", 3);
      break;
    case DrawingObjectTextWrapType::Tight:
      builder.WriteCommand("\\shpwr", 4);
      break;
    case DrawingObjectTextWrapType::Through:
      builder.WriteCommand("\\shpwr", 5);
      break;
  }
  if (properties.UseHorizontalPositionType()) {
    switch (properties.HorizontalPositionType()) {
      case RichEditShapeRelativeHorizontalPosition::Page:
        builder.WriteCommand("\\shpbxpage");
        break;
      case RichEditShapeRelativeHorizontalPosition::Column:
        builder.WriteCommand("\\shpbxcolumn");
        break;
      default:
        builder.WriteCommand("\\shpbxmargin");
        break;
    }
    builder.WriteCommand("\\shpbxignore");
  }
  if (properties.UseVerticalPositionType()) {
    switch (properties.VerticalPositionType()) {
      case RichEditShapeRelativeVerticalPosition::Page:
        builder.WriteCommand("\\shpbypage");
        break;
      case RichEditShapeRelativeVerticalPosition::Margin:
        builder.WriteCommand("\\shpbymargin");
        break;
      default:
        builder.WriteCommand("\\shpbypara");
        break;
    }
    builder.WriteCommand("\\shpbyignore");
  }
  if (properties.ZOrder() != 0) builder.WriteCommand("\\shpz", properties.ZOrder());
  if (properties.UseTextWrapSide())
    builder.WriteCommand("\\shpwrk", static_cast<int32_t>(properties.TextWrapSide()));
  if (properties.UseLocked() && properties.Locked()) builder.WriteCommand("\\shplockanchor");

  if (shape.UseRotation()) builder.WriteShapeIntegerProperty(u"rotation", RtfAngle(rotation));
  const AlphaColor outline = shape.OutlineColor();
  if (outline == 0 || outline == 0x00FFFFFF) builder.WriteShapeIntegerProperty(u"fLine", 0);
  if (shape.UseOutlineWidth() && shape.OutlineWidth() > 0) {
    builder.WriteShapeIntegerProperty(u"lineWidth", emu(shape.OutlineWidth()));
    if (shape.UseOutlineColor() && outline != 0)
      builder.WriteShapeColorProperty(u"lineColor", outline);
  }
  if (shape.UseFillColor() && shape.FillColor() != 0) {
    builder.WriteShapeBoolProperty(u"fFilled", true);
    builder.WriteShapeColorProperty(u"fillColor", shape.FillColor());
  } else {
    builder.WriteShapeBoolProperty(u"fFilled", false);
  }
  if (properties.UseHorizontalPositionAlignment())
    builder.WriteShapeIntegerProperty(
        u"posh", static_cast<int32_t>(properties.HorizontalPositionAlignment()));
  if (properties.UseHorizontalPositionType()) {
    static constexpr int32_t kRelH[] = {1, 3, 2, 0, 4, 5, 6, 7};  // by the model's order
    builder.WriteShapeIntegerProperty(
        u"posrelh", kRelH[static_cast<size_t>(properties.HorizontalPositionType())]);
  }
  if (properties.UseVerticalPositionAlignment())
    builder.WriteShapeIntegerProperty(u"posv",
                                      static_cast<int32_t>(properties.VerticalPositionAlignment()));
  if (properties.UseVerticalPositionType()) {
    static constexpr int32_t kRelV[] = {1, 3, 2, 0, 4, 5, 6, 7};  // by the model's order
    builder.WriteShapeIntegerProperty(
        u"posrelv", kRelV[static_cast<size_t>(properties.VerticalPositionType())]);
  }
  if (properties.UseLayoutInTableCell())
    builder.WriteShapeBoolProperty(u"fLayoutInCell", properties.LayoutInTableCell());
  if (properties.UseAllowOverlap())
    builder.WriteShapeBoolProperty(u"fAllowOverlap", properties.AllowOverlap());
  if (properties.UseLockAspectRatio())
    builder.WriteShapeBoolProperty(u"fLockAspectRatio", properties.LockAspectRatio());
  if (properties.UseHidden()) builder.WriteShapeBoolProperty(u"fHidden", properties.Hidden());
  builder.WriteShapeBoolProperty(u"fBehindDocument", properties.IsBehindDoc());
  if (properties.UseLeftDistance() && emu(properties.LeftDistance()) != kDefaultSideDistanceEmu)
    builder.WriteShapeIntegerProperty(u"dxWrapDistLeft", emu(properties.LeftDistance()));
  if (properties.UseRightDistance() && emu(properties.RightDistance()) != kDefaultSideDistanceEmu)
    builder.WriteShapeIntegerProperty(u"dxWrapDistRight", emu(properties.RightDistance()));
  if (properties.UseTopDistance())
    builder.WriteShapeIntegerProperty(u"dyWrapDistTop", emu(properties.TopDistance()));
  if (properties.UseBottomDistance())
    builder.WriteShapeIntegerProperty(u"dyWrapDistBottom", emu(properties.BottomDistance()));
  if (properties.UseRelativeHorizontalSize()) {
    const DrawingObjectRelativeHorizontalSize size = properties.RelativeHorizontalSize();
    builder.WriteShapeIntegerProperty(u"sizerelh", static_cast<int32_t>(size.from));
    builder.WriteShapeIntegerProperty(u"pctHoriz", size.width / 100);
  }
  if (properties.UseRelativeVerticalSize()) {
    const DrawingObjectRelativeVerticalSize size = properties.RelativeVerticalSize();
    builder.WriteShapeIntegerProperty(u"sizerelv", static_cast<int32_t>(size.from));
    builder.WriteShapeIntegerProperty(u"pctVert", size.height / 100);
  }
  if (properties.UsePercentOffset()) {
    if (properties.PercentHorizontalOffset() != 0)
      builder.WriteShapeIntegerProperty(u"pctHorizPos", properties.PercentHorizontalOffset() / 100);
    if (properties.PercentVerticalOffset() != 0)
      builder.WriteShapeIntegerProperty(u"pctVertPos", properties.PercentVerticalOffset() / 100);
  }
  std::u16string name = run.Name();
  while (!name.empty() && name.back() == u' ') name.pop_back();
  while (!name.empty() && name.front() == u' ') name.erase(name.begin());
  if (!name.empty()) {
    // The name is text from the document: escaped like text so that it cannot carry RTF.
    builder.OpenGroup();
    builder.WriteCommand("\\sp");
    builder.WriteShapePropertyName(u"wzName");
    builder.OpenGroup();
    builder.WriteCommand("\\sv");
    builder.WriteText(name);
    builder.CloseGroup();
    builder.CloseGroup();
  }

  if (const FloatingObjectPictureContent* picture = run.PictureContent()) {
    const PictureSource source{picture->Image().Image(), run.ScaleX(), run.ScaleY()};
    ExportPictureWith(
        builder, source, content.RtfOptions().Compatibility().DuplicateObjectAsMetafile(),
        [&builder] {
          builder.OpenGroup();
          builder.WriteCommand("\\sp");
          builder.WriteShapePropertyName(u"pib");
          builder.OpenGroup();
          builder.WriteCommand("\\sv");
        },
        [&builder] {
          builder.CloseGroup();
          builder.CloseGroup();
        },
        [&builder] {
          builder.OpenGroup();
          builder.WriteCommand("\\shprslt");
          builder.WriteCommand("\\par");
          builder.WriteCommand("\\pard");
        },
        [&builder] { builder.CloseGroup(); });
  } else if (TextBoxContentType* text_box = run.Content().TextBox()) {
    const qw::TextBoxProperties& box =
        static_cast<const TextBoxFloatingObjectContent&>(run.Content()).TextBoxProperties();
    const std::pair<bool, std::pair<std::u16string_view, int32_t>> margins[] = {
        {box.UseLeftMargin(), {u"dxTextLeft", box.LeftMargin()}},
        {box.UseRightMargin(), {u"dxTextRight", box.RightMargin()}},
        {box.UseTopMargin(), {u"dyTextTop", box.TopMargin()}},
        {box.UseBottomMargin(), {u"dyTextBottom", box.BottomMargin()}}};
    for (const auto& [used, property] : margins) {
      if (used) builder.WriteShapeIntegerProperty(property.first, emu(property.second));
    }
    if (box.UseResizeShapeToFitText())
      builder.WriteShapeBoolProperty(u"fFitShapeToText", box.ResizeShapeToFitText());
    if (box.UseWrapText() && !box.WrapText()) builder.WriteShapeIntegerProperty(u"WrapText", 2);
    builder.OpenGroup();
    builder.WriteCommand("\\shptxt");
    content.PerformExportPieceTable(text_box->PieceTable(),
                                    [&content] { content.ExportTextBoxContent(); });
    builder.CloseGroup();
  }
  builder.CloseGroup();
  builder.CloseGroup();
}

}  // namespace qw::rtf
