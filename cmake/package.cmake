# The Debian package (make deb): both programs, their manual pages and the
# example sounds, as `make install` lays them out under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klordeck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random sound player for a list of VOC files")
set(KLORDECK_LONG_DESCRIPTION "klordeck keeps KLORDECK.DAT, a list of VOC sound files with descriptions,
in the current folder and plays one of them at random through its own VOC
player, klor; it builds the list from the folder's VOC files, asking for
descriptions with a small line editor. It is a port of an MS-DOS utility to
Linux terminals.")
# CPack 3.16 and later put the summary first and indent the rest; before
# that the field is taken as it stands.
if(CMAKE_VERSION VERSION_LESS 3.16)
  string(REPLACE "\n" "\n " KLORDECK_LONG_DESCRIPTION "${KLORDECK_LONG_DESCRIPTION}")
  set(KLORDECK_LONG_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n ${KLORDECK_LONG_DESCRIPTION}")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${KLORDECK_LONG_DESCRIPTION}")
# A packager names themselves with -DKLORDECK_MAINTAINER="Name <address>".
set(KLORDECK_MAINTAINER "KLORDECK developers <klordeck@example.org>" CACHE STRING
  "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${KLORDECK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KLORDECK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the shared libraries the programs use
# (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# klordeck_VERSION_ARCH.deb, the Debian name.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
