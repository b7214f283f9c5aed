# The Windows program's folder, as the portable ZIP and the installer hold it:
#
#   Quillmo.exe, readme.txt                  the program and its help file beside it
#   Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll  Qt (its compiler runtime linked in)
#   qt.conf                                  Qt's plugins and translations in this folder
#   plugins/platforms/qwindows.dll           the Windows platform
#   plugins/styles/qwindowsvistastyle.dll    the Windows style
#   translations/qtbase_ja.qm                Qt's own texts in Japanese, when the host has them
#
#   cpack -G ZIP   BUILD/package/Quillmo-VERSION-win64.zip
#   cpack -G NSIS  BUILD/package/Quillmo-VERSION-setup.exe
# quillmo.ini is written beside Quillmo.exe (where the folder can be written), as on the
# designed program. Included by packaging/Packaging.cmake for a Windows build.

install(TARGETS quillmo RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/readme.txt DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
  DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)
# cpack strips what install(TARGETS) puts in place; Qt's DLLs come as files, stripped here too
# (a third of their size is symbols).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll plugins/platforms/qwindows.dll
                plugins/styles/qwindowsvistastyle.dll)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
# Qt's translations are the same files on every system: the host's qt6-translations-l10n.
set(QUILLMO_QT_JA_TRANSLATION /usr/share/qt6/translations/qtbase_ja.qm
  CACHE FILEPATH "Qt's Japanese texts for the Windows program (none: the English ones)")
if(EXISTS ${QUILLMO_QT_JA_TRANSLATION})
  install(FILES ${QUILLMO_QT_JA_TRANSLATION} DESTINATION translations)
else()
  message(STATUS "No ${QUILLMO_QT_JA_TRANSLATION}: Qt's own texts stay English in the Windows program")
endif()

set(CPACK_PACKAGE_NAME Quillmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tidy up folders: list them with their sizes, then act on them")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME Quillmo-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillmo)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The installer (Debian's nsis, makensis): Quillmo in the Start menu, an uninstaller in the
# system's list of programs; "Quillmo-VERSION-setup.exe /S /D=FOLDER" installs silently.
set(CPACK_NSIS_PACKAGE_NAME Quillmo)
set(CPACK_NSIS_DISPLAY_NAME Quillmo)
set(CPACK_PACKAGE_EXECUTABLES Quillmo Quillmo)
set(CPACK_NSIS_INSTALLED_ICON_NAME Quillmo.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer, like the program: Debian's nsis has the amd64 stubs, and a 64-bit Wine
# prefix runs no 32-bit program without Debian's wine32.
set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/makensis-amd64.sh)
# Each generator's own file name (the ZIP's is the default above).
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake.in
  ${CMAKE_BINARY_DIR}/QuillmoCPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/QuillmoCPackOptions.cmake)
include(CPack)
