/*
 * Switches a component on and off and passes its coroutines to the scene of its node. Without a
 * node, SetEnabled only records the flag, stopping does nothing and starting is refused with a
 * logged error.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

std::string Component::TypeName() const {
    if (type) return type->Name();
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free; if
    // demangling fails, the raw type name is returned.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : typeid(*this).name();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!node) return;
    if (value) {
        node->ActivateComponent(*this);
    } else if (enableNotified) {
        // Cleared before the callback, so anything OnDisable triggers already finds this
        // enable/disable pair closed.
        enableNotified = false;
        Guarded([&] { OnDisable(); }, [&] { return "OnDisable of " + TypeName() + " on " + node->Path(); });
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && node && node->ActiveInHierarchy();
}

void Component::Fields(FieldVisitor&) {}

Coroutine Component::StartCoroutine(Task task) {
    // The component's own enabled flag is not tested, so a disabled component on an active node
    // can still start one.
    if (!node || !node->ActiveInHierarchy() || destroyRequested) {
        Log::Error("Coroutine of " + TypeName() + " on " + (node ? node->Path() : std::string("no node")) +
                   " cannot start: the node is inactive");
        return {};
    }
    return node->GetScene()->Coroutines().Start(*this, std::move(task));
}

void Component::StopCoroutine(Coroutine coroutine) {
    if (node && node->GetScene()) node->GetScene()->Coroutines().Stop(coroutine);
}

void Component::StopAllCoroutines() {
    if (node && node->GetScene()) node->GetScene()->Coroutines().StopAll(*this);
}

}  // namespace engine
