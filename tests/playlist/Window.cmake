# The playlist window: its arithmetic alone, and the window itself on Qt's offscreen platform
# over the default skin, with media measured and played on the audio library's null output.
quib_add_gtest(PlayListWindowLogicTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayListWindowLogicTest.cpp
  LIBS quibplaylistwindow)

find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
quib_add_gtest(PlayListWindowTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PlayListCommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayListDiscTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayListWindowTest.cpp
  LIBS quibplaylistwindow Qt6::Test Qt6::Widgets)
add_dependencies(PlayListWindowTest skinart-pictures playlist_media)
target_compile_definitions(PlayListWindowTest PRIVATE QUIB_PLAYLIST_MEDIA="${QUIB_PLAYLIST_MEDIA}")
