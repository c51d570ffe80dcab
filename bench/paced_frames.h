#pragma once
// RenderFrame frame after frame at the loop's 10 ms cadence, for every table
// row, beside a memory floor measured in the same run; see render_bench.cpp.

// Prints the table; false when a goal was missed. Needs the program's window
// (the form and frameBitmap) made, on any backend.
bool PrintPacedTable(int frames);
