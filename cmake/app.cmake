# The featherfall executable: the headless game and, later, the desktop window.
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_executable(featherfall ${APP_SOURCES})
target_link_libraries(featherfall PRIVATE ff_game)
