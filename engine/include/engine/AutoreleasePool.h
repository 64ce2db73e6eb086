#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references that create() functions hand out; the director drains it once per frame.
// Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every object added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
    std::vector<Ref*> mDraining;  // the two lists trade places at each drain and keep their storage
};

}  // namespace engine
