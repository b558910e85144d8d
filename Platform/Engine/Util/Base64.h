// Base64 in the standard alphabet (A-Z, a-z, 0-9, "+", "/") with "=" padding and no line breaks.
#pragma once

#include <optional>
#include <string>

namespace eng::Base64 {

/// The Base64 text of `bytes` (any bytes, zeros included), padded to a multiple of four characters.
std::string encode(const std::string& bytes);

/// The bytes that `text` encodes, or nothing when it is not Base64: a character outside the
/// alphabet (white space included), padding anywhere but at the end, or a length that no encoding
/// has (one character past a group of four). Padding may be left out. Never reads past `text`.
std::optional<std::string> decode(const std::string& text);

} // namespace eng::Base64
