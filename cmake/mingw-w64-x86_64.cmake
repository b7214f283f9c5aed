# Cross build of Quillmo's Qt-free core and its tests for 64-bit Windows with Debian's mingw-w64
# (package g++-mingw-w64-x86-64-posix), and of Qt itself for the Windows program
# (packaging/windows/qt-build.sh). The posix threading variant of the compiler is the one whose
# std::thread works; the compiler's runtime (libgcc, libstdc++, winpthread) is linked
# statically into every program and DLL, so none needs a DLL of the compiler's beside it (under
# Wine a missing one makes a program exit 53 without a word).
#
#   cmake -S . -B build/windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUILLMO_CORE_ONLY=ON
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLMO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLMO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# The Windows program: Qt cross-built for Windows, found under its own prefix (given as
# QUILLMO_QT_PREFIX), beside the mingw root.
if(QUILLMO_QT_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUILLMO_QT_PREFIX})
endif()
