// The process's start on Windows (process_start.h): a GUI-subsystem program
// gets no console signals and no broken-pipe signal, and a missing standard
// handle takes no number that a window-system connection could get, so
// there is nothing to do.
#include "window/toolkit/platform/process_start.h"

void PrepareProcess() {}
