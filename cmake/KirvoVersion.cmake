# The program's identity from one place: the project version and the names the
# desktop knows it by. C++ code reads them from the generated KirvoVersion.h
# (target kirvo_version); the package, the desktop entry, the metainfo and the
# manuals take them from these variables.
# The package, the launcher command and the window class.
set(KIRVO_PACKAGE_NAME kirvo-simulation)
# rDNS name of the desktop entry, the metainfo and the icons.
set(KIRVO_APP_ID io.github.kirvo_simulation.kirvo)
set(KIRVO_RELEASE_DATE 2026-12-15)

configure_file(${CMAKE_CURRENT_LIST_DIR}/KirvoVersion.h.in ${CMAKE_BINARY_DIR}/generated/KirvoVersion.h @ONLY)
add_library(kirvo_version INTERFACE)
target_include_directories(kirvo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
