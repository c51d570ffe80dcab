#pragma once
// The SDL video drivers this build knows (sdl_video_driver.h), looked up by
// the name SDL gives the driver it runs on.

#include <memory>

#include "window/toolkit/platform/sdl_video_driver.h"

// The driver of that name from the table; SDL's word alone (the defaults of
// SdlVideoDriver) for a driver the table does not list.
std::unique_ptr<SdlVideoDriver> MakeSdlVideoDriver(const char* sdlName);
