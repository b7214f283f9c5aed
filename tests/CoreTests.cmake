# The core's test programs: no Qt, so the same tests build on Linux and, cross-compiled with
# cmake/mingw-w64-x86_64.cmake, for Windows, where ctest runs them under Wine
# (tests/windows/wine-run.sh). Included by tests/CMakeLists.txt.
#
# One program per folder, every .cpp in the folder part of it, plus the folder's subfolders of
# the system built for (QUILLMO_OS_FOLDERS of the top CMakeLists.txt): win32/ on Windows;
# posix/ (tests any POSIX system can run) and linux/ (tests that need Linux) on Linux. Tests
# directly in a folder that are built on Linux only, because they set up or inspect POSIX
# things (permission bits, user.DOSATTRIB, mounts, the POSIX service's internals), are named
# in QUILLMO_LINUX_ONLY_TESTS below with the reason.

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Debian's GoogleTest sources, built with the cross compiler.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(QUILLMO_GTEST_TARGET gtest)
else()
  find_package(GTest REQUIRED)
  set(QUILLMO_GTEST_TARGET GTest::gtest)
endif()
include(GoogleTest)

set(QUILLMO_LINUX_ONLY_TESTS
  # mounts (tmpfs, bind mounts, /proc/self/mountinfo tables), root without its permission
  # override, owners and groups, resource limits and the POSIX path limit
  platform/FileSystemDeleteTest.cpp
  platform/FileSystemDriveTest.cpp
  platform/FileSystemFolderTest.cpp
  platform/FileSystemSizeTest.cpp
  platform/FileSystemSafetyTest.cpp
  engine/FolderViewSafetyTest.cpp
  # the POSIX mapping of the attribute bits onto permission bits, checked with stat; the
  # Windows side of the same bits: platform/win32/WineInteropTest.cpp
  platform/FileSystemAttributeTest.cpp
  engine/AttributeChangeTest.cpp
  # the freedesktop.org trash of the Linux program (platform/os/linux/FreedesktopTrash.cpp)
  engine/TrashFolderTest.cpp
  # the POSIX service's own internals and its stand-in for the registry (the real registry:
  # platform/win32/RegistryTest.cpp)
  platform/SubtreeSizerTest.cpp
  platform/SystemInfoRegistryTest.cpp)

# Temporary trees and the plain test entry point; on Linux also the permission override.
file(GLOB QUILLMO_CORE_FIXTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/*.cpp)
foreach(os_folder ${QUILLMO_OS_FOLDERS})
  file(GLOB os_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/${os_folder}/*.cpp)
  list(APPEND QUILLMO_CORE_FIXTURE_SOURCES ${os_sources})
endforeach()
list(FILTER QUILLMO_CORE_FIXTURE_SOURCES EXCLUDE REGEX "/fixtures/(FakeDesktop|ModalAnswer|TestMain)\\.cpp$")
if(WIN32)
  list(FILTER QUILLMO_CORE_FIXTURE_SOURCES EXCLUDE REGEX "/fixtures/(TempTree|NoPermissionOverride|PrivateMounts)\\.cpp$")
endif()
add_library(quillmo_core_fixtures STATIC ${QUILLMO_CORE_FIXTURE_SOURCES})
target_link_libraries(quillmo_core_fixtures PUBLIC quillmo_core ${QUILLMO_GTEST_TARGET})
target_include_directories(quillmo_core_fixtures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Each test process runs under the project's Wine prefix with its own temporary folder.
  set(QUILLMO_WINE_DIR ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix and locale of the Windows tests")
  set(QUILLMO_TEST_EMULATOR ${CMAKE_COMMAND} -E env QUILLMO_WINE_DIR=${QUILLMO_WINE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLMO_TEST_EMULATOR})
  # One Wine server for the whole run: started before the first test, stopped after the last.
  foreach(step start stop)
    add_test(NAME wine.${step}
      COMMAND ${CMAKE_COMMAND} -E env QUILLMO_WINE_DIR=${QUILLMO_WINE_DIR}
              ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-control.sh ${step})
  endforeach()
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP quillmo_wine TIMEOUT 180)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP quillmo_wine TIMEOUT 60)
  set(QUILLMO_TEST_FIXTURE FIXTURES_REQUIRED quillmo_wine)
endif()

foreach(suite platform engine settings)
  file(GLOB suite_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${suite}/*.cpp)
  foreach(os_folder ${QUILLMO_OS_FOLDERS})
    file(GLOB os_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${suite}/${os_folder}/*.cpp)
    list(APPEND suite_sources ${os_sources})
  endforeach()
  if(WIN32)
    foreach(linux_only ${QUILLMO_LINUX_ONLY_TESTS})
      list(REMOVE_ITEM suite_sources ${CMAKE_CURRENT_SOURCE_DIR}/${linux_only})
    endforeach()
  endif()
  add_executable(test_${suite} ${suite_sources})
  target_link_libraries(test_${suite} PRIVATE quillmo_core_fixtures)
  if(WIN32)
    set_target_properties(test_${suite} PROPERTIES CROSSCOMPILING_EMULATOR "${QUILLMO_TEST_EMULATOR}")
  endif()
  gtest_discover_tests(test_${suite}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ${QUILLMO_TEST_FIXTURE})
endforeach()
