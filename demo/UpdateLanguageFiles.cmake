# Lays out the demo's language folder anew and brings its language files up to date with the
# built tools, exactly as the front end's scan command does: scan, copy the head file to every
# language file that does not exist yet, then update each language file from the head file.
#   -DSCANNER -DUPDATER -DTARGET -DLANG_DIR -DPREVIOUS_HEAD -DTRANSLATIONS (list)
#   -DNEW_LANGUAGES (list of bare names) -DSTAMP
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../tools/RunTool.cmake)

file(REMOVE_RECURSE ${LANG_DIR})
file(MAKE_DIRECTORY ${LANG_DIR})
get_filename_component(target_name ${TARGET} NAME_WE)
set(head ${target_name}.lng)
file(COPY_FILE ${PREVIOUS_HEAD} ${LANG_DIR}/${head})
set(languages "")
foreach(t IN LISTS TRANSLATIONS)
  get_filename_component(name ${t} NAME)
  file(COPY_FILE ${t} ${LANG_DIR}/${name})
  list(APPEND languages ${name})
endforeach()

zelwin_run_tool(${LANG_DIR} ${SCANNER} ${TARGET} ${LANG_DIR}/)
foreach(name IN LISTS NEW_LANGUAGES)
  file(COPY_FILE ${LANG_DIR}/${head} ${LANG_DIR}/${name})
  list(APPEND languages ${name})
endforeach()
foreach(name IN LISTS languages)
  zelwin_run_tool(${LANG_DIR} ${UPDATER} ${name} ${head} -!)
endforeach()
file(TOUCH ${STAMP})
