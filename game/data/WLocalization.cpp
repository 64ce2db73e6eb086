#include "data/WLocalization.h"

#include <rapidjson/document.h>

namespace WLocalization {

std::unordered_map<std::string, std::string> parseLocalizateMap(const std::string& text) {
    std::unordered_map<std::string, std::string> table;
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) return table;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (!member->name.IsString() || !member->value.IsString()) continue;
        table[std::string(member->name.GetString(), member->name.GetStringLength())] =
            std::string(member->value.GetString(), member->value.GetStringLength());
    }
    return table;
}

}  // namespace WLocalization
