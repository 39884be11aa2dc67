# The library built to WebAssembly with Debian's emscripten package (the web
# page of web/): cmake -S web -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/WasmToolchain.cmake
#
# em++ runs Node.js; a Node.js that is not Debian's lacks Debian's module
# path, so NODE_PATH=/usr/share/nodejs must be set in the environment of the
# configuration and of the build (the Makefile's `make web` sets it).
set(KORVAN_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "emscripten's folder (Debian's package emscripten)")
if(NOT EXISTS "${KORVAN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "emscripten was not found in ${KORVAN_EMSCRIPTEN_ROOT}. As root, "
                      "\"setup/ensure-packages web\" installs it (make web runs it first), or: apt-get install emscripten")
endif()
include("${KORVAN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
