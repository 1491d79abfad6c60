# The options part of the main window: interface language, skins, hints and the GUI settings
# tab's handlers. The skins are copied beside the program.
add_library(zelwin_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AlphaHints.cpp ${CMAKE_CURRENT_LIST_DIR}/AlphaHints.h
  ${CMAKE_CURRENT_LIST_DIR}/KeyPreview.cpp ${CMAKE_CURRENT_LIST_DIR}/KeyPreview.h
  ${CMAKE_CURRENT_LIST_DIR}/LanguageFolders.cpp ${CMAKE_CURRENT_LIST_DIR}/LanguageFolders.h
  ${CMAKE_CURRENT_LIST_DIR}/Skins.cpp ${CMAKE_CURRENT_LIST_DIR}/Skins.h
)
target_include_directories(zelwin_options PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelwin_options PUBLIC Qt6::Widgets)

file(GLOB ZELWIN_SKINS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Styles/*.qss)
set(ZELWIN_SKIN_OUTPUTS "")
foreach(skin IN LISTS ZELWIN_SKINS)
  get_filename_component(skinName ${skin} NAME)
  add_custom_command(OUTPUT ${ZELWIN_BIN_DIR}/Styles/${skinName}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${skin} ${ZELWIN_BIN_DIR}/Styles/${skinName}
    DEPENDS ${skin} VERBATIM)
  list(APPEND ZELWIN_SKIN_OUTPUTS ${ZELWIN_BIN_DIR}/Styles/${skinName})
endforeach()
add_custom_target(zelwingui_skins ALL DEPENDS ${ZELWIN_SKIN_OUTPUTS})

list(APPEND ZELWINGUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unit1_Options.cpp)
list(APPEND ZELWINGUI_LIBS zelwin_options)
