# How the game installs: the executable, its designer data, the desktop entry,
# the icon theme, AppStream metainfo, a man page, and a Debian package by CPack.
include(GNUInstallDirs)

set(TAMBERLO_APP_ID "org.tamberlo.Tamberlo" CACHE STRING "Desktop application id (reverse DNS)")
set(TAMBERLO_HOMEPAGE "https://tamberlo.org" CACHE STRING "The game's home page, where the screenshots are published")
set(TAMBERLO_RELEASE_DATE "2026-12-25" CACHE STRING "Date of this release, for the metainfo")

# Found at run time from the executable's own folder (TAMBERLO_DATA_FROM_BIN),
# so a relocated install works.
set(TAMBERLO_INSTALL_DATA "${CMAKE_INSTALL_DATADIR}/tamberlo")

install(TARGETS tamberlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${TAMBERLO_INSTALL_DATA}
        PATTERN "README.md" EXCLUDE)

set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/app/desktop/tamberlo.desktop.in ${desktop_out}/${TAMBERLO_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/app/desktop/tamberlo.metainfo.xml.in
               ${desktop_out}/${TAMBERLO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_out}/${TAMBERLO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${TAMBERLO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG itself as the scalable size, and PNG renders of it.
set(icon_svg ${CMAKE_SOURCE_DIR}/data/art/icon/tamberlo.svg)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_pngs)
foreach(size ${icon_sizes})
  list(APPEND icon_pngs ${desktop_out}/icons/${size}x${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons
                   COMMAND render-icon ${icon_svg} ${desktop_out}/icons ${icon_sizes}
                   DEPENDS render-icon ${icon_svg}
                   COMMENT "Rendering the desktop icon")

# The man page, made from the game's own --help.
find_program(HELP2MAN help2man)
set(man_page ${desktop_out}/tamberlo.6.gz)
if(HELP2MAN)
  add_custom_command(OUTPUT ${man_page}
                     COMMAND ${HELP2MAN} --no-info --section=6 --name="a side-scrolling platform game"
                             --version-string=${PROJECT_VERSION} --output=${desktop_out}/tamberlo.6
                             $<TARGET_FILE:tamberlo>
                     COMMAND gzip -n -9 -f ${desktop_out}/tamberlo.6
                     DEPENDS tamberlo
                     COMMENT "Writing the man page from tamberlo --help")
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found: the man page is not built (tools/setup.sh installs it)")
  set(man_page)
endif()
add_custom_target(desktop_files ALL DEPENDS ${icon_pngs} ${man_page})

install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TAMBERLO_APP_ID}.svg)
foreach(size ${icon_sizes})
  install(FILES ${desktop_out}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TAMBERLO_APP_ID}.png)
endforeach()

# Screenshots for the metainfo, taken by the game itself when it is installed.
install(CODE "
  set(shots \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAMBERLO_INSTALL_DATA}/screenshots\")
  file(MAKE_DIRECTORY \"\${shots}\")
  foreach(shot \"map;DashboardScene;30\" \"level;Level_1;200\")
    list(GET shot 0 name)
    list(GET shot 1 scene)
    list(GET shot 2 frames)
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/screenshot-data\")
    file(REMOVE_RECURSE \"${CMAKE_BINARY_DIR}/screenshot-data\")
    execute_process(COMMAND \"$<TARGET_FILE:tamberlo>\" --headless --assets \"\${shots}/..\"
                            --data-dir \"${CMAKE_BINARY_DIR}/screenshot-data\" --scene \${scene} --frames \${frames}
                            --window 1280x720 --seed 1 --screenshot \"\${shots}/\${name}.png\"
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"the \${name} screenshot could not be taken (exit \${rc})\")
    endif()
  endforeach()
")

# cpack -G DEB: dependencies come from the shared libraries the game links.
set(CPACK_PACKAGE_NAME tamberlo)
set(CPACK_PACKAGE_VENDOR "The Tamberlo developers")
set(CPACK_PACKAGE_CONTACT "The Tamberlo developers <games@tamberlo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling platform game with bubbles, pets and cards")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "side-scrolling platform game with bubbles, pets and cards
 Pimbo runs, jumps, double-jumps and fires bubbles that trap enemies, through
 levels with coins, keys, doors, power-ups and hazards, around a level map.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-dosis, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAMBERLO_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
