quib_add_gtest(RadioLogicTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RadioLogicTest.cpp
  LIBS quibmainlogic)

quib_add_gtest(RadioWindowTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RadioWindowTest.cpp
  LIBS quibmainwindow Qt6::Test Qt6::Widgets)
add_dependencies(RadioWindowTest skinart-pictures quib_test_media)

# Starts a copy of the program folder's player under a virtual X server.
quib_add_gtest(RadioEndToEndTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RadioEndToEndTest.cpp)
add_dependencies(RadioEndToEndTest player skinart-pictures quib_test_media)
target_include_directories(RadioEndToEndTest PRIVATE ${PROJECT_SOURCE_DIR})
