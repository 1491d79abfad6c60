# Run by CPack on the packages' staging folders: the static libraries lose their debug
# information, as Debian strips them (the executables' goes to the -dbgsym packages).
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(archive IN LISTS archives)
  execute_process(COMMAND "${CPACK_STRIP_PROGRAM}" --strip-debug --enable-deterministic-archives "${archive}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "strip --strip-debug ${archive} failed: ${result}")
  endif()
endforeach()
