#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// One kind of element of an animation script, turned into an engine action.
class WAnimation {
public:
    virtual ~WAnimation() = default;
    // The action for the element, autoreleased; null when nothing can be built.
    virtual engine::Action* parse(const tinyxml2::XMLElement* element) = 0;
};

class WAnimationSequence : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationGroup : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
// "times" rounds of its first child, or endless; an endless one with ambient="true" is an idle loop slow
// enough to be drawn at a lower rate (engine::Action::setAmbient).
class WAnimationRepeat : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationDelay : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationMove : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationRotate : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationScale : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationFade : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};
class WAnimationWait : public WAnimation {
public:
    engine::Action* parse(const tinyxml2::XMLElement* element) override;
};

// Turns the elements of animation scripts ("anims/*.xml") into actions and loads scripts onto nodes.
class WAnimationParser {
public:
    static WAnimationParser* instance();
    // The action of an element of one of the nine kinds; null for any other element.
    static engine::Action* parse(const tinyxml2::XMLElement* element);
    // Adds one animation controller to node for each top-level element of the script at path.
    static void loadAnimationFromFile(const std::string& path, engine::Node* node);
    // Parses the script at path into doc; false for a missing file, and for a broken one with a log line
    // naming the file and the line.
    static bool readScript(const std::string& path, tinyxml2::XMLDocument& doc);
    // Logs, with the file and the line, what of an animation element cannot play as written: elements of
    // no known kind and repeats cut to what a frame can run.
    static void report(const tinyxml2::XMLElement* animation, const std::string& path);

private:
    WAnimationParser();

    std::map<std::string, std::unique_ptr<WAnimation>> mAnimations;
};
