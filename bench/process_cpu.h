#pragma once

#include "tests/support/process_cpu_time.h"

// What the X server in DISPLAY (process serverPid) spends on being woken
// once every 10 ms by one request that asks nothing of it, on a connection
// of our own: the least any frame can cost it. Microseconds of its CPU time
// per wake-up, or negative if unknown.
double MeasureServerBareWakes(int serverPid, int count);
