# Benchmarks: speed and memory goals are shown here, never by timed tests.
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(BENCH_SOURCES)
  # The window's benchmark starts its own virtual display, as the window's smoke test does.
  add_executable(featherfall_bench ${BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/tests/app/virtual_display.cpp)
  target_include_directories(featherfall_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(featherfall_bench PRIVATE ff_test_support benchmark::benchmark benchmark::benchmark_main)
  # The window's reference: the least an OpenGL frame of the same size and object count costs.
  add_executable(featherfall_gl_loop ${CMAKE_SOURCE_DIR}/bench/window/minimal_gl_loop.cpp)
  target_link_libraries(featherfall_gl_loop PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY)
  target_compile_definitions(featherfall_bench PRIVATE FF_GL_LOOP_BINARY="$<TARGET_FILE:featherfall_gl_loop>")
  add_dependencies(featherfall_bench featherfall featherfall_gl_loop)
endif()

# The slow-server frame bench runs a real HTTP server on 127.0.0.1.
if(TARGET featherfall_bench)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  target_link_libraries(featherfall_bench PRIVATE PkgConfig::HTTPLIB)
endif()
