# Benchmarks: speed and memory goals are shown here, never by timed tests.
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(BENCH_SOURCES)
  add_executable(featherfall_bench ${BENCH_SOURCES})
  target_include_directories(featherfall_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(featherfall_bench PRIVATE ff_test_support benchmark::benchmark benchmark::benchmark_main)
endif()

# The slow-server frame bench runs a real HTTP server on 127.0.0.1.
if(TARGET featherfall_bench)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  target_link_libraries(featherfall_bench PRIVATE PkgConfig::HTTPLIB)
endif()
