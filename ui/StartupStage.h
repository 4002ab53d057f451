#pragma once
// The steps of the program's start, for the start-up figures (tools/startup-figures.sh): the
// Windows entry point sets a recorder that writes the time and the working set of each step
// to the figures' record file. Without a recorder a step costs one test.

namespace ui {

using StartupStageRecorder = void (*)(const char* step);

void SetStartupStageRecorder(StartupStageRecorder recorder);
void RecordStartupStage(const char* step);

}  // namespace ui
