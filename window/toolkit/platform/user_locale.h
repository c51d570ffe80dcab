#pragma once
// The user's number format, as the platform keeps it.

// The decimal point of the user's number format (the LC_NUMERIC locale on
// Linux, the Region settings on Windows), read without changing the
// process's locale.
char UserDecimalSeparator();
