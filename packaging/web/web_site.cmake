# The browser build's site, in ${CMAKE_BINARY_DIR}/site: the page, its
# manifest and service worker, the icon, and the program (orvandel.js and
# orvandel.wasm), copied in by the target orvandel_site. scripts/build-web.sh names the
# service worker's cache after the files' content.
set(site ${CMAKE_BINARY_DIR}/site)
set(ORVANDEL_SITE_VERSION "@ORVANDEL_SITE_VERSION@")  # left for build-web.sh
foreach(file index.html manifest.webmanifest service-worker.js)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${site}/${file} @ONLY)
endforeach()
configure_file(${ORVANDEL_ICON_SVG} ${site}/icon.svg COPYONLY)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(site_icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${site}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${ORVANDEL_ICON_SVG} -o ${site}/icon-${size}.png
    DEPENDS ${ORVANDEL_ICON_SVG})
  list(APPEND site_icons ${site}/icon-${size}.png)
endforeach()
# The program's two files, copied in whenever it is built.
add_custom_target(orvandel_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvandel> $<TARGET_FILE_DIR:orvandel>/orvandel.wasm ${site}/
  DEPENDS ${site_icons})
add_dependencies(orvandel_site orvandel)
