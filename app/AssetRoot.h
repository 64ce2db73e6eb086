#pragma once

#include <string>

// The asset root near the running executable: "assets" in the build tree, "share/orvello/assets" in an
// installed tree, looked for in the program's folder and up to two folders above. Empty when none is found.
std::string findAssetRoot();

// Where the game keeps its own files: $XDG_DATA_HOME/orvello/, else ~/.local/share/orvello/.
std::string defaultDataDir();
