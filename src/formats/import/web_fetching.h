// Gives a document's address service the program's web fetcher (libcurl: http and https only,
// with time-outs and a size cap). Fetching still waits for the user's permission
// (UriStreamService::SetWebAccessAllowed).
#pragma once

#include "model/fields/uri_stream_service.h"
#include "platform/http/http_fetcher.h"

namespace qw {

// The options' time-out is replaced by each request's own when that is above 0.
void InstallHttpFetcher(UriStreamService& service, const HttpFetchOptions& options = {});

}  // namespace qw
