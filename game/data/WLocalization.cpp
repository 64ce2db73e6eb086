/*
 * Resolves an asset path, reads the file within the JSON reader's size limit and flattens its
 * top-level string members into a table, so that callers meet every failure as an empty table and
 * need no error handling.
 */
#include "data/WLocalization.h"

#include "core/WJSONReader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <utility>

namespace WLocalization {

Table parseLocalizateMap(const std::string& text, const std::string& source) {
    Table table;
    rapidjson::Document document;
    std::string error;
    if (!WJSONReader::parse(document, text, &error)) {
        if (!source.empty() && !text.empty()) engine::log("%s: %s", source.c_str(), error.c_str());
        return table;
    }
    if (!document.IsObject()) {
        if (!source.empty()) engine::log("%s: the text is not one JSON object", source.c_str());
        return table;
    }
    for (const auto& member : std::as_const(document).GetObject()) {
        if (!member.name.IsString() || !member.value.IsString()) continue;
        // The lengths are passed along because a JSON string may contain a zero character, at
        // which a plain C string would be cut.
        table[std::string(member.name.GetString(), member.name.GetStringLength())] =
            std::string(member.value.GetString(), member.value.GetStringLength());
    }
    return table;
}

Table loadLocalizateMap(const std::string& path, bool required) {
    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string full = files.fullPathForFilename(path);
    if (full.empty()) {
        if (required) engine::log("%s: missing", path.c_str());
        return {};
    }
    // From here the file was found, so a failed read is logged even when the file is optional;
    // only absence is allowed to pass in silence.
    const engine::FileUtils::ReadResult read = files.readFile(full, WJSONReader::kMaxTextSize);
    if (read.status != engine::FileUtils::ReadResult::Ok) {
        engine::log("%s: not read: %s", path.c_str(), read.error.c_str());
        return {};
    }
    return parseLocalizateMap(read.text, path);
}

}  // namespace WLocalization
