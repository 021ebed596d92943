// Pictures as "\pict" groups with their bytes in hexadecimal (inline ones in "\*\shppict", a WMF
// one bare), floating objects as "\shp" groups with their position and drawing properties.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/core/importer_options.h"
#include "formats/rtf/export/exporter.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"

namespace qw::rtf {
namespace {

// Compared below with the left and right wrap distances alone; the top and bottom distances are
// written whenever they are set.
constexpr int32_t kDefaultSideDistanceEmu = 114305;

// The image is held by reference, so it must outlive this struct and the exporters that copy it.
// The scales are percentages, 100 meaning the goal size unchanged.
struct PictureSource {
  const OfficeImage& image;
  float scale_x;
  float scale_y;
};

// Writes one picture group: the header with the picture's sizes and scale, then its bytes. The
// descendants give the format keyword, the sizes and the bytes of their format.
class PictureExporter {
 public:
  // The builder is kept as a pointer and the source is copied. The copy still refers to the
  // caller's image, so both the builder and the image must stay alive until Export returns.
  PictureExporter(Builder& builder, const PictureSource& source)
      : builder_(&builder), source_(source) {}
  // Virtual because the factory hands out descendants through a pointer to this base.
  virtual ~PictureExporter() = default;
  PictureExporter(const PictureExporter&) = delete;
  PictureExporter& operator=(const PictureExporter&) = delete;

  // The exporter for the image in this format; none when the image cannot give its bytes in
  // it. Metafiles and JPEG go as they are, every other raster as PNG.
  static std::unique_ptr<PictureExporter> CreateRtfPictureExporter(Builder& builder,
                                                                   const PictureSource& source,
                                                                   OfficeImageFormat format);

  // Fetches the bytes before opening the group, so an exception while the image is encoded leaves
  // no half-written picture in the output. Empty bytes are not checked here: the callers decide
  // beforehand whether the image can give its data.
  void Export() {
    std::vector<uint8_t> bytes = GetImageData();
    builder_->OpenGroup();
    WritePictureHeader();
    builder_->WriteStreamAsHex(bytes);
    builder_->CloseGroup();
  }

 protected:
  const OfficeImage& Image() const { return source_.image; }
  // In hundredths of a millimetre.
  virtual Size GetPictureSize() const { return Image().SizeInHundredthsOfMillimeter(); }
  // In twips.
  virtual Size GetDesiredSize() const { return Image().SizeInTwips(); }
  // In percent.
  virtual std::pair<double, double> GetScale() const { return {source_.scale_x, source_.scale_y}; }
  // The keyword must name the same format that GetImageData returns, since a reader decodes the
  // hexadecimal data by it.
  virtual std::string_view GetFormatKeyword() const = 0;
  virtual std::vector<uint8_t> GetImageData() const = 0;

 private:
  // Writes what has to stand before the picture data. The size and the goal are halved together
  // and the scale is doubled to match, so the displayed size stays the same apart from rounding.
  void WritePictureHeader() {
    const Size size = GetPictureSize();
    const Size goal = GetDesiredSize();
    int64_t w = size.cx;
    int64_t h = size.cy;
    int64_t gw = goal.cx;
    int64_t gh = goal.cy;
    auto [sx, sy] = GetScale();
    // The reader keeps goals within 16 bits: larger pictures go at half size and twice the
    // scale.
    while (gw > 32767 || gh > 32767) {
      // A goal of 40000 by 10000 twips at 100 percent becomes 20000 by 5000 at 200 percent after
      // one pass. Both sides are halved even when one alone is too large, which keeps the
      // proportions.
      w /= 2;
      h /= 2;
      gw /= 2;
      gh /= 2;
      sx *= 2;
      sy *= 2;
    }
    // Rounds, then keeps the result between 1 and INT32_MAX. A side that halving brought down to
    // 0, or a scale of 0.4 percent, goes out as 1, so the picture never gets a zero size or scale.
    const auto at_least_one = [](double value) {
      return static_cast<int32_t>(std::clamp<double>(std::round(value), 1, INT32_MAX));
    };
    builder_->WriteCommand("\\pict");
    // The format keyword follows \pict directly, ahead of the sizes that describe the picture.
    builder_->WriteCommand(GetFormatKeyword());
    // The size goes in hundredths of a millimetre and the goal below in twips, so the two pairs of
    // numbers differ even for an unscaled picture.
    builder_->WriteCommand("\\picw", at_least_one(static_cast<double>(w)));
    builder_->WriteCommand("\\pich", at_least_one(static_cast<double>(h)));
    builder_->WriteCommand("\\picwgoal", at_least_one(static_cast<double>(gw)));
    builder_->WriteCommand("\\pichgoal", at_least_one(static_cast<double>(gh)));
    builder_->WriteCommand("\\picscalex", at_least_one(sx));
    builder_->WriteCommand("\\picscaley", at_least_one(sy));
    // The address goes in a group of its own marked with \*, which readers that do not know the
    // keyword skip whole. It has to come before the hexadecimal data, and it goes through
    // WriteText because it is content and not a keyword.
    if (!Image().Uri().empty()) {
      builder_->OpenGroup();
      builder_->WriteCommand("\\*\\dximageuri");
      builder_->WriteText(Image().Uri());
      builder_->CloseGroup();
    }
  }

  Builder* builder_;  // not owned
  PictureSource source_;
};

// Adds nothing to the base; it groups the two metafile exporters the way BitmapPictureExporter
// groups the raster ones.
class MetafilePictureExporter : public PictureExporter {
 public:
  using PictureExporter::PictureExporter;
};

// Serves two cases: a picture stored as WMF, and the metafile copy of a picture stored in another
// format. GetImageData tells them apart by the stored format.
class WmfPictureExporter final : public MetafilePictureExporter {
 public:
  using MetafilePictureExporter::MetafilePictureExporter;

 protected:
  std::string_view GetFormatKeyword() const override { return "\\wmetafile8"; }
  // A WMF picture gives its own bytes; any other picture the metafile copy it can make.
  std::vector<uint8_t> GetImageData() const override {
    if (Image().RawFormat() == OfficeImageFormat::Wmf)
      return Image().GetImageBytes(OfficeImageFormat::Wmf);
    return Image().GetWmfImageBytes();
  }
};

class EmfPictureExporter final : public MetafilePictureExporter {
 public:
  using MetafilePictureExporter::MetafilePictureExporter;

 protected:
  std::string_view GetFormatKeyword() const override { return "\\emfblip"; }
  std::vector<uint8_t> GetImageData() const override {
    return Image().GetImageBytes(OfficeImageFormat::Emf);
  }
};

// Fetches the bytes in the one format that a descendant names, so a raster descendant supplies
// just its keyword and its format.
class BitmapPictureExporter : public PictureExporter {
 public:
  using PictureExporter::PictureExporter;

 protected:
  // Has to agree with GetFormatKeyword of the same class.
  virtual OfficeImageFormat GetBitmapFormat() const = 0;
  std::vector<uint8_t> GetImageData() const override {
    return Image().GetImageBytes(GetBitmapFormat());
  }
};

class JpegPictureExporter final : public BitmapPictureExporter {
 public:
  using BitmapPictureExporter::BitmapPictureExporter;

 protected:
  std::string_view GetFormatKeyword() const override { return "\\jpegblip"; }
  OfficeImageFormat GetBitmapFormat() const override { return OfficeImageFormat::Jpeg; }
};

class PngPictureExporter final : public BitmapPictureExporter {
 public:
  using BitmapPictureExporter::BitmapPictureExporter;

 protected:
  std::string_view GetFormatKeyword() const override { return "\\pngblip"; }
  OfficeImageFormat GetBitmapFormat() const override { return OfficeImageFormat::Png; }
};

// Asks the image first whether it can give the bytes, and returns null when it cannot. Callers
// must test the result; they then write no \pict group at all.
std::unique_ptr<PictureExporter> PictureExporter::CreateRtfPictureExporter(
    Builder& builder, const PictureSource& source, OfficeImageFormat format) {
  switch (format) {
    case OfficeImageFormat::Emf:
      if (!source.image.CanGetImageBytes(format)) return nullptr;
      return std::make_unique<EmfPictureExporter>(builder, source);
    case OfficeImageFormat::Jpeg:
      if (!source.image.CanGetImageBytes(format)) return nullptr;
      return std::make_unique<JpegPictureExporter>(builder, source);
    case OfficeImageFormat::Wmf:
      if (!source.image.CanGetImageBytes(format)) return nullptr;
      return std::make_unique<WmfPictureExporter>(builder, source);
    // Formats without a case of their own end here. The question put to the image is about PNG and
    // not about the stored format, because PNG is what PngPictureExporter will request.
    default:
      if (!source.image.CanGetImageBytes(OfficeImageFormat::Png)) return nullptr;
      return std::make_unique<PngPictureExporter>(builder, source);
  }
}

// Where a picture goes: the groups around the picture and around its metafile copy.
class PictureExportStrategy {
 public:
  virtual ~PictureExportStrategy() = default;

  // A WMF picture goes alone. A picture whose bytes cannot be given in its format leaves the
  // wrapper empty. With a metafile copy asked for, a WMF of the picture follows in the copy
  // groups when the image can give one.
  void Export(Builder& builder, const PictureSource& source, bool duplicate_as_metafile) {
    // The stored format drives everything below: WMF skips the wrapper and the copy, since it is
    // already the metafile that a copy would hold.
    const OfficeImageFormat stored = source.image.RawFormat();
    if (stored == OfficeImageFormat::Wmf) {
      if (auto exporter = PictureExporter::CreateRtfPictureExporter(builder, source, stored))
        exporter->Export();
      return;
    }
    OpenPicture(builder);
    if (auto exporter = PictureExporter::CreateRtfPictureExporter(builder, source, stored))
      exporter->Export();
    ClosePicture(builder);
    // The flag is tested first, so no metafile is made when no copy is wanted. The test for empty
    // bytes comes before the groups are opened and keeps a copy without data out of the file.
    if (!duplicate_as_metafile || source.image.GetWmfImageBytes().empty()) return;
    OpenMetafileCopy(builder);
    // Built directly and not through the factory, because the line above has already found that
    // the metafile bytes exist. The stored format is not WMF here, so the exporter takes
    // GetWmfImageBytes, the same source that was tested.
    WmfPictureExporter(builder, source).Export();
    CloseMetafileCopy(builder);
  }

 protected:
  virtual void OpenPicture(Builder& builder) = 0;
  virtual void ClosePicture(Builder& builder) = 0;
  virtual void OpenMetafileCopy(Builder& builder) = 0;
  virtual void CloseMetafileCopy(Builder& builder) = 0;
};

// Produces {\*\shppict{\pict...}} and, with a copy, {\nonshppict{\pict...}} after it. Readers that
// take the first group ignore the second, so the picture does not show twice.
class InlinePictureExportStrategy final : public PictureExportStrategy {
 protected:
  void OpenPicture(Builder& builder) override {
    builder.OpenGroup();
    builder.WriteCommand("\\*\\shppict");
  }
  void ClosePicture(Builder& builder) override { builder.CloseGroup(); }
  void OpenMetafileCopy(Builder& builder) override {
    builder.OpenGroup();
    builder.WriteCommand("\\nonshppict");
  }
  void CloseMetafileCopy(Builder& builder) override { builder.CloseGroup(); }
};

// The picture is the value of the drawing property pib, so it sits inside a \sp group with a name
// and a \sv value.
class FloatingObjectPictureExportStrategy final : public PictureExportStrategy {
 protected:
  void OpenPicture(Builder& builder) override {
    builder.OpenGroup();
    builder.WriteCommand("\\sp");
    builder.WriteShapePropertyName(u"pib");
    // This second group holds the value and stays open for the \pict group that Export writes
    // next.
    builder.OpenGroup();
    builder.WriteCommand("\\sv");
  }
  // Two groups to close: the inner one of \sv, then the outer one of \sp.
  void ClosePicture(Builder& builder) override {
    builder.CloseGroup();
    builder.CloseGroup();
  }
  // Opens a single group, unlike OpenPicture, so its counterpart closes just one. The \pard clears
  // paragraph formatting for the paragraph that holds the copy.
  void OpenMetafileCopy(Builder& builder) override {
    builder.OpenGroup();
    builder.WriteCommand("\\shprslt");
    builder.WriteCommand("\\par");
    builder.WriteCommand("\\pard");
  }
  void CloseMetafileCopy(Builder& builder) override { builder.CloseGroup(); }
};

// A quarter turn, 5400000 in the model, becomes 5898240. The product is taken in 64 bits because
// it passes the 32-bit range even at one degree.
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
  // Has to come before the picture and inside the group just opened, so that the formatting
  // applies to the picture and ends with the group.
  content.WriteRunCharacterProperties(run, nullptr);
  // The source refers to the image owned by the run; it is used up within this call, so nothing
  // outlives the run.
  const PictureSource source{run.Image().Image(), run.ScaleX(), run.ScaleY()};
  InlinePictureExportStrategy().Export(
      builder, source, content.RtfOptions().Compatibility().DuplicateObjectAsMetafile());
  builder.CloseGroup();
}

// Writes the shape in a fixed order: position and wrapping keywords, drawing properties, then the
// picture or the text box. The two outer groups stay open throughout, which puts everything below
// inside \shpinst.
void ExportFloatingObject(ContentExporter& content, const FloatingObjectAnchorRun& run) {
  Builder& builder = content.RtfBuilder();
  const qw::FloatingObjectProperties& properties = run.FloatingObjectProperties();
  const qw::Shape& shape = run.Shape();
  const DocumentModelUnitConverter& units = content.CustomModel().UnitConverter();
  // Two units are in play: the \shp position keywords take twips, while the drawing properties for
  // lengths take EMU.
  const auto twips = [&units](int32_t value) { return units.ModelUnitsToTwips(value); };
  const auto emu = [&units](int32_t value) { return units.ModelUnitsToEmu(value); };

  // Kept in 64 bits so that the shifts and the sums for the right and bottom edges cannot overflow
  // before they are clamped.
  int64_t left = twips(properties.HorizontalOffset());
  int64_t top = twips(properties.VerticalOffset());
  int64_t width = twips(properties.ActualWidth());
  int64_t height = twips(properties.ActualHeight());
  // A rotation that is not set counts as 0, so the exchange of width and height below does not
  // happen.
  const int32_t rotation = shape.UseRotation() ? shape.Rotation() : 0;
  // The reader exchanges width and height of a shape turned near 90° or 270° about its centre;
  // the inverse keeps the shape where it was.
  int64_t degrees = (int64_t{rotation} / 60000) % 360;
  // The remainder keeps the sign of the rotation: a turn of -90 degrees becomes 270 and falls into
  // the second range below.
  if (degrees < 0) degrees += 360;
  // The centre stays in place. A shape at 500, 500 that is 2000 wide and 1000 high moves to 1000,
  // 0 and becomes 1000 by 2000; its centre is 1500, 1000 both times. The shifts use the old sizes,
  // so they must come before the swap.
  if ((degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315)) {
    left += (width - height) / 2;
    top += (height - width) / 2;
    std::swap(width, height);
  }
  // Sums beyond the 32-bit range stop at its ends and do not wrap round to the other sign.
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
  using Wrap = DrawingObjectTextWrapType;
  // Maps by name, so the order of the model's enumeration does not matter here. None and Inline
  // share the value 3; a type that is not listed gets no \shpwr.
  static constexpr std::pair<Wrap, int32_t> kWraps[] = {{Wrap::None, 3},   {Wrap::TopAndBottom, 1},
                                                        {Wrap::Square, 2}, {Wrap::Inline, 3},
                                                        {Wrap::Tight, 4},  {Wrap::Through, 5}};
  for (const auto& [wrap, value] : kWraps) {
    if (wrap == properties.TextWrapType()) builder.WriteCommand("\\shpwr", value);
  }
  // Written just for a shape without wrapping; fBehindDocument below carries the same flag for the
  // other wrap types too.
  if (properties.TextWrapType() == Wrap::None)
    builder.WriteCommand("\\shpfblwtxt", properties.IsBehindDoc() ? 1 : 0);
  // The keyword is a coarse choice: anything but page and column goes as margin. \shpbxignore then
  // tells readers to go by the posrelh property, which is written below under the same condition
  // and distinguishes more cases.
  if (properties.UseHorizontalPositionType()) {
    using H = RichEditShapeRelativeHorizontalPosition;
    const H from = properties.HorizontalPositionType();
    builder.WriteCommand(from == H::Page     ? "\\shpbxpage"
                         : from == H::Column ? "\\shpbxcolumn"
                                             : "\\shpbxmargin");
    builder.WriteCommand("\\shpbxignore");
  }
  // Works as the horizontal case does, but here the fallback is the paragraph and posrelv carries
  // the exact value.
  if (properties.UseVerticalPositionType()) {
    using V = RichEditShapeRelativeVerticalPosition;
    const V from = properties.VerticalPositionType();
    builder.WriteCommand(from == V::Page     ? "\\shpbypage"
                         : from == V::Margin ? "\\shpbymargin"
                                             : "\\shpbypara");
    builder.WriteCommand("\\shpbyignore");
  }
  if (properties.ZOrder() != 0) builder.WriteCommand("\\shpz", properties.ZOrder());
  // The enumeration's own number goes into the file, so renumbering the model's values would
  // change the output.
  if (properties.UseTextWrapSide())
    builder.WriteCommand("\\shpwrk", static_cast<int32_t>(properties.TextWrapSide()));
  if (properties.UseLocked() && properties.Locked()) builder.WriteCommand("\\shplockanchor");

  // Written whenever the rotation is set, even at 0, with the original angle and not the one
  // reduced to whole degrees.
  if (shape.UseRotation()) builder.WriteShapeIntegerProperty(u"rotation", RtfAngle(rotation));
  const AlphaColor outline = shape.OutlineColor();
  // Both forms of an absent colour turn the line off. This is tested whether or not the outline
  // colour is marked as set.
  if (outline == 0 || outline == 0x00FFFFFF) builder.WriteShapeIntegerProperty(u"fLine", 0);
  if (shape.UseOutlineWidth() && shape.OutlineWidth() > 0) {
    builder.WriteShapeIntegerProperty(u"lineWidth", emu(shape.OutlineWidth()));
    if (shape.UseOutlineColor() && outline != 0)
      builder.WriteShapeColorProperty(u"lineColor", outline);
  }
  // The fill is stated in both cases, so the result does not depend on what a reader assumes for a
  // shape that says nothing.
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
    // The model's value is the index: 0 gives 1, 1 gives 3, 2 stays 2 and 3 gives 0, while the
    // rest stay as they are. The values must stay within the eight entries, and a reordered
    // enumeration needs a reordered table.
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
  // Compared in model units: the reader's conversion of the default from EMU does not come back
  // to exactly 114305.
  const int32_t default_side_distance = units.EmuToModelUnits(kDefaultSideDistanceEmu);
  // A side distance equal to the default is left out even when it is set; a reader then applies
  // its own default.
  if (properties.UseLeftDistance() && properties.LeftDistance() != default_side_distance)
    builder.WriteShapeIntegerProperty(u"dxWrapDistLeft", emu(properties.LeftDistance()));
  if (properties.UseRightDistance() && properties.RightDistance() != default_side_distance)
    builder.WriteShapeIntegerProperty(u"dxWrapDistRight", emu(properties.RightDistance()));
  if (properties.UseTopDistance())
    builder.WriteShapeIntegerProperty(u"dyWrapDistTop", emu(properties.TopDistance()));
  if (properties.UseBottomDistance())
    builder.WriteShapeIntegerProperty(u"dyWrapDistBottom", emu(properties.BottomDistance()));
  // The division drops the remainder, so a width of 5050 goes out as 50.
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
    // Each direction is tested on its own, so an offset of 0 is left out while the other one is
    // still written.
    if (properties.PercentHorizontalOffset() != 0)
      builder.WriteShapeIntegerProperty(u"pctHorizPos", properties.PercentHorizontalOffset() / 100);
    if (properties.PercentVerticalOffset() != 0)
      builder.WriteShapeIntegerProperty(u"pctVertPos", properties.PercentVerticalOffset() / 100);
  }
  // Works on a copy, so the run keeps its name. Only plain spaces are trimmed, and a name made of
  // nothing else writes no property.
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

  // Picture content is tried first, then a text box. A shape with neither keeps the position and
  // properties written above and has no content group.
  if (const FloatingObjectPictureContent* picture = run.PictureContent()) {
    const PictureSource source{picture->Image().Image(), run.ScaleX(), run.ScaleY()};
    FloatingObjectPictureExportStrategy().Export(
        builder, source, content.RtfOptions().Compatibility().DuplicateObjectAsMetafile());
  } else if (TextBoxContentType* text_box = run.Content().TextBox()) {
    // The cast relies on the branch condition: content that returns a text box is taken to be a
    // TextBoxFloatingObjectContent.
    const qw::TextBoxProperties& box =
        static_cast<const TextBoxFloatingObjectContent&>(run.Content()).TextBoxProperties();
    // Pairs each margin's flag with its property and value, so that one loop leaves out the unset
    // ones and converts the others to EMU.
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
    // Wrapping is mentioned only when it is explicitly turned off; the value 2 then stands for no
    // wrapping.
    if (box.UseWrapText() && !box.WrapText()) builder.WriteShapeIntegerProperty(u"WrapText", 2);
    builder.OpenGroup();
    builder.WriteCommand("\\shptxt");
    // The text box has a piece table of its own, which is exported through the same content
    // exporter. Its output must land before the \shptxt group is closed.
    content.PerformExportPieceTable(text_box->PieceTable(),
                                    [&content] { content.ExportTextBoxContent(); });
    builder.CloseGroup();
  }
  // Closes \shpinst first and then \shp, the two groups opened at the start.
  builder.CloseGroup();
  builder.CloseGroup();
}

}  // namespace qw::rtf
