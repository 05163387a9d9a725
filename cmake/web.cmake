# The program for a web page, compiled to WebAssembly by emscripten: C++ exceptions on, reads
# that wait for the page's answer field through Asyncify, and a module that the page creates
# and starts itself, once per run, from one script that holds its WebAssembly (a page opened
# from a file may load scripts but not fetch; web/embed-program.mjs joins the two, as emscripten
# links them apart) and evaluates no JavaScript of its own making.
# The heap does not grow, and a failed allocation returns nothing rather than aborting, so that
# running out of memory is the program's own storage_error; the allocator is emscripten's small
# one, enough for a program that allocates little, and 3 KiB shorter gzipped than the default.
# The page hands the module nothing of emscripten's own (only its `saladorium` hooks), so of
# emscripten's module settings only one is read: the WebAssembly's bytes (wasmBinary), which the
# program's script hands each instance itself.
# emscripten's runtime reads the program's strings with the browser's TextDecoder alone, and
# carries no decoder of its own for browsers that lack one (0.2 KiB gzipped).
# A read waits only under calls that Asyncify follows: direct ones, and those through
# emscripten's invoke_ functions, which every call that may throw inside a try goes through (the
# frame's call of the conversation is one). No other call through a function pointer leads to a
# read, so Asyncify leaves those calls as they are: 0.9 KiB shorter gzipped.
# The stack is checked on every call, so that overflowing it is a fault rather than a write over
# the program's data.
# Every web build is optimised across its files at the link (-flto), which leaves the program
# 1 KiB shorter gzipped: every load downloads it.
add_compile_options(-fexceptions -flto)
add_link_options(-fexceptions -flto)

# Makes `target` a program that the page can run: `create_saladorium()` makes a fresh instance,
# whose main the page calls and awaits. The test builds have the same name, so that the tests
# serve each in the program's place, as saladorium.js. The link optimises the WebAssembly for
# size alone (-Oz, after the build type's -Os): every load downloads it, and a run spends its
# time waiting for answers, not computing.
function(saladorium_web_program target)
  target_link_options(${target} PRIVATE
    -Oz
    -sASYNCIFY
    -sASYNCIFY_IGNORE_INDIRECT=1
    -sASYNCIFY_IMPORTS=[invoke_*]
    -sMODULARIZE=1
    -sEXPORT_NAME=create_saladorium
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    -sTEXTDECODER=2
    -sDYNAMIC_EXECUTION=0
    -sFILESYSTEM=0
    -sALLOW_MEMORY_GROWTH=0
    -sABORTING_MALLOC=0
    -sMALLOC=emmalloc
    -sINCOMING_MODULE_JS_API=[wasmBinary]
    -sSTACK_OVERFLOW_CHECK=2
    -sEXPORTED_FUNCTIONS=_main
    -sEXPORTED_RUNTIME_METHODS=ccall)
endfunction()

# The footer's version, with a place to wrap before a snapshot's part and after each dot in it
# (<wbr>), so that a long snapshot version fits a narrow screen without breaking a word.
string(REGEX MATCH "^[^+]*" saladorium_release_part "${SALADORIUM_VERSION}")
string(LENGTH "${saladorium_release_part}" saladorium_release_length)
string(SUBSTRING "${SALADORIUM_VERSION}" ${saladorium_release_length} -1 saladorium_snapshot_part)
string(REPLACE "." ".<wbr>" saladorium_snapshot_part "${saladorium_snapshot_part}")
set(SALADORIUM_VERSION_HTML "${saladorium_release_part}<wbr>${saladorium_snapshot_part}")
