# The settings part of the main window: the application settings file and the recent
# projects.
add_library(zelwin_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AppSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/AppSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/RecentProjects.cpp ${CMAKE_CURRENT_LIST_DIR}/RecentProjects.h
)
target_link_libraries(zelwin_settings PUBLIC zelwin_inifile)
list(APPEND ZELWINGUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Recent.cpp
)
list(APPEND ZELWINGUI_LIBS zelwin_settings)
