# What a Windows user downloads: orvandel-VERSION-win64.zip or -win32.zip
# (the program, the licence and a README, each text with Windows' line ends),
# and for 64-bit Windows the installer orvandel-VERSION-win64.msi, built with
# wixl (Debian's wixl, of msitools) from orvandel.wxs. Targets windows_zip
# and windows_msi; scripts/build-windows.sh makes them.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ORVANDEL_WINDOWS_ARCH win64)
  set(ORVANDEL_WINDOWS_BITS 64-bit)
else()
  set(ORVANDEL_WINDOWS_ARCH win32)
  set(ORVANDEL_WINDOWS_BITS 32-bit)
endif()
set(download_name orvandel-${PROJECT_VERSION}-${ORVANDEL_WINDOWS_ARCH})
# The files as they are installed; wixl finds them by name in this folder.
set(staging ${CMAKE_BINARY_DIR}/windows-download)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${staging}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${staging}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvandel.ico ${staging}/orvandel.ico COPYONLY)
set(documents ${staging}/README.txt ${staging}/LICENSE.txt)

add_custom_command(OUTPUT ${staging}/orvandel.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvandel> ${staging}/orvandel.exe
  DEPENDS orvandel)

set(zip ${CMAKE_BINARY_DIR}/${download_name}.zip)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip orvandel.exe LICENSE.txt README.txt
  WORKING_DIRECTORY ${staging}
  DEPENDS ${staging}/orvandel.exe ${documents}
  COMMENT "Zip ${download_name}.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${zip})

if(NOT ORVANDEL_WINDOWS_ARCH STREQUAL win64)
  return()
endif()
find_program(WIXL wixl)
if(NOT WIXL)
  add_custom_target(windows_msi
    COMMAND ${CMAKE_COMMAND} -E echo "the installer needs wixl (Debian package wixl; scripts/setup.sh test installs it)"
    COMMAND ${CMAKE_COMMAND} -E false)
  return()
endif()
set(msi ${CMAKE_BINARY_DIR}/${download_name}.msi)
set(wxs ${CMAKE_CURRENT_LIST_DIR}/orvandel.wxs)
add_custom_command(OUTPUT ${msi}
  COMMAND ${WIXL} --arch x64 -D Version=${PROJECT_VERSION} -D "Publisher=${ORVANDEL_PUBLISHER}"
    -o ${msi} ${wxs}
  WORKING_DIRECTORY ${staging}
  DEPENDS ${wxs} ${staging}/orvandel.exe ${staging}/orvandel.ico ${documents}
  COMMENT "Installer ${download_name}.msi"
  VERBATIM)
add_custom_target(windows_msi DEPENDS ${msi})
