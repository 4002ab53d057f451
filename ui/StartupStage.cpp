/*
 * Forwards each named start-up step to the one recorder function that was set, and does nothing
 * while none is set.
 */
#include "ui/StartupStage.h"

namespace ui {

namespace {
StartupStageRecorder g_recorder = nullptr;
}  // namespace

void SetStartupStageRecorder(StartupStageRecorder recorder) {
    g_recorder = recorder;
}

void RecordStartupStage(const char* step) {
    if (g_recorder)
        g_recorder(step);
}

}  // namespace ui
