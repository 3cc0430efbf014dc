# The playlist window: its pure layout, snapping, resize and row arithmetic, and the window
# on the UI layer and the skinned controls.
add_library(quibplaylistwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FitText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListPersistence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListRowPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListSnap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListDisc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListWindowInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListWindowSkin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayListWindowCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeGrip.cpp
)
target_include_directories(quibplaylistwindow PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quibplaylistwindow PUBLIC
  quibskin quibui quibplaylist quibplayback quibaudio quibi18n)
