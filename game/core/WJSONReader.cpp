/*
 * Puts a size check in front of rapidjson and turns its error code and offset into readable text.
 */
#include "core/WJSONReader.h"

#include <rapidjson/error/en.h>

namespace WJSONReader {

bool parse(rapidjson::Document& document, const std::string& text, std::string* error) {
    if (text.size() > kMaxTextSize) {
        // Nothing has been parsed on this path, so the document is cleared of whatever an earlier
        // parse left in it.
        document.SetNull();
        if (error != nullptr)
            *error = std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxTextSize) + " allowed";
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError()) return true;
    if (error != nullptr)
        *error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at byte " +
                 std::to_string(document.GetErrorOffset());
    return false;
}

}  // namespace WJSONReader
