# The main window: its pure pieces (glyph text, status texts) and the window itself.
add_library(quibmainwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GlyphText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusText.cpp
)
target_include_directories(quibmainwindow PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quibmainwindow PUBLIC
  quibskin quibplayback quibplaylist quibvis_audio quibvis quibskinfiles quibui quibaudio)
