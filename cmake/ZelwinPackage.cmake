# The localizer runtime as a CMake package: its libraries, their headers, the resource
# generator and the package configuration, installed in the component "Zelwin":
#
#   cmake --install build --prefix <prefix> [--component Zelwin]
#
# gives <prefix>/include/zelwin/..., <prefix>/<libdir>/libzelwin_*.a, <prefix>/bin/zelwinresgen
# and <prefix>/<libdir>/cmake/Zelwin/ for find_package(Zelwin), where <libdir> is Debian's
# multiarch folder (lib/x86_64-linux-gnu), where find_package looks first. Inside a build that holds this tree (its
# own, or another project's through add_subdirectory) the same targets go by the same names
# Zelwin::<name>.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZELWIN_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH ZELWIN_SOURCE_ROOT)
set(ZELWIN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zelwin)
# GNUInstallDirs gives the multiarch folder only for the prefix /usr known at configure time;
# the libraries of a Debian package go there whatever prefix the build was configured with.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(ZELWIN_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(ZELWIN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
set(ZELWIN_INSTALL_CMAKEDIR ${ZELWIN_INSTALL_LIBDIR}/cmake/Zelwin)

# Every library of the package, for a build of the package alone.
if(NOT TARGET zelwin_runtime)
  add_custom_target(zelwin_runtime)
endif()

# Makes <target> a library of the package, Zelwin::<name>: headers found as "folder/header.h"
# from this tree while building and from the prefix once installed, C++20 for its users.
function(zelwin_runtime_library target name)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${ZELWIN_SOURCE_ROOT}>
    $<INSTALL_INTERFACE:${ZELWIN_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(Zelwin::${name} ALIAS ${target})
  add_dependencies(zelwin_runtime ${target})
  install(TARGETS ${target} EXPORT ZelwinTargets
          ARCHIVE DESTINATION ${ZELWIN_INSTALL_LIBDIR} COMPONENT Zelwin)
endfunction()

# Installs the headers among the sources of <target> at their place below the tree's root: the
# calls a program makes. The target's own inner parts stay behind: "*_p.h" and the headers
# named after INTERNAL. Call it once every source of the target has been added.
function(zelwin_install_headers target)
  cmake_parse_arguments(H "" "" "INTERNAL" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    if(NOT source MATCHES "\\.h$" OR source MATCHES "_p\\.h$" OR name IN_LIST H_INTERNAL)
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
    file(RELATIVE_PATH relative ${ZELWIN_SOURCE_ROOT} ${source})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${source} DESTINATION ${ZELWIN_INSTALL_INCLUDEDIR}/${folder} COMPONENT Zelwin)
  endforeach()
endfunction()

# The export set, the package configuration with its version file, and the CMake functions
# that equip a program with the runtime's own resource script beside them. Inside this build,
# find_package(Zelwin) finds the targets that are already there.
function(zelwin_install_package)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/zelwin-config.cmake
       "# The Zelwin runtime is part of this build: its targets and functions exist already.\n")
  write_basic_package_version_file(${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/zelwin-config-version.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(EXPORT ZelwinTargets NAMESPACE Zelwin:: DESTINATION ${ZELWIN_INSTALL_CMAKEDIR} COMPONENT Zelwin)
  configure_package_config_file(${ZELWIN_SOURCE_ROOT}/cmake/ZelwinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/ZelwinConfig.cmake INSTALL_DESTINATION ${ZELWIN_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZelwinConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/ZelwinConfig.cmake ${PROJECT_BINARY_DIR}/ZelwinConfigVersion.cmake
                ${ZELWIN_SOURCE_ROOT}/localizer/ZelwinResources.cmake
                ${ZELWIN_SOURCE_ROOT}/localizer/ZelwinTrTexts.cmake ${ZELWIN_RUNTIME_SCRIPT}
          DESTINATION ${ZELWIN_INSTALL_CMAKEDIR} COMPONENT Zelwin)
endfunction()
