# The tr() texts of a program for its Zelwin resources: Qt's own extractor (lupdate) reads the
# given sources and writes a translation table (context, source text, disambiguation, plural
# flag) that is embedded as "trtexts.ts", so that the scanner finds the texts in the program
# file and needs no sources.
#
#   zelwin_tr_texts(<target> <generated folder> <entries var> <deps var> <files or folders>...)
#       Adds the table to the resource list <entries var> and its file to <deps var>; does
#       nothing without sources. Folders are searched for C++ sources; forms (.ui) are left
#       out: their texts are form texts.

set(ZELWIN_TR_EXTENSIONS c c++ cc cpp cxx ch h h++ hh hpp hxx)

function(zelwin_find_lupdate out)
  if(NOT TARGET Qt6::lupdate)
    find_package(Qt6 QUIET COMPONENTS LinguistTools)
  endif()
  if(TARGET Qt6::lupdate)
    set(${out} Qt6::lupdate PARENT_SCOPE)
    return()
  endif()
  find_program(ZELWIN_LUPDATE NAMES lupdate-qt6 lupdate
               HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin)
  if(NOT ZELWIN_LUPDATE)
    message(FATAL_ERROR "TR_SOURCES needs Qt's lupdate (Debian: qt6-l10n-tools)")
  endif()
  set(${out} ${ZELWIN_LUPDATE} PARENT_SCOPE)
endfunction()

function(zelwin_tr_texts target gen entries_var deps_var)
  if(ARGN STREQUAL "")
    return()
  endif()
  zelwin_find_lupdate(lupdate)
  set(inputs "")
  set(depends "")
  list(JOIN ZELWIN_TR_EXTENSIONS "," extensions)
  foreach(source IN LISTS ARGN)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND inputs ${source})
    if(IS_DIRECTORY ${source})
      set(patterns "")
      foreach(ext IN LISTS ZELWIN_TR_EXTENSIONS)
        list(APPEND patterns ${source}/*.${ext})
      endforeach()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
      list(APPEND depends ${found})
    else()
      list(APPEND depends ${source})
    endif()
  endforeach()
  set(table ${gen}/trtexts.ts)
  # lupdate updates an existing table; a fresh one holds exactly what the sources have.
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${table}
    COMMAND ${lupdate} -silent -locations none -extensions ${extensions} ${inputs} -ts ${table}
    DEPENDS ${depends}
    COMMENT "tr() texts of ${target}"
    VERBATIM)
  set(${entries_var} "${${entries_var}}    <file alias=\"trtexts.ts\">${table}</file>\n" PARENT_SCOPE)
  set(${deps_var} ${${deps_var}} ${table} PARENT_SCOPE)
endfunction()
