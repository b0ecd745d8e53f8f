# The featherfall executable: the headless game and the desktop window (SDL2, OpenGL 3.3 core
# through libepoxy, Dear ImGui's font atlas and draw lists for the UI, libpng for screenshots).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_executable(featherfall ${APP_SOURCES})
target_link_libraries(featherfall PRIVATE ff_game
  PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::PNG)
target_include_directories(featherfall PRIVATE ${CMAKE_SOURCE_DIR}/app)
# The UI font, from the Debian font package that scripts/deps installs.
target_compile_definitions(featherfall PRIVATE
  FF_FONT_REGULAR="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  FF_FONT_BOLD="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

# The window's smoke test reads the screenshots it takes; its target is made by the tests, which
# are set up after this file.
# The background test moves the focus on the virtual display through Xlib.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
function(ff_link_screenshot_reader)
  if(TARGET test_app)
    target_link_libraries(test_app PRIVATE PkgConfig::PNG PkgConfig::X11)
  endif()
endfunction()
cmake_language(DEFER CALL ff_link_screenshot_reader)
