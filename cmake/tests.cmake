# One test binary per folder of tests/, all sharing the harness in tests/support.
file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(ff_test_support STATIC ${SUPPORT_SOURCES})
target_include_directories(ff_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(ff_test_support PUBLIC ff_game GTest::gtest GTest::gmock)
target_compile_definitions(ff_test_support PUBLIC
  FF_GAME_BINARY="$<TARGET_FILE:featherfall>" FF_BUILD_DIR="${CMAKE_BINARY_DIR}")

file(GLOB TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${TEST_DIRS})
  get_filename_component(name ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR name STREQUAL "support")
    continue()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    continue()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ff_test_support GTest::gtest_main)
  add_dependencies(test_${name} featherfall)
  add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endforeach()

# The account tests run the game server as a process of their own.
if(TARGET test_accounts AND TARGET featherfall-server)
  add_dependencies(test_accounts featherfall-server)
  target_compile_definitions(test_accounts PRIVATE FF_SERVER_BINARY="$<TARGET_FILE:featherfall-server>")
  # The full-disk shim of the save tests, for the sign-in's store groups.
  target_sources(test_accounts PRIVATE ${CMAKE_SOURCE_DIR}/tests/save/budget_vfs.cpp)
endif()
# The exchange tests run real HTTP servers on 127.0.0.1 (Debian's cpp-httplib is a library).
if(TARGET test_server)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  target_link_libraries(test_server PRIVATE PkgConfig::HTTPLIB)
endif()
# The end-to-end exchange tests start the real game server.
if(TARGET test_server AND TARGET featherfall-server)
  target_compile_definitions(test_server PRIVATE FF_SERVER_BINARY="$<TARGET_FILE:featherfall-server>")
  add_dependencies(test_server featherfall-server)
endif()
# The window tests of the leaderboard and the rewarded video start the real game server and
# seed it over HTTP.
if(TARGET test_app AND TARGET featherfall-server)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  target_link_libraries(test_app PRIVATE PkgConfig::HTTPLIB)
  target_compile_definitions(test_app PRIVATE FF_SERVER_BINARY="$<TARGET_FILE:featherfall-server>")
  add_dependencies(test_app featherfall-server)
endif()
