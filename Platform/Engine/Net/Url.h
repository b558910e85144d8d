// Reading web addresses the way the HTTP client does, for code that decides which to trust.
#pragma once

#include <string>

namespace eng::Url {

/// The host of `url` in lower case, without user name, port or trailing dot; "" when `url` is not
/// an absolute address. "https://user@evil.example:8443/?good.example" gives "evil.example".
std::string host(const std::string& url);

/// True when `host` is `domain` or a subdomain of it (case-insensitive). An empty domain matches
/// nothing.
bool hostIsWithin(const std::string& host, const std::string& domain);

} // namespace eng::Url
