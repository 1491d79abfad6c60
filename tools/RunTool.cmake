# For scripts run with cmake -P that drive the built tools.
#   zelwin_run_tool(<working folder> <tool> <arguments>...)
# Runs a tool in the folder; a failure ends the script with the tool's report.
function(zelwin_run_tool folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${out}${ARGV1} failed (${rc})")
  endif()
endfunction()
