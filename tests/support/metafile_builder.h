// Builds small WMF and EMF byte strings for tests: a header, then records added one by one.
#pragma once
#include <cstdint>
#include <vector>

namespace qw::testing {

inline void Put16(std::vector<uint8_t>& out, int32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void Put32(std::vector<uint8_t>& out, int64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

class WmfBuilder {
 public:
  // With a placeable header when units_per_inch is not 0.
  explicit WmfBuilder(int32_t units_per_inch = 0, int32_t box_width = 0, int32_t box_height = 0) {
    if (units_per_inch) {
      Put32(bytes_, 0x9AC6CDD7);
      Put16(bytes_, 0);  // handle
      Put16(bytes_, 0);
      Put16(bytes_, 0);
      Put16(bytes_, box_width);
      Put16(bytes_, box_height);
      Put16(bytes_, units_per_inch);
      Put32(bytes_, 0);
      Put16(bytes_, 0);  // checksum (not checked)
    }
    header_ = bytes_.size();
    Put16(bytes_, 1);       // memory metafile
    Put16(bytes_, 9);       // header words
    Put16(bytes_, 0x0300);  // version
    Put32(bytes_, 0);       // size in words, set by Bytes()
    Put16(bytes_, 0);       // objects
    Put32(bytes_, 0);       // largest record
    Put16(bytes_, 0);
  }
  WmfBuilder& Record(uint16_t function, const std::vector<int16_t>& params) {
    Put32(bytes_, 3 + static_cast<int64_t>(params.size()));
    Put16(bytes_, function);
    for (int16_t p : params) Put16(bytes_, p);
    return *this;
  }
  // SETWINDOWEXT stores y before x.
  WmfBuilder& WindowExt(int16_t x, int16_t y) { return Record(0x020C, {y, x}); }
  WmfBuilder& MapMode(int16_t mode) { return Record(0x0103, {mode}); }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = bytes_;
    Put32(out, 3);
    Put16(out, 0);  // end record
    const auto words = static_cast<uint32_t>((out.size() - header_) / 2);
    for (int i = 0; i < 4; ++i) out[header_ + 6 + i] = static_cast<uint8_t>(words >> (8 * i));
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t header_ = 0;
};

class EmfBuilder {
 public:
  // Bounds in pixels, frame in hundredths of a millimetre.
  EmfBuilder(int32_t width_pixels, int32_t height_pixels, int32_t frame_width,
             int32_t frame_height) {
    Put32(bytes_, 1);
    Put32(bytes_, 88);
    for (int32_t v : {0, 0, width_pixels - 1, height_pixels - 1}) Put32(bytes_, v);
    for (int32_t v : {0, 0, frame_width - 1, frame_height - 1}) Put32(bytes_, v);
    Put32(bytes_, 0x464D4520);
    Put32(bytes_, 0x10000);
    Put32(bytes_, 0);  // total size, set by Bytes()
    Put32(bytes_, 0);  // records, set by Bytes()
    Put16(bytes_, 1);
    Put16(bytes_, 0);
    Put32(bytes_, 0);
    Put32(bytes_, 0);
    Put32(bytes_, 0);
    for (int32_t v : {1920, 1080, 508, 286}) Put32(bytes_, v);
  }
  EmfBuilder& Record(uint32_t type, const std::vector<int32_t>& params) {
    Put32(bytes_, type);
    Put32(bytes_, 8 + 4 * static_cast<int64_t>(params.size()));
    for (int32_t p : params) Put32(bytes_, p);
    ++records_;
    return *this;
  }
  EmfBuilder& WindowExtEx(int32_t x, int32_t y) { return Record(9, {x, y}); }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = bytes_;
    for (int32_t v : {14, 20, 0, 16, 20}) Put32(out, v);  // EMR_EOF
    const auto size = static_cast<uint32_t>(out.size());
    const uint32_t records = records_ + 2;
    for (int i = 0; i < 4; ++i) {
      out[48 + i] = static_cast<uint8_t>(size >> (8 * i));
      out[52 + i] = static_cast<uint8_t>(records >> (8 * i));
    }
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t records_ = 0;
};

}  // namespace qw::testing
