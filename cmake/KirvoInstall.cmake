# Install rules (GNUInstallDirs): kirvo on PATH; the program file Project2 in
# the package's own folder with the launcher kirvo-simulation on PATH (a link,
# so the program file keeps its name and the error boxes their caption); the
# desktop entry, icons, metainfo, manuals, licence and the README. KirvoPackage.cmake
# turns them into a Debian package.
include(GNUInstallDirs)

set(KIRVO_HOMEPAGE https://github.com/kirvo-simulation/kirvo)
set(KIRVO_MAINTAINER "The Kirvo Simulation developers <kirvo-simulation@users.noreply.github.com>")
# The screenshots in docs/ at this release's tag.
set(KIRVO_RAW_URL ${KIRVO_HOMEPAGE}/raw/v${PROJECT_VERSION})
set(KIRVO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KIRVO_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)
set(KIRVO_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KIRVO_PACKAGE_NAME})

install(TARGETS kirvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The Debian copyright file around the text of LICENSE, and the changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KIRVO_LICENSE_TEXT)
string(REGEX REPLACE "\n+$" "" KIRVO_LICENSE_TEXT "${KIRVO_LICENSE_TEXT}")
string(REGEX REPLACE "\n\n" "\n.\n" KIRVO_LICENSE_TEXT "${KIRVO_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " KIRVO_LICENSE_TEXT " ${KIRVO_LICENSE_TEXT}")
configure_file(${KIRVO_PACKAGING_DIR}/copyright.in ${KIRVO_GENERATED_DIR}/copyright @ONLY)
install(FILES ${KIRVO_GENERATED_DIR}/copyright DESTINATION ${KIRVO_DOC_DIR})
execute_process(COMMAND date -u -R -d ${KIRVO_RELEASE_DATE} OUTPUT_VARIABLE KIRVO_RELEASE_TIME
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${KIRVO_PACKAGING_DIR}/changelog.in ${KIRVO_GENERATED_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${KIRVO_GENERATED_DIR}/changelog.gz
  COMMAND gzip -9nfk ${KIRVO_GENERATED_DIR}/changelog
  DEPENDS ${KIRVO_GENERATED_DIR}/changelog)
add_custom_target(kirvo_changelog ALL DEPENDS ${KIRVO_GENERATED_DIR}/changelog.gz)
install(FILES ${KIRVO_GENERATED_DIR}/changelog.gz DESTINATION ${KIRVO_DOC_DIR})

# The README, the teachers' guide, with the screenshots its links show.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${KIRVO_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${KIRVO_DOC_DIR}/docs FILES_MATCHING PATTERN "*.png")

# The manual name(1) from its template, with the sections of --help when a
# program is given, gzipped as Debian wants manuals.
function(kirvo_manual name)
  set(page ${KIRVO_GENERATED_DIR}/${name}.1)
  if(ARGN)
    set(program -DPROGRAM=$<TARGET_FILE:${ARGN}>)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      string(REPLACE ";" "," emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
      list(APPEND program -DEMULATOR=${emulator})
    endif()
  endif()
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} ${program} -DTEMPLATE=${KIRVO_PACKAGING_DIR}/man/${name}.1.in
            -DOUTPUT=${page} -DPROJECT_VERSION=${PROJECT_VERSION} -DKIRVO_RELEASE_DATE=${KIRVO_RELEASE_DATE}
            -DKIRVO_WEB_ADDRESS=${KIRVO_WEB_ADDRESS}
            -P ${PROJECT_SOURCE_DIR}/cmake/KirvoManPage.cmake
    COMMAND gzip -9nfk ${page}
    DEPENDS ${KIRVO_PACKAGING_DIR}/man/${name}.1.in ${PROJECT_SOURCE_DIR}/cmake/KirvoManPage.cmake ${ARGN}
    COMMENT "Writing the manual ${name}(1)")
  add_custom_target(${name}_manual ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
kirvo_manual(kirvo kirvo)

if(KIRVO_WINDOWS)
  # The program takes no options of its own: its page has no --help to follow.
  kirvo_manual(kirvo-simulation)
  set(KIRVO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${KIRVO_PACKAGE_NAME})
  install(TARGETS Project2 RUNTIME DESTINATION ${KIRVO_PROGRAM_DIR})
  file(RELATIVE_PATH launcher_target /${CMAKE_INSTALL_BINDIR} /${KIRVO_PROGRAM_DIR}/Project2)
  file(CREATE_LINK ${launcher_target} ${KIRVO_GENERATED_DIR}/${KIRVO_PACKAGE_NAME} SYMBOLIC)
  install(FILES ${KIRVO_GENERATED_DIR}/${KIRVO_PACKAGE_NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})

  configure_file(${KIRVO_PACKAGING_DIR}/kirvo-simulation.desktop.in ${KIRVO_GENERATED_DIR}/${KIRVO_APP_ID}.desktop @ONLY)
  configure_file(${KIRVO_PACKAGING_DIR}/kirvo-simulation.metainfo.xml.in
                 ${KIRVO_GENERATED_DIR}/${KIRVO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${KIRVO_GENERATED_DIR}/${KIRVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${KIRVO_GENERATED_DIR}/${KIRVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

  # The icon theme's PNGs, drawn by the program's own icon code.
  add_executable(kirvo_export_icons ${KIRVO_PACKAGING_DIR}/icons/ExportIcons.cpp)
  target_link_libraries(kirvo_export_icons PRIVATE kirvo_platform)
  # The hicolor sizes the desktops ask for.
  set(icon_sides 16 32 48 64 128 256)
  list(TRANSFORM icon_sides APPEND .png OUTPUT_VARIABLE icon_files)
  list(TRANSFORM icon_files PREPEND ${KIRVO_GENERATED_DIR}/icons/)
  # Qt's and fontconfig's caches would count as leaks in a sanitizer build.
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:kirvo_export_icons> ${KIRVO_GENERATED_DIR}/icons ${icon_sides}
    DEPENDS kirvo_export_icons
    COMMENT "Drawing the icon theme's pictures")
  add_custom_target(kirvo_icons ALL DEPENDS ${icon_files})
  foreach(side IN LISTS icon_sides)
    install(FILES ${KIRVO_GENERATED_DIR}/icons/${side}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${side}x${side}/apps RENAME ${KIRVO_APP_ID}.png)
  endforeach()
  install(FILES ${KIRVO_PACKAGING_DIR}/icons/kirvo-simulation.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME ${KIRVO_APP_ID}.svg)
endif()

# The page as one self-contained file (scripts/web builds it): the window's
# "Copy Link to This Run" names it, so a run's link opens without a network.
set(KIRVO_WEB_SINGLE_FILE "" CACHE FILEPATH "The page's single file to install (build-web/kirvo-simulation.html); empty: none")
if(KIRVO_WEB_SINGLE_FILE)
  if(NOT EXISTS ${KIRVO_WEB_SINGLE_FILE})
    message(FATAL_ERROR "KIRVO_WEB_SINGLE_FILE names ${KIRVO_WEB_SINGLE_FILE}, which does not exist (scripts/web builds it)")
  endif()
  install(FILES ${KIRVO_WEB_SINGLE_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/${KIRVO_PACKAGE_NAME}
          RENAME ${KIRVO_PACKAGE_NAME}.html)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/KirvoPackage.cmake)
