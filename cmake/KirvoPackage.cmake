# The Debian package kirvo-simulation, built by CPack (scripts/package).
# Its version is the project version; its Depends are worked out from the
# binaries by dpkg-shlibdeps, plus the fonts the windows are designed for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KIRVO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kirvo Simulation developers")
set(CPACK_PACKAGE_CONTACT ${KIRVO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation of random genetic drift for teaching")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as dh_strip does it: symbols and the .comment and .note sections.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KirvoStrip.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KIRVO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KIRVO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kirvo Simulation is a small desktop program for teaching population
genetics. It simulates random genetic drift of one gene with two alleles
in up to 100 demes (the Wright-Fisher model, every gene copy drawn one by
one), draws every deme's allele frequency against the generation, shows a
histogram of the demes over the frequency range and a summary line with
the average frequency and Fst, and prints its window.
.
The command kirvo runs the same simulation without windows.")

include(CPack)
