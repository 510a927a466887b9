# The browser build, configured by emcmake (scripts/web-build.sh, `make web`).
#
# Inputs (cache variables):
#   VELURIM_WEB_PREFIX  the C libraries built for the browser by scripts/web-deps.sh
#                       (SDL2, SDL2_ttf, SDL2_mixer, FreeType, libspng, zlib; static)
#   VELURIM_WEB_ASSETS  the assets the native build made (build/assets): packed as they are
#
# Output, in the build folder: index.html, velurim.js, velurim.wasm and velurim.data (the packed
# assets, mounted at /assets), and for the installed, offline app manifest.webmanifest, its icons
# and sw.js (the service worker). Only the app's own libraries are built here:
# no tests, benchmarks or host tools.
set(VELURIM_WEB_PREFIX "" CACHE PATH "the libraries built by scripts/web-deps.sh")
set(VELURIM_WEB_ASSETS "" CACHE PATH "the native build's assets folder")
if(NOT EXISTS "${VELURIM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VELURIM_WEB_PREFIX (${VELURIM_WEB_PREFIX}) holds no libSDL2.a: "
                      "run scripts/web-deps.sh (make web does)")
endif()
if(NOT IS_DIRECTORY "${VELURIM_WEB_ASSETS}/sprites")
  message(FATAL_ERROR "VELURIM_WEB_ASSETS (${VELURIM_WEB_ASSETS}) holds no sprites/: build the "
                      "native assets first (make web does)")
endif()

# Code sees where its assets are at run time, not at build time.
set(VELURIM_ASSETS_DIR "/assets" CACHE INTERNAL "assets inside the browser's file system")

# The libraries in two parts, as the platform's targets take them (platform/CMakeLists.txt):
# SDL2 and its libraries for the two backends, libspng and zlib for the core's PNG codec.
set(p ${VELURIM_WEB_PREFIX})
# The archives linked into velurim.wasm: their licence notices go with the build (below).
set(VELURIM_WEB_ARCHIVES "")
foreach(lib SDL2_ttf SDL2_mixer SDL2 freetype spng_static z)
  if(NOT EXISTS ${p}/lib/lib${lib}.a)
    message(FATAL_ERROR "missing ${p}/lib/lib${lib}.a")
  endif()
  list(APPEND VELURIM_WEB_ARCHIVES ${p}/lib/lib${lib}.a)
endforeach()
add_library(velurim_web_sdl INTERFACE)
target_include_directories(velurim_web_sdl SYSTEM INTERFACE ${p}/include/SDL2)
target_link_libraries(velurim_web_sdl INTERFACE ${p}/lib/libSDL2_ttf.a ${p}/lib/libSDL2_mixer.a
                      ${p}/lib/libSDL2.a ${p}/lib/libfreetype.a)
add_library(velurim_web_png INTERFACE)
target_include_directories(velurim_web_png SYSTEM INTERFACE ${p}/include)
target_link_libraries(velurim_web_png INTERFACE ${p}/lib/libspng_static.a ${p}/lib/libz.a)
target_compile_definitions(velurim_web_png INTERFACE SPNG_STATIC)

# velurim_web_executable(<target>): links the app as velurim.js + velurim.wasm, packs the assets
# into velurim.data and puts the page beside them.
function(velurim_web_executable target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(pre_js ${CMAKE_SOURCE_DIR}/platform/web/velurim_pre.js)
  set(storage_js ${CMAKE_SOURCE_DIR}/platform/web/velurim_storage.js)
  # What the app reads at run time, copied into assets/ here (the native assets folder also
  # holds that build's own files) and packed from there.
  set(a ${VELURIM_WEB_ASSETS})
  file(GLOB asset_files CONFIGURE_DEPENDS ${a}/sprites/*.png ${a}/sounds/*.wav ${a}/fonts/*.ttf)
  list(APPEND asset_files ${a}/pictures.txt)
  set(staged ${CMAKE_BINARY_DIR}/assets)
  set(stamp ${CMAKE_BINARY_DIR}/assets.stamp)
  # The licence notices of every archive linked, of Emscripten's runtime and of the font
  # (scripts/notices.py), beside the page as NOTICES and packed for the credits screen. An
  # archive whose notice cannot be found fails the build.
  set(notices ${CMAKE_BINARY_DIR}/NOTICES)
  add_custom_command(OUTPUT ${notices}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/notices.py --out ${notices}
            --font /usr/share/doc/fonts-sil-andika/copyright
            --web-prefix ${VELURIM_WEB_PREFIX} --emscripten /usr/share/doc/emscripten/copyright
            ${VELURIM_WEB_ARCHIVES}
    DEPENDS ${VELURIM_WEB_ARCHIVES} ${CMAKE_SOURCE_DIR}/scripts/notices.py
    COMMENT "licence notices of the linked libraries"
    VERBATIM)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staged}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/sprites ${staged}/sounds ${staged}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${a}/pictures.txt ${notices} ${staged}/
    COMMAND sh -c "cp ${a}/sprites/*.png ${staged}/sprites/ && cp ${a}/sounds/*.wav ${staged}/sounds/ && cp ${a}/fonts/*.ttf ${staged}/fonts/"
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${asset_files} ${notices}
    COMMENT "assets for the browser"
    VERBATIM)
  add_custom_target(velurim_web_assets DEPENDS ${stamp})
  add_dependencies(${target} velurim_web_assets)
  # SDL2's audio resumes the browser's audio context on the first gesture with helpers of
  # Emscripten's that only its own SDL port would otherwise pull in. (In a file: CMake would
  # double the '$' on the command line.)
  set(js_funcs ${CMAKE_BINARY_DIR}/js_library_funcs.json)
  file(WRITE ${js_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME velurim SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${pre_js};${storage_js};${stamp};${web}/index.html;${web}/manifest.webmanifest;${web}/sw.js.in")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    # Saving waits for IndexedDB inside a frame (platform/web/web_storage.h).
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    "-sEXPORTED_FUNCTIONS=_main,_vel_web_back,_vel_web_page_hidden,_vel_web_page_shown,_vel_web_scene,_vel_web_probe,_vel_web_text,_vel_web_frames,_vel_web_plain_frames,_vel_web_presented,_vel_web_wake,_vel_web_child_name,_vel_web_memory"
    "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,addRunDependency,removeRunDependency"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${js_funcs}"
    # SHELL: CMake would merge the repeated option into one.
    "SHELL:--pre-js ${storage_js}"
    "SHELL:--pre-js ${pre_js}"
    --preload-file ${staged}@/assets)
  # The page, the installed app's manifest and icons (the app icon's own art), then the service
  # worker, whose version is a hash of all of them (cmake/web_version.cmake).
  find_program(VELURIM_RSVG rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(icon_svg ${CMAKE_SOURCE_DIR}/assets/ui/svg/appIcon.svg)
  set(out ${CMAKE_BINARY_DIR})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html ${out}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/manifest.webmanifest ${out}/manifest.webmanifest
    COMMAND ${VELURIM_RSVG} -w 192 -h 192 -f png -o ${out}/icon-192.png ${icon_svg}
    COMMAND ${VELURIM_RSVG} -w 512 -h 512 -f png -o ${out}/icon-512.png ${icon_svg}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DTEMPLATE=${web}/sw.js.in
            -P ${CMAKE_SOURCE_DIR}/cmake/web_version.cmake
    VERBATIM)
endfunction()

include(${CMAKE_SOURCE_DIR}/cmake/app_layers.cmake)
