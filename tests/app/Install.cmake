# The installed program: what `cmake --install` puts where, and the player started from it.
quib_add_gtest(InstalledPlayerTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstalledPlayerTest.cpp)
target_compile_definitions(InstalledPlayerTest PRIVATE CMAKE_COMMAND="${CMAKE_COMMAND}")
add_dependencies(InstalledPlayerTest player quibaudio skinart-pictures quib-icons quib_test_media)
if(TARGET quib_vis_plugins)
  add_dependencies(InstalledPlayerTest quib_vis_plugins)
endif()
