# Where an installation puts the program. The program and everything it finds beside itself
# (language files, skins, the tool folder, the demo) go to lib/zelwingui, laid out as in
# build/bin; bin/ holds links to the program and the tools, so that they are on the PATH and
# still find their files relative to their real place.
set(ZELWIN_INSTALL_APP_DIR lib/zelwingui)
# Everything installed without a component of its own is the program's; the runtime for
# developers is the component "Zelwin" (cmake/ZelwinPackage.cmake).
if(PROJECT_IS_TOP_LEVEL)
  set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME zelwingui)
endif()

# Installs the link bin/<Name> to <Target> (a path below the program's folder).
function(zelwin_install_link name target)
  install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(CREATE_LINK \"../${ZELWIN_INSTALL_APP_DIR}/${target}\" \"\${bindir}/${name}\" SYMBOLIC)
    message(STATUS \"Installing: \${bindir}/${name} -> ../${ZELWIN_INSTALL_APP_DIR}/${target}\")")
endfunction()
