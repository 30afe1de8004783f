# Runs at install time, after every other rule: the uninstall script, with the
# prefix and the list of every file this install put down.
string(REPLACE "'" "'\\''" KELVORA_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(_script_path "${CMAKE_INSTALL_PREFIX}/${KELVORA_INSTALL_DIR}/kelvora-uninstall")
set(KELVORA_FILES "")
# One path a line, read literally by the script.
foreach(_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES _script_path)
  string(APPEND KELVORA_FILES "${_file}\n")
endforeach()
string(REPLACE "'" "'\\''" KELVORA_FOLDER "${CMAKE_INSTALL_PREFIX}/${KELVORA_INSTALL_DIR}")
set(_script "$ENV{DESTDIR}${_script_path}")
message(STATUS "Installing: ${_script}")
configure_file(${KELVORA_SOURCE_DIR}/scripts/kelvora-uninstall.in "${_script}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_script_path}")
