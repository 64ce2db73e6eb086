/*
 * Builds string tables from flat JSON objects. The path version finds the asset, reads it with a
 * size cap and passes the text to the parser, which keeps the string members. Failures reach the
 * caller as an empty table, and the log tells why.
 */
#include "data/WLocalization.h"

#include "core/WJSONReader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <utility>

namespace WLocalization {

Table parseLocalizateMap(const std::string& text, const std::string& source, Names* notTexts) {
    Table table;
    rapidjson::Document document;
    std::string error;
    if (!WJSONReader::parse(document, text, &error)) {
        // Empty text is not logged even when a source is given, so an empty file quietly yields an
        // empty table.
        if (!source.empty() && !text.empty()) engine::log("%s: %s", source.c_str(), error.c_str());
        return table;
    }
    if (!document.IsObject()) {
        if (!source.empty()) engine::log("%s: the text is not one JSON object", source.c_str());
        return table;
    }
    for (const auto& member : std::as_const(document).GetObject()) {
        // The length is passed along because a JSON string may hold a zero character, at which a
        // plain C string would end.
        std::string name(member.name.GetString(), member.name.GetStringLength());
        if (!member.value.IsString()) {
            if (!source.empty()) engine::log("%s: \"%s\" is not a text; skipped", source.c_str(), name.c_str());
            if (notTexts != nullptr) notTexts->insert(std::move(name));
            continue;
        }
        // A later non-text member does not undo an earlier text: {"a":"x","a":1} keeps "x" and
        // also puts "a" into notTexts.
        table[std::move(name)] = std::string(member.value.GetString(), member.value.GetStringLength());
    }
    return table;
}

Table loadLocalizateMap(const std::string& path, bool required, Names* notTexts) {
    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) {
        if (required) engine::log("%s: missing", path.c_str());
        return {};
    }
    const engine::FileUtils::ReadResult read = files.readFile(full, WJSONReader::kMaxTextSize);
    if (read.status != engine::FileUtils::ReadResult::Ok) {
        engine::log("%s: not read: %s", path.c_str(), read.error.c_str());
        return {};
    }
    return parseLocalizateMap(read.text, path, notTexts);
}

}  // namespace WLocalization
