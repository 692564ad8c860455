#pragma once
// A component that writes each lifecycle call into a shared journal, for the scene and loop tests.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class LifecycleRecorder : public Component {
public:
    explicit LifecycleRecorder(std::vector<std::string>* journal_ = nullptr, std::string label_ = "")
        : journal(journal_), label(std::move(label_)) {}

    std::vector<std::string>* journal;
    std::string label;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label.empty() ? what : label + "." + what);
    }
};

}  // namespace engine
