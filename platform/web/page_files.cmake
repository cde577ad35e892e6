# The page's files beside the program (vortel.js, vortel.wasm, vortel.data): every .html,
# .js and .webmanifest of platform/web, the app's icons, and last the release files that
# list them all for the service worker (page_release.cmake). Included by game/CMakeLists.txt
# in the page build; `vortel-page` is the target that makes the whole page.
file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.html
  ${CMAKE_CURRENT_LIST_DIR}/*.js ${CMAKE_CURRENT_LIST_DIR}/*.webmanifest)
foreach(source ${page_sources})
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${VORTEL_WEB_DIR}/${name} COPYONLY)
endforeach()

set(page_icons)
foreach(size 192 512)
  set(icon ${VORTEL_WEB_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${VORTEL_HOST_TOOLS}/emblem_icon ${size} ${icon}
    DEPENDS ${VORTEL_HOST_TOOLS}/emblem_icon
    COMMENT "Page icon ${size}x${size}"
    VERBATIM)
  list(APPEND page_icons ${icon})
endforeach()

# Runs at every build, after every other file of the page is in place.
add_custom_target(vortel-page ALL
  COMMAND ${CMAKE_COMMAND} -DDIR=${VORTEL_WEB_DIR} -DVERSION=${PROJECT_VERSION}
    -P ${CMAKE_CURRENT_LIST_DIR}/page_release.cmake
  DEPENDS ${page_icons}
  COMMENT "The page's release files"
  VERBATIM)
add_dependencies(vortel-page vortel-web)
