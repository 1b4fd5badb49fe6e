# Run by `cmake --install`: writes the menu entry with the installed executable's full path, quoted and escaped as
# the desktop entry format wants, so that a prefix with spaces in it works too.
# Takes TIDEWATER_DESKTOP_IN, TIDEWATER_DESKTOP_OUT and TIDEWATER_BINDIR; CMAKE_INSTALL_PREFIX is the install's.

if(IS_ABSOLUTE "${TIDEWATER_BINDIR}")
  set(exe "${TIDEWATER_BINDIR}/tidewater")
else()
  set(exe "${CMAKE_INSTALL_PREFIX}/${TIDEWATER_BINDIR}/tidewater")
endif()
# A prefix given as a relative path is taken from the folder the install runs in.
get_filename_component(exe "${exe}" ABSOLUTE)

# TryExec is a plain string: only a backslash is escaped.
string(REPLACE "\\" "\\\\" TIDEWATER_TRY_EXEC "${exe}")

# Exec is a command line: quoted, with \ " ` $ escaped by a backslash, then every backslash doubled again as in
# any string of the file.
string(REPLACE "\\" "\\\\" quoted "${exe}")
foreach(ch "\"" "`" "$")
  string(REPLACE "${ch}" "\\${ch}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(TIDEWATER_EXEC "\"${quoted}\"")

configure_file("${TIDEWATER_DESKTOP_IN}" "${TIDEWATER_DESKTOP_OUT}" @ONLY)
