/*
 * Runs one blocking libcurl transfer per call and collects the body in memory. FetchHttp checks
 * the address, sets up a handle and lets curl call OnData and OnProgress during the transfer; both
 * share the Transfer on its stack. Either callback can end the transfer early, and a partial body
 * is then dropped with it.
 */
#include "platform/http/http_fetcher.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace qw {

namespace {

struct Transfer {
  std::vector<uint8_t> body;
  int64_t max_bytes = 0;
  // Borrowed from the caller's options, which stay alive because the transfer ends before
  // FetchHttp returns.
  const std::function<bool()>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // A body of exactly max_bytes still passes: with a cap of 10 and 8 bytes held, a piece of 2 is
  // taken and a piece of 3 refused.
  const size_t bytes = size * count;
  // Returning fewer bytes than given ends the transfer with an error.
  if (static_cast<int64_t>(transfer->body.size() + bytes) > transfer->max_bytes) return 0;
  transfer->body.insert(transfer->body.end(), data, data + bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  // Non-zero makes curl abort. An empty std::function would throw when called, so it is tested
  // first.
  return transfer->cancel && *transfer->cancel && (*transfer->cancel)() ? 1 : 0;
}

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

bool IsHttpUrl(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      const char c = url[i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

std::optional<std::vector<uint8_t>> FetchHttp(const std::string& url,
                                              const HttpFetchOptions& options) {
  if (!IsHttpUrl(url) || options.max_bytes <= 0) return std::nullopt;
  static std::once_flag global_init;
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  if (!easy) return std::nullopt;
  Transfer transfer;
  transfer.max_bytes = options.max_bytes;
  transfer.cancel = &options.cancel;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.max_redirects));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout_milliseconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options.connect_timeout_milliseconds));
  // This stops a transfer whose announced length is over the cap; OnData catches bodies that
  // announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  // Keeps curl from using signals for time-outs, which matters in a program with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
  // Progress calls are off by default; without this line cancel would not be asked.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Quobrant Writer");
  if (!options.ca_file.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, options.ca_file.c_str());
    // Clears the default certificate directory, so that only the given file counts.
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
  if (curl_easy_perform(e) != CURLE_OK) return std::nullopt;
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  // FAILONERROR covers 400 and up; this also drops others outside 2xx, such as a 304.
  if (status < 200 || status >= 300) return std::nullopt;
  return std::move(transfer.body);
}

}  // namespace qw
