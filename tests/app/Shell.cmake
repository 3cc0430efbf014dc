quib_add_gtest(ShellLogicTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigChoicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigFolderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CreditsScrollTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeptModesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowPlacementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsConfigTest.cpp
  LIBS quibshell)

quib_add_fuzzer(FuzzConfigRoundTrip
  SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzConfigRoundTrip.cpp
  LIBS quibshell)
quib_add_fuzzer(FuzzForwardedTextDecoder
  SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzForwardedTextDecoder.cpp
  LIBS quibshell)

find_package(Qt6 REQUIRED COMPONENTS Widgets)
quib_add_gtest(ShellWindowsTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ShellTestEnvironment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SplashWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartupFailureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThanksWindowTest.cpp
  LIBS quibshellwindows qmshwriter Qt6::Test Qt6::Widgets)

# Starts a copy of the program folder's player under a virtual X server.
quib_add_gtest(PlayerEndToEndTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayerEndToEndTest.cpp)
add_dependencies(PlayerEndToEndTest player skinart-pictures quib_test_media)
foreach(plugin oscspectrum spectrum levelmeter)
  if(TARGET plugin_${plugin})
    add_dependencies(PlayerEndToEndTest plugin_${plugin})
  endif()
endforeach()

# Starts a copy of the program folder's player inside a Wayland compositor.
quib_add_gtest(WaylandEndToEndTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaylandEndToEndTest.cpp)
add_dependencies(WaylandEndToEndTest player skinart-pictures)

# The effects, settings and plug-ins windows and the skin change, on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
pkg_check_modules(QUIB_OPTIONS_LIBZIP REQUIRED IMPORTED_TARGET libzip)
quib_add_gtest(ShellOptionsTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellOptionsTest.cpp
  LIBS quibshelloptions Qt6::Test Qt6::Widgets PkgConfig::QUIB_OPTIONS_LIBZIP)
add_dependencies(ShellOptionsTest skinart-pictures quib_test_media)
foreach(plugin IN ITEMS plugin_oscspectrum plugin_spectrum plugin_levelmeter)
  if(TARGET ${plugin})
    add_dependencies(ShellOptionsTest ${plugin})
  endif()
endforeach()

# Drops files on a window through XDND, as a file manager does, for the end-to-end tests.
find_package(X11)
if(X11_FOUND)
  add_executable(quib-xdnd-drop ${CMAKE_CURRENT_LIST_DIR}/XdndDrop.cpp)
  target_link_libraries(quib-xdnd-drop PRIVATE X11::X11)
  set_target_properties(quib-xdnd-drop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  # The playlists kept across a real restart of the player under a virtual X server.
  quib_add_gtest(PlayListEndToEndTest
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayListEndToEndTest.cpp)
  add_dependencies(PlayListEndToEndTest player skinart-pictures quib_test_media quib-xdnd-drop)
endif()
