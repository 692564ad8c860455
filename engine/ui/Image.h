#pragma once
// A sprite, or a plain colour, drawn over its node's rectangle: stretched, nine-sliced or partly filled,
// with material parameters that mesh effects on the node read to change how it is drawn.

#include <map>
#include <memory>
#include "engine/json/Json.h"
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class ImageType { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    struct Vector4 {
        float x = 0, y = 0, z = 0, w = 0;
        bool operator==(const Vector4&) const = default;
        friend void to_json(nlohmann::json& j, const Vector4& v) {
            j = nlohmann::json::array({v.x, v.y, v.z, v.w});
        }
        friend void from_json(const nlohmann::json& j, Vector4& v) {
            if (!j.is_array() || j.size() != 4) throw std::invalid_argument("expected [x, y, z, w]");
            v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
        }
    };

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Sprite> value);
    // "atlas:frame", as templates write it; resolved through the sprite library (empty clears).
    const std::string& SpriteReference() const { return spriteReference; }
    void SetSpriteReference(std::string_view reference);

    ImageType GetType() const { return type; }
    void SetType(ImageType value) { type = value; }
    // Shrinks a simple or filled image inside its rectangle, towards the pivot, to the sprite's shape.
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { fillOrigin = value; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    // A sliced image's border is the sprite's border in pixels, one canvas unit each, divided by this.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value) { pixelsPerUnitMultiplier = value; }

    const std::string& Material() const { return material; }
    void SetMaterial(std::string value) { material = std::move(value); }
    // Parameters never set read as zero.
    float GetFloat(std::string_view name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    Vector4 GetVector(std::string_view name) const;
    void SetVector(const std::string& name, Vector4 value) { vectors[name] = value; }

    // Sizes the node to the sprite's pixels, one canvas unit each, independent of its parent.
    void SetNativeSize();

    void Fields(FieldVisitor& visitor) override;
    void Draw(GraphicDrawContext& context) const override;

private:
    Rect DrawingRect() const;

    std::shared_ptr<const Sprite> sprite;
    std::string spriteReference;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1;
    std::string material;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;
};

}  // namespace engine
