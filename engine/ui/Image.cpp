/*
 * Draws an image by choosing its rectangle and texture coordinates, adding triangles according to
 * the image type, and letting the node's enabled mesh effects change the vertices before the draw
 * list gets them. Mesh applies the screen transform and the tint as vertices are added, so effects
 * work on screen positions. Frame turns fractions of the rectangle into positions and texture
 * coordinates. The sprite and its reference string are set together, and reading the fields loads
 * the sprite again from the string.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

ENGINE_COMPONENT(Image);

namespace {

template <class E, std::size_t N>
void EnumToJson(nlohmann::json& j, E value, const std::array<const char*, N>& names) {
    // `at` throws for a value outside the table instead of reading past its end.
    j = names.at(static_cast<std::size_t>(value));
}

template <class E, std::size_t N>
void EnumFromJson(const nlohmann::json& j, E& value, const std::array<const char*, N>& names) {
    // A value that is not a string ends in the same error as an unknown name, and the target keeps
    // its old value.
    if (j.is_string())
        for (std::size_t i = 0; i < N; ++i)
            if (j.get_ref<const std::string&>() == names[i]) {
                value = static_cast<E>(i);
                return;
            }
    std::string expected;
    for (const char* name : names) expected += std::string(expected.empty() ? "" : ", ") + name;
    throw std::invalid_argument("expected one of " + expected);
}

// Both tables are indexed by the enum's value, so their order must follow the enumerators.
constexpr std::array<const char*, 3> imageTypeNames = {"Simple", "Sliced", "Filled"};
constexpr std::array<const char*, 3> fillMethodNames = {"Horizontal", "Vertical", "Radial360"};

// The triangles of one image, gathered before they go to the list so that mesh effects see them all.
class Mesh {
public:
    Mesh(const Affine2D& toScreen_, Color color_) : toScreen(toScreen_), color(color_) {}

    std::uint32_t Add(Vector2 local, Vector2 uv) {
        vertices.push_back({toScreen.Apply(local), uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void Quad(std::uint32_t bl, std::uint32_t tl, std::uint32_t tr, std::uint32_t br) {
        // The two triangles share the diagonal from bottom-left to top-right.
        indices.insert(indices.end(), {bl, tl, tr, bl, tr, br});
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }

    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;

private:
    Affine2D toScreen;
    Color color;
};

// Maps a point given in fractions of the drawing rectangle (from its bottom-left) to the rectangle and
// to the frame's texture coordinates, whose v runs downwards.
struct Frame {
    Rect rect;
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};

    Vector2 Position(Vector2 f) const { return {rect.x + rect.width * f.x, rect.y + rect.height * f.y}; }
    Vector2 Uv(Vector2 f) const {
        // The fraction's y runs upwards, so it is subtracted from the lower edge: with v from 0.25
        // to 0.75, a fraction of 0.25 gives 0.625.
        return {uvMin.x + (uvMax.x - uvMin.x) * f.x, uvMax.y - (uvMax.y - uvMin.y) * f.y};
    }
    std::uint32_t Add(Mesh& mesh, Vector2 f) const { return mesh.Add(Position(f), Uv(f)); }
    void AddRect(Mesh& mesh, Vector2 from, Vector2 to) const {
        std::uint32_t bl = Add(mesh, from);
        std::uint32_t tl = Add(mesh, {from.x, to.y});
        std::uint32_t tr = Add(mesh, to);
        mesh.Quad(bl, tl, tr, Add(mesh, {to.x, from.y}));
    }
};

// Lays a 4 by 4 grid of shared vertices over the rectangle. The corner cells keep the border's
// size, the edge cells stretch along one axis and the middle cell along both.
void AddSliced(Mesh& mesh, const Frame& frame, const Sprite& sprite, float multiplier) {
    const Rect& r = frame.rect;
    SpriteBorder b = sprite.border;
    // A multiplier of 2 halves the borders in canvas units. The floor of 0.01 keeps a zero or
    // negative multiplier from giving an infinite or negative size.
    float unitsPerPixel = 1 / std::max(multiplier, 0.01f);
    float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
    float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
    // A rectangle smaller than its borders shrinks them in proportion rather than overlapping them.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5, which leaves the middle
        // column no width.
        float shrink = r.width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float shrink = r.height / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    float pageWidth = float(sprite.page->Width()), pageHeight = float(sprite.page->Height());
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture coordinates come from the border's unscaled pixels, so a shrunken or multiplied
    // border still shows its whole part of the sprite.
    const float us[4] = {frame.uvMin.x, frame.uvMin.x + b.left / pageWidth,
                         frame.uvMax.x - b.right / pageWidth, frame.uvMax.x};
    const float vs[4] = {frame.uvMax.y, frame.uvMax.y - b.bottom / pageHeight,
                         frame.uvMin.y + b.top / pageHeight, frame.uvMin.y};
    std::uint32_t grid[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) grid[i][j] = mesh.Add({xs[i], ys[j]}, {us[i], vs[j]});
    // Cells without width or height, such as those of a missing border, get no triangles, though
    // their vertices stay in the mesh.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                mesh.Quad(grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]);
}

// Where a ray from the centre at `angle` leaves the rectangle, in fractions of it. Angles are measured
// in the unit square, so a quarter fill is always a quarter of the rectangle.
Vector2 EdgePoint(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Dividing by the larger component moves the point from the circle out to the square: an angle
    // of 0 gives (1, 0.5), and pi / 4, where both are about 0.707, gives the corner (1, 1).
    float reach = std::max(std::abs(c), std::abs(s));
    return {0.5f + 0.5f * c / reach, 0.5f + 0.5f * s / reach};
}

void AddRadial(Mesh& mesh, const Frame& frame, int origin, float amount, bool clockwise) {
    constexpr float pi = std::numbers::pi_v<float>;
    // Origins 0 to 3 start at the middle of the bottom, right, top and left edges; other values
    // are clamped to this range.
    static constexpr float originAngles[4] = {-pi / 2, 0, pi / 2, pi};
    float start = originAngles[std::clamp(origin, 0, 3)];
    float sweep = amount * 2 * pi;
    float direction = clockwise ? -1.0f : 1.0f;

    // The rectangle's corners that the swept sector passes, in the order it passes them.
    std::vector<float> corners;
    for (int k = 0; k < 4; ++k) {
        // The corner's distance from the start in the direction of the sweep. fmod keeps the sign
        // of its first argument, so 4 pi is added to make that positive. Counter-clockwise from
        // the bottom, the bottom-right corner at 7 pi / 4 gives 25 pi / 4, which wraps to pi / 4.
        float along = std::fmod(((pi / 4 + k * pi / 2) - start) * direction + 4 * pi, 2 * pi);
        if (along < sweep) corners.push_back(along);
    }
    // The loop visits the corners counter-clockwise from the top-right, which is rarely the order
    // of the sweep.
    std::sort(corners.begin(), corners.end());

    std::uint32_t centre = frame.Add(mesh, {0.5f, 0.5f});
    std::uint32_t previous = frame.Add(mesh, EdgePoint(start));
    // Adds one triangle of the fan and keeps its outer point for the next. Stopping at each corner
    // matters, as a single triangle across one would cut it off. Half a fill passes two corners
    // and so takes three triangles.
    auto fanTo = [&](float along) {
        std::uint32_t next = frame.Add(mesh, EdgePoint(start + direction * along));
        mesh.Triangle(centre, previous, next);
        previous = next;
    };
    for (float along : corners) fanTo(along);
    fanTo(sweep);
}

}  // namespace

void to_json(nlohmann::json& j, Image::ImageType value) {
    EnumToJson(j, value, imageTypeNames);
}
void from_json(const nlohmann::json& j, Image::ImageType& value) {
    EnumFromJson(j, value, imageTypeNames);
}
void to_json(nlohmann::json& j, Image::FillMethod value) {
    EnumToJson(j, value, fillMethodNames);
}
void from_json(const nlohmann::json& j, Image::FillMethod& value) {
    EnumFromJson(j, value, fillMethodNames);
}

void Image::SetSprite(std::shared_ptr<const Sprite> value) {
    sprite = std::move(value);
    // Keeps the string in step with the sprite, since the string is what Fields exposes.
    spriteReference = sprite ? sprite->Reference() : std::string();
}

void Image::SetSpriteReference(std::string_view reference) {
    spriteReference = reference;
    sprite = reference.empty() ? nullptr : SpriteLibrary::Instance().GetSprite(reference);
}

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

float Image::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

Image::Vector4 Image::GetVector(std::string_view name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? Vector4{} : it->second;
}

void Image::SetNativeSize() {
    Node* node = GetNode();
    if (!sprite || !node) return;
    // The anchors are brought together before the size is set, so that the node no longer
    // stretches between them.
    node->SetAnchorMax(node->AnchorMin());
    node->SetSizeDelta(sprite->Size());
}

void Image::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("sprite", spriteReference);
    visitor.Field("imageType", type);
    visitor.Field("preserveAspect", preserveAspect);
    visitor.Field("fillMethod", fillMethod);
    visitor.Field("fillOrigin", fillOrigin);
    visitor.Field("fillAmount", fillAmount);
    visitor.Field("fillClockwise", fillClockwise);
    visitor.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    visitor.Field("material", material);
    visitor.Field("floats", floats);
    visitor.Field("vectors", vectors);
    if (visitor.Reading()) {
        // The visitor wrote to the fields directly, so the setters run now to load the sprite and
        // clamp the amount. The copy keeps the argument from being a view of the very string that
        // is assigned to.
        SetSpriteReference(std::string(spriteReference));
        SetFillAmount(fillAmount);
    }
}

Rect Image::DrawingRect() const {
    Rect r = GetNode()->GetRect();
    if (!preserveAspect || !sprite || type == ImageType::Sliced || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = float(sprite->width) / float(sprite->height);
    Vector2 pivot = GetNode()->Pivot();
    if (r.width / r.height > spriteAspect) {
        float width = r.height * spriteAspect;
        // The spare width is shared out by the pivot: a square sprite in a 200 by 100 rectangle
        // becomes 100 wide and moves right by 50 at pivot 0.5, or stays at the left edge at pivot
        // 0.
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

void Image::Draw(GraphicDrawContext& context) const {
    Color tint = color;
    tint.a *= context.alpha;
    Mesh mesh(context.localToScreen, tint);
    Frame frame{DrawingRect()};
    if (sprite) {
        frame.uvMin = sprite->uvMin;
        frame.uvMax = sprite->uvMax;
    }

    // A sliced image without a sprite, page or border is drawn as a plain quad by the last branch.
    if (type == ImageType::Sliced && sprite && sprite->page && !sprite->border.IsZero()) {
        AddSliced(mesh, frame, *sprite, pixelsPerUnitMultiplier);
    } else if (type == ImageType::Filled) {
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        // Leaves before the mesh effects run and before anything reaches the list.
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            AddRadial(mesh, frame, fillOrigin, amount, fillClockwise);
        } else {
            // Along the fill's axis the drawn part runs from `from` to `to`, in fractions of the rectangle.
            float from = fillOrigin == 1 ? 1 - amount : 0;
            // Origin 1 fills from the right or the top: an amount of 0.25 draws 0.75 to 1. Other
            // origins draw 0 to 0.25.
            float to = fillOrigin == 1 ? 1 : amount;
            if (fillMethod == FillMethod::Horizontal)
                frame.AddRect(mesh, {from, 0}, {to, 1});
            else
                frame.AddRect(mesh, {0, from}, {1, to});
        }
    } else {
        frame.AddRect(mesh, {0, 0}, {1, 1});
    }

    // Effects run in component order, each on the vertices the one before it left. They do not
    // receive the indices, which go on referring to vertices by position.
    for (const auto& component : GetNode()->Components())
        if (auto* effect = dynamic_cast<const MeshEffect*>(component.get()); effect && effect->Enabled())
            effect->ModifyMesh(mesh.vertices, *this);
    context.list.AddTriangles(sprite ? sprite->page : nullptr, context.clip, mesh.vertices.data(),
                              mesh.vertices.size(), mesh.indices.data(), mesh.indices.size());
}

}  // namespace engine
