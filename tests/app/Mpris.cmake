# The desktop's media controls against a private session bus the test starts itself.
find_package(Qt6 REQUIRED COMPONENTS DBus Test Widgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
quib_add_gtest(MprisServiceTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MprisServiceTest.cpp
  LIBS quibmpris Qt6::DBus Qt6::Test Qt6::Widgets PkgConfig::TAGLIB)
set_target_properties(MprisServiceTest PROPERTIES AUTOMOC ON)
add_dependencies(MprisServiceTest skinart-pictures quib_test_media)

# The command line against a running player, watched through its bus interface.
quib_add_gtest(CommandLineEndToEndTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineEndToEndTest.cpp)
add_dependencies(CommandLineEndToEndTest player skinart-pictures quib_test_media)
