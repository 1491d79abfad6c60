# build/bin is a ready installation: it holds exactly the program, its language files, the
# skins, the tool folder and the demo; nothing that the tests build for themselves.
# Usage: cmake -DBIN=<build/bin> -P BuildBinLayout.cmake
set(expected Styles demo zelwin5 zelwingui zelwingui.en.lng zelwingui.ru.lng)
file(GLOB entries RELATIVE ${BIN} ${BIN}/*)
list(SORT entries)
if(NOT entries STREQUAL expected)
  list(REMOVE_ITEM entries ${expected})
  message(FATAL_ERROR "build/bin holds what is no part of the installation: ${entries}")
endif()
file(GLOB tools RELATIVE ${BIN}/zelwin5 ${BIN}/zelwin5/*)
list(SORT tools)
if(NOT tools STREQUAL "zelwin.diz;zelwinconv;zelwinmerge;zelwinscan;zelwinscan.ini")
  message(FATAL_ERROR "the tool folder holds: ${tools}")
endif()
