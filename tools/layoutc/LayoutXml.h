#pragma once

#include "engine/LayoutFile.h"

#include <map>
#include <optional>
#include <string>

namespace layoutc {

// Reads the text form of a layout: one XML element per node, named after its kind, with its properties
// as attributes. "${NAME}" anywhere in the text is replaced by the value given for NAME, so one source can
// serve several screens that differ in a few values. Errors name the file and the line.
std::optional<engine::layout::NodeDesc> parseLayoutXml(const std::string& text, const std::string& fileName,
                                                       const std::map<std::string, std::string>& variables,
                                                       std::string& error);

}  // namespace layoutc
