/*
 * Hands an address service a callback that runs each request through FetchHttp.
 */
#include "formats/import/web_fetching.h"

namespace qw {

void InstallHttpFetcher(UriStreamService& service, const HttpFetchOptions& options) {
  service.SetHttpFetcher([options](const std::string& url, int32_t timeout_milliseconds,
                                   const UriCancelStatus& cancel) {
    // A fresh copy for each call, so one request's time-out or cancel state never reaches the
    // next.
    HttpFetchOptions request = options;
    if (timeout_milliseconds > 0) request.timeout_milliseconds = timeout_milliseconds;
    if (cancel) request.cancel = cancel;
    return FetchHttp(url, request);
  });
}

}  // namespace qw
