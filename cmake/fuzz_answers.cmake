# The fuzz target for the game server's answers, built with clang's libFuzzer beside the main
# build (which may use another compiler) and run for a few seconds as a test.
find_program(FF_CLANGXX NAMES clang++ clang++-14)
if(FF_CLANGXX)
  set(answers_sources
    ${CMAKE_SOURCE_DIR}/fuzz/answers/answers_fuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/server/answer_judging.cpp
    ${CMAKE_SOURCE_DIR}/src/server/sync_answers.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/data/json.cpp)
  set(answers_fuzzer ${CMAKE_BINARY_DIR}/answers_fuzzer)
  add_custom_command(OUTPUT ${answers_fuzzer}
    COMMAND ${FF_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src ${answers_sources} -o ${answers_fuzzer}
    DEPENDS ${answers_sources} ${CMAKE_SOURCE_DIR}/src/server/answer_judging.h ${CMAKE_SOURCE_DIR}/src/server/sync_answers.h
            ${CMAKE_SOURCE_DIR}/src/platform/data/json.h
    COMMENT "Building the answers fuzz target with clang")
  add_custom_target(answers_fuzzer_build ALL DEPENDS ${answers_fuzzer})
  # A corpus of its own in the build folder, seeded from the source tree, so runs add up.
  add_test(NAME fuzz_answers
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            sh -c "mkdir -p '${CMAKE_BINARY_DIR}/answers_corpus' && '${answers_fuzzer}' -max_total_time=5 -timeout=2 -rss_limit_mb=1024 -print_final_stats=1 '${CMAKE_BINARY_DIR}/answers_corpus' '${CMAKE_SOURCE_DIR}/fuzz/answers/seeds'")
  set_tests_properties(fuzz_answers PROPERTIES TIMEOUT 60)
else()
  message(STATUS "clang++ not found: the answers fuzz target is not built")
endif()
