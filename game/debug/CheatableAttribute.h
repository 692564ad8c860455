#pragma once
// Marks a type and its persisted values as editable in the debug console, each under a display name. C++
// has no attributes to read back, so a marked type is declared once with the properties it marks.

#include <string>
#include <type_traits>
#include <vector>

#include "game/data/StoredData.h"

class CheatableAttribute {
public:
    struct Property {
        std::string displayName;
        StoredData* data;
    };

    // Only a value kept in the store can be listed, so anything else does not compile.
    template <class T>
    static Property Mark(std::string displayName, T& value) {
        static_assert(std::is_base_of_v<StoredData, T>, "the console lists persisted values only");
        return {std::move(displayName), &value};
    }

    // Marks a type for the whole run: made as a static of the file that marks it.
    CheatableAttribute(std::string displayName, std::vector<Property> properties);
    ~CheatableAttribute();
    CheatableAttribute(const CheatableAttribute&) = delete;
    CheatableAttribute& operator=(const CheatableAttribute&) = delete;

    const std::string& DisplayName() const { return displayName; }
    const std::vector<Property>& Properties() const { return properties; }

    // Every marked type, in the order of marking.
    static const std::vector<const CheatableAttribute*>& MarkedTypes();

private:
    static std::vector<const CheatableAttribute*>& Registry();

    std::string displayName;
    std::vector<Property> properties;
};
