#pragma once
// The end of the program when its display fails under it: no window can be
// opened, the X server or compositor is gone, or the window was destroyed by
// someone else. Nothing is left to save or show, so it says why in one line
// and exits at once. posix/ and win32/ each provide it.

#include <string>

// Names the program in that line, "<name>: <why>", and in the caption of
// the box that shows it where a program may have no console (Windows).
// main calls it first; until then the line begins with the process's own
// file name where the system keeps one, and with nothing elsewhere.
void NameProgramForFailures(const std::string& name, const std::string& title);

// Says "<name>: <why>" on stderr (and in a box on Windows) and ends the
// process with status 1.
[[noreturn]] void ExitForDisplayFailure(const std::string& why);

// Says "<name>: warning: <what>" on stderr, with the same name, for
// trouble short of that, which the program runs on through.
void WarnOnStderr(const std::string& what);
