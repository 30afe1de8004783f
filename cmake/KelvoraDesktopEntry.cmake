# Runs at install time: the menu entry names the installed program by its full
# path, quoted by the desktop entry rules when the path needs it.
set(_exec "${CMAKE_INSTALL_PREFIX}/${KELVORA_BINDIR}/kelvora")
string(REPLACE "\\" "\\\\" KELVORA_TRYEXEC "${_exec}")
if(_exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
  string(REPLACE "\"" "\\\"" _exec "${_exec}")
  string(REPLACE "`" "\\`" _exec "${_exec}")
  string(REPLACE "$" "\\$" _exec "${_exec}")
  set(_exec "\"${_exec}\"")
endif()
string(REPLACE "%" "%%" _exec "${_exec}")
# The key file's own escape comes on top.
string(REPLACE "\\" "\\\\" KELVORA_EXEC "${_exec}")
configure_file(${KELVORA_SOURCE_DIR}/resources/kelvora.desktop.in
  ${KELVORA_BINARY_DIR}/install/kelvora.desktop @ONLY)
