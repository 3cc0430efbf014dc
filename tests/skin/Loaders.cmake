# Tests of the skin's file loaders and the archive packer; the fuzz targets of both loaders.
add_library(quibskintestfiles STATIC ${CMAKE_CURRENT_LIST_DIR}/TestFiles.cpp)
target_include_directories(quibskintestfiles PUBLIC ${PROJECT_SOURCE_DIR})

quib_add_gtest(SkinLoadersTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ArchivePackerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BandedBitmapLoaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BitmapFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoaderRegressionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramFolderTest.cpp
  LIBS quibskinfiles qmshwriter quibskintestfiles)
target_compile_definitions(SkinLoadersTest PRIVATE QMSH_PACK_PATH="$<TARGET_FILE:qmsh-pack>"
  QUIB_SKIN_TESTS_DIR="${CMAKE_CURRENT_LIST_DIR}")
add_dependencies(SkinLoadersTest qmsh-pack)

quib_add_fuzzer(FuzzArchive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../fuzz/FuzzArchive.cpp
  LIBS quibskinfiles)
quib_add_fuzzer(FuzzBandedLoader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../fuzz/FuzzBandedLoader.cpp
  LIBS quibskinfiles)
