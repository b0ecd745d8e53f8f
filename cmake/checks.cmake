# Checks over the sources themselves, run with the tests: the folders include each other one
# way only (and the check itself catches what it should), and the routines pass clang-tidy's
# two routine checks.
add_test(NAME include_rules COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_includes ${CMAKE_SOURCE_DIR})
add_test(NAME include_rules_check COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_includes_test)
add_test(NAME routines_tidy COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_routines ${CMAKE_BINARY_DIR})
set_tests_properties(routines_tidy PROPERTIES TIMEOUT 600)
