#pragma once
// The end of the program when its display fails under it: the X server or
// compositor is gone, or the window was destroyed by someone else. Nothing
// is left to save or show, so it says why in one line and exits at once.

#include <string>

// Prints "<program>: <why>" to stderr and ends the process with status 1.
[[noreturn]] void ExitForDisplayFailure(const std::string& why);
