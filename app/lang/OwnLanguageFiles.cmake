# Brings the program's own language files up to date with the built program, the way a
# translator would: scan the program over the head file of the last update (kept beside the
# language files, so that a changed text gets a new version), then update each file from the
# new head file. The Russian
# file holds the built-in texts themselves, so it is updated without marking anything; the
# English file is updated with -!, so that a text that is new or changed in the program shows
# up as "(!)".
#   -DSCANNER -DUPDATER -DTARGET   the built tools and the built program
#   -DSOURCE_DIR                   where the kept language files are
#   -DWORK_DIR                     a folder of its own, laid anew
#   -DOUTPUT_DIR (optional)        where the updated files are copied (the program's folder)
#   -DWRITE_BACK=ON (optional)     copies the updated files and the new head file back into
#                                  SOURCE_DIR
#   -DREQUIRE_COMPLETE=ON (optional) fails when a file holds an entry marked "(!)"
#   -DSTAMP (optional)             touched when done
cmake_minimum_required(VERSION 3.25)

set(languages zelwingui.ru.lng zelwingui.en.lng)

include(${CMAKE_CURRENT_LIST_DIR}/../../tools/RunTool.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(target_name ${TARGET} NAME_WE)
set(head ${target_name}.lng)
file(COPY_FILE ${SOURCE_DIR}/${head} ${WORK_DIR}/${head})
zelwin_run_tool(${WORK_DIR} ${SCANNER} ${TARGET} ${WORK_DIR}/)

set(untranslated "")
foreach(name IN LISTS languages)
  file(COPY_FILE ${SOURCE_DIR}/${name} ${WORK_DIR}/${name})
  if(name STREQUAL "zelwingui.ru.lng")
    zelwin_run_tool(${WORK_DIR} ${UPDATER} ${name} ${head})
  else()
    zelwin_run_tool(${WORK_DIR} ${UPDATER} ${name} ${head} -!)
  endif()
  file(STRINGS ${WORK_DIR}/${name} marked REGEX "^\\(!\\)")
  foreach(line IN LISTS marked)
    string(APPEND untranslated "\n  ${name}: ${line}")
  endforeach()
  if(OUTPUT_DIR)
    file(COPY_FILE ${WORK_DIR}/${name} ${OUTPUT_DIR}/${name} ONLY_IF_DIFFERENT)
  endif()
  if(WRITE_BACK)
    file(COPY_FILE ${WORK_DIR}/${name} ${SOURCE_DIR}/${name} ONLY_IF_DIFFERENT)
  endif()
endforeach()

if(WRITE_BACK)
  file(COPY_FILE ${WORK_DIR}/${head} ${SOURCE_DIR}/${head} ONLY_IF_DIFFERENT)
endif()

if(untranslated)
  set(text "The program's language files lack translations of texts of the program:${untranslated}\n"
           "Run the target update_zelwingui_languages and translate the entries marked (!).")
  if(REQUIRE_COMPLETE)
    message(FATAL_ERROR ${text})
  endif()
  message(WARNING ${text})
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
