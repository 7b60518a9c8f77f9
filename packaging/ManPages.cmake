# Man pages made from the programs' own --help by help2man at build time, so
# they never drift from it; mafc(1) also carries every command's --help.
# Installed gzipped, as Debian's man expects.
set(man_folder ${CMAKE_CURRENT_BINARY_DIR}/man)
set(man_pages)

# mafc_man_page(PROGRAM "NAME LINE" [make_man_page.py options...])
function(mafc_man_page program name)
  set(page ${man_folder}/${program}.1.gz)
  set(include ${CMAKE_CURRENT_SOURCE_DIR}/man/${program}.h2m)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_folder}
    COMMAND ${MAFC_PYTHON} ${MAFC_PACKAGING_TOOLS}/make_man_page.py
      --program $<TARGET_FILE:${program}> --name ${name}
      --include ${include} ${ARGN} --output ${page}
    DEPENDS ${program} ${include}
      ${MAFC_PACKAGING_TOOLS}/make_man_page.py ${MAFC_PACKAGING_TOOLS}/cli_help.py
    COMMENT "Making the man page ${program}(1)"
    VERBATIM)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(man_pages ${man_pages} ${page} PARENT_SCOPE)
endfunction()

if(TARGET mafc)
  mafc_man_page(mafc
    "convert between d' and the proportion correct of forced-choice tasks"
    --commands)
endif()
if(TARGET mafc-calc)
  mafc_man_page(mafc-calc
    "calculator window for d' and the proportion correct of forced-choice tasks")
endif()
if(man_pages)
  add_custom_target(mafc_man_pages ALL DEPENDS ${man_pages})
  add_dependencies(mafc_installables mafc_man_pages)
endif()
