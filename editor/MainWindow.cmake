# The translation editor's part of the main window.
list(APPEND ZELWINGUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_CellEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Markers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Skip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_RowHint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Glossary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Spelling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Suggest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Workflow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replacedialog.cpp ${CMAKE_CURRENT_LIST_DIR}/replacedialog.h
  ${CMAKE_CURRENT_LIST_DIR}/rowfilterbar.cpp ${CMAKE_CURRENT_LIST_DIR}/rowfilterbar.h
  ${CMAKE_CURRENT_LIST_DIR}/Unit1_Preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formpreview.cpp ${CMAKE_CURRENT_LIST_DIR}/formpreview.h
  ${CMAKE_CURRENT_LIST_DIR}/formpreviewpane.cpp ${CMAKE_CURRENT_LIST_DIR}/formpreviewpane.h
  ${CMAKE_CURRENT_LIST_DIR}/progressdisplay.cpp ${CMAKE_CURRENT_LIST_DIR}/progressdisplay.h
)
list(APPEND ZELWINGUI_LIBS
  zelwin_editor
  zelwin_grid
  zelwin_toolcore
  Qt6::UiTools
  Qt6::Xml
)
