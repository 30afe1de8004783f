# Installation and the Debian package.
#
# The program looks for its help page, tips and tray library in its own folder
# (QCoreApplication::applicationDirPath()), so it and those files live together
# in a private folder, lib/kelvora, and bin/kelvora is a symbolic link to it.
# The program's folder then stays lib/kelvora whichever way it is started.
set(KELVORA_INSTALL_DIR lib/kelvora)
# Installing and packaging need only what they install (scripts/package builds
# it), not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

if(TARGET kelvora)
  set_target_properties(kelvora PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS kelvora RUNTIME DESTINATION ${KELVORA_INSTALL_DIR} COMPONENT Runtime)
endif()
# The tray icon library goes beside the program.
if(TARGET trayvane)
  install(TARGETS trayvane
    LIBRARY DESTINATION ${KELVORA_INSTALL_DIR} NAMELINK_SKIP COMPONENT Runtime)
endif()

set(_res ${PROJECT_SOURCE_DIR}/resources)
install(FILES ${_res}/readme.htm ${_res}/KelvoraTIPOFDAY.TXT ${_res}/kelvora.svg
  DESTINATION ${KELVORA_INSTALL_DIR} COMPONENT Runtime)
if(EXISTS ${_res}/help)
  install(DIRECTORY ${_res}/help DESTINATION ${KELVORA_INSTALL_DIR} COMPONENT Runtime
    FILES_MATCHING PATTERN "*.png")
endif()
install(FILES ${_res}/kelvora.svg
  DESTINATION share/icons/hicolor/scalable/apps COMPONENT Runtime)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ../${KELVORA_INSTALL_DIR}/kelvora ${CMAKE_BINARY_DIR}/install/kelvora SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/kelvora DESTINATION bin COMPONENT Runtime)

# The menu entry starts the installed program by its full path.
install(CODE "set(KELVORA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(KELVORA_BINARY_DIR \"${CMAKE_BINARY_DIR}\")" COMPONENT Runtime)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KelvoraDesktopEntry.cmake COMPONENT Runtime)
install(FILES ${CMAKE_BINARY_DIR}/install/kelvora.desktop
  DESTINATION share/applications COMPONENT Runtime)

# A plain `cmake --install` also leaves the script that the About box's
# uninstall command starts; the Debian package leaves removal to apt.
install(CODE "set(KELVORA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")" COMPONENT Uninstaller)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KelvoraUninstallScript.cmake COMPONENT Uninstaller)

set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "Kelvora developers")
set(CPACK_PACKAGE_CONTACT "Kelvora developers <kelvora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Album Printer, album viewer, image viewer and slide show for
collections of photographs: print lists of pictures as pages of framed,
labelled cells, preview them, and print to any printer or a PDF file.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kelvora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Picture readers and tools the program starts rather than links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, ghostscript, shared-mime-info, desktop-file-utils")
# The runtime (and any rule without a component), as one package without the
# uninstall script.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Unspecified)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_GENERATOR DEB)
include(CPack)
