/*
 * Fills buffers with random bytes from the kernel and formats 16 of them as GUID text.
 */
#include "printing/pdf/secure_random.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace qw::pdf {

void FillSecureRandom(std::span<uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // May return fewer bytes than asked, so the loop resumes at done; with flags 0 it blocks until
    // the kernel's pool is seeded.
    const ssize_t n = getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("The secure random source failed");
    }
    done += static_cast<size_t>(n);
  }
}

std::string NewGuidText(bool braces) {
  std::array<uint8_t, 16> g{};
  FillSecureRandom(g);
  // Marks version 4 (random) and, next, the RFC variant: 0xFF becomes 4F here and BF there.
  g[6] = static_cast<uint8_t>((g[6] & 0x0F) | 0x40);
  g[8] = static_cast<uint8_t>((g[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  if (braces) s += '{';
  for (size_t i = 0; i < g.size(); ++i) {
    // Gives groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += kHex[g[i] >> 4];
    s += kHex[g[i] & 15];
  }
  if (braces) s += '}';
  return s;
}

}  // namespace qw::pdf
