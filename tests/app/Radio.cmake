quib_add_gtest(RadioLogicTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RadioLogicTest.cpp
  LIBS quibmainlogic)

quib_add_gtest(RadioWindowTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RadioWindowTest.cpp
  LIBS quibmainwindow Qt6::Test Qt6::Widgets)
add_dependencies(RadioWindowTest skinart-pictures quib_test_media)
