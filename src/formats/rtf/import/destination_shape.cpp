#include "formats/rtf/import/destination_shape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "formats/rtf/import/destination_picture.h"
#include "formats/rtf/import/image_info.h"
#include "formats/rtf/import/importer.h"
#include "model/core/unit_converters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {
namespace {

constexpr int32_t kTextBoxShapeType = FloatingObjectImportInfo::kTextBoxShapeType;
constexpr int32_t kPictureFrameShapeType = 75;
constexpr int32_t kDefaultSideDistance = 114305;  // EMU
constexpr int32_t kDefaultLineWidth = 9525;       // EMU
constexpr uint32_t kBlack = 0xFF000000;

ShapeInstanceDestination* CurrentShape(Importer& importer) {
  return dynamic_cast<ShapeInstanceDestination*>(&importer.Destination());
}

template <typename F>
void WithShape(Importer& importer, F&& f) {
  if (ShapeInstanceDestination* shape = CurrentShape(importer)) f(*shape);
}

bool LookupOwn(const KeywordTranslatorTable& table, Importer& importer, std::string_view keyword,
               int32_t value, bool has_value) {
  TranslateKeywordEvent handler = table.TryGetValue(keyword);
  if (!handler) return false;
  handler(importer, value, has_value);
  return true;
}

TranslateKeywordEvent BinHandler() {
  return DestinationBase::DefaultKeywordHT().TryGetValue("bin");
}

template <void (RtfFloatingObjectImportInfo::*kSetter)(int32_t)>
void RectangleHandler(Importer& i, int32_t v, bool h) {
  if (!h) return;
  WithShape(i, [&](ShapeInstanceDestination& d) {
    (d.FloatingObjectImportInfo().*kSetter)(v);
    d.FloatingObjectImportInfo().SetIsFloatingObject(true);
  });
}

void ZOrderHandler(Importer& i, int32_t v, bool h) {
  WithShape(i, [&](ShapeInstanceDestination& d) { d.FloatingObject().SetZOrder(h ? v : 0); });
}

template <RichEditShapeRelativeHorizontalPosition kType>
void HorizontalTypeHandler(Importer& i, int32_t, bool) {
  WithShape(
      i, [](ShapeInstanceDestination& d) { d.FloatingObject().SetHorizontalPositionType(kType); });
}

template <RichEditShapeRelativeVerticalPosition kType>
void VerticalTypeHandler(Importer& i, int32_t, bool) {
  WithShape(i,
            [](ShapeInstanceDestination& d) { d.FloatingObject().SetVerticalPositionType(kType); });
}

void WrapHandler(Importer& i, int32_t v, bool h) {
  if (!h) return;
  // Other numbers leave the wrapping as it is.
  using W = DrawingObjectTextWrapType;
  static constexpr std::pair<int32_t, W> kTypes[] = {
      {1, W::TopAndBottom}, {2, W::Square}, {4, W::Tight}, {5, W::Through}};
  for (const auto& entry : kTypes) {
    if (entry.first != v) continue;
    const W type = entry.second;
    WithShape(i, [&](ShapeInstanceDestination& d) { d.FloatingObject().SetTextWrapType(type); });
  }
}

void WrapSideHandler(Importer& i, int32_t v, bool h) {
  // Sides beyond the model's four name none: the side stays as it was.
  if (!h || v < 0 || v > 3) return;
  WithShape(i, [&](ShapeInstanceDestination& d) {
    d.FloatingObject().SetTextWrapSide(static_cast<DrawingObjectTextWrapSide>(v));
  });
}

void BelowTextHandler(Importer& i, int32_t v, bool h) {
  if (!h) return;
  WithShape(i, [&](ShapeInstanceDestination& d) {
    if (d.FloatingObject().TextWrapType() == DrawingObjectTextWrapType::None)
      d.FloatingObject().SetIsBehindDoc(v != 0);
  });
}

void LockAnchorHandler(Importer& i, int32_t, bool) {
  WithShape(i, [](ShapeInstanceDestination& d) { d.FloatingObject().SetLocked(true); });
}

void ShapeTextHandler(Importer& i, int32_t, bool) {
  ShapeInstanceDestination* d = CurrentShape(i);
  if (!d) return;
  d->ShapeProperties().Set(u"shapeType", ShapePropertyValue(kTextBoxShapeType));
  d->FloatingObjectImportInfo().SetIsFloatingObject(true);
  ShapeState& state = *d->State();
  if (!state.text_box_content) {
    state.text_box_content = TextBoxContentType::Create(i.GetDocumentModel());
    state.import_info.SetTextBoxContent(state.text_box_content);
  }
  i.SetDestination(std::make_unique<ShapeTextDestination>(i, *state.text_box_content));
}

void PropertyHandler(Importer& i, int32_t, bool) {
  ShapeInstanceDestination* d = CurrentShape(i);
  if (!d) return;
  const std::shared_ptr<ShapeState>& state = d->State();
  i.SetDestination(std::make_unique<ShapePropertyDestination>(
      i, std::shared_ptr<ShapeProperties>(state, &state->properties)));
}

void InstanceHandler(Importer& i, int32_t, bool) {
  ShapeInstanceDestination* d = CurrentShape(i);
  if (!d) return;
  i.SetDestination(std::make_unique<ShapeInstanceDestination>(i, d->State()));
}

void AddInstanceKeywords(KeywordTranslatorTable& t) {
  t.Add("bin", BinHandler());
  t.Add("shpleft", RectangleHandler<&RtfFloatingObjectImportInfo::SetLeft>);
  t.Add("shpright", RectangleHandler<&RtfFloatingObjectImportInfo::SetRight>);
  t.Add("shptop", RectangleHandler<&RtfFloatingObjectImportInfo::SetTop>);
  t.Add("shpbottom", RectangleHandler<&RtfFloatingObjectImportInfo::SetBottom>);
  t.Add("shpz", ZOrderHandler);
  t.Add("shpbxpage", HorizontalTypeHandler<RichEditShapeRelativeHorizontalPosition::Page>);
  t.Add("shpbxmargin", HorizontalTypeHandler<RichEditShapeRelativeHorizontalPosition::Margin>);
  t.Add("shpbxcolumn", HorizontalTypeHandler<RichEditShapeRelativeHorizontalPosition::Column>);
  t.Add("shpbypage", VerticalTypeHandler<RichEditShapeRelativeVerticalPosition::Page>);
  t.Add("shpbymargin", VerticalTypeHandler<RichEditShapeRelativeVerticalPosition::Margin>);
  t.Add("shpbypara", VerticalTypeHandler<RichEditShapeRelativeVerticalPosition::Paragraph>);
  t.Add("shpwr", WrapHandler);
  t.Add("shpwrk", WrapSideHandler);
  t.Add("shpfblwtxt", BelowTextHandler);
  t.Add("shplockanchor", LockAnchorHandler);
  t.Add("shptxt", ShapeTextHandler);
  t.Add("sp", PropertyHandler);
}

constexpr std::array<std::u16string_view, 34> kIntegerPropertyNames = {u"posh",
                                                                       u"posrelh",
                                                                       u"posv",
                                                                       u"posrelv",
                                                                       u"fLayoutInCell",
                                                                       u"fAllowOverlap",
                                                                       u"fBehindDocument",
                                                                       u"fPseudoInline",
                                                                       u"fHidden",
                                                                       u"dxWrapDistLeft",
                                                                       u"dxWrapDistRight",
                                                                       u"dyWrapDistTop",
                                                                       u"dyWrapDistBottom",
                                                                       u"dxTextLeft",
                                                                       u"dxTextRight",
                                                                       u"dyTextTop",
                                                                       u"dyTextBottom",
                                                                       u"fFitShapeToText",
                                                                       u"fRotateText",
                                                                       u"WrapText",
                                                                       u"fLockAspectRatio",
                                                                       u"fillColor",
                                                                       u"fLine",
                                                                       u"fFilled",
                                                                       u"lineWidth",
                                                                       u"lineColor",
                                                                       u"rotation",
                                                                       u"pctHoriz",
                                                                       u"pctVert",
                                                                       u"sizerelh",
                                                                       u"sizerelv",
                                                                       u"pctHorizPos",
                                                                       u"pctVertPos",
                                                                       u"shapeType"};

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    char16_t x = a[k];
    char16_t y = b[k];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

bool IsIntegerProperty(const std::u16string& name) {
  return std::any_of(kIntegerPropertyNames.begin(), kIntegerPropertyNames.end(),
                     [&](std::u16string_view known) { return EqualsIgnoreCase(known, name); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Property set

void ShapeProperties::Set(const std::u16string& name, ShapePropertyValue value) {
  values_.insert_or_assign(name, std::move(value));
}

const ShapePropertyValue* ShapeProperties::Find(std::u16string_view name) const {
  auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

bool ShapeProperties::HasIntegerProperty(std::u16string_view name) const {
  const ShapePropertyValue* value = Find(name);
  return value && value->HasIntegerValue();
}

bool ShapeProperties::HasStringProperty(std::u16string_view name) const {
  const ShapePropertyValue* value = Find(name);
  return value && value->HasStringValue();
}

int32_t ShapeProperties::GetIntegerPropertyValue(std::u16string_view name) const {
  const ShapePropertyValue* value = Find(name);
  return value ? value->IntegerValue() : 0;
}

std::u16string ShapeProperties::GetStringPropertyValue(std::u16string_view name) const {
  const ShapePropertyValue* value = Find(name);
  return value ? value->StringValue() : std::u16string();
}

uint32_t ShapeProperties::GetColorPropertyValue(std::u16string_view name) const {
  const auto bgr = static_cast<uint32_t>(GetIntegerPropertyValue(name));
  const uint32_t red = bgr & 0xFF;
  const uint32_t green = (bgr >> 8) & 0xFF;
  const uint32_t blue = (bgr >> 16) & 0xFF;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

// ---------------------------------------------------------------------------------------------
// Instance and shape

ShapeState::ShapeState(Importer& importer)
    : import_info(&importer.PieceTable()), text_box_content(nullptr) {}

ShapeInstanceDestination::ShapeInstanceDestination(Importer& importer)
    : ShapeInstanceDestination(importer, std::make_shared<ShapeState>(importer)) {}

ShapeInstanceDestination::ShapeInstanceDestination(Importer& importer,
                                                   std::shared_ptr<ShapeState> state)
    : DestinationBase(importer), state_(std::move(state)) {}

std::unique_ptr<DestinationBase> ShapeInstanceDestination::CreateClone() {
  return std::make_unique<ShapeInstanceDestination>(GetImporter(), state_);
}

std::unique_ptr<DestinationBase> ShapeDestination::CreateClone() {
  return std::make_unique<ShapeDestination>(GetImporter(), State());
}

bool ShapeInstanceDestination::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                                  bool has_parameter) {
  return LookupOwn(*KeywordHT(), GetImporter(), keyword, parameter_value, has_parameter);
}

void ShapeInstanceDestination::NestedGroupFinished(DestinationBase& nested) {
  auto* story = dynamic_cast<DestinationPieceTable*>(&nested);
  if (story && story->GetPieceTable() != GetPieceTable()) story->FinalizePieceTableCreation();
}

bool ShapeInstanceDestination::ShouldSwapSize(int32_t angle) {
  constexpr int32_t kFullTurn = 360 * 65536;
  int32_t a = angle % kFullTurn;
  if (a < 0) a += kFullTurn;
  return (a >= 45 * 65536 && a < 135 * 65536) || (a >= 225 * 65536 && a < 315 * 65536);
}

void ShapeInstanceDestination::BeforePopRtfState() {
  if (state_->import_info.ShouldIgnore()) return;
  ApplyProperties();
  PlaceObject();
}

void ShapeInstanceDestination::ApplyProperties() {
  Importer& importer = GetImporter();
  const DocumentModelUnitConverter& units = importer.UnitConverter();
  const rtf::ShapeProperties& p = state_->properties;
  RtfFloatingObjectImportInfo& info = state_->import_info;
  qw::FloatingObjectProperties& floating = info.FloatingObjectProperties();
  qw::Shape& shape = info.Shape();
  qw::TextBoxProperties& text_box = info.TextBoxProperties();
  const auto has = [&](const char16_t* name) { return p.HasIntegerProperty(name); };
  const auto get = [&](const char16_t* name) { return p.GetIntegerPropertyValue(name); };
  const auto emu = [&](int32_t value) { return units.EmuToModelUnits(value); };

  if (has(u"shapeType")) info.SetShapeType(static_cast<int16_t>(get(u"shapeType")));
  if (has(u"posh") && get(u"posh") >= 0 && get(u"posh") <= 5)
    floating.SetHorizontalPositionAlignment(
        static_cast<RichEditShapeHorizontalAlignment>(get(u"posh")));
  if (has(u"posrelh")) {
    using H = RichEditShapeRelativeHorizontalPosition;
    static constexpr H kTypes[] = {H::Margin,       H::Page,         H::Column,
                                   H::Character,    H::LeftMargin,   H::RightMargin,
                                   H::InsideMargin, H::OutsideMargin};
    const int32_t v = get(u"posrelh");
    if (v >= 0 && v < 8) floating.SetHorizontalPositionType(kTypes[v]);
  }
  const auto percent = [](int32_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 100, INT32_MIN, INT32_MAX));
  };
  if (has(u"pctHorizPos")) floating.SetPercentHorizontalOffset(percent(get(u"pctHorizPos")));
  if (has(u"pctVertPos")) floating.SetPercentVerticalOffset(percent(get(u"pctVertPos")));
  if (has(u"posv") && get(u"posv") >= 0 && get(u"posv") <= 5)
    floating.SetVerticalPositionAlignment(
        static_cast<RichEditShapeVerticalAlignment>(get(u"posv")));
  if (has(u"posrelv")) {
    using V = RichEditShapeRelativeVerticalPosition;
    static constexpr V kTypes[] = {V::Margin,       V::Page,         V::Paragraph,
                                   V::Line,         V::TopMargin,    V::BottomMargin,
                                   V::InsideMargin, V::OutsideMargin};
    const int32_t v = get(u"posrelv");
    if (v >= 0 && v < 8) floating.SetVerticalPositionType(kTypes[v]);
  }
  if (has(u"fLayoutInCell")) floating.SetLayoutInTableCell(get(u"fLayoutInCell") != 0);
  if (has(u"fAllowOverlap")) floating.SetAllowOverlap(get(u"fAllowOverlap") != 0);
  if (has(u"fBehindDocument")) floating.SetIsBehindDoc(get(u"fBehindDocument") != 0);
  if (has(u"fPseudoInline")) floating.SetPseudoInline(get(u"fPseudoInline") != 0);
  if (has(u"fHidden")) floating.SetHidden(get(u"fHidden") != 0);
  floating.SetLeftDistance(
      emu(has(u"dxWrapDistLeft") ? get(u"dxWrapDistLeft") : kDefaultSideDistance));
  floating.SetRightDistance(
      emu(has(u"dxWrapDistRight") ? get(u"dxWrapDistRight") : kDefaultSideDistance));
  if (has(u"dyWrapDistTop")) floating.SetTopDistance(emu(get(u"dyWrapDistTop")));
  if (has(u"dyWrapDistBottom")) floating.SetBottomDistance(emu(get(u"dyWrapDistBottom")));
  if (has(u"fLockAspectRatio")) floating.SetLockAspectRatio(get(u"fLockAspectRatio") != 0);
  const int32_t rotation = has(u"rotation") ? get(u"rotation") : 0;
  if (has(u"rotation")) shape.SetRotation(units.FDToModelUnits(rotation));

  // The rectangle's differences in 64 bits: corners from a file may lie anywhere.
  const auto twips = [&](int64_t v) {
    return units.TwipsToModelUnits(
        static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
  };
  int32_t x = twips(info.Left());
  int32_t y = twips(info.Top());
  const int32_t w = std::max(1, twips(int64_t{info.Right()} - info.Left()));
  const int32_t h = std::max(1, twips(int64_t{info.Bottom()} - info.Top()));
  if (ShouldSwapSize(rotation)) {
    x = static_cast<int32_t>(std::clamp<int64_t>(x - (int64_t{h} - w) / 2, INT32_MIN, INT32_MAX));
    y = static_cast<int32_t>(std::clamp<int64_t>(y - (int64_t{w} - h) / 2, INT32_MIN, INT32_MAX));
    floating.SetActualSize({h, w});
  } else {
    floating.SetActualSize({w, h});
  }
  floating.SetOffset({x, y});

  if (has(u"dxTextLeft")) text_box.SetLeftMargin(emu(get(u"dxTextLeft")));
  if (has(u"dxTextRight")) text_box.SetRightMargin(emu(get(u"dxTextRight")));
  if (has(u"dyTextTop")) text_box.SetTopMargin(emu(get(u"dyTextTop")));
  if (has(u"dyTextBottom")) text_box.SetBottomMargin(emu(get(u"dyTextBottom")));
  if (has(u"fFitShapeToText")) text_box.SetResizeShapeToFitText(get(u"fFitShapeToText") != 0);
  if (has(u"WrapText")) text_box.SetWrapText(get(u"WrapText") != 2);
  if (has(u"pctHoriz")) {
    const int32_t from = has(u"sizerelh") ? get(u"sizerelh") : 1;
    floating.SetRelativeHorizontalSize(
        {percent(get(u"pctHoriz")), from >= 0 && from <= 5
                                        ? static_cast<DrawingObjectRelativeFromHorizontal>(from)
                                        : DrawingObjectRelativeFromHorizontal::Margin});
  }
  if (has(u"pctVert")) {
    const int32_t from = has(u"sizerelv") ? get(u"sizerelv") : 1;
    floating.SetRelativeVerticalSize(
        {percent(get(u"pctVert")), from >= 0 && from <= 5
                                       ? static_cast<DrawingObjectRelativeFromVertical>(from)
                                       : DrawingObjectRelativeFromVertical::Margin});
  }
  if (!has(u"fLine") || get(u"fLine") != 0) {
    const bool picture_frame = info.ShapeType() == kPictureFrameShapeType;
    if (has(u"lineWidth"))
      shape.SetOutlineWidth(emu(get(u"lineWidth")));
    else if (!picture_frame)
      shape.SetOutlineWidth(emu(kDefaultLineWidth));
    if (has(u"lineColor"))
      shape.SetOutlineColor(p.GetColorPropertyValue(u"lineColor"));
    else if (!picture_frame)
      shape.SetOutlineColor(kBlack);
  }
  if ((!has(u"fFilled") || get(u"fFilled") != 0) && has(u"fillColor"))
    shape.SetFillColor(p.GetColorPropertyValue(u"fillColor"));
  if (p.HasStringProperty(u"wzName") && !p.GetStringPropertyValue(u"wzName").empty())
    info.SetName(p.GetStringPropertyValue(u"wzName"));
}

namespace {

bool InShapeFieldResult(Importer& importer) {
  const std::vector<RtfFieldInfo>& fields = importer.GetPieceTableInfo().Fields();
  return !fields.empty() && fields.back().is_shape && fields.back().field != nullptr;
}

// The scale in percent that makes `natural` `wanted`, at least 1.
int32_t ScalePercent(int32_t wanted, int32_t natural) {
  const double percent = 100.0 * wanted / natural;
  return static_cast<int32_t>(std::clamp(std::round(percent), 1.0, 100000.0));
}

}  // namespace

void ShapeInstanceDestination::PlaceObject() {
  Importer& importer = GetImporter();
  RtfFloatingObjectImportInfo& info = state_->import_info;
  const ShapePropertyValue* pib = state_->properties.Find(u"pib");
  std::shared_ptr<ImageInfo> image = pib ? pib->ObjectValue() : nullptr;
  if (image) {
    if (image->RtfImage())
      info.SetImage(image->RtfImage()->CreateCopy(importer.SimpleModel().ImageCache(),
                                                  image->RtfImage()->SharedImage()));
    if (InShapeFieldResult(importer) && info.Bottom() <= 0) {
      // A picture in line with the text is written into a SHAPE field's result with its
      // rectangle ending on the line (top at minus its height); placed as a floating object from
      // the page it would land above the page. It stands in the line at the rectangle's size.
      const Size natural = image->SizeInModelUnits();
      const Size size = info.FloatingObjectProperties().ActualSize();
      if (natural.cx > 0 && natural.cy > 0) {
        image->SetScaleX(ScalePercent(size.cx, natural.cx));
        image->SetScaleY(ScalePercent(size.cy, natural.cy));
      }
      DestinationPieceTable::InsertImage(importer, image.get());
    } else if (!info.InsertFloatingObject(importer.Position())) {
      DestinationPieceTable::InsertImage(importer, image.get());
    }
  } else if (info.ShapeType() == kTextBoxShapeType && state_->text_box_content) {
    info.InsertFloatingObject(importer.Position());
  } else {
    return;
  }
  DestinationPieceTable::ResetParagraphPropertiesKeywordHandler(importer, 0, false);
  if (!info.IsFloatingObject()) importer.InsertParagraph();
  info.SetShouldIgnore(true);
  state_->properties.Set(u"pib", ShapePropertyValue(0));
}

const KeywordTranslatorTable& ShapeInstanceDestination::InstanceKeywordTable() {
  static const KeywordTranslatorTable kTable({AddInstanceKeywords});
  return kTable;
}

const KeywordTranslatorTable& ShapeDestination::ShapeKeywordTable() {
  static const KeywordTranslatorTable kTable({AddInstanceKeywords}, {{"shpinst", InstanceHandler}});
  return kTable;
}

// ---------------------------------------------------------------------------------------------
// Properties

ShapePropertyDestination::ShapePropertyDestination(Importer& importer,
                                                   std::shared_ptr<ShapeProperties> properties)
    : DestinationBase(importer), properties_(std::move(properties)) {}

std::unique_ptr<DestinationBase> ShapePropertyDestination::CreateClone() {
  auto clone = std::make_unique<ShapePropertyDestination>(GetImporter(), properties_);
  clone->property_name_ = property_name_;
  return clone;
}

bool ShapePropertyDestination::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                                  bool has_parameter) {
  return LookupOwn(*KeywordHT(), GetImporter(), keyword, parameter_value, has_parameter);
}

void ShapePropertyDestination::NestedGroupFinished(DestinationBase& nested) {
  if (auto* name = dynamic_cast<ShapePropertyNameDestination*>(&nested)) {
    std::u16string value = name->Value();
    if (!value.empty()) property_name_ = std::move(value);
    return;
  }
  if (property_name_.empty()) return;
  if (auto* pib = dynamic_cast<ShapePropertyPIBDestination*>(&nested))
    properties_->Set(property_name_, ShapePropertyValue(pib->ImageInfo()));
  else if (auto* number = dynamic_cast<ShapePropertyIntegerValueDestination*>(&nested))
    properties_->Set(property_name_, ShapePropertyValue(number->Value()));
  else if (auto* text = dynamic_cast<ShapePropertyStringValueDestination*>(&nested))
    properties_->Set(property_name_, ShapePropertyValue(text->Value()));
}

const KeywordTranslatorTable& ShapePropertyDestination::PropertyKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("bin", BinHandler());
    t.Add(
        "sn", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<ShapePropertyNameDestination>(i));
        });
    t.Add(
        "sv", +[](Importer& i, int32_t, bool) {
          auto* d = dynamic_cast<ShapePropertyDestination*>(&i.Destination());
          if (!d || d->PropertyName().empty()) return;
          const std::u16string& name = d->PropertyName();
          if (name == u"pib")
            i.SetDestination(std::make_unique<ShapePropertyPIBDestination>(i));
          else if (IsIntegerProperty(name))
            i.SetDestination(std::make_unique<ShapePropertyIntegerValueDestination>(i));
          else
            i.SetDestination(std::make_unique<ShapePropertyStringValueDestination>(i));
        });
    return t;
  }();
  return kTable;
}

std::unique_ptr<DestinationBase> ShapePropertyIntegerValueDestination::CreateClone() {
  auto clone = std::make_unique<ShapePropertyIntegerValueDestination>(GetImporter());
  clone->value_ = value_;
  return clone;
}

void ShapePropertyIntegerValueDestination::ProcessCharCore(char16_t ch) {
  // A number is short: a longer text does not parse anyway.
  if (str_value_.size() < 32) str_value_.push_back(ch);
}

void ShapePropertyIntegerValueDestination::BeforePopRtfState() {
  const std::string text = Utf16ToUtf8(str_value_);
  int32_t parsed = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [next, error] = std::from_chars(begin, end, parsed);
  if (error == std::errc() && next == end && begin != end) value_ = parsed;
}

std::unique_ptr<DestinationBase> ShapePropertyStringValueDestination::CreateClone() {
  auto clone = std::make_unique<ShapePropertyStringValueDestination>(GetImporter());
  clone->value_ = value_;
  return clone;
}

std::unique_ptr<DestinationBase> ShapePropertyPIBDestination::CreateClone() {
  auto clone = std::make_unique<ShapePropertyPIBDestination>(GetImporter());
  clone->image_info_ = image_info_;
  return clone;
}

bool ShapePropertyPIBDestination::ProcessKeywordCore(std::string_view keyword, int32_t, bool) {
  if (keyword != "pict") return false;
  GetImporter().SetDestination(std::make_unique<PictureDestination>(GetImporter()));
  return true;
}

void ShapePropertyPIBDestination::NestedGroupFinished(DestinationBase& nested) {
  if (auto* picture = dynamic_cast<PictureDestination*>(&nested))
    image_info_ = std::shared_ptr<rtf::ImageInfo>(picture->GetImageInfo());
}

// ---------------------------------------------------------------------------------------------
// Text box story

ShapeTextDestination::ShapeTextDestination(Importer& importer, TextBoxContentType& content)
    : DestinationPieceTable(importer, content.PieceTable()), content_(&content) {}

std::unique_ptr<DestinationBase> ShapeTextDestination::CreateClone() {
  return std::make_unique<ShapeTextDestination>(GetImporter(), *content_);
}

}  // namespace qw::rtf
