/*
 * Hands each tuning value to a visitor under a fixed name, so stored values depend on these
 * strings and not on the member names. There is no base call, since this is a plain struct that
 * ExplodeOutAndFlyGroup visits as its "config" field.
 */
#include "game/effects/ExplodeOutAndFlyConfig.h"

#include "engine/scene/FieldVisitor.h"

void ExplodeOutAndFlyConfig::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("spawnInterval", spawnInterval);
    visitor.Field("range", range);
    visitor.Field("explodeOutDuration", explodeOutDuration);
    visitor.Field("explodeEase", explodeEase);
    visitor.Field("explodeOutPauseDuration", explodeOutPauseDuration);
    visitor.Field("explodeOutPauseInterval", explodeOutPauseInterval);
    visitor.Field("flyDuration", flyDuration);
    visitor.Field("flyInterval", flyInterval);
    visitor.Field("flyEase", flyEase);
    visitor.Field("scaleTarget", scaleTarget);
    visitor.Field("scaleDuration", scaleDuration);
}
