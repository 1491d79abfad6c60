# ZELWIN.Localizer: translates the forms and resource strings of the running program from a
# language file. A program that links it must carry Zelwin resources (zelwin_add_resources):
# the definitions of the runtime's resource strings are generated for each program.
add_library(zelwin_localizer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Localizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Localizer.h
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Localizer_p.h
  ${CMAKE_CURRENT_LIST_DIR}/Published.h
  ${CMAKE_CURRENT_LIST_DIR}/ComponentModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComponentModel.h
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.TrTranslator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.TrTranslator.h
  ${CMAKE_CURRENT_LIST_DIR}/TrTextTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LangFileIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LangFileIndex.h
  ${CMAKE_CURRENT_LIST_DIR}/TrTextTable.h
  ${CMAKE_CURRENT_LIST_DIR}/ZelwinLiveReload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelwinLiveReload.h
  ${CMAKE_CURRENT_LIST_DIR}/ZelwinLiveChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZelwinLiveChannel.h
)
target_link_libraries(zelwin_localizer PUBLIC zelwin_detours zelwin_langfile zelwin_platform zelwin_componentmodel)
zelwin_resource_header(zelwin_localizer ${ZELWIN_RUNTIME_SCRIPT})
zelwin_runtime_library(zelwin_localizer localizer)
zelwin_install_headers(zelwin_localizer INTERNAL Published.h ComponentModel.h ZELWIN.TrTranslator.h TrTextTable.h LangFileIndex.h
                       ZelwinLiveReload.h ZelwinLiveChannel.h)
