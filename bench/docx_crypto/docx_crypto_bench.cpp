// The encrypted package's costs: an Agile password check with 100,000 SHA-512 spins (what a
// wrong password costs the user), and Standard decryption of 10 MB (bytes per second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/stream.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "platform/crypto/password_hash_code_calculator.h"

namespace {

// The salt and the hash object are made once before the loop, so the time is that of the password
// hash alone.
void BM_AgilePasswordHash(benchmark::State& state) {
  const std::vector<uint8_t> salt(16, 0x5A);
  const auto sha512 = qw::HashAlgorithm::Create(qw::HashAlgorithmType::SHA512);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qw::PasswordHashCodeCalculator::CalculatePasswordHash(
        u"password", {.salt = salt, .spin_count = 100000, .iterator_first = true}, *sha512));
  }
}
BENCHMARK(BM_AgilePasswordHash)->Unit(benchmark::kMillisecond);

void BM_StandardDecrypt(benchmark::State& state) {
  std::vector<uint8_t> package(10 * 1024 * 1024);
  // The product is cut to its low byte, so the pattern repeats every 256 bytes: index 20 gives
  // 260, stored as 4.
  for (size_t i = 0; i < package.size(); ++i) package[i] = static_cast<uint8_t>(i * 13);
  // Encryption runs once, outside the timed loop.
  const std::vector<uint8_t> file =
      qw::docx::OLECryptoContainer::Encrypt(package, qw::SecretText(u"password"));
  for (auto _ : state) {
    // Decrypt gets a new stream over the same bytes in each pass, so no pass depends on where the
    // last one stopped reading.
    qw::MemoryStream stream(file);
    qw::SecretText password(u"password");
    benchmark::DoNotOptimize(qw::docx::OLECryptoContainer::Decrypt(stream, password, {}, 0));
  }
  // Counts the plain bytes, 10,485,760 a pass, not the size of the encrypted file.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(package.size()));
}
BENCHMARK(BM_StandardDecrypt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
