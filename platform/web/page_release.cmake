# Writes the release files of the page in DIR: page_release.js (the release the page
# shows) and service_worker.js, which keeps every other file at the top of DIR in a cache
# named after the release: its version and a digest of the files, so that any change of
# a file is a new cache and a tab never mixes two builds.
#   cmake -DDIR=FOLDER -DVERSION=X.Y.Z -P page_release.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DIR OR NOT VERSION)
  message(FATAL_ERROR "usage: cmake -DDIR=FOLDER -DVERSION=X.Y.Z -P page_release.cmake")
endif()
set(generated service_worker.js page_release.js)

file(GLOB names RELATIVE ${DIR} ${DIR}/*)
list(SORT names)
set(files)
set(hashes "${VERSION}\n")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${DIR}/${name} OR name MATCHES "^\\." OR name IN_LIST generated)
    continue()
  endif()
  if(NOT name MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "${DIR}/${name}: a file of the page needs a plain name")
  endif()
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND files ${name})
endforeach()
if(NOT "index.html" IN_LIST files)
  message(FATAL_ERROR "${DIR} holds no index.html")
endif()
string(SHA256 digest "${hashes}")
string(SUBSTRING ${digest} 0 12 digest)
set(VORTEL_CACHE vortel-${VERSION}-${digest})

file(CONFIGURE OUTPUT ${DIR}/page_release.js CONTENT
"// The release of the page, written at build time with its service worker.
self.vortelRelease = {version: '${VERSION}', cache: '${VORTEL_CACHE}'};
")
list(APPEND files page_release.js)
list(TRANSFORM files PREPEND "'")
list(TRANSFORM files APPEND "'")
list(JOIN files ", " VORTEL_FILES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/service_worker.js.in ${DIR}/service_worker.js @ONLY)
