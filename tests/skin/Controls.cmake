quib_add_gtest(SkinControlLogicTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FadeFramesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameStripTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InfoBarStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuPiecesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollBarGeometryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeekBarStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VolumeBarStateTest.cpp
  LIBS quibskinlogic)

find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
quib_add_gtest(SkinControlsTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InfoBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PosBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuibBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuibButtonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuibEffectMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuibTabbedTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VolumeBarTest.cpp
  LIBS quibskin Qt6::Test Qt6::Widgets)
