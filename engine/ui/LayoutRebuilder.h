#pragma once
// Collects the nodes whose size follows their content and resizes them in the frame's layout step, so
// that any number of changes in a frame costs one rebuild.

namespace engine {

class Node;
class Scene;

// Implemented by components that know how big their content wants to be (the Text component), in
// canvas units.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return 0; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredWidth() const = 0;
    // Asked after the width is settled, since wrapping makes the height depend on it.
    virtual float PreferredHeight() const = 0;
};

class LayoutRebuilder {
public:
    // Call when what decides the node's preferred size has changed.
    static void MarkLayoutForRebuild(Node& node);
    // Run by the layout step: resizes this scene's marked nodes. Marks made while it runs wait for the
    // next frame, so a size that feeds back on itself cannot loop.
    static void RebuildPending(Scene& scene);
};

}  // namespace engine
