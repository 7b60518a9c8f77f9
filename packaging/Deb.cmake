# The .deb, made by CPack from the install rules above.  It installs under
# /usr, so it is made from a build folder configured for that prefix (the
# Python module's folder depends on it): packaging/make-deb.sh does it all.
#
# Depends is computed by dpkg-shlibdeps from the programs' shared libraries;
# only what is not a shared library is named here: the Python interpreter the
# module was built for and NumPy, and Qt's platform plugins, without which the
# window cannot open (libqt6gui6 only recommends them).
set(MAFC_MAINTAINER "mafc maintainers <maintainers@users.noreply.c-seed-226755f3.example>"
  CACHE STRING "Maintainer named in the .deb")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mafc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MAFC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, wrapped as the control file wants it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "mafc converts between the sensitivity index d' and the proportion correct"
  "Pc of a K-alternative forced-choice task under the equal-variance Gaussian"
  "model of signal detection, and estimates d' with its confidence interval,"
  "the test against guessing and the power of an experiment from trial counts."
  "It provides the desktop calculator mafc-calc, the command-line tool mafc,"
  "a Python module, and a static C++ library with a CMake package and a"
  "pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(depends)
set(recommends)
if(TARGET mafc-calc)
  list(APPEND depends qt6-qpa-plugins)
  # The window's captions are Japanese; any CJK font will do.
  list(APPEND recommends "fonts-ipafont-gothic | fonts-noto-cjk")
endif()
if(TARGET _mafc)
  # The module is built for one CPython version (its file name says which).
  execute_process(
    COMMAND ${MAFC_PYTHON} -c "import sys; print('%d.%d' % sys.version_info[:2]); print('%d.%d' % (sys.version_info[0], sys.version_info[1] + 1))"
    OUTPUT_VARIABLE python_versions OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" python_versions "${python_versions}")
  list(GET python_versions 0 python_this)
  list(GET python_versions 1 python_next)
  list(APPEND depends "python3 (>= ${python_this}~)" "python3 (<< ${python_next})" python3-numpy)
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

# cpack reads this when it runs: it refuses to make a .deb from a build folder
# configured for another prefix, whose Python folder would be the wrong one.
set(MAFC_CONFIGURED_PREFIX ${CMAKE_INSTALL_PREFIX})
configure_file(CPackCheckPrefix.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/CPackCheckPrefix.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackCheckPrefix.cmake)
include(CPack)
