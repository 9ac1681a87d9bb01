# Builds the core as WebAssembly with Debian's emscripten. Two forms:
#   KIRVO_WASM_THREADS ON (default): kirvo and the core tests for node, with
#     threads (the replicate experiment) and the real file system; CMake lists
#     the GoogleTest cases and CTest runs them through node.
#   KIRVO_WASM_THREADS OFF: the page's module (target kirvo_module), without
#     threads, so that it runs in any page, one opened from a file too (a
#     page gets threads only when it is served cross-origin isolated).
# scripts/lib/wasm.sh sets NODE_PATH and NODE_OPTIONS, which emscripten's own
# tools need on Debian.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emscripten's default emulator line passes --experimental-wasm-threads, which
# node 20 refuses; threads need no flag there.
find_program(KIRVO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KIRVO_NODE} CACHE FILEPATH "Runs the WebAssembly programs" FORCE)

option(KIRVO_WASM_THREADS "Build kirvo and the tests for node, with threads (else the page's module)" ON)

# Errors are exceptions: without -fexceptions at compile and link time every
# throw would end the program. 128-bit SIMD lets the vector kernel and the
# compiler's loops use the engine's vector instructions.
set(KIRVO_WASM_FLAGS "-fexceptions -msimd128")
set(KIRVO_WASM_LINK_FLAGS "-sALLOW_MEMORY_GROWTH=1")
if(KIRVO_WASM_THREADS)
  # main runs in a thread of its own (PROXY_TO_PTHREAD), so that it may wait
  # for the others while node's own thread makes them when they are asked
  # for; the pool makes only main's thread ahead, as one thread serves a
  # single run and each worker made costs start-up time. NODERAWFS:
  # the program sees the real file system and a closed pipe is an error, as
  # on Linux. EXIT_RUNTIME: the exit status is the program's.
  string(APPEND KIRVO_WASM_FLAGS " -pthread")
  string(APPEND KIRVO_WASM_LINK_FLAGS " -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sPTHREAD_POOL_SIZE=1 -sPROXY_TO_PTHREAD=1"
                                      " -Wno-pthreads-mem-growth")
endif()
set(CMAKE_C_FLAGS_INIT "${KIRVO_WASM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KIRVO_WASM_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KIRVO_WASM_FLAGS} ${KIRVO_WASM_LINK_FLAGS}")
