# Equips a Qt 6 program with Zelwin resources: its forms, its resource strings, its version
# and any further files, as one Qt resource blob in the ELF section "zelwin_res". The
# scanner reads that section out of the program file; the program registers it at start.
#
#   zelwin_resource_header(<target> <script>)
#       Declares the resource strings of a script (one unit) for the sources of <target>:
#       #include "<unit>.rs.h" gives namespace <unit> { extern const TResStringRec ...; }.
#   zelwin_add_resources(<program>
#       VERSION <major.minor.release.build>
#       FORMS <form>.ui ...                  forms and frames, embedded under the class their
#                                            <class> element names, whatever the file's name
#       RESOURCE_SCRIPTS <script> ...        the program's own units
#       FILES <alias>=<path> ...             further files, e.g. help/INDEX=index.html
#       TR_SOURCES <file or folder> ...)     sources whose tr() texts are translated
#       The runtime's own unit (ZELWIN.Localizer) is always included.

include(${CMAKE_CURRENT_LIST_DIR}/ZelwinTrTexts.cmake)

set(ZELWIN_RUNTIME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Localizer.rsc)
set(ZELWIN_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/zelwin_generated/include)
file(MAKE_DIRECTORY ${ZELWIN_GENERATED_INCLUDE})

function(zelwin_resource_header target script)
  get_filename_component(script ${script} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(STRINGS ${script} lines ENCODING UTF-8)
  set(unit "")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*unit[ \t]+([A-Za-z_][A-Za-z0-9_.]*)")
      set(unit ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]+([0-9]+[ \t]+)?\"")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(unit STREQUAL "")
    message(FATAL_ERROR "${script}: no unit line")
  endif()
  string(REPLACE "." "::" ns ${unit})
  set(content "// Generated from ${script}; do not edit.\n#pragma once\n#include \"platform/resstrings.h\"\n\nnamespace ${ns} {\n")
  foreach(name IN LISTS names)
    string(APPEND content "extern const TResStringRec ${name};\n")
  endforeach()
  string(APPEND content "}\n")
  set(header ${ZELWIN_GENERATED_INCLUDE}/${unit}.rs.h)
  if(EXISTS ${header})
    file(READ ${header} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${header} "${content}")
  endif()
  target_include_directories(${target} PUBLIC ${ZELWIN_GENERATED_INCLUDE})
endfunction()

function(zelwin_add_resources target)
  cmake_parse_arguments(Z "" "VERSION" "FORMS;RESOURCE_SCRIPTS;FILES;TR_SOURCES" ${ARGN})
  if(NOT Z_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "zelwin_add_resources(${target}): VERSION must be major.minor.release.build")
  endif()
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_zelwin)
  file(MAKE_DIRECTORY ${gen})

  set(scripts ${ZELWIN_RUNTIME_SCRIPT})
  foreach(s IN LISTS Z_RESOURCE_SCRIPTS)
    get_filename_component(s ${s} ABSOLUTE)
    list(APPEND scripts ${s})
  endforeach()
  list(REMOVE_DUPLICATES scripts)
  add_custom_command(
    OUTPUT ${gen}/resstrings.cpp ${gen}/strings
    COMMAND zelwinresgen table ${gen}/resstrings.cpp ${gen}/strings ${scripts}
    DEPENDS zelwinresgen ${scripts}
    COMMENT "Resource strings of ${target}"
    VERBATIM)

  file(GENERATE OUTPUT ${gen}/version CONTENT "${Z_VERSION}\n")

  set(entries "    <file alias=\"strings\">${gen}/strings</file>\n    <file alias=\"version\">${gen}/version</file>\n")
  set(deps ${gen}/strings ${gen}/version)
  set(classes "")
  foreach(ui IN LISTS Z_FORMS)
    get_filename_component(ui ${ui} ABSOLUTE)
    # The form's class comes first in a .ui file, before any custom widget's class.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ui})
    file(STRINGS ${ui} class_line REGEX "<class>[^<]+</class>" LIMIT_COUNT 1)
    if(NOT class_line MATCHES "<class>[ \t]*([A-Za-z_][A-Za-z0-9_:]*)[ \t]*</class>")
      message(FATAL_ERROR "zelwin_add_resources(${target}): ${ui} names no form class")
    endif()
    set(class ${CMAKE_MATCH_1})
    if(class IN_LIST classes)
      message(FATAL_ERROR "zelwin_add_resources(${target}): two forms of class ${class}")
    endif()
    list(APPEND classes ${class})
    string(APPEND entries "    <file alias=\"forms/${class}.ui\">${ui}</file>\n")
    list(APPEND deps ${ui})
  endforeach()
  foreach(pair IN LISTS Z_FILES)
    if(NOT pair MATCHES "^([^=]+)=(.+)$")
      message(FATAL_ERROR "zelwin_add_resources(${target}): FILES entries are alias=path")
    endif()
    get_filename_component(path ${CMAKE_MATCH_2} ABSOLUTE)
    string(APPEND entries "    <file alias=\"${CMAKE_MATCH_1}\">${path}</file>\n")
    list(APPEND deps ${path})
  endforeach()
  zelwin_tr_texts(${target} ${gen} entries deps ${Z_TR_SOURCES})
  file(GENERATE OUTPUT ${gen}/zelwin.qrc
       CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/zelwin\">\n${entries}  </qresource>\n</RCC>\n")

  add_custom_command(
    OUTPUT ${gen}/zelwin.rcc
    COMMAND Qt6::rcc --binary --no-compress -o ${gen}/zelwin.rcc ${gen}/zelwin.qrc
    DEPENDS ${deps} ${gen}/zelwin.qrc
    COMMENT "Zelwin resources of ${target}"
    VERBATIM)
  file(WRITE ${gen}/zelwin_res.S
    "    .section zelwin_res,\"a\",@progbits\n    .balign 16\n    .incbin \"${gen}/zelwin.rcc\"\n"
    "    .section .note.GNU-stack,\"\",@progbits\n")
  set_source_files_properties(${gen}/zelwin_res.S PROPERTIES OBJECT_DEPENDS ${gen}/zelwin.rcc)
  target_sources(${target} PRIVATE ${gen}/zelwin_res.S ${gen}/resstrings.cpp)
  target_include_directories(${target} PRIVATE ${ZELWIN_GENERATED_INCLUDE})
  foreach(s IN LISTS scripts)
    zelwin_resource_header(${target} ${s})
  endforeach()
endfunction()
