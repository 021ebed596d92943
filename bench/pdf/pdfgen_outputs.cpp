/*
 * Writes the PDFs that exercise pictures, encryption and signing. The pictures are computed in
 * memory, encoded as PNG or JPEG and decoded again, so no sample images are needed on disk. Each
 * writer starts from a new File, sets its options, draws its pages and saves last. Signing also
 * needs a certificate, which a child process makes and which stays in the output folder for later
 * runs.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <random>
#include <stdexcept>

#include "pdfgen.h"
#include "platform/images/picture.h"
#include "printing/pdf/document.h"
#include "printing/pdf/image.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/signature.h"

extern char** environ;

namespace qw::pdf::pdfgen {

namespace {

std::shared_ptr<const Picture> AlphaPng(int32_t w, int32_t h) {
  Bitmap b = Bitmap::Create(w, h, PixelFormat::Rgba32);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Row(y).data() + 4 * x;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      // Alpha falls along the diagonal: at 400 by 300 it runs from 255 at the top left to 255 -
      // 698 / 4 = 81 at the bottom right, so no pixel is fully transparent.
      p[3] = static_cast<uint8_t>(255 - (x + y) / 4);
    }
  }
  return Picture::Decode(EncodePng(b));
}

std::shared_ptr<const Picture> Photo(int32_t w, int32_t h) {
  Bitmap b = Bitmap::Create(w, h, PixelFormat::Rgb24);
  // The fixed seed gives the same noise, and so the same pixels, on every run.
  std::mt19937 rng(1);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Row(y).data() + 3 * x;
      const int noise = static_cast<int>(rng() % 32);
      // One noise value of 0 to 31 shifts all three channels of a pixel. Near the right edge the
      // red sum passes 255 and the mask wraps it: 254 + 31 = 285 becomes 29.
      p[0] = static_cast<uint8_t>((x * 255 / w + noise) & 0xFF);
      p[1] = static_cast<uint8_t>((y * 255 / h + noise) & 0xFF);
      p[2] = static_cast<uint8_t>(128 + noise);
    }
  }
  return Picture::Decode(EncodeJpeg(b, 85));
}

std::shared_ptr<const Picture> PalettePng(int32_t w, int32_t h) {
  Bitmap b = Bitmap::Create(w, h, PixelFormat::Indexed8);
  // The last entry has zero alpha, so the picture has fully transparent pixels without an alpha
  // channel of its own.
  b.palette = {0xFFE03030, 0xFF30A030, 0xFF3030E0, 0x00000000};
  for (int32_t y = 0; y < h; ++y) {
    // Tiles of 8 by 8 pixels take the four entries in diagonal bands: pixel (8, 16) gives (1 + 2)
    // % 4 = 3, the transparent one.
    for (int32_t x = 0; x < w; ++x) b.Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 4);
  }
  return Picture::Decode(EncodePng(b));
}

std::shared_ptr<const Picture> GreyPng(int32_t w, int32_t h) {
  Bitmap b = Bitmap::Create(w, h, PixelFormat::Indexed8);
  // The multiplication copies i into red, green and blue: 0x80 gives 0xFF808080. Each index is
  // thus its own grey level.
  for (uint32_t i = 0; i < 256; ++i) b.palette.push_back(0xFF000000u | i * 0x010101u);
  b.grayscale_palette = true;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) b.Row(y)[x] = static_cast<uint8_t>(x * 255 / w);
  }
  return Picture::Decode(EncodePng(b));
}

void DrawSamplePage(File& file) {
  PageContent& c = file.AddPage().Content();
  c.FillRectByBrush({36, 36, 300, 100}, 0x804000, BrushStyle::DiagCross);
  c.DrawFrame({36, 120, 300, 200}, 0x0000C0, 0x00C000, 2, kFrameAll);
  // The rectangle is 256 by 192 units, one for each pixel. The photo is built and encoded again on
  // every call, so its cost counts once per page.
  c.DrawGraphic(std::make_unique<GraphicInfo>(Photo(256, 192), RectF{320, 36, 576, 228}));
}

// Runs a program with an argument vector (no shell); throws when it fails.
void Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which outlive the child's start; the null added below
  // ends the vector as posix_spawnp requires.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The tool's own report goes to /dev/null: standard error carries only our figures.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // The program is looked up in PATH. A failure to start comes back as the return value, not
  // through errno.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal counts as failed too, since WIFEXITED is then false.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

// A self-signed test certificate: made once with certtool under OUTDIR/test-certificate.
std::shared_ptr<X509Certificate> TestCertificate(const Context& context) {
  const auto dir = context.out_dir / "test-certificate";
  const auto key = dir / "key.pem";
  const auto cert = dir / "cert.pem";
  // Both files must be there. If an earlier run stopped between the two certtool steps, the
  // certificate is missing and both steps run again.
  if (!std::filesystem::exists(cert) || !std::filesystem::exists(key)) {
    std::filesystem::create_directories(dir);
    const auto tmpl = dir / "cert.cfg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // template before certtool reads it.
    std::ofstream(tmpl) << "cn = \"Quobrant Writer Test Signer\"\nexpiration_days = 365\n"
                           "signing_key\n";
    Run({"certtool", "--generate-privkey", "--key-type=rsa", "--sec-param=medium", "--outfile",
         key.string()});
    Run({"certtool", "--generate-self-signed", "--load-privkey", key.string(), "--template",
         tmpl.string(), "--outfile", cert.string()});
  }
  return X509Certificate::LoadFromPemFiles(cert, key);
}

}  // namespace

void WriteImagesPdf(const Context&, const std::filesystem::path& path) {
  File file;
  file.SetCompressStreams(true);
  PageContent& c = file.AddPage().Content();
  c.DrawGraphic(std::make_unique<GraphicInfo>(AlphaPng(400, 300), RectF{36, 36, 306, 238}));
  // The same rectangle as on the sample page, but with 640 pixels across 256 units, or 2.5 pixels
  // a unit.
  c.DrawGraphic(std::make_unique<GraphicInfo>(Photo(640, 480), RectF{320, 36, 576, 228}));
  c.DrawGraphic(std::make_unique<GraphicInfo>(PalettePng(128, 128), RectF{36, 260, 164, 388}));
  c.DrawGraphic(std::make_unique<GraphicInfo>(GreyPng(256, 64), RectF{200, 260, 456, 324}));
  file.SaveToFile(path);
}

void WriteEncryptedPdf(const Context&, const std::filesystem::path& path) {
  File file;
  file.SetCompressStreams(true);
  file.DocumentInfo().title = u"Encrypted sample";
  SecurityOptions security;
  security.SetEnabled(true);
  security.SetKeyLength(EncryptKeyLength::Bits128);
  security.SetUserPassword(SecretText(u"user"));
  security.SetOwnerPassword(SecretText(u"owner"));
  file.SetSecurityOptions(security);
  for (int i = 0; i < 3; ++i) DrawSamplePage(file);
  file.SaveToFile(path);
}

void WriteSignedPdf(const Context& context, const std::filesystem::path& path) {
  File file;
  file.SetCompressStreams(true);
  SignatureOptions signature;
  signature.SetEnabled(true);
  signature.SetReason(u"Measured by pdfgen");
  // When the certificate files are missing, this call includes the time certtool takes to make
  // them.
  signature.SetCertificate(TestCertificate(context));
  file.SetSignatureOptions(signature);
  DrawSamplePage(file);
  file.SaveToFile(path);
}

}  // namespace qw::pdf::pdfgen
