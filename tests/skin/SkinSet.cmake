pkg_check_modules(QUIB_TEST_LIBZIP REQUIRED IMPORTED_TARGET libzip)
quib_add_gtest(SkinSetTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinSetTest.cpp
  LIBS quibskinset quibgfx PkgConfig::QUIB_TEST_LIBZIP)
