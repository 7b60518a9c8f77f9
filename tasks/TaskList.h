// The tasks, one file each; AllTasks() lists them for callers.
#pragma once

#include "tasks/Task.h"

namespace mafc::tasks {

const Task& MafcTask();
const Task& DuoTrioTask();
const Task& TriangleTask();
const Task& TetradTask();
const Task& AbxTask();
const Task& AbxIoTask();
const Task& SameDifferentIoTask();
const Task& DualPairTask();
const Task& MatchToSampleTask();
const Task& HexadTask();
const Task& TwoOutOfFiveTask();
const Task& TwoOutOfFiveForgivingTask();
const Task& DoubleMafcTask();
const Task& DoubleDuoTrioTask();
const Task& DoubleTriangleTask();
const Task& DoubleTetradTask();

}  // namespace mafc::tasks
