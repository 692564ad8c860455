#pragma once
// A part of a window that is shown in one language only.

#include "engine/core/Ref.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "game/localization/Language.h"

struct LanguageObject {
    Language language = Language::English;
    engine::Ref<engine::Node> obeject;

    void Fields(engine::FieldVisitor& visitor) {
        visitor.Field("language", language);
        visitor.Field("obeject", obeject);
    }
};
