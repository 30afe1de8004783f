# Runs at install time: the uninstall script, with the prefix it removes from.
string(REPLACE "'" "'\\''" KELVORA_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(_script "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/kelvora/kelvora-uninstall")
message(STATUS "Installing: ${_script}")
configure_file(${KELVORA_SOURCE_DIR}/scripts/kelvora-uninstall.in "${_script}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
