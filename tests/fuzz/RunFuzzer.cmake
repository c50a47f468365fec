# Runs one fuzzer for a bounded time (ctest drives this with cmake -P).
# FUZZER: the executable; SEEDS: saved seed folder, only read; DICT: libFuzzer dictionary;
# MAX_LEN: largest input; SECONDS: run time; SCRATCH: folder for new inputs and crash files.
foreach(var FUZZER SEEDS DICT MAX_LEN SECONDS SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzzer.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS ${FUZZER})
  message(FATAL_ERROR "fuzzer ${FUZZER} is not built")
endif()
file(GLOB seed_files ${SEEDS}/*)
if(NOT seed_files)
  message(FATAL_ERROR "no seeds in ${SEEDS}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus ${SCRATCH}/artifacts)
execute_process(
  COMMAND ${FUZZER} ${SCRATCH}/corpus ${SEEDS}
          -max_total_time=${SECONDS} -max_len=${MAX_LEN} -dict=${DICT} -timeout=10
          -artifact_prefix=${SCRATCH}/artifacts/ -print_final_stats=1
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

# A run that never read its seeds would fuzz from nothing and pass without meaning.
string(REGEX MATCH "INFO: seed corpus: files: ([0-9]+)" seen "${output}")
file(GLOB artifacts ${SCRATCH}/artifacts/*)
if(NOT result EQUAL 0 OR artifacts)
  message("${output}")
  message(FATAL_ERROR "${FUZZER} failed (exit ${result}); inputs that broke it: ${artifacts}")
endif()
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 EQUAL 0)
  message("${output}")
  message(FATAL_ERROR "${FUZZER} did not read the seeds in ${SEEDS}")
endif()

string(REGEX MATCH "#[0-9]+[ \t]+DONE[^\n]*" done "${output}")
string(REGEX MATCHALL "stat::[a-z_]+: *[0-9]+" stats "${output}")
list(JOIN stats ", " stats)
message("${seen} | ${done} | ${stats}")
