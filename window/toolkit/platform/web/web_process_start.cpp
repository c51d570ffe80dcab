// The process's start in a browser (process_start.h): a page has no
// descriptors to open and no signals to handle, so there is nothing to do
// and nothing to rely on.
#include "window/toolkit/platform/process_start.h"

void PrepareProcess() {}
