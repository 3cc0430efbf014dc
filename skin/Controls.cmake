# The skinned controls. Their arithmetic (frames, fades, bar scales, marquee, scroll bar,
# tab strip, menu pieces) needs no window and builds on its own; the controls sit on the
# UI layer.
add_library(quibskinlogic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FadeFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfoBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuPieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollBarGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeekBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VolumeBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSnap.cpp
)
target_link_libraries(quibskinlogic PUBLIC quibgfx quibbytes)

add_library(quibskin STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BarAudio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfoBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PosBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuibBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuibButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuibEffectMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuibTabbed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VolumeBar.cpp
)
target_link_libraries(quibskin PUBLIC quibskinlogic quibui quibskinfiles quibgfx quibaudio quibi18n)
