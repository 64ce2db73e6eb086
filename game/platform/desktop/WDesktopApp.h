#pragma once

#include "core/WApplication.h"

// The desktop app: the game with the desktop's stand-in services.
class WDesktopApp : public WApplication {
protected:
    // A plain social service and daily quests (they do nothing), ads that finish at once, analytics to
    // "stats.txt", and the "VK" and "FB" stand-in networks.
    void attachServices(WGame& game) override;
};
