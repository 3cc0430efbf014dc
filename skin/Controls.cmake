# The skinned controls. Their arithmetic (frames, fades, bar scales, marquee, scroll bar,
# tab strip, menu pieces) needs no window and builds on its own; the controls sit on the
# UI layer.
add_library(quibskinlogic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/logic/FadeFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic/FrameStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic/InfoBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic/MenuPieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic/ScrollBarGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic/SeekBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic/VolumeBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../playlist/WindowSnap.cpp
)
target_link_libraries(quibskinlogic PUBLIC quibgfx quibbytes)

add_library(quibskin STATIC
  ${CMAKE_CURRENT_LIST_DIR}/controls/BarAudio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinInfoBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinSeekBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinTabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinScrollBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SkinVolumeBar.cpp
)
target_link_libraries(quibskin PUBLIC quibskinlogic quibui quibskinfiles quibgfx quibaudio quibi18n)
