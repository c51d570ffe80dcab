#pragma once
// The system's own words for Win32's last error, in UTF-8.

#include <string>

// "<what> failed (error N): <the system's message>", as one line; the
// message is in the user's language, read through the wide API.
std::string LastErrorText(const char* what);
