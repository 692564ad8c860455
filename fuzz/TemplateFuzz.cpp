// Templates as windows and effects are made from them: parsed into a tree (with every component type the
// game registers), then copied into a headless scene with Instantiate, and the copy copied again. A refused
// template must give an error naming its file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(TemplateFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    engine::Result<std::unique_ptr<engine::Node>> tree = engine::Template::Parse(input.Text(), "Fuzz.json");
    if (!tree) {
        if (tree.ErrorMessage().find("Fuzz.json") == std::string::npos) std::abort();
        return 0;
    }
    engine::HeadlessRunner runner;
    engine::Node* parent = runner.GetScene().CreateRoot("Parent");
    engine::Node* copy = engine::Instantiate(*tree.Value(), parent);
    if (copy) engine::Instantiate(*copy, parent);
    return 0;
}
