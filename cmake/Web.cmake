# The web build (the web preset, emscripten): the game as a page, the engine's tests under node.

# A static-only prefix brings the -static targets alone.
foreach(lib SDL2 SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The font sets' files, packed at the folders the font library looks in.
set(BLINKBOW_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf)
set(web_files "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets")
foreach(font ${BLINKBOW_WEB_FONTS})
  list(APPEND web_files "SHELL:--preload-file ${font}@${font}")
endforeach()

set_target_properties(blinkbow PROPERTIES SUFFIX ".html")
set_property(TARGET blinkbow APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html ${BLINKBOW_WEB_FONTS})
target_link_options(blinkbow PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMINIFY_HTML=0  # its minifier is not packaged in Debian
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString
  "SHELL:--shell-file ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html"
  ${web_files})

# Tests that need a desktop window.
set(BLINKBOW_WEB_DESKTOP_ONLY_TESTS engine/render/SdlWindowBackend_test)

# Tests read the real files (the source assets, temporary folders) through node.
# Linked without wasm-opt (-O0 at the link): the optimiser costs more than these short runs gain.
set(BLINKBOW_WEB_TEST_LINK -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -O0)

# clang spells g++'s -Wshadow=local differently; the rest of the warnings stand.
set_property(TARGET blinkbow_warnings PROPERTY INTERFACE_COMPILE_OPTIONS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)  # the shim and EM_ASM
