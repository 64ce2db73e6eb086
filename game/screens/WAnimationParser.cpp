#include "screens/WAnimationParser.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "screens/WAnimationController.h"

#include "engine/Actions.h"
#include "engine/FileUtils.h"

#include <tinyxml2.h>

#include <vector>

using namespace engine;

namespace {

using tinyxml2::XMLElement;

float duration(const XMLElement* e) { return WUtils::xmlToFloat(e, "duration", 0); }
bool isTo(const XMLElement* e) { return WUtils::xmlToString(e, "type", "to") == "to"; }

// The child animations that can run inside a sequence or a group (endless repeats cannot).
std::vector<FiniteTimeAction*> finiteChildren(const XMLElement* e) {
    std::vector<FiniteTimeAction*> actions;
    for (const XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (auto* action = dynamic_cast<FiniteTimeAction*>(WAnimationParser::parse(child))) actions.push_back(action);
    }
    return actions;
}

}  // namespace

Action* WAnimationSequence::parse(const XMLElement* e) { return Sequence::create(finiteChildren(e)); }

Action* WAnimationGroup::parse(const XMLElement* e) { return Spawn::create(finiteChildren(e)); }

Action* WAnimationRepeat::parse(const XMLElement* e) {
    auto* inner = dynamic_cast<FiniteTimeAction*>(WAnimationParser::parse(e->FirstChildElement()));
    if (inner == nullptr) return nullptr;
    const int times = WUtils::xmlToInt(e, "times", 0);
    if (times > 0) return Repeat::create(inner, static_cast<unsigned>(times));
    return RepeatForever::create(inner);
}

Action* WAnimationDelay::parse(const XMLElement* e) { return DelayTime::create(duration(e)); }

Action* WAnimationWait::parse(const XMLElement*) { return DelayTime::create(WConsts::onEnterDuration); }

Action* WAnimationMove::parse(const XMLElement* e) {
    const Vec2 p{WUtils::xmlToFloat(e, "x", 0), WUtils::xmlToFloat(e, "y", 0)};
    return isTo(e) ? static_cast<Action*>(MoveTo::create(duration(e), p)) : MoveBy::create(duration(e), p);
}

Action* WAnimationRotate::parse(const XMLElement* e) {
    const float angle = WUtils::xmlToFloat(e, "angle", 0);
    return isTo(e) ? static_cast<Action*>(RotateTo::create(duration(e), angle)) : RotateBy::create(duration(e), angle);
}

Action* WAnimationScale::parse(const XMLElement* e) {
    const float x = WUtils::xmlToFloat(e, "x", 0);
    const float y = WUtils::xmlToFloat(e, "y", 0);
    return isTo(e) ? static_cast<Action*>(ScaleTo::create(duration(e), x, y)) : ScaleBy::create(duration(e), x, y);
}

Action* WAnimationFade::parse(const XMLElement* e) {
    const bool in = WUtils::xmlToString(e, "type", "in") == "in";
    return in ? FadeIn::create(duration(e)) : FadeOut::create(duration(e));
}

WAnimationParser::WAnimationParser() {
    mAnimations["Sequence"] = std::make_unique<WAnimationSequence>();
    mAnimations["Group"] = std::make_unique<WAnimationGroup>();
    mAnimations["Repeat"] = std::make_unique<WAnimationRepeat>();
    mAnimations["Delay"] = std::make_unique<WAnimationDelay>();
    mAnimations["Move"] = std::make_unique<WAnimationMove>();
    mAnimations["Rotate"] = std::make_unique<WAnimationRotate>();
    mAnimations["Scale"] = std::make_unique<WAnimationScale>();
    mAnimations["Fade"] = std::make_unique<WAnimationFade>();
    mAnimations["Wait"] = std::make_unique<WAnimationWait>();
}

WAnimationParser* WAnimationParser::instance() {
    static WAnimationParser* parser = new WAnimationParser();
    return parser;
}

Action* WAnimationParser::parse(const XMLElement* element) {
    if (element == nullptr) return nullptr;
    auto& kinds = instance()->mAnimations;
    auto it = kinds.find(element->Name());
    return it == kinds.end() ? nullptr : it->second->parse(element);
}

void WAnimationParser::loadAnimationFromFile(const std::string& path, Node* node) {
    if (node == nullptr) return;
    const std::string text = FileUtils::instance().getStringFromFile(path);
    if (text.empty()) return;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return;
    for (const XMLElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
        WAnimationController* controller = WAnimationController::create();
        if (controller == nullptr) continue;
        node->addChild(controller);
        if (!controller->loadFromXml(e)) node->removeChild(controller);
    }
}
