# The web presets' toolchain: emscripten's own CMake toolchain file, found where its user has
# it. An emsdk install names itself in EMSDK; otherwise the em++ first on PATH, followed
# through its links to the folder that holds the toolchain file beside it (Debian's em++ is a
# link to a wrapper in /usr/share/emscripten); otherwise Debian's path.
set(saladorium_emscripten_places "")
if(DEFINED ENV{EMSDK})
  list(APPEND saladorium_emscripten_places "$ENV{EMSDK}/upstream/emscripten")
endif()
find_program(saladorium_em++ em++ NO_CACHE)
if(saladorium_em++)
  file(REAL_PATH "${saladorium_em++}" saladorium_em++)
  get_filename_component(saladorium_em++_folder "${saladorium_em++}" DIRECTORY)
  list(APPEND saladorium_emscripten_places "${saladorium_em++_folder}")
endif()
list(APPEND saladorium_emscripten_places /usr/share/emscripten)
foreach(place IN LISTS saladorium_emscripten_places)
  set(toolchain "${place}/cmake/Modules/Platform/Emscripten.cmake")
  if(EXISTS "${toolchain}")
    include("${toolchain}")
    return()
  endif()
endforeach()
message(FATAL_ERROR "emscripten was not found (looked in: ${saladorium_emscripten_places}): "
                    "install Debian's emscripten (tools/install-deps web), or set EMSDK.")
