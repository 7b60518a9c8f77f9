# Where things go under the install prefix: the GNU directories (bin, lib,
# share, include...), and MAFC_INSTALL_PYTHONDIR for the Python module, which
# has to be where Debian's python3 looks:
#   prefix /usr        lib/python3/dist-packages    (Debian's packages, the .deb)
#   any other prefix   lib/python3.X/dist-packages  (/usr/local/lib/python3.X/dist-packages
#                                                   is on Debian's sys.path)
# Give -DMAFC_INSTALL_PYTHONDIR=... to put it elsewhere.
include(GNUInstallDirs)

if(NOT MAFC_INSTALL_PYTHONDIR)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(MAFC_INSTALL_PYTHONDIR lib/python3/dist-packages)
  else()
    execute_process(
      COMMAND /usr/bin/python3 -c "import sys; print('%d.%d' % sys.version_info[:2])"
      OUTPUT_VARIABLE _mafc_python_version
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE _mafc_python_status)
    if(NOT _mafc_python_status EQUAL 0)
      set(_mafc_python_version 3)
    endif()
    set(MAFC_INSTALL_PYTHONDIR lib/python${_mafc_python_version}/dist-packages)
  endif()
endif()
