# The app's layers, bottom up, as both the desktop and the browser build add them: one static
# library per layer, linked (PUBLIC) only to the layers directly below it, as
# tools/layercheck/layers.txt orders them.
#
# Every target exposes the repository's root as its include folder (#include
# "platform/render/texture.h"), through itself: there is no include path for everything, but a
# header of a layer a target does not link still resolves, so the compiler does not catch an
# upward include. The layer check does (tools/layercheck, run by `make test` and ctest); what the
# targets do enforce is that SDL's and Emscripten's headers reach only the platform's backends.

# velurim_layer(<target> <folder> [BELOW <target>...] [EXCLUDE <file>...]): the static library of
# every .cpp directly in <folder> but the EXCLUDE'd names (globbed: a new file is picked up at the
# next build), linked PUBLIC to the targets BELOW it.
function(velurim_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "BELOW;EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(name ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${name})
  endforeach()
  # empty.cpp: a folder whose code is all in headers still makes a library.
  add_library(${target} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${arg_BELOW})
endfunction()

# The four screens (intro/ to studio/) never link each other.
add_subdirectory(platform)
add_subdirectory(session)
add_subdirectory(store)
add_subdirectory(dialogs)
add_subdirectory(intro)
add_subdirectory(gallery)
add_subdirectory(painting)
add_subdirectory(studio)
add_subdirectory(scenes)
add_subdirectory(app)
