# Installation: the program folder goes to PREFIX/lib/quib/ as the build lays it out in
# build/bin/, with a PREFIX/bin/quib link to the player, the desktop entry, icons and
# AppStream data, the plug-in headers and the documentation. `cmake --install build
# --prefix PREFIX` (DESTDIR honoured) writes build/install_manifest.txt, which the
# `uninstall` target reads to remove it all again.

include(${CMAKE_CURRENT_LIST_DIR}/MimeTypes.cmake)

set(QUIB_INSTALL_PROGRAM_DIR lib/quib)

install(TARGETS player RUNTIME DESTINATION ${QUIB_INSTALL_PROGRAM_DIR})
install(TARGETS quibaudio quibaudio-ffmpeg quibaudio-swr LIBRARY DESTINATION ${QUIB_INSTALL_PROGRAM_DIR})
foreach(plugin oscspectrum spectrum levelmeter)
  if(TARGET plugin_${plugin})
    install(TARGETS plugin_${plugin} LIBRARY DESTINATION ${QUIB_INSTALL_PROGRAM_DIR}/Vis)
  endif()
endforeach()
install(DIRECTORY ${QUIB_PROGRAM_DIR}/Skins DESTINATION ${QUIB_INSTALL_PROGRAM_DIR})
install(FILES ${QUIB_PROGRAM_DIR}/QuibShell.qmsh ${QUIB_PROGRAM_DIR}/Analog.bmp
        DESTINATION ${QUIB_INSTALL_PROGRAM_DIR})

# The link is relative, so it points into the same tree under DESTDIR or wherever the tree
# is moved; it joins the manifest so that uninstall removes it.
install(CODE [[
  set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/quib")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(REMOVE "${link}")
  message(STATUS "Installing: ${link}")
  file(CREATE_LINK ../lib/quib/player "${link}" SYMBOLIC)
  # The manifest lists paths without DESTDIR, as CMake writes the others.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/quib")
]])

list(JOIN QUIB_MIME_TYPES ";" QUIB_DESKTOP_MIME_TYPES)
set(QUIB_DESKTOP_MIME_TYPES "${QUIB_DESKTOP_MIME_TYPES};")
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/quib.desktop.in
               ${CMAKE_BINARY_DIR}/dist/quib.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/quib.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/quib.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/quib.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/quib.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${QUIB_ICON_DIR}/hicolor DESTINATION share/icons)

install(FILES ${PROJECT_SOURCE_DIR}/platform/audio/quibaudio.h
              ${PROJECT_SOURCE_DIR}/plugins/quibvp.h
        DESTINATION include/quib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/quib)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake
  COMMENT "Removing what the last install put in place"
  VERBATIM)
