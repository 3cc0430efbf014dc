# The skins on disk: finding them, checking them, installing a user's skin from a folder or
# a ZIP archive, and the colours ordinary widgets take from a skin. No window needed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUIB_LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(quibskinset STATIC
  ${CMAKE_CURRENT_LIST_DIR}/files/SkinFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/SkinInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/SkinPalette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/ZipLibrary.cpp
)
target_include_directories(quibskinset PUBLIC ${PROJECT_SOURCE_DIR})
# Only libzip's header: the library itself is loaded when an archive is opened
# (files/ZipLibrary.h).
target_include_directories(quibskinset PRIVATE ${QUIB_LIBZIP_INCLUDE_DIRS})
target_link_libraries(quibskinset PUBLIC quibgfx PRIVATE quibskinfiles ${CMAKE_DL_LIBS})
