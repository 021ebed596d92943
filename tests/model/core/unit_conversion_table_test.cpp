// Every conversion of the unit converters over edge values (zero, ±1, the integer limits,
// fractions near .01 and .99, huge and tiny floats, resolutions of 0), compared bit for bit
// with a digest of the results the converters gave when this table was recorded. A row that
// differs names the conversion and the converter; the test prints the whole table it found, so
// a deliberate change shows every row it touches.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/core/layout_unit_converters.h"
#include "model/core/measurement_units.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

// Folds a series of results into one 64-bit value with the FNV-1a hash. The order of the Add calls
// counts, so a digest fixes the inputs, their order and the order of the conversions in a row;
// swapping two lines in a row's body changes it although no conversion changed. Since only the
// final value is kept, a difference does not tell which input caused it.
class Digest {
 public:
  void Add(int64_t v) {
    // Takes the bytes lowest first by shifting, not from memory, so the digest does not depend on
    // the byte order of the machine. The value 1 gives the byte 01 and seven zero bytes, -1 gives
    // eight bytes FF.
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  // Widening keeps the sign, so -1 feeds the same bytes as int32_t and as int64_t. A conversion
  // whose result type grows to 64 bits keeps its digest as long as the values stay equal.
  void Add(int32_t v) { Add(int64_t{v}); }
  void Add(bool v) { Add(int64_t{v}); }
  // Hashes the bits and not the value, so 0.0f and -0.0f differ and a change in the last bit of a
  // result shows. Bit 40 lies above the 32 bits of the float and marks the type: 1.0f becomes
  // 0x1003F800000, which the integer 0x3F800000 does not match. A double fits none of the
  // overloads better than the others, so a conversion that returns one does not compile here.
  void Add(float v) { Add(int64_t{std::bit_cast<uint32_t>(v)} | (int64_t{1} << 40)); }
  // The enumerator's number goes into the digest, so renumbering the enumeration changes the
  // Scales rows even if the converters still return the same names.
  void Add(GraphicsUnit v) { Add(static_cast<int64_t>(v)); }
  // The fields go in one after the other, so a result with its two fields exchanged gives another
  // digest unless they are equal.
  void Add(Size v) { Add(v.cx), Add(v.cy); }
  void Add(Point v) { Add(v.x), Add(v.y); }
  void Add(const Rect& v) { Add(v.left), Add(v.top), Add(v.right), Add(v.bottom); }
  void Add(const RectF& v) { Add(v.x), Add(v.y), Add(v.width), Add(v.height); }
  uint64_t Value() const { return hash_; }

 private:
  // The product is meant to wrap modulo 2^64, which unsigned arithmetic guarantees. Because each
  // step starts from the previous hash, the same bytes in another order give another result.
  void Byte(uint8_t b) { hash_ = (hash_ ^ b) * 1099511628211ull; }
  // A start of 0 would lose leading zeros: (0 ^ 0) * 1099511628211 stays 0, so a row that begins
  // with zero results would look the same however many of them there are.
  uint64_t hash_ = 14695981039346656037ull;
};

// The 39 values and their order are part of the recorded digests, and Sizes, Points and Rects are
// built from them by index, so adding, removing or moving one changes almost the whole table.
// 107374183 is the first integer whose twentyfold exceeds INT32_MAX (2147483660 against
// 2147483647), while INT32_MAX / 20 = 107374182 still fits with 2147483640. The neighbours 299 to
// 301 and 1439 to 1441 show on which side of a multiple a rounding changes.
const std::vector<int32_t> kInts = {0,
                                    1,
                                    -1,
                                    2,
                                    -3,
                                    99,
                                    -99,
                                    101,
                                    -101,
                                    199,
                                    -199,
                                    144099,
                                    7,
                                    14,
                                    15,
                                    16,
                                    -15,
                                    -16,
                                    24,
                                    299,
                                    300,
                                    301,
                                    -301,
                                    1439,
                                    1440,
                                    1441,
                                    -1441,
                                    12345,
                                    -12345,
                                    1000000,
                                    3381901,
                                    107374183,
                                    -107374183,
                                    INT32_MAX / 20,
                                    INT32_MIN / 20,
                                    INT32_MAX - 1,
                                    INT32_MIN + 1,
                                    INT32_MAX,
                                    INT32_MIN};
// Inputs for the 64-bit overloads. The values beyond the 32-bit limits show a conversion that
// narrows on the way, and 2^53 + 1 is the first positive integer that a double cannot hold, so a
// calculation that passes through double can differ there from one in whole numbers.
const std::vector<int64_t> kLongs = {0,
                                     1,
                                     -1,
                                     15,
                                     -15,
                                     16,
                                     -299,
                                     int64_t{1} << 40,
                                     -(int64_t{1} << 40),
                                     INT32_MAX,
                                     INT32_MIN,
                                     (int64_t{1} << 53) + 1,
                                     INT64_MAX / 4,
                                     INT64_MIN / 4,
                                     INT64_MAX,
                                     INT64_MIN};
// Holds both zeros, since a conversion may keep or lose the sign of -0.0f, and 3e9f, which exceeds
// int32_t but not int64_t. Infinity and NaN are not among the inputs. As with the integers, RectFs
// picks its fields by index, so the order matters to the digests.
const std::vector<float> kFloats = {0.0f,   -0.0f,  1.0f,   -1.0f,     0.01f,      0.99f, -0.01f,
                                    -0.99f, 1.01f,  1.99f,  -1.99f,    0.5f,       -0.5f, 2.5f,
                                    14.99f, 15.01f, 0.2f,   1234.567f, -1234.567f, 1e9f,  -1e9f,
                                    3e9f,   1e30f,  -1e30f, 1e-30f,    -1e-30f};
// 3 and 14.4 put fractions of .01 and .99 under the up-rounding of documents and twips.
const std::vector<float> kDpis = {0.0f, 3.0f, 14.4f, 72.0f, 96.0f, 150.7f, 1440.0f};

// Pairs the list with itself read backwards: the first size is made of 0 and INT32_MIN, the last
// of INT32_MIN and 0, and the middle one, at index 19, of 299 twice. Large and small values thus
// meet in one size, which shows a result computed from the wrong field.
std::vector<Size> Sizes() {
  std::vector<Size> sizes;
  for (size_t i = 0; i < kInts.size(); ++i)
    sizes.push_back({kInts[i], kInts[kInts.size() - 1 - i]});
  return sizes;
}
// Exchanges the two fields of each size. As the pairs in Sizes are symmetric, this gives the same
// pairs of numbers in the opposite order.
std::vector<Point> Points() {
  std::vector<Point> points;
  for (Size s : Sizes()) points.push_back({s.cy, s.cx});
  return points;
}
// Takes four values at the distances 0, 3, 7 and 11 and wraps around at the end, so each field
// runs through all of kInts once. The first rectangle is made of 0, 2, 101 and 144099; the last,
// at index 38, of INT32_MIN and, after wrapping, the values at 2, 6 and 10: -1, -99 and -199.
// Nothing sorts the edges, so rectangles with crossed edges are among the inputs.
std::vector<Rect> Rects() {
  std::vector<Rect> rects;
  const size_t n = kInts.size();
  for (size_t i = 0; i < n; ++i)
    rects.push_back({kInts[i], kInts[(i + 3) % n], kInts[(i + 7) % n], kInts[(i + 11) % n]});
  return rects;
}
// Uses the same distances over the 26 floats; the first rectangle is made of 0, -1, -0.99 and 0.5.
// Width and height run through the whole list too, so negative ones occur.
std::vector<RectF> RectFs() {
  std::vector<RectF> rects;
  const size_t n = kFloats.size();
  for (size_t i = 0; i < n; ++i)
    rects.push_back(
        {kFloats[i], kFloats[(i + 3) % n], kFloats[(i + 7) % n], kFloats[(i + 11) % n]});
  return rects;
}

// Each input of a kind, and each input with each resolution (or pair of resolutions).
template <typename T, typename Op>
void Over(Digest& d, const std::vector<T>& values, Op op) {
  // The result type of op selects the Add overload, so one helper serves integers, floats and
  // shapes alike.
  for (const T& v : values) d.Add(op(v));
}
// Adds the results for all values at the first resolution, then those at the next: with kInts 7 *
// 39 = 273 results. Exchanging the two loops would change each digest made here.
template <typename T, typename Op>
void OverDpi(Digest& d, const std::vector<T>& values, Op op) {
  for (float dpi : kDpis)
    for (const T& v : values) d.Add(op(v, dpi));
}
// Runs through all 7 * 7 = 49 pairs of resolutions, 49 * 39 = 1911 results for a list of 39
// shapes. The pairs with different resolutions matter most: with equal ones, a conversion that
// mixed up dpi_x and dpi_y would go unnoticed.
template <typename T, typename Op>
void OverDpiPairs(Digest& d, const std::vector<T>& values, Op op) {
  for (float dpi_x : kDpis)
    for (float dpi_y : kDpis)
      for (const T& v : values) d.Add(op(v, dpi_x, dpi_y));
}

using Rows = std::map<std::string, uint64_t>;

// Adds 17 rows for one converter, each named by the converter, a dot and the conversion. Overloads
// of one name share a row, so a differing row can stem from the integer, the float or the shape
// form; comparing with the neighbouring rows helps to narrow it down.
void AddLayoutRows(Rows& rows, const std::string& name, const DocumentLayoutUnitConverter& c) {
  // Gives each row a fresh digest, so a change in one conversion leaves the other rows alone. The
  // assignment replaces an existing entry without notice, so op must be unique among the rows of
  // one converter.
  const auto row = [&](const char* op, const std::function<void(Digest&)>& body) {
    Digest d;
    body(d);
    rows[name + "." + op] = d.Value();
  };
  // These values need no input, so each is added once. If this row differs together with many
  // others of the same converter, a changed scale or resolution is a likely common cause.
  row("Scales", [&](Digest& d) {
    d.Add(c.Dpi()), d.Add(c.FontSizeScale()), d.Add(c.FontSizeScaleForPrinting());
    d.Add(c.GetFontUnit()), d.Add(c.GraphicsPageScale()), d.Add(c.GetGraphicsPageUnit());
    d.Add(c.ScreenDpi()), d.Add(c.ScreenDpiX()), d.Add(c.ScreenDpiY());
  });
  row("DocumentsToFontUnitsF",
      [&](Digest& d) { Over(d, kFloats, [&](float v) { return c.DocumentsToFontUnitsF(v); }); });
  // The parameter type of each lambda picks the overload of DocumentsToLayoutUnits. It has to be
  // the exact type: with int32_t in place of float, for example, the call would compile but test
  // another form.
  row("DocumentsToLayoutUnits", [&](Digest& d) {
    Over(d, kInts, [&](int32_t v) { return c.DocumentsToLayoutUnits(v); });
    Over(d, Rects(), [&](const Rect& v) { return c.DocumentsToLayoutUnits(v); });
    Over(d, RectFs(), [&](const RectF& v) { return c.DocumentsToLayoutUnits(v); });
  });
  row("InchesToFontUnitsF",
      [&](Digest& d) { Over(d, kFloats, [&](float v) { return c.InchesToFontUnitsF(v); }); });
  row("LayoutUnitsToDocuments", [&](Digest& d) {
    Over(d, Rects(), [&](const Rect& v) { return c.LayoutUnitsToDocuments(v); });
    Over(d, RectFs(), [&](const RectF& v) { return c.LayoutUnitsToDocuments(v); });
  });
  row("LayoutUnitsToHundredthsOfInch", [&](Digest& d) {
    Over(d, kInts, [&](int32_t v) { return c.LayoutUnitsToHundredthsOfInch(v); });
    Over(d, Sizes(), [&](Size v) { return c.LayoutUnitsToHundredthsOfInch(v); });
  });
  // Shapes are converted with a resolution for each axis, plain numbers with one. The last two
  // calls cover the overloads that take no resolution.
  row("LayoutUnitsToPixels", [&](Digest& d) {
    OverDpi(d, kInts, [&](int32_t v, float dpi) { return c.LayoutUnitsToPixels(v, dpi); });
    OverDpiPairs(d, Sizes(),
                 [&](Size v, float x, float y) { return c.LayoutUnitsToPixels(v, x, y); });
    OverDpiPairs(d, Points(),
                 [&](Point v, float x, float y) { return c.LayoutUnitsToPixels(v, x, y); });
    OverDpiPairs(d, Rects(),
                 [&](const Rect& v, float x, float y) { return c.LayoutUnitsToPixels(v, x, y); });
    Over(d, kInts, [&](int32_t v) { return c.LayoutUnitsToPixels(v); });
    Over(d, Sizes(), [&](Size v) { return c.LayoutUnitsToPixels(v); });
  });
  row("LayoutUnitsToPixelsF", [&](Digest& d) {
    OverDpi(d, kFloats, [&](float v, float dpi) { return c.LayoutUnitsToPixelsF(v, dpi); });
  });
  row("LayoutUnitsToPointsF",
      [&](Digest& d) { Over(d, kFloats, [&](float v) { return c.LayoutUnitsToPointsF(v); }); });
  // The 32-bit and the 64-bit overload are both called, the latter with inputs that the former
  // could not take.
  row("LayoutUnitsToTwips", [&](Digest& d) {
    Over(d, kInts, [&](int32_t v) { return c.LayoutUnitsToTwips(v); });
    Over(d, kLongs, [&](int64_t v) { return c.LayoutUnitsToTwips(v); });
  });
  row("MillimetersToFontUnitsF",
      [&](Digest& d) { Over(d, kFloats, [&](float v) { return c.MillimetersToFontUnitsF(v); }); });
  // Mirrors LayoutUnitsToPixels, except that the last call without a resolution takes rectangles
  // where the other direction takes sizes.
  row("PixelsToLayoutUnits", [&](Digest& d) {
    OverDpi(d, kInts, [&](int32_t v, float dpi) { return c.PixelsToLayoutUnits(v, dpi); });
    OverDpiPairs(d, Sizes(),
                 [&](Size v, float x, float y) { return c.PixelsToLayoutUnits(v, x, y); });
    OverDpiPairs(d, Points(),
                 [&](Point v, float x, float y) { return c.PixelsToLayoutUnits(v, x, y); });
    OverDpiPairs(d, Rects(),
                 [&](const Rect& v, float x, float y) { return c.PixelsToLayoutUnits(v, x, y); });
    Over(d, kInts, [&](int32_t v) { return c.PixelsToLayoutUnits(v); });
    Over(d, Rects(), [&](const Rect& v) { return c.PixelsToLayoutUnits(v); });
  });
  row("PixelsToLayoutUnitsF", [&](Digest& d) {
    OverDpi(d, kFloats, [&](float v, float dpi) { return c.PixelsToLayoutUnitsF(v, dpi); });
  });
  // Joins the integer form and the F form, which gives a float; the type mark in Digest keeps
  // their results apart.
  row("PointsToFontUnits", [&](Digest& d) {
    Over(d, kInts, [&](int32_t v) { return c.PointsToFontUnits(v); });
    Over(d, kFloats, [&](float v) { return c.PointsToFontUnitsF(v); });
  });
  row("PointsToLayoutUnits", [&](Digest& d) {
    Over(d, kInts, [&](int32_t v) { return c.PointsToLayoutUnits(v); });
    Over(d, kFloats, [&](float v) { return c.PointsToLayoutUnitsF(v); });
  });
  // In the recorded table this row is the same for Documents and all four Pixels converters, and
  // different for Twips.
  row("SnapToPixels", [&](Digest& d) {
    OverDpi(d, kInts, [&](int32_t v, float dpi) { return c.SnapToPixels(v, dpi); });
  });
  row("TwipsToLayoutUnits", [&](Digest& d) {
    Over(d, kInts, [&](int32_t v) { return c.TwipsToLayoutUnits(v); });
    Over(d, kLongs, [&](int64_t v) { return c.TwipsToLayoutUnits(v); });
  });
}

// Puts both directions into one digest under the plain name, without a conversion added to it:
// first to layout units, then back to model units, each for integers and then floats. The way back
// starts from the same input lists and not from the results of the way there, so this is no round
// trip.
void AddModelToLayoutRows(Rows& rows, const std::string& name,
                          const DocumentModelUnitToLayoutUnitConverter& c) {
  Digest d;
  Over(d, kInts, [&](int32_t v) { return c.ToLayoutUnits(v); });
  Over(d, kFloats, [&](float v) { return c.ToLayoutUnits(v); });
  Over(d, kInts, [&](int32_t v) { return c.ToModelUnits(v); });
  Over(d, kFloats, [&](float v) { return c.ToModelUnits(v); });
  rows[name] = d.Value();
}

// Covers the twips model converter and what is built on it: 38 rows named Model, 25 ModelToLayout,
// 5 Editor and 1 for ConvertMeasurementValue. The converter c is declared first and therefore
// outlives the converters constructed from it further down.
void AddModelRows(Rows& rows) {
  const DocumentModelUnitTwipsConverter c;
  const auto row = [&](const char* op, const std::function<void(Digest&)>& body) {
    Digest d;
    body(d);
    rows[std::string("Model.") + op] = d.Value();
  };
  using T = DocumentModelUnitTwipsConverter;
  using IntOp = int32_t (T::*)(int32_t) const;
  using FloatOp = float (T::*)(float) const;
  using SizeOp = Size (T::*)(Size) const;
  // The member pointer type IntOp selects the overload. Names such as TwipsToModelUnits also exist
  // for Size, and taking their address without a target type would be ambiguous.
  const std::pair<const char*, IntOp> int_ops[] = {
      {"TwipsToModelUnits", &T::TwipsToModelUnits},
      {"PointsToModelUnits", &T::PointsToModelUnits},
      {"EmuToModelUnits", &T::EmuToModelUnits},
      {"ModelUnitsToEmu", &T::ModelUnitsToEmu},
      {"HundredthsOfInchToModelUnits", &T::HundredthsOfInchToModelUnits},
      {"HundredthsOfMillimeterToModelUnits", &T::HundredthsOfMillimeterToModelUnits},
      {"HundredthsOfMillimeterToModelUnitsRound", &T::HundredthsOfMillimeterToModelUnitsRound},
      {"DocumentsToModelUnits", &T::DocumentsToModelUnits},
      {"FDToModelUnits", &T::FDToModelUnits},
      {"ModelUnitsToTwips", &T::ModelUnitsToTwips},
      {"ModelUnitsToHundredthsOfInch", &T::ModelUnitsToHundredthsOfInch},
      {"ModelUnitsToDegree", &T::ModelUnitsToDegree},
      {"ModelUnitsToFD", &T::ModelUnitsToFD},
      {"AdjAngleToModelUnits", &T::AdjAngleToModelUnits},
      {"ModelUnitsToAdjAngle", &T::ModelUnitsToAdjAngle},
  };
  for (const auto& [op, member] : int_ops) {
    // Not every compiler lets a lambda capture a structured binding, so the lambdas capture this
    // plain copy.
    const auto f = member;
    row(op, [&](Digest& d) { Over(d, kInts, [&](int32_t v) { return (c.*f)(v); }); });
  }
  const std::pair<const char*, FloatOp> float_ops[] = {
      {"MillimetersToModelUnitsF", &T::MillimetersToModelUnitsF},
      {"PointsToModelUnitsF", &T::PointsToModelUnitsF},
      {"CentimetersToModelUnitsF", &T::CentimetersToModelUnitsF},
      {"InchesToModelUnitsF", &T::InchesToModelUnitsF},
      {"PicasToModelUnitsF", &T::PicasToModelUnitsF},
      {"DocumentsToModelUnitsF", &T::DocumentsToModelUnitsF},
      {"ModelUnitsToTwipsF", &T::ModelUnitsToTwipsF},
      {"ModelUnitsToPointsF", &T::ModelUnitsToPointsF},
      {"ModelUnitsToPointsFRound", &T::ModelUnitsToPointsFRound},
      {"ModelUnitsToCentimetersF", &T::ModelUnitsToCentimetersF},
      {"ModelUnitsToInchesF", &T::ModelUnitsToInchesF},
      {"ModelUnitsToMillimetersF", &T::ModelUnitsToMillimetersF},
      {"ModelUnitsToDocumentsF", &T::ModelUnitsToDocumentsF},
  };
  for (const auto& [op, member] : float_ops) {
    const auto f = member;
    row(op, [&](Digest& d) { Over(d, kFloats, [&](float v) { return (c.*f)(v); }); });
  }
  // The same member names as in int_ops, this time resolved to the Size overloads. The suffix Size
  // in the row name keeps them from replacing the integer rows in the map.
  const std::pair<const char*, SizeOp> size_ops[] = {
      {"TwipsToModelUnitsSize", &T::TwipsToModelUnits},
      {"HundredthsOfInchToModelUnitsSize", &T::HundredthsOfInchToModelUnits},
      {"HundredthsOfMillimeterToModelUnitsSize", &T::HundredthsOfMillimeterToModelUnits},
      {"DocumentsToModelUnitsSize", &T::DocumentsToModelUnits},
      {"ModelUnitsToTwipsSize", &T::ModelUnitsToTwips},
      {"ModelUnitsToHundredthsOfMillimeterSize", &T::ModelUnitsToHundredthsOfMillimeter},
      {"ModelUnitsToHundredthsOfInchSize", &T::ModelUnitsToHundredthsOfInch},
  };
  for (const auto& [op, member] : size_ops) {
    const auto f = member;
    row(op, [&](Digest& d) { Over(d, Sizes(), [&](Size v) { return (c.*f)(v); }); });
  }
  // Takes the 64-bit and float forms together; the 32-bit forms have rows of their own through
  // int_ops.
  row("Emu", [&](Digest& d) {
    Over(d, kLongs, [&](int64_t v) { return c.EmuToModelUnitsL(v); });
    Over(d, kLongs, [&](int64_t v) { return c.ModelUnitsToEmuL(v); });
    Over(d, kInts, [&](int32_t v) { return c.EmuToModelUnitsF(v); });
    Over(d, kFloats, [&](float v) { return c.ModelUnitsToEmuF(v); });
  });
  // The input types differ by direction: degrees come in as floats, model units as integers.
  row("Angles", [&](Digest& d) {
    Over(d, kFloats, [&](float v) { return c.DegreeToModelUnits(v); });
    Over(d, kInts, [&](int32_t v) { return c.ModelUnitsToDegreeF(v); });
    Over(d, kInts, [&](int32_t v) { return c.ModelUnitsToRadians(v); });
  });
  // The resolution is passed explicitly at first; the last two calls use the overloads without
  // one.
  row("Pixels", [&](Digest& d) {
    OverDpi(d, kInts, [&](int32_t v, float dpi) { return c.PixelsToModelUnits(v, dpi); });
    OverDpiPairs(d, Sizes(),
                 [&](Size v, float x, float y) { return c.PixelsToModelUnits(v, x, y); });
    OverDpi(d, kInts, [&](int32_t v, float dpi) { return c.ModelUnitsToPixels(v, dpi); });
    OverDpi(d, kFloats, [&](float v, float dpi) { return c.ModelUnitsToPixelsF(v, dpi); });
    Over(d, kInts, [&](int32_t v) { return c.PixelsToModelUnits(v); });
    Over(d, Sizes(), [&](Size v) { return c.PixelsToModelUnits(v); });
  });

  const std::pair<const char*, DocumentLayoutUnit> layout_units[] = {
      {"Document", DocumentLayoutUnit::Document},
      {"Twip", DocumentLayoutUnit::Twip},
      {"Pixel", DocumentLayoutUnit::Pixel}};
  // Makes eight rows for each unit, seven with a given resolution and one, named screen, with the
  // resolution left out. In the recorded table the Document rows all agree, the Twip rows all
  // agree with SameUnit, and only the Pixel rows vary with the resolution; Pixel@screen equals
  // Pixel@96.
  for (const auto& [unit_name, unit] : layout_units) {
    for (float dpi : kDpis) {
      // std::to_string writes six decimals of the float's actual value, so 150.7f appears as
      // 150.699997 in the row name. Changing how the number is formatted would make these rows
      // count as missing. Only the digest is kept, so the converter is not needed after the call.
      AddModelToLayoutRows(rows,
                           std::string("ModelToLayout.") + unit_name + "@" + std::to_string(dpi),
                           *c.CreateConverterToLayoutUnits(unit, dpi));
    }
    AddModelToLayoutRows(rows, std::string("ModelToLayout.") + unit_name + "@screen",
                         *c.CreateConverterToLayoutUnits(unit));
  }
  AddModelToLayoutRows(rows, "ModelToLayout.SameUnit", SameUnitToLayoutUnitConverter());

  const CentimetersToModelUnitsConverter centimeters(c);
  const DocumentsToModelUnitsConverter documents(c);
  const InchesToModelUnitsConverter inches(c);
  const MillimetersToModelUnitsConverter millimeters(c);
  const PointsToModelUnitsConverter points(c);
  // Pointers to the common base let one loop serve the five converters above, which live until the
  // function ends.
  const std::pair<const char*, const UnitConverter*> editors[] = {{"Centimeters", &centimeters},
                                                                  {"Documents", &documents},
                                                                  {"Inches", &inches},
                                                                  {"Millimeters", &millimeters},
                                                                  {"Points", &points}};
  for (const auto& [unit_name, unit_editor] : editors) {
    const UnitConverter* editor = unit_editor;
    Digest d;
    // ToUnits and FromUnits both take the original floats, one after the other in a single digest.
    Over(d, kFloats, [&](float v) { return editor->ToUnits(v); });
    Over(d, kFloats, [&](float v) { return editor->FromUnits(v); });
    rows[std::string("Editor.") + unit_name] = d.Value();
  }

  Digest measurement;
  using U = RichEditDocumentUnit;
  // Goes through all 25 ordered pairs of the five units, including a unit converted to itself,
  // with 26 floats each: 650 results in one row. Both directions of a pair are covered separately.
  for (U from : {U::Document, U::Inch, U::Millimeter, U::Centimeter, U::Point})
    for (U to : {U::Document, U::Inch, U::Millimeter, U::Centimeter, U::Point})
      Over(measurement, kFloats, [&](float v) { return ConvertMeasurementValue(v, from, to); });
  rows["ConvertMeasurementValue"] = measurement.Value();
}

// Makes three rows for a unit system, split by the kind of input and not by conversion: integers,
// floats, and points with rectangles. A differing row therefore narrows the cause to a kind of
// overload, with the calls below as the list of candidates.
void AddUnitSystemRows(Rows& rows, const std::string& name, const UnitsConverter& c) {
  Digest ints, floats, shapes;
  Over(ints, kInts, [&](int32_t v) { return c.FromInch(v); });
  Over(ints, kInts, [&](int32_t v) { return c.FromLoMetric(v); });
  Over(ints, kInts, [&](int32_t v) { return c.FromMM(v); });
  Over(ints, kInts, [&](int32_t v) { return c.ToInch(v); });
  Over(ints, kInts, [&](int32_t v) { return c.ToLoMetric(v); });
  Over(ints, kInts, [&](int32_t v) { return c.ToMM(v); });
  Over(floats, kFloats, [&](float v) { return c.FromInch(v); });
  Over(floats, kFloats, [&](float v) { return c.FromMM(v); });
  Over(floats, kFloats, [&](float v) { return c.ToInch(v); });
  Over(floats, kFloats, [&](float v) { return c.ToLoMetric(v); });
  Over(floats, kFloats, [&](float v) { return c.ToMM(v); });
  // Points come before rectangles in the same digest, so a row named Coordinates covers both
  // overloads of each conversion.
  Over(shapes, Points(), [&](Point v) { return c.FromInch(v); });
  Over(shapes, Points(), [&](Point v) { return c.FromLoMetric(v); });
  Over(shapes, Points(), [&](Point v) { return c.FromMM(v); });
  Over(shapes, Points(), [&](Point v) { return c.ToInch(v); });
  Over(shapes, Points(), [&](Point v) { return c.ToLoMetric(v); });
  Over(shapes, Points(), [&](Point v) { return c.ToMM(v); });
  Over(shapes, Rects(), [&](const Rect& v) { return c.FromInch(v); });
  Over(shapes, Rects(), [&](const Rect& v) { return c.FromLoMetric(v); });
  Over(shapes, Rects(), [&](const Rect& v) { return c.FromMM(v); });
  Over(shapes, Rects(), [&](const Rect& v) { return c.ToInch(v); });
  Over(shapes, Rects(), [&](const Rect& v) { return c.ToLoMetric(v); });
  Over(shapes, Rects(), [&](const Rect& v) { return c.ToMM(v); });
  rows[name + ".Integers"] = ints.Value();
  rows[name + ".Floats"] = floats.Value();
  rows[name + ".Coordinates"] = shapes.Value();
}

// Computes the whole table anew: 6 layout converters with 17 rows each give 102, AddModelRows adds
// 69 and the three unit systems 9, together 180. The names passed here are the first part of the
// keys in kRecorded, so renaming one makes its rows count as missing.
Rows CurrentRows() {
  Rows rows;
  const auto documents =
      DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Document, 150.7f);
  const auto twips = DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Twip, 72);
  AddLayoutRows(rows, "Documents", *documents);
  AddLayoutRows(rows, "Twips", *twips);
  // The pixel converter depends on its resolution, so it gets four sets of rows. The resolution 0
  // is included to fix the results of that edge case as well.
  for (float dpi : {96.0f, 150.7f, 14.4f, 0.0f}) {
    AddLayoutRows(rows, "Pixels@" + std::to_string(dpi),
                  *DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, dpi));
  }
  AddModelRows(rows);
  AddUnitSystemRows(rows, "UnitSystem.None", UnitsConverter::Instance());
  AddUnitSystemRows(rows, "UnitSystem.Inches", InchesUnits::Instance());
  AddUnitSystemRows(rows, "UnitSystem.Millimeters", MillimetersUnits::Instance());
  return rows;
}

// Recorded from the converters as they were when each conversion was still written per unit.
const Rows kRecorded = {
    {"ConvertMeasurementValue", 0x1f21be385e9763f3ull},
    {"Documents.DocumentsToFontUnitsF", 0x00f55b8e920dc20aull},
    {"Documents.DocumentsToLayoutUnits", 0xe781a40b41d89b5bull},
    {"Documents.InchesToFontUnitsF", 0xec03471fffded2a8ull},
    {"Documents.LayoutUnitsToDocuments", 0xdcbc6f1e2770a641ull},
    {"Documents.LayoutUnitsToHundredthsOfInch", 0xce00c9d96d54dfa7ull},
    {"Documents.LayoutUnitsToPixels", 0xf6d4178dab41cc05ull},
    {"Documents.LayoutUnitsToPixelsF", 0x86526713c807f594ull},
    {"Documents.LayoutUnitsToPointsF", 0x645f41ef64f9b4baull},
    {"Documents.LayoutUnitsToTwips", 0x1ca988a2f13aceaaull},
    {"Documents.MillimetersToFontUnitsF", 0x6f3896a1b076550eull},
    {"Documents.PixelsToLayoutUnits", 0xbf9f4e2a8cb32b1eull},
    {"Documents.PixelsToLayoutUnitsF", 0x316848a1b75cbaa4ull},
    {"Documents.PointsToFontUnits", 0x2c243d9e09bdef7full},
    {"Documents.PointsToLayoutUnits", 0x2c243d9e09bdef7full},
    {"Documents.Scales", 0x88400dfbe24488b6ull},
    {"Documents.SnapToPixels", 0x7cee2e5804fea38full},
    {"Documents.TwipsToLayoutUnits", 0x8ee2dc722520c78cull},
    {"Editor.Centimeters", 0x4124974fcee16a4eull},
    {"Editor.Documents", 0x74a4d6bfd0bc23aeull},
    {"Editor.Inches", 0xdd65183e28158b65ull},
    {"Editor.Millimeters", 0xedfe23bbdcad8cccull},
    {"Editor.Points", 0x2f2140ef1080f1bdull},
    {"Model.AdjAngleToModelUnits", 0x324213bc799abfdfull},
    {"Model.Angles", 0xe217fdbff1b655c2ull},
    {"Model.CentimetersToModelUnitsF", 0x2ce85a683053d649ull},
    {"Model.DocumentsToModelUnits", 0xf9f961f099b4454eull},
    {"Model.DocumentsToModelUnitsF", 0x0d735f3ad6710d89ull},
    {"Model.DocumentsToModelUnitsSize", 0x070cc92e80dfb9d5ull},
    {"Model.Emu", 0xb39d149f45f41947ull},
    {"Model.EmuToModelUnits", 0xb779bf48399c642cull},
    {"Model.FDToModelUnits", 0x1122cc326bdf1e04ull},
    {"Model.HundredthsOfInchToModelUnits", 0x2f8014821f1800a0ull},
    {"Model.HundredthsOfInchToModelUnitsSize", 0x7d90329b1745f631ull},
    {"Model.HundredthsOfMillimeterToModelUnits", 0x637ad431e903e56eull},
    {"Model.HundredthsOfMillimeterToModelUnitsRound", 0x28c143d73f05fa77ull},
    {"Model.HundredthsOfMillimeterToModelUnitsSize", 0xd6f0a096c171dda9ull},
    {"Model.InchesToModelUnitsF", 0xe1f224b374057badull},
    {"Model.MillimetersToModelUnitsF", 0x1318d5860bd6922aull},
    {"Model.ModelUnitsToAdjAngle", 0x324213bc799abfdfull},
    {"Model.ModelUnitsToCentimetersF", 0x251fb51c7f43c50aull},
    {"Model.ModelUnitsToDegree", 0x3c883389a9144b5full},
    {"Model.ModelUnitsToDocumentsF", 0x3cf5b50bc80c512aull},
    {"Model.ModelUnitsToEmu", 0x137abc2d83979e70ull},
    {"Model.ModelUnitsToFD", 0xe3692c6151046d58ull},
    {"Model.ModelUnitsToHundredthsOfInch", 0xc9a4d9116163da80ull},
    {"Model.ModelUnitsToHundredthsOfInchSize", 0xff6d48889bfec605ull},
    {"Model.ModelUnitsToHundredthsOfMillimeterSize", 0xa730b2015aed6b9dull},
    {"Model.ModelUnitsToInchesF", 0x6baa37bc2a7541edull},
    {"Model.ModelUnitsToMillimetersF", 0x42f613cef4432fb3ull},
    {"Model.ModelUnitsToPointsF", 0x2943c079c9e2b388ull},
    {"Model.ModelUnitsToPointsFRound", 0x1d7a3b741759d4f6ull},
    {"Model.ModelUnitsToTwips", 0x324213bc799abfdfull},
    {"Model.ModelUnitsToTwipsF", 0x00f55b8e920dc20aull},
    {"Model.ModelUnitsToTwipsSize", 0x1f70fc08e452a76dull},
    {"Model.PicasToModelUnitsF", 0x18ce72340a9c5627ull},
    {"Model.Pixels", 0x6e28f2b6b841ac60ull},
    {"Model.PointsToModelUnits", 0xb4978fe955e98d4eull},
    {"Model.PointsToModelUnitsF", 0xe6c874e008e015acull},
    {"Model.TwipsToModelUnits", 0x324213bc799abfdfull},
    {"Model.TwipsToModelUnitsSize", 0x1f70fc08e452a76dull},
    {"ModelToLayout.Document@0.000000", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@14.400000", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@1440.000000", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@150.699997", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@3.000000", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@72.000000", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@96.000000", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Document@screen", 0x55d4f2cb8ede09c0ull},
    {"ModelToLayout.Pixel@0.000000", 0x3670c4aa007cd0a5ull},
    {"ModelToLayout.Pixel@14.400000", 0x147cc5afb739d90dull},
    {"ModelToLayout.Pixel@1440.000000", 0xb2321cf1842eaa28ull},
    {"ModelToLayout.Pixel@150.699997", 0xac160355122e4432ull},
    {"ModelToLayout.Pixel@3.000000", 0xd098609735a28bc5ull},
    {"ModelToLayout.Pixel@72.000000", 0x1f5845db54e02866ull},
    {"ModelToLayout.Pixel@96.000000", 0x2d58946c830879e6ull},
    {"ModelToLayout.Pixel@screen", 0x2d58946c830879e6ull},
    {"ModelToLayout.SameUnit", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@0.000000", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@14.400000", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@1440.000000", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@150.699997", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@3.000000", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@72.000000", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@96.000000", 0x1b917a2238f13c65ull},
    {"ModelToLayout.Twip@screen", 0x1b917a2238f13c65ull},
    {"Pixels@0.000000.DocumentsToFontUnitsF", 0x645f41ef64f9b4baull},
    {"Pixels@0.000000.DocumentsToLayoutUnits", 0x7bba6031549f6b85ull},
    {"Pixels@0.000000.InchesToFontUnitsF", 0x54f1de17561d7c88ull},
    {"Pixels@0.000000.LayoutUnitsToDocuments", 0xdcbc6f1e2770a641ull},
    {"Pixels@0.000000.LayoutUnitsToHundredthsOfInch", 0x0302cd300be5a245ull},
    {"Pixels@0.000000.LayoutUnitsToPixels", 0x9411c52c713279e5ull},
    {"Pixels@0.000000.LayoutUnitsToPixelsF", 0x80d287c6527780c5ull},
    {"Pixels@0.000000.LayoutUnitsToPointsF", 0xb36aa99c01919785ull},
    {"Pixels@0.000000.LayoutUnitsToTwips", 0x08fd0a89c6878385ull},
    {"Pixels@0.000000.MillimetersToFontUnitsF", 0x1363b5157d568778ull},
    {"Pixels@0.000000.PixelsToLayoutUnits", 0x4e57ebb800c8caa5ull},
    {"Pixels@0.000000.PixelsToLayoutUnitsF", 0x80d287c6527780c5ull},
    {"Pixels@0.000000.PointsToFontUnits", 0xe2430ee09ce9c530ull},
    {"Pixels@0.000000.PointsToLayoutUnits", 0x94ce4a931cf1f5e5ull},
    {"Pixels@0.000000.Scales", 0x298e39a5c9ba1e61ull},
    {"Pixels@0.000000.SnapToPixels", 0x7cee2e5804fea38full},
    {"Pixels@0.000000.TwipsToLayoutUnits", 0x08fd0a89c6878385ull},
    {"Pixels@14.400000.DocumentsToFontUnitsF", 0x645f41ef64f9b4baull},
    {"Pixels@14.400000.DocumentsToLayoutUnits", 0x8ca9fb680ebe2586ull},
    {"Pixels@14.400000.InchesToFontUnitsF", 0x54f1de17561d7c88ull},
    {"Pixels@14.400000.LayoutUnitsToDocuments", 0x42c99125a5f738b1ull},
    {"Pixels@14.400000.LayoutUnitsToHundredthsOfInch", 0x89d4c8fe3d921276ull},
    {"Pixels@14.400000.LayoutUnitsToPixels", 0x74bb7055b5ba2cd6ull},
    {"Pixels@14.400000.LayoutUnitsToPixelsF", 0x2832e4dfcec0f66eull},
    {"Pixels@14.400000.LayoutUnitsToPointsF", 0x77216b45679c9c39ull},
    {"Pixels@14.400000.LayoutUnitsToTwips", 0x614ac8a5dfa8eea9ull},
    {"Pixels@14.400000.MillimetersToFontUnitsF", 0x1363b5157d568778ull},
    {"Pixels@14.400000.PixelsToLayoutUnits", 0x2876d6c606a646c6ull},
    {"Pixels@14.400000.PixelsToLayoutUnitsF", 0x2832e4dfcec0f66eull},
    {"Pixels@14.400000.PointsToFontUnits", 0xe2430ee09ce9c530ull},
    {"Pixels@14.400000.PointsToLayoutUnits", 0x47fdda1b45ed12bdull},
    {"Pixels@14.400000.Scales", 0x8f7a5d9545979cf4ull},
    {"Pixels@14.400000.SnapToPixels", 0x7cee2e5804fea38full},
    {"Pixels@14.400000.TwipsToLayoutUnits", 0xd61ceb56dd95ff4full},
    {"Pixels@150.699997.DocumentsToFontUnitsF", 0x645f41ef64f9b4baull},
    {"Pixels@150.699997.DocumentsToLayoutUnits", 0xa10f620c6b2cb3e4ull},
    {"Pixels@150.699997.InchesToFontUnitsF", 0x54f1de17561d7c88ull},
    {"Pixels@150.699997.LayoutUnitsToDocuments", 0xff449da00f142cd1ull},
    {"Pixels@150.699997.LayoutUnitsToHundredthsOfInch", 0xf29193af7fc9a052ull},
    {"Pixels@150.699997.LayoutUnitsToPixels", 0xa378f32813def649ull},
    {"Pixels@150.699997.LayoutUnitsToPixelsF", 0xada1303f6fd3edb0ull},
    {"Pixels@150.699997.LayoutUnitsToPointsF", 0xd814fb22c2be3e59ull},
    {"Pixels@150.699997.LayoutUnitsToTwips", 0x5ed784680bd844a0ull},
    {"Pixels@150.699997.MillimetersToFontUnitsF", 0x1363b5157d568778ull},
    {"Pixels@150.699997.PixelsToLayoutUnits", 0x54e950e3eec16b01ull},
    {"Pixels@150.699997.PixelsToLayoutUnitsF", 0xada1303f6fd3edb0ull},
    {"Pixels@150.699997.PointsToFontUnits", 0xe2430ee09ce9c530ull},
    {"Pixels@150.699997.PointsToLayoutUnits", 0xec90bf5766745182ull},
    {"Pixels@150.699997.Scales", 0x9eae5a79971d08bbull},
    {"Pixels@150.699997.SnapToPixels", 0x7cee2e5804fea38full},
    {"Pixels@150.699997.TwipsToLayoutUnits", 0xa99a47e4f8bfe803ull},
    {"Pixels@96.000000.DocumentsToFontUnitsF", 0x645f41ef64f9b4baull},
    {"Pixels@96.000000.DocumentsToLayoutUnits", 0xafc413aacbc0678aull},
    {"Pixels@96.000000.InchesToFontUnitsF", 0x54f1de17561d7c88ull},
    {"Pixels@96.000000.LayoutUnitsToDocuments", 0x175bf79ce0597589ull},
    {"Pixels@96.000000.LayoutUnitsToHundredthsOfInch", 0x7aac37e054e44a18ull},
    {"Pixels@96.000000.LayoutUnitsToPixels", 0x17b664c301ec6262ull},
    {"Pixels@96.000000.LayoutUnitsToPixelsF", 0x53236ecb3ccf9ad6ull},
    {"Pixels@96.000000.LayoutUnitsToPointsF", 0xfe2c90b8b44b943dull},
    {"Pixels@96.000000.LayoutUnitsToTwips", 0x8ab15a85df57d0c5ull},
    {"Pixels@96.000000.MillimetersToFontUnitsF", 0x1363b5157d568778ull},
    {"Pixels@96.000000.PixelsToLayoutUnits", 0xf76c743cdc395952ull},
    {"Pixels@96.000000.PixelsToLayoutUnitsF", 0x53236ecb3ccf9ad6ull},
    {"Pixels@96.000000.PointsToFontUnits", 0xe2430ee09ce9c530ull},
    {"Pixels@96.000000.PointsToLayoutUnits", 0x2a5b36c204712afaull},
    {"Pixels@96.000000.Scales", 0x5f9092eec39f56eeull},
    {"Pixels@96.000000.SnapToPixels", 0x7cee2e5804fea38full},
    {"Pixels@96.000000.TwipsToLayoutUnits", 0x8901b39827763dd5ull},
    {"Twips.DocumentsToFontUnitsF", 0x645f41ef64f9b4baull},
    {"Twips.DocumentsToLayoutUnits", 0x72aa584f391d49ceull},
    {"Twips.InchesToFontUnitsF", 0x54f1de17561d7c88ull},
    {"Twips.LayoutUnitsToDocuments", 0x913a8d0910c43dc9ull},
    {"Twips.LayoutUnitsToHundredthsOfInch", 0x15f8e568dcb39040ull},
    {"Twips.LayoutUnitsToPixels", 0x1d4847190b539181ull},
    {"Twips.LayoutUnitsToPixelsF", 0x20995d0dba7bd2feull},
    {"Twips.LayoutUnitsToPointsF", 0x2943c079c9e2b388ull},
    {"Twips.LayoutUnitsToTwips", 0xd2567432649fb9f7ull},
    {"Twips.MillimetersToFontUnitsF", 0x1363b5157d568778ull},
    {"Twips.PixelsToLayoutUnits", 0xe947bea66148ae01ull},
    {"Twips.PixelsToLayoutUnitsF", 0x6db7fe2ca40c56d8ull},
    {"Twips.PointsToFontUnits", 0xe2430ee09ce9c530ull},
    {"Twips.PointsToLayoutUnits", 0xce6badfae4aa4f37ull},
    {"Twips.Scales", 0x5a94b6f22d33ce4full},
    {"Twips.SnapToPixels", 0xfb172317959e56d6ull},
    {"Twips.TwipsToLayoutUnits", 0xd2567432649fb9f7ull},
    {"UnitSystem.Inches.Coordinates", 0x97af509eb2afaf09ull},
    {"UnitSystem.Inches.Floats", 0x2a32b0e4ef000d86ull},
    {"UnitSystem.Inches.Integers", 0x5baa7878abe06fceull},
    {"UnitSystem.Millimeters.Coordinates", 0x36ea8ac2d5dfff61ull},
    {"UnitSystem.Millimeters.Floats", 0x8d722cad2fbd72deull},
    {"UnitSystem.Millimeters.Integers", 0xa9a7e5226d7db425ull},
    {"UnitSystem.None.Coordinates", 0x63d8a8dcbae00db9ull},
    {"UnitSystem.None.Floats", 0xb912a4899b467b42ull},
    {"UnitSystem.None.Integers", 0xdca545608a994895ull},
};

// Walks through the recorded rows and not the current ones, so a vanished or renamed row is found
// by name. The checks in the loop do not stop the test, which lets one run report every differing
// row.
TEST(UnitConversionTable, EveryConversionGivesTheRecordedResults) {
  const Rows current = CurrentRows();
  for (const auto& [name, digest] : kRecorded) {
    const auto it = current.find(name);
    if (it == current.end()) {
      ADD_FAILURE() << name << " is no longer computed";
    } else {
      EXPECT_EQ(it->second, digest) << name;
    }
  }
  // Catches rows that were added without being recorded, which the loop above cannot see: with one
  // new row the sizes are 181 and 180.
  EXPECT_EQ(current.size(), kRecorded.size());
  // Also true when only the size check failed, so a new row appears in the printed table with its
  // digest.
  if (::testing::Test::HasFailure()) {
    std::string table;
    // The text around the name takes 33 characters and the terminator one, which leaves 126 for
    // the name; snprintf would cut off a longer line and with it the line break.
    char line[160];
    for (const auto& [name, digest] : current) {
      // Prints in the syntax of the entries in kRecorded, with the digest padded to 16 digits, and
      // the map yields the rows sorted by name. The output can therefore replace the table's
      // entries as it stands. The cast matches %llx, since uint64_t is unsigned long on some
      // platforms.
      std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxull},\n", name.c_str(),
                    static_cast<unsigned long long>(digest));
      table += line;
    }
    std::printf("The table now:\n%s", table.c_str());
  }
}

}  // namespace
}  // namespace qw
