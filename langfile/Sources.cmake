# The sources of the language-file libraries, listed once: the main build makes its libraries
# of them, and the sanitizer builds under tests/fuzz compile them again with their own flags.
set(ZELWIN_LANGFILE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StringUtils.cpp ${CMAKE_CURRENT_LIST_DIR}/StringUtils.h
  ${CMAKE_CURRENT_LIST_DIR}/LangFile.cpp ${CMAKE_CURRENT_LIST_DIR}/LangFile.h
  ${CMAKE_CURRENT_LIST_DIR}/LangReader.cpp ${CMAKE_CURRENT_LIST_DIR}/LangReader.h
  ${CMAKE_CURRENT_LIST_DIR}/ValueEncoding.cpp ${CMAKE_CURRENT_LIST_DIR}/ValueEncoding.h
  ${CMAKE_CURRENT_LIST_DIR}/TrTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/TrTexts.h
  ${CMAKE_CURRENT_LIST_DIR}/FileNames.cpp ${CMAKE_CURRENT_LIST_DIR}/FileNames.h
  ${CMAKE_CURRENT_LIST_DIR}/LiveChannel.cpp ${CMAKE_CURRENT_LIST_DIR}/LiveChannel.h
  ${CMAKE_CURRENT_LIST_DIR}/LiveSocket.cpp ${CMAKE_CURRENT_LIST_DIR}/LiveSocket.h
)
set(ZELWIN_LANGDOCUMENT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LangDocument.cpp ${CMAKE_CURRENT_LIST_DIR}/LangDocument.h
)
