/*
 * Passes the subject's current value through OnValueChanged, so binding and later changes take one
 * path.
 */
#include "game/ui/ToggleObserverBase.h"

#include "game/ui/ToggleSubject.h"

void ToggleObserverBase::InitSubject(ToggleSubject& subject) {
    OnValueChanged(subject.IsOn());
}
