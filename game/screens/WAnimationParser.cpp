/*
 * Builds engine actions out of XML elements: the element's name picks a WAnimation object from a
 * map, and that object reads the attributes. Sequence, Group and Repeat call back into
 * WAnimationParser::parse for their children, so a nested script becomes a nested action by
 * recursion. loadAnimationFromFile reads a script, logs what cannot play and hands each top-level
 * element to a new WAnimationController under the node. The map belongs to one shared parser,
 * which fills it in its constructor and only reads it afterwards.
 */
#include "screens/WAnimationParser.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "screens/WAnimationController.h"

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

using tinyxml2::XMLElement;

// More rounds than any motion of the menus needs, few enough for one frame when a round takes no time.
constexpr int kMaxRepeatTimes = 1000;

float duration(const XMLElement* e) { return WUtils::xmlToFloat(e, "duration", 0); }
// An element that names no type counts as "to" and gets the absolute action; any other value
// selects the relative one.
bool isTo(const XMLElement* e) { return WUtils::xmlToString(e, "type", "to") == "to"; }

// The child animations that can run inside a sequence or a group (endless repeats cannot).
std::vector<FiniteTimeAction*> finiteChildren(const XMLElement* e) {
    std::vector<FiniteTimeAction*> actions;
    for (const XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // The cast yields null both for an unknown element, where parse() returns null, and for an
        // endless repeat, so both drop out and the rest close up. A Sequence of Delay, endless
        // Repeat and Fade becomes Delay followed directly by Fade.
        if (auto* action = dynamic_cast<FiniteTimeAction*>(WAnimationParser::parse(child))) actions.push_back(action);
    }
    return actions;
}

}  // namespace

Action* WAnimationSequence::parse(const XMLElement* e) { return Sequence::create(finiteChildren(e)); }

Action* WAnimationGroup::parse(const XMLElement* e) { return Spawn::create(finiteChildren(e)); }

Action* WAnimationRepeat::parse(const XMLElement* e) {
    // Only the first child is repeated, so several steps have to be wrapped in a Sequence or a
    // Group. A Repeat without children passes null to parse(), gets null back and is dropped.
    auto* inner = dynamic_cast<FiniteTimeAction*>(WAnimationParser::parse(e->FirstChildElement()));
    if (inner == nullptr) return nullptr;
    int times = WUtils::xmlToInt(e, "times", 0);
    // A frame runs every round of a repeat whose step takes no time: two billion of them froze it.
    times = std::min(times, kMaxRepeatTimes);
    // Zero, a negative number or no "times" at all falls through to the endless loop: "3" plays
    // three rounds, "5000" plays 1000, "0" and "-1" never end.
    if (times > 0) return Repeat::create(inner, static_cast<unsigned>(times));
    // A slow idle loop looks the same drawn at a lower rate, and a still screen then costs less.
    auto* forever = RepeatForever::create(inner);
    // Read for endless repeats only; on a counted one the attribute has no effect.
    forever->setAmbient(WUtils::xmlToString(e, "ambient", "") == "true");
    return forever;
}

Action* WAnimationDelay::parse(const XMLElement* e) { return DelayTime::create(duration(e)); }

// The length comes from the shared constant, so a "duration" written on a Wait is not read.
Action* WAnimationWait::parse(const XMLElement*) { return DelayTime::create(WConsts::onEnterDuration); }

Action* WAnimationMove::parse(const XMLElement* e) {
    const Vec2 p{WUtils::xmlToFloat(e, "x", 0), WUtils::xmlToFloat(e, "y", 0)};
    // The cast gives both branches the common type Action*, which the conditional needs.
    return isTo(e) ? static_cast<Action*>(MoveTo::create(duration(e), p)) : MoveBy::create(duration(e), p);
}

Action* WAnimationRotate::parse(const XMLElement* e) {
    const float angle = WUtils::xmlToFloat(e, "angle", 0);
    return isTo(e) ? static_cast<Action*>(RotateTo::create(duration(e), angle)) : RotateBy::create(duration(e), angle);
}

Action* WAnimationScale::parse(const XMLElement* e) {
    // Both axes fall back to 0, not 1, so an element has to state x and y even when one of them
    // should stay as it is.
    const float x = WUtils::xmlToFloat(e, "x", 0);
    const float y = WUtils::xmlToFloat(e, "y", 0);
    return isTo(e) ? static_cast<Action*>(ScaleTo::create(duration(e), x, y)) : ScaleBy::create(duration(e), x, y);
}

Action* WAnimationFade::parse(const XMLElement* e) {
    // Any type other than "in" fades out; leaving the type off fades in.
    const bool in = WUtils::xmlToString(e, "type", "in") == "in";
    return in ? FadeIn::create(duration(e)) : FadeOut::create(duration(e));
}

WAnimationParser::WAnimationParser() {
    // The keys are the element names, matched exactly, case included. report() looks names up here
    // too but spells out the kinds that have children, so a new container kind must also be added
    // there.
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
    // Built on the first call, so the map is filled before any lookup can reach it.
    static WAnimationParser parser;
    return &parser;
}

Action* WAnimationParser::parse(const XMLElement* element) {
    if (element == nullptr) return nullptr;
    auto& kinds = instance()->mAnimations;
    auto it = kinds.find(element->Name());
    return it == kinds.end() ? nullptr : it->second->parse(element);
}

bool WAnimationParser::readScript(const std::string& path, tinyxml2::XMLDocument& doc) {
    const std::string text = FileUtils::instance().getStringFromFile(path);
    // An empty file ends here as well, without a log line.
    if (text.empty()) return false;
    if (doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS) return true;
    engine::log("%s:%d: %s", path.c_str(), doc.ErrorLineNum(), doc.ErrorStr());
    return false;
}

void WAnimationParser::report(const XMLElement* animation, const std::string& path) {
    // An explicit stack takes the place of recursion. The last element pushed is checked first, so
    // faults among siblings are logged from the last to the first.
    std::vector<const XMLElement*> pending;
    if (animation != nullptr) pending.push_back(animation);
    while (!pending.empty()) {
        const XMLElement* e = pending.back();
        pending.pop_back();
        const std::string name = e->Name();
        // The children of an unknown element are not looked at, since none of them would be built.
        if (instance()->mAnimations.count(name) == 0) {
            engine::log("%s:%d: no animation is called \"%s\"; it never plays", path.c_str(), e->GetLineNum(),
                        name.c_str());
        } else if (name == "Repeat") {
            const int times = WUtils::xmlToInt(e, "times", 0);
            if (times > kMaxRepeatTimes)
                engine::log("%s:%d: Repeat times=%d cut to %d", path.c_str(), e->GetLineNum(), times, kMaxRepeatTimes);
            // Only the first child is followed, because WAnimationRepeat::parse builds nothing
            // from the others.
            if (e->FirstChildElement() != nullptr) pending.push_back(e->FirstChildElement());
        } else if (name == "Sequence" || name == "Group") {
            for (const XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
                pending.push_back(child);
        }
    }
}

void WAnimationParser::loadAnimationFromFile(const std::string& path, Node* node) {
    if (node == nullptr) return;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!readScript(path, doc)) return;
    for (const XMLElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
        // The check starts below the top-level element, whose own name is not looked up here.
        report(e->FirstChildElement(), path);
        WAnimationController* controller = WAnimationController::create();
        if (controller == nullptr) continue;
        // The controller joins the node before it loads and is taken off again when loading fails,
        // so the node keeps only those that loaded.
        node->addChild(controller);
        if (!controller->loadFromXml(e)) node->removeChild(controller);
    }
}
