# `cmake --install <build> --prefix P` installs the program as a desktop application: the binary in P/bin,
# its desktop entry, its icon at every size in the hicolor theme and its AppStream metadata.
include(GNUInstallDirs)

set(T3K_DESKTOP_ID org.orvanesoftware.OrvaneT3K)
install(TARGETS orvane-t3k RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The entry names the installed binary by its full path, which is known only when the prefix is: a menu
# started without P/bin on its PATH (as ~/.local/bin often is not) still finds it.
install(CODE "
  set(T3K_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/orvane-t3k\")
  set(T3K_ENTRY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${T3K_DESKTOP_ID}.desktop\")
  message(STATUS \"Installing: \${T3K_ENTRY}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/${T3K_DESKTOP_ID}.desktop.in\" \"\${T3K_ENTRY}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${T3K_ENTRY}\")
")

# The metadata carries the project's version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/${T3K_DESKTOP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${T3K_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${T3K_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons the asset generator draws, one picture a size.
foreach(size ${T3K_ICON_SIZES})
  install(FILES ${T3K_ASSETS_DIR}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${T3K_DESKTOP_ID}.png)
endforeach()

# A test installs into a temporary prefix and checks every file (and runs the desktop's validators when
# they are installed).
string(REPLACE ";" " " T3K_ICON_SIZE_WORDS "${T3K_ICON_SIZES}")
add_test(NAME install_desktop_application
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${T3K_DESKTOP_ID}
                 "${T3K_ICON_SIZE_WORDS}" ${T3K_MODULE_DIR})
set_tests_properties(install_desktop_application PROPERTIES TIMEOUT 120)
