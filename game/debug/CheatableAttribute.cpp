#include "game/debug/CheatableAttribute.h"

#include <algorithm>

CheatableAttribute::CheatableAttribute(std::string displayName_, std::vector<Property> properties_)
    : displayName(std::move(displayName_)), properties(std::move(properties_)) {
    Registry().push_back(this);
}

CheatableAttribute::~CheatableAttribute() {
    std::erase(Registry(), this);
}

const std::vector<const CheatableAttribute*>& CheatableAttribute::MarkedTypes() {
    return Registry();
}

// Made on first use, since the marks are statics of other files whose order of construction is unknown.
std::vector<const CheatableAttribute*>& CheatableAttribute::Registry() {
    static std::vector<const CheatableAttribute*> marked;
    return marked;
}
