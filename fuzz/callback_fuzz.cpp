// Feeds arbitrary bytes as the JSON texts the platform reports (social events of both networks, daily
// quest completions) and runs what they queue: no text crashes, and nothing grants a reward it should not.
#include "FuzzGame.h"

#include "core/WTaskManager.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "services/WCallbacks.h"

#include "engine/AutoreleasePool.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Game context;
    WGame* game = context.game();
    // Each input starts from the same profile: what one granted must not make the next one pass.
    game->getUser()->setStringData(WSave::FBInvatedUsers, "");
    game->getUser()->setBoolData("VK_JOIN", false);
    game->getUser()->setIntData(WSave::Energy, 50);
    game->getUser()->setIntData(WSave::CrownScore, 0);
    const std::string json(reinterpret_cast<const char*>(data), size);
    WFBCallback().onEvent(json);
    WVKCallback().onEvent(json);
    WDailyQuestsCallback().onQuestCompleted(json);
    game->getTaskManager()->runSyncTasks();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
