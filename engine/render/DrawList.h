#pragma once
// One frame's geometry in screen pixels: textured, coloured triangles grouped into commands that share
// a texture and a clip rectangle, in drawing order. Built from the scene, then handed to a device.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bitmap.h"

namespace engine {

struct DrawVertex {
    Vector2 position;  // screen pixels, y down
    Vector2 uv;        // 0..1 across the texture
    Color color;
    bool operator==(const DrawVertex&) const = default;
};

struct DrawCommand {
    // Null draws untextured (the vertex colour alone).
    std::shared_ptr<const Bitmap> texture;
    // Screen-pixel scissor; none draws unclipped.
    std::optional<Rect> clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool operator==(const DrawCommand&) const = default;
};

class DrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textureScale = 1;
    }

    // Screen pixels per texel where a picture appears at its own size: the canvases' scale, at which a
    // device may keep its textures shrunk once instead of shrinking them in every frame.
    float TextureScale() const { return textureScale; }
    void SetTextureScale(float value) { textureScale = value; }

    // Appends triangles; consecutive additions with the same texture and clip share one command.
    void AddTriangles(const std::shared_ptr<const Bitmap>& texture, const std::optional<Rect>& clip,
                      const DrawVertex* v, std::size_t vertexCount, const std::uint32_t* idx,
                      std::size_t indexCount) {
        if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip)
            commands.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0});
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), v, v + vertexCount);
        for (std::size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
        commands.back().indexCount += static_cast<std::uint32_t>(indexCount);
    }

    // A quad from four corners in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const std::shared_ptr<const Bitmap>& texture, const std::optional<Rect>& clip,
                 const DrawVertex corners[4]) {
        static constexpr std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        AddTriangles(texture, clip, corners, 4, quad, 6);
    }

    const std::vector<DrawVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<DrawCommand>& Commands() const { return commands; }
    bool operator==(const DrawList&) const = default;

private:
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    float textureScale = 1;
};

}  // namespace engine
