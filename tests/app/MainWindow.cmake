quib_add_gtest(MainWindowLogicTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GlyphTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainCommandsLogicTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatusTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowSnapTest.cpp
  LIBS quibmainlogic quibskinlogic)

find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
quib_add_gtest(MainWindowTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainCommandsTest.cpp
  LIBS quibmainwindow Qt6::Test Qt6::Widgets)
# The default skin's pictures in the program folder, and the audio fixtures.
add_dependencies(MainWindowTest skinart-pictures quib_test_media)
# The visualisation plug-ins, where they are built, for the visualisation box's test.
foreach(plugin IN ITEMS plugin_oscspectrum plugin_spectrum plugin_levelmeter)
  if(TARGET ${plugin})
    add_dependencies(MainWindowTest ${plugin})
  endif()
endforeach()
