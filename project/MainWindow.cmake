# The project part of the main window: project file, project lifecycle, project settings.
list(APPEND ZELWINGUI_LIBS zelwin_widgets)
list(APPEND ZELWINGUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unit1_Project.cpp)
list(APPEND ZELWINGUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unit1_ScanSettings.cpp)
list(APPEND ZELWINGUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unit1_ToolRuns.cpp)
list(APPEND ZELWINGUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unit1_TargetRun.cpp)
list(APPEND ZELWINGUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unit1_Stats.cpp)
list(APPEND ZELWINGUI_LIBS zelwin_project)
