#pragma once
// Whether the process's limit on open files (ulimit -n) leaves too few of
// them free, for a failure to name the limit as its cause. posix/ provides
// it; only platforms with such a limit ask.

#include <string>

// "N of at most M (ulimit -n) are open" when fewer than `needed` more
// files may be opened under a limit small enough to count up to; empty
// otherwise.
std::string DescriptorShortage(long needed);
