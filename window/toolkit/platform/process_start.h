#pragma once
// What the process needs of its surroundings before anything else runs.
// posix/ and win32/ each provide it.

// main calls it first, before the timer's calibration:
// - each standard descriptor (0, 1, 2) that is closed is opened on the
//   null device, so that no connection the program opens later takes its
//   number and receives what any library writes to stderr;
// - a stack limit too small for the libraries is raised where the hard
//   limit allows, and otherwise ends the program with one line;
// - a broken pipe is no signal to end the program by;
// - SIGINT and SIGTERM end the program at once with status 0 until the
//   window's backend takes them over and turns them into a close.
void PrepareProcess();
