# ZELWIN.Detours: redirects a routine of the running program by patching its machine code.
add_library(zelwin_detours STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Detours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Detours.h
)
target_link_libraries(zelwin_detours PUBLIC zelwin_platform_core)
zelwin_runtime_library(zelwin_detours detours)
zelwin_install_headers(zelwin_detours)
