# Runs a fuzzer for a bounded number of inputs (a CTest test of each fuzzer).
#   cmake -DFUZZER=<binary> -DSEEDS=<seed corpus> -DWORK=<scratch corpus> -DRUNS=<n> -DSECONDS=<s>
#         [-DMAXLEN=<bytes>] -P run_fuzzer.cmake
# New inputs go to the scratch corpus in the build tree (emptied first), never into the seeds.
if(NOT MAXLEN)
  set(MAXLEN 8192)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -max_len=${MAXLEN} -print_final_stats=1 ${WORK} ${SEEDS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  get_filename_component(name ${FUZZER} NAME)
  message(FATAL_ERROR "${name} failed (exit ${rc}); the crashing input is in the working folder as crash-*")
endif()
