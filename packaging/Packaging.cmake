# The installed program and its Debian package.
#
#   cmake --install BUILD --prefix /usr    the installed layout:
#     bin/quillmo
#     share/quillmo/readme.txt                          the help file
#     share/applications/ID.desktop                     the applications menu, "Open with" on folders
#     share/icons/hicolor/{scalable,NxN}/apps/ID.*      made from the program's own drawing
#     share/metainfo/ID.metainfo.xml                    software centres
#     share/man/man1/quillmo.1.gz, share/man/ja/man1/quillmo.1.gz
#     share/doc/quillmo/{copyright,changelog.gz}           from debian/
#   cpack (or ./dev package)               BUILD/package/quillmo_VERSION_ARCH.deb
#
# ID is the application id, the one name the desktop entry, the icon, the metainfo file and
# the running program (its desktop file name) share.
set(QUILLMO_APP_ID "org.quillmo.Quillmo")
# The program and its Qt half (the folder opener tells its own desktop entry by it).
target_compile_definitions(quillmo_ui PUBLIC QUILLMO_APP_ID="${QUILLMO_APP_ID}")

if(WIN32)
  # The portable ZIP and the installer: packaging/windows/.
  include(${PROJECT_SOURCE_DIR}/packaging/windows/Packaging.cmake)
  return()
endif()

include(GNUInstallDirs)
set(QUILLMO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QUILLMO_PACKAGING_SRC ${PROJECT_SOURCE_DIR}/packaging)

# Debian's hardening, as dpkg-buildflags gives it (fortified functions, the stack protector,
# format checks; relocations resolved at start and then read-only), for every part of the
# program. A Debian package build (debian/rules) passes the same flags itself, and they are
# not added twice.
find_program(QUILLMO_DPKG_BUILDFLAGS dpkg-buildflags)
if(QUILLMO_DPKG_BUILDFLAGS AND NOT CMAKE_CXX_FLAGS MATCHES "-fstack-protector")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${QUILLMO_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation, debugging information and source paths stay the build type's.
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9s]?|g[0-9]?|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(QUILLMO_HARDENING_${kind} ${flags})
  endforeach()
  foreach(target quillmo quillmo_ui quillmo_core)
    target_compile_options(${target} PRIVATE ${QUILLMO_HARDENING_CPPFLAGS}
                                             ${QUILLMO_HARDENING_CXXFLAGS})
  endforeach()
  target_link_options(quillmo PRIVATE ${QUILLMO_HARDENING_LDFLAGS})
elseif(NOT QUILLMO_DPKG_BUILDFLAGS)
  target_link_options(quillmo PRIVATE -Wl,-z,relro,-z,now)
endif()
install(TARGETS quillmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmo)

# Desktop entry and metainfo, named after the application id.
configure_file(${QUILLMO_PACKAGING_SRC}/quillmo.desktop.in
  ${QUILLMO_PACKAGING_OUT}/${QUILLMO_APP_ID}.desktop @ONLY)
configure_file(${QUILLMO_PACKAGING_SRC}/quillmo.metainfo.xml.in
  ${QUILLMO_PACKAGING_OUT}/${QUILLMO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${QUILLMO_PACKAGING_OUT}/${QUILLMO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLMO_PACKAGING_OUT}/${QUILLMO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: drawn by the program's own code at build time.
add_executable(quillmo_make_icons ${PROJECT_SOURCE_DIR}/tools/make_icons.cpp)
find_package(Qt6 REQUIRED COMPONENTS Svg)
target_link_libraries(quillmo_make_icons PRIVATE quillmo_ui Qt6::Svg)
set(QUILLMO_ICON_STAMP ${QUILLMO_PACKAGING_OUT}/icons.stamp)
add_custom_command(OUTPUT ${QUILLMO_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUILLMO_PACKAGING_OUT}/icons
  COMMAND quillmo_make_icons ${QUILLMO_PACKAGING_OUT}/icons ${QUILLMO_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUILLMO_ICON_STAMP}
  DEPENDS quillmo_make_icons
  COMMENT "Drawing the program's icons")
add_custom_target(quillmo_icons ALL DEPENDS ${QUILLMO_ICON_STAMP})
install(DIRECTORY ${QUILLMO_PACKAGING_OUT}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages and the Debian changelog, compressed as Debian keeps them.
find_program(QUILLMO_GZIP gzip REQUIRED)
function(quillmo_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QUILLMO_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
quillmo_gzip(${QUILLMO_PACKAGING_SRC}/quillmo.1 ${QUILLMO_PACKAGING_OUT}/man/quillmo.1.gz)
quillmo_gzip(${QUILLMO_PACKAGING_SRC}/quillmo.ja.1 ${QUILLMO_PACKAGING_OUT}/man/ja/quillmo.1.gz)
quillmo_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${QUILLMO_PACKAGING_OUT}/changelog.gz)
add_custom_target(quillmo_docs ALL DEPENDS
  ${QUILLMO_PACKAGING_OUT}/man/quillmo.1.gz ${QUILLMO_PACKAGING_OUT}/man/ja/quillmo.1.gz
  ${QUILLMO_PACKAGING_OUT}/changelog.gz)
file(MAKE_DIRECTORY ${QUILLMO_PACKAGING_OUT}/man/ja)
install(FILES ${QUILLMO_PACKAGING_OUT}/man/quillmo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLMO_PACKAGING_OUT}/man/ja/quillmo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${QUILLMO_PACKAGING_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmo)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmo")
set(CPACK_PACKAGE_CONTACT "Quillmo developers <dev@quillmo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tidy up folders: list them with their sizes, then act on them")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillmo.org/")
# The long description below the summary line.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quillmo gathers folders into a list, by a folder picker, by dropping them\n"
  "onto the list or from its command line: a folder alone, with its direct\n"
  "subfolders, or with its whole subtree. The list shows each folder's name,\n"
  "total size in bytes and path. Sort it, open folders in the file manager,\n"
  "remove entries, delete folders from disk after confirmation, or change\n"
  "their hidden, read-only and system attributes. Admission filters keep\n"
  "folders out of the list by attribute, name, size or place.\n"
  "\n"
  "Its user interface is in Japanese.")
# The libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese text in the forms' faces, Hangul and emoji in folder names, opening folders and the
# help file, and Qt's own texts (the folder picker, the message boxes' buttons) in Japanese.
# qt6-wayland: on a Wayland session (Debian's default GNOME) the program runs on Wayland
# itself, not through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-ipafont-gothic, fonts-noto-cjk, fonts-noto-color-emoji, xdg-utils, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
