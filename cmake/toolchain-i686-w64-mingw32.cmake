# 32-bit Windows: the MinGW-w64 toolchain for one processor.
set(MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
