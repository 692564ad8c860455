/*
 * Moves the due time on before running the action, which may be empty.
 */
#include "game/app/TimerTask.h"

void TimerTask::Process() {
    processTime = processTime.AddSeconds(delayTime);
    if (action) action();
}
