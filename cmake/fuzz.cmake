# The fuzz targets of fuzz/, in a clang configuration of their own under <build>/fuzz. A test
# builds them and each target then runs for a few seconds on its seed corpus and the regression
# inputs; the game's own build is left as it is.
find_program(FF_CLANGXX NAMES clang++ clang++-14)
if(NOT FF_CLANGXX)
  message(WARNING "clang++ not found: the fuzz targets are not built or run (scripts/deps installs it)")
  return()
endif()

set(FF_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
add_test(NAME fuzz_build COMMAND sh -c
  "'${CMAKE_COMMAND}' -S '${CMAKE_SOURCE_DIR}/fuzz' -B '${FF_FUZZ_BUILD}' -DCMAKE_CXX_COMPILER='${FF_CLANGXX}' > /dev/null && '${CMAKE_COMMAND}' --build '${FF_FUZZ_BUILD}' -j 4 > /dev/null")
set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_targets TIMEOUT 900)

foreach(target stored_documents content_loaders answers)
  # New inputs go to a scratch folder; the seeds in the source tree are only read.
  add_test(NAME fuzz_${target} COMMAND sh -c
    "rm -rf work/${target} && mkdir -p work/${target} && exec ./fuzz_${target} -max_total_time=4 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 work/${target} '${CMAKE_SOURCE_DIR}/fuzz/corpus/${target}' regressions/${target}"
    WORKING_DIRECTORY ${FF_FUZZ_BUILD})
  set_tests_properties(fuzz_${target} PROPERTIES FIXTURES_REQUIRED fuzz_targets TIMEOUT 120)
endforeach()
