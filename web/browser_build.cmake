# The browser build's program: index.js and index.wasm, with the assets and the font packed in index.data.
# The page around it (index.html, manifest, service worker, icons) is put together by scripts/web.sh.
find_file(ZINTARO_DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(ZINTARO_DEJAVU_SANS_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZINTARO_DEJAVU_SANS OR NOT ZINTARO_DEJAVU_SANS_BOLD)
  message(FATAL_ERROR "the browser build packs DejaVu Sans: install Debian's fonts-dejavu-core")
endif()

set(library_funcs ${CMAKE_BINARY_DIR}/library_funcs.json)
file(WRITE ${library_funcs} [=[["$autoResumeAudioContext", "$dynCall"]]=])

add_executable(zintaro src/app/web_main.cpp)
target_link_libraries(zintaro PRIVATE zintaro_app zintaro_warnings)
set_target_properties(zintaro PROPERTIES OUTPUT_NAME index SUFFIX .js)
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET zintaro APPEND PROPERTY LINK_DEPENDS ${packed_assets} ${ZINTARO_DEJAVU_SANS}
                                                          ${ZINTARO_DEJAVU_SANS_BOLD})
target_link_options(zintaro PRIVATE
  # Only the JavaScript libraries named here: a library missing from the prefix is then a link error,
  # not a silent stub of emscripten's own SDL 1.2.
  -sAUTO_JS_LIBRARIES=0 -lGL -lEGL -lasync.js -lidbfs.js
  # SDL2's audio calls these from JavaScript; without them audio aborts or stays dead. Read from a
  # file, as a "$" would not survive the build tool's and the shell's quoting.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${ZINTARO_DEJAVU_SANS}@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${ZINTARO_DEJAVU_SANS_BOLD}@/assets/fonts/DejaVuSans-Bold.ttf")
