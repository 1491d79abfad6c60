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
#
# The same file serves this tree's build, a project that adds this tree with add_subdirectory,
# and the installed package (find_package(Zelwin) includes it from beside the runtime's
# resource script). The blob is placed in its section by a generated C++ source, so a program
# needs no language beyond C++. Run as a script (cmake -P) it writes that source.

if(CMAKE_SCRIPT_MODE_FILE)
  # -DBLOB=<zelwin.rcc> -DSOURCE=<zelwin_res.cpp>: the source that assembles BLOB into the
  # section. The blob's hash is part of the code, so that a compiler cache never gives the
  # object of an older blob.
  file(SHA256 ${BLOB} hash)
  set(path ${BLOB})
  foreach(level asm cxx)
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
  endforeach()
  file(WRITE ${SOURCE}
    "// Generated from the Zelwin resources of a program; do not edit.\n"
    "__asm__(\".pushsection zelwin_res,\\\"a\\\",@progbits\\n\"\n"
    "        \"    .balign 16\\n\"\n"
    "        \"# sha256 ${hash}\\n\"\n"
    "        \"    .incbin \\\"${path}\\\"\\n\"\n"
    "        \".popsection\\n\");\n")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ZelwinTrTexts.cmake)

# The runtime's own unit. The functions find it themselves: a project that adds this tree
# with add_subdirectory calls them from a scope where this variable is not set.
set(ZELWIN_RUNTIME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZELWIN.Localizer.rsc)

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
  set(generated ${CMAKE_BINARY_DIR}/zelwin_generated/include)
  set(header ${generated}/${unit}.rs.h)
  if(EXISTS ${header})
    file(READ ${header} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${header} "${content}")
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${generated}>)
endfunction()

function(zelwin_add_resources target)
  cmake_parse_arguments(Z "" "VERSION" "FORMS;RESOURCE_SCRIPTS;FILES;TR_SOURCES" ${ARGN})
  if(NOT Z_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "zelwin_add_resources(${target}): VERSION must be major.minor.release.build")
  endif()
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_zelwin)
  file(MAKE_DIRECTORY ${gen})

  set(scripts ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ZELWIN.Localizer.rsc)
  foreach(s IN LISTS Z_RESOURCE_SCRIPTS)
    get_filename_component(s ${s} ABSOLUTE)
    list(APPEND scripts ${s})
  endforeach()
  list(REMOVE_DUPLICATES scripts)
  add_custom_command(
    OUTPUT ${gen}/resstrings.cpp ${gen}/strings
    COMMAND Zelwin::zelwinresgen table ${gen}/resstrings.cpp ${gen}/strings ${scripts}
    DEPENDS Zelwin::zelwinresgen ${scripts}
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
    OUTPUT ${gen}/zelwin.rcc ${gen}/zelwin_res.cpp
    COMMAND Qt6::rcc --binary --no-compress -o ${gen}/zelwin.rcc ${gen}/zelwin.qrc
    COMMAND ${CMAKE_COMMAND} -DBLOB=${gen}/zelwin.rcc -DSOURCE=${gen}/zelwin_res.cpp
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${deps} ${gen}/zelwin.qrc ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Zelwin resources of ${target}"
    VERBATIM)
  set_source_files_properties(${gen}/zelwin_res.cpp ${gen}/resstrings.cpp PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${gen}/zelwin_res.cpp ${gen}/resstrings.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/zelwin_generated/include)
  # The generated definitions include the runtime's resource-string header.
  target_link_libraries(${target} PRIVATE Zelwin::platform_core)
  foreach(s IN LISTS scripts)
    zelwin_resource_header(${target} ${s})
  endforeach()
endfunction()
