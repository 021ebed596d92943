// Reads any bytes as the body of the published version file, with any status, and compares what
// it yields with the program's version: only the messages of a malformed answer may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/version_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t status = data[0] % 2 == 0 ? 200 : 300 + data[0];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const qw::HttpGet get = [&](const qw::HttpRequest&) {
    return std::optional<qw::HttpAnswer>(qw::HttpAnswer{status, body});
  };
  try {
    const std::u16string latest = qw::GetLatestVersion(get, "https://versions.example/version.txt");
    (void)qw::CompareVersions(latest, qw::GetAppVersion());
  } catch (const std::runtime_error&) {
    // A malformed or refused answer: the update check shows its one message.
  }
  return 0;
}
