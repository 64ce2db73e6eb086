#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

// The one way the game reads JSON: the save file, the key-value tables and the texts of the platform
// services all come from outside and may be damaged or hostile.
namespace WJSONReader {

// No text the game reads is anywhere near this; a larger one is refused before parsing.
constexpr std::size_t kMaxTextSize = std::size_t{4} << 20;

// Parses text as one JSON document (RFC 8259, no extensions) with rapidjson's iterative parser, so no
// depth of nesting can exhaust the stack. False when the text is larger than kMaxTextSize or does not
// parse; error (when given) then says why, with the byte offset.
bool parse(rapidjson::Document& document, const std::string& text, std::string* error = nullptr);

}  // namespace WJSONReader
