# The main window. Its pure pieces (glyph text, status texts, layout) need no window and
# build on their own; the window itself sits on the UI layer and the skinned controls.
add_library(quibmainlogic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GlyphText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MutedVolume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadioStations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SleepTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StationStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusText.cpp
)
target_include_directories(quibmainlogic PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quibmainlogic PUBLIC quibgfx quibplaylist quibi18n quibskinlogic quibtags quibaudio)

# The main window and the small windows its commands open.
add_library(quibmainwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FileInfoWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormPlayListHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntakeProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowRadio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowSkin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadioMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SleepNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextWindow.cpp
)
target_link_libraries(quibmainwindow PUBLIC
  quibmainlogic quibskin quibplayback quibplaylist quibvis_audio quibvis quibskinfiles quibui
  quibaudio quibi18n quibsession quibskinset)
