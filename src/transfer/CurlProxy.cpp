#include "transfer/CurlProxy.h"

#include <curl/curl.h>

namespace kivo {

void CurlProxySetzen(CURL* curl, const TFTPUebertragung& o, bool benutzen)
{
    if (!benutzen || o.ProxyHost.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        return;
    }
    // libcurl copies string options, the temporaries may go.
    curl_easy_setopt(curl, CURLOPT_PROXY, o.ProxyHost.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
    if (o.ProxyPort > 0)
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(o.ProxyPort & 0xFFFF));
    curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");   // the options decide, not NO_PROXY of the environment
    if (!o.ProxyUser.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, o.ProxyUser.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, o.ProxyPasswort.toUtf8().constData());
    }
}

} // namespace kivo
