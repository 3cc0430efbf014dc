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
