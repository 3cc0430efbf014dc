# The main window. Its pure pieces (glyph text, status texts, layout) need no window and
# build on their own; the window itself sits on the UI layer and the skinned controls.
add_library(quibmainlogic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GlyphText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusText.cpp
)
target_include_directories(quibmainlogic PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quibmainlogic PUBLIC quibgfx quibplaylist)

add_library(quibmainwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FormPlayListHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowSkin.cpp
)
target_link_libraries(quibmainwindow PUBLIC
  quibmainlogic quibskin quibplayback quibplaylist quibvis_audio quibvis quibskinfiles quibui
  quibaudio)
