# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix),
# and running what the build made under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program links the C and C++ runtimes in, so that it needs no DLL beside it, and
# carries no link time in its header, so that two builds give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# Debian's wine64 package keeps its loader out of PATH. Wine runs quietly, in a prefix of the
# build's own, which it makes on first use without offering to install .NET or a browser. Its
# home folder is the build's too, so that nothing it writes there (menu entries, file types,
# caches) reaches the user's.
find_program(SALADORIUM_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(SALADORIUM_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
             NO_CMAKE_FIND_ROOT_PATH)
set(SALADORIUM_WINE_ENVIRONMENT
    WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine HOME=${CMAKE_BINARY_DIR}/wine-home
    XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/wine-home/.config
    XDG_DATA_HOME=${CMAKE_BINARY_DIR}/wine-home/.local/share
    XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/wine-home/.cache
    WINEDLLOVERRIDES=mscoree,mshtml=)
if(SALADORIUM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${SALADORIUM_WINE_ENVIRONMENT} ${SALADORIUM_WINE})
endif()
