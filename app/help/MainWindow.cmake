# The help tab and the versions window of the main window, and the help
# pages in the program's Zelwin resources (help/<NAME>).
set(ZELWIN_HOME_PAGE "https://example.org/zelwingui" CACHE STRING "Home page of the program and its tools")

list(APPEND ZELWINGUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpbrowser.cpp ${CMAKE_CURRENT_LIST_DIR}/helpbrowser.h
  ${CMAKE_CURRENT_LIST_DIR}/versions.cpp ${CMAKE_CURRENT_LIST_DIR}/versions.h
  ${CMAKE_CURRENT_LIST_DIR}/../Unit12.cpp ${CMAKE_CURRENT_LIST_DIR}/../Unit12.h
)
list(APPEND ZELWINGUI_FORMS
  ${CMAKE_CURRENT_LIST_DIR}/../TForm12.ui
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Unit1_Help.cpp
  PROPERTIES COMPILE_DEFINITIONS ZELWIN_HOME_PAGE="${ZELWIN_HOME_PAGE}")

# The pages name the support address, which the build sets in one place. The native pages
# are help/<NAME>; their translations help/<language>/<NAME>, sharing the native style.
foreach(page INDEX START OPTIONS TRANSLATE STYLE)
  if(page STREQUAL "STYLE")
    set(source ${CMAKE_CURRENT_LIST_DIR}/pages/STYLE.css)
  else()
    set(source ${CMAKE_CURRENT_LIST_DIR}/pages/${page}.html)
  endif()
  set(built ${CMAKE_CURRENT_BINARY_DIR}/help/${page})
  configure_file(${source} ${built} @ONLY)
  list(APPEND ZELWINGUI_FILES help/${page}=${built})
endforeach()
foreach(page INDEX START OPTIONS TRANSLATE)
  set(built ${CMAKE_CURRENT_BINARY_DIR}/help/en/${page})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/pages/en/${page}.html ${built} @ONLY)
  list(APPEND ZELWINGUI_FILES help/en/${page}=${built})
endforeach()
