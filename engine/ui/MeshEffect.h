#pragma once
// A component that reshapes or recolours the triangles of the image on its node as they are drawn:
// how effects that a shader would make elsewhere read the image's material parameters.

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class Image;

class MeshEffect : public Component {
public:
    // `vertices` are in screen pixels; moving and recolouring them is allowed, adding or removing is
    // not, for the triangles' indices stay. Called while drawing, so it must not change any state.
    virtual void ModifyMesh(std::vector<DrawVertex>& vertices, const Image& image) const = 0;
};

}  // namespace engine
