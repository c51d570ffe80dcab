# The Windows program: a GUI-subsystem orvandel.exe, linked statically so that
# no DLL has to sit beside it, with its icon and version information from
# orvandel.rc.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/copyright_holder.cmake)
set(ORVANDEL_ICON ${CMAKE_CURRENT_LIST_DIR}/orvandel.ico)
set(ORVANDEL_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/orvandel.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvandel.rc.in ${CMAKE_BINARY_DIR}/orvandel.rc @ONLY)
target_sources(orvandel PRIVATE ${CMAKE_BINARY_DIR}/orvandel.rc)
set_target_properties(orvandel PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(orvandel PRIVATE -static -s)
