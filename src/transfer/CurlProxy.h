#pragma once
#include "common/Datentypen.h"

#include <curl/curl.h>

namespace kivo {

// Puts the proxy of the transfer options on a libcurl handle when benutzen is
// set and a host is given; otherwise no proxy at all, not even one taken from
// the environment, so that a transfer goes where the options say.
void CurlProxySetzen(CURL* curl, const TFTPUebertragung& optionen, bool benutzen);

} // namespace kivo
