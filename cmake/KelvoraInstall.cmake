# Installation and the Debian package, by the GNU directory layout.
#
# The program looks for its help page, tips and tray library in its own folder
# (QCoreApplication::applicationDirPath()), so it and those files live together
# in a private folder, <libdir>/kelvora, and <bindir>/kelvora is a symbolic link
# to it. The program's folder then stays that folder whichever way it is
# started. The Trayvane library is installed once, there, with its SONAME link;
# being private to the program it needs no package of its own.
include(GNUInstallDirs)
set(KELVORA_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/kelvora)
set(KELVORA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kelvora)
# Installing and packaging need only what they install (scripts/package builds
# it), not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

if(TARGET kelvora)
  set_target_properties(kelvora PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS kelvora RUNTIME DESTINATION ${KELVORA_INSTALL_DIR} COMPONENT Runtime)
endif()
if(TARGET kelvora-convert)
  # Found beside the program (converterProgram()).
  install(TARGETS kelvora-convert RUNTIME DESTINATION ${KELVORA_INSTALL_DIR} COMPONENT Runtime)
endif()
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

# The icon in the hicolor theme: drawn once as SVG, rendered at the usual sizes.
set(_icons ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES ${_res}/kelvora.svg DESTINATION ${_icons}/scalable/apps COMPONENT Runtime)
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES ${_res}/icons/kelvora-${_size}.png DESTINATION ${_icons}/${_size}x${_size}/apps
    RENAME kelvora.png COMPONENT Runtime)
endforeach()

# The command, a relative link into the program's folder.
file(RELATIVE_PATH _link_target /${CMAKE_INSTALL_BINDIR} /${KELVORA_INSTALL_DIR}/kelvora)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${_link_target} ${CMAKE_BINARY_DIR}/install/kelvora SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/kelvora DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT Runtime)

# Manual page, compressed as Debian wants it; licence and changelog.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/kelvora.1.gz
  COMMAND gzip -9n -c ${_res}/kelvora.1 > ${CMAKE_BINARY_DIR}/install/kelvora.1.gz
  DEPENDS ${_res}/kelvora.1 VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/changelog.gz
  COMMAND gzip -9n -c ${_res}/debian/changelog > ${CMAKE_BINARY_DIR}/install/changelog.gz
  DEPENDS ${_res}/debian/changelog VERBATIM)
add_custom_target(kelvora_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/install/kelvora.1.gz ${CMAKE_BINARY_DIR}/install/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/kelvora.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
install(FILES ${_res}/debian/copyright ${CMAKE_BINARY_DIR}/install/changelog.gz
  DESTINATION ${KELVORA_DOC_DIR} COMPONENT Runtime)

# AppStream metadata, named by its component id.
install(FILES ${_res}/kelvora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
  RENAME io.github.kelvora.Kelvora.metainfo.xml COMPONENT Runtime)

# The menu entry starts the installed program by its full path.
install(CODE "set(KELVORA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(KELVORA_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
set(KELVORA_BINDIR \"${CMAKE_INSTALL_BINDIR}\")" COMPONENT Runtime)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KelvoraDesktopEntry.cmake COMPONENT Runtime)
install(FILES ${CMAKE_BINARY_DIR}/install/kelvora.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT Runtime)

# A plain `cmake --install` also leaves the script that the About box's
# uninstall command starts; it removes every file installed before it (this
# rule comes last). The Debian package leaves removal to apt.
install(CODE "set(KELVORA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(KELVORA_INSTALL_DIR \"${KELVORA_INSTALL_DIR}\")" COMPONENT Uninstaller)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KelvoraUninstallScript.cmake COMPONENT Uninstaller)

set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "Kelvora developers")
set(CPACK_PACKAGE_CONTACT "Kelvora maintainers <maintainers@kelvora.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Album Printer, album viewer, image viewer and slide show for
collections of photographs: print lists of pictures as pages of framed,
labelled cells, preview them, and print to any printer or a PDF file.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kelvora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private library needs no shlibs file and no ldconfig run.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Picture readers and tools the program starts rather than links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, ghostscript, shared-mime-info, desktop-file-utils")
# The runtime (and any rule without a component), as one package without the
# uninstall script.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Unspecified)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_GENERATOR DEB)
include(CPack)
