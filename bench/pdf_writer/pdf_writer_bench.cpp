// Speed of writing pages of graphics, of encrypting them, and of turning pictures into PDF
// image data.
#include <benchmark/benchmark.h>

#include "platform/images/picture.h"
#include "printing/pdf/document.h"
#include "printing/pdf/images/bitmap_data_converter.h"
#include "printing/pdf/page_content.h"

namespace {

using namespace qw;
using namespace qw::pdf;

void DrawPage(PageContent& c) {
  for (int i = 0; i < 50; ++i) {
    // Rows are 10 units high and 14 apart; the last starts at 20 + 49 * 14 = 706.
    const double y = 20 + i * 14;
    c.SaveState();
    // Each row gets its own colour. From i = 16 the sum carries into the next byte, 0x00A0F0 + 16
    // = 0x00A100, and the colours still differ.
    c.FillRect({36, y, 300, y + 10}, 0x00A0F0 + i);
    c.DrawFrame({320, y, 560, y + 10}, 0x404040, 0.5, kFrameAll);
    c.RestoreState();
  }
}

void BM_WriteGraphicsPages(benchmark::State& state) {
  // The first argument is the number of pages, the second turns stream compression on.
  const bool compress = state.range(1) != 0;
  for (auto _ : state) {
    File file;
    file.SetCompressStreams(compress);
    for (int64_t p = 0; p < state.range(0); ++p) DrawPage(file.AddPage().Content());
    MemoryStream stream;
    file.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
  // An item is a page, so the rate shown is pages per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteGraphicsPages)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);

// Draws the same 100 compressed pages as BM_WriteGraphicsPages with {100, 1}; the difference
// between the two times is what the security options cost.
void BM_WriteEncryptedPages(benchmark::State& state) {
  SecurityOptions security;
  security.SetEnabled(true);
  security.SetUserPassword(SecretText(u"user"));
  for (auto _ : state) {
    File file;
    file.SetCompressStreams(true);
    file.SetSecurityOptions(security);
    for (int p = 0; p < 100; ++p) DrawPage(file.AddPage().Content());
    MemoryStream stream;
    file.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
}
BENCHMARK(BM_WriteEncryptedPages)->Unit(benchmark::kMillisecond);

void BM_ConvertRgbaPicture(benchmark::State& state) {
  Bitmap b = Bitmap::Create(1024, 768, PixelFormat::Rgba32);
  // The product is taken before the shift, so the bytes start 0, 1, 3, 5. Every fourth byte is
  // alpha and varies as well, which gives the soft mask real content.
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint8_t>(i * 31 >> 4);
  const auto picture = Picture::FromBitmap(std::move(b));
  const bool jpeg = state.range(0) != 0;
  for (auto _ : state) {
    // A new converter for each iteration, so none can hand back image data that an earlier one
    // holds.
    auto c = ImageToBitmapDataConverter::CreateConverter(*picture, {.deflate_image_data = true,
                                                                    .convert_to_jpeg = jpeg,
                                                                    .jpeg_quality = 80,
                                                                    .extract_soft_mask = true});
    benchmark::DoNotOptimize(c->ImageData().size());
  }
}
// 0 keeps the picture as deflated pixels, 1 converts it to JPEG.
BENCHMARK(BM_ConvertRgbaPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Text strings and simple-font runs in a code page: one that fits, and one with characters the
// code page lacks (each of those is encoded again on its own to become "?").
void BM_EncodeCodePageText(benchmark::State& state) {
  const CodePageEncoder encoder(1250);
  // Code page 1250 has the Czech letters but neither the Cyrillic ones nor the emoji, which is
  // also a surrogate pair in UTF-16.
  const std::u16string text =
      state.range(0) == 0 ? u"Příliš žluťoučký kůň úpěl ďábelské ódy, 1234567890."
                          : u"Příliš žluťoučký kůň úpěl ďábelské ódy \u0416\u0416 \U0001F600.";
  for (auto _ : state) benchmark::DoNotOptimize(encoder.Encode(text));
  // An item is one whole call, not a character; the two texts differ in length.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeCodePageText)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
