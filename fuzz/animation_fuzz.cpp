// Feeds arbitrary bytes as an animation script, loads it onto a small tree on the stage, plays a few
// frames and asks for a named animation: no script crashes or stalls a frame.
#include "FuzzSupport.h"

#include "screens/WAnimationParser.h"

#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

#include <cstddef>
#include <cstdint>

namespace {

// Scripts are read through the file utilities, so the harness keeps an asset root of its own.
class Scripts : public fuzz::Engine {
public:
    Scripts() {
        engine::FileUtils::instance().setAssetRoot(writable().string());
        engine::FileUtils::instance().setSearchPaths({});
    }
};

// Names the shipped scripts use, twice at different depths.
engine::Node* tree() {
    engine::Node* root = engine::Node::create();
    for (const char* name : {"BTN_PLAY", "LOGO", "STAR_1"}) {
        engine::Node* child = engine::Node::create();
        root->addChild(child, 0, name);
        child->addChild(engine::Node::create(), 0, "STAR_1");
    }
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scripts context;
    fuzz::writeFile(context.writable() / "script.xml", std::string(reinterpret_cast<const char*>(data), size));
    engine::Node* root = tree();
    WAnimationParser::loadAnimationFromFile("script.xml", root);
    context.scene()->addChild(root);
    context.driver().step(3);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("animation",
                                                                               const_cast<char*>("anim_star"));
    context.driver().step(3);
    root->removeFromParent();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
