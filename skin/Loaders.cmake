# The skin's file loaders: program folder, resource archive, whole-file, lenient and banded
# BMP loading. Plain C++ on the raster layer and zlib; no window needed.
find_package(ZLIB REQUIRED)
add_library(quibskinfiles STATIC
  ${CMAKE_CURRENT_LIST_DIR}/files/ArchiveReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/BandedBitmapLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/BitmapFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/LoadFromArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/ProgramFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/ReadOnlyFile.cpp
)
target_include_directories(quibskinfiles PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quibskinfiles PUBLIC quibgfx quibos ZLIB::ZLIB PRIVATE quibbytes)
