# Bash completion for mafc, made at build time from the program's own help
# (its commands, their options and the values an option accepts).
if(NOT TARGET mafc)
  return()
endif()

set(completion ${CMAKE_CURRENT_BINARY_DIR}/completion/mafc)
set(template ${CMAKE_CURRENT_SOURCE_DIR}/completion/mafc.bash.in)
add_custom_command(OUTPUT ${completion}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/completion
  COMMAND ${MAFC_PYTHON} ${MAFC_PACKAGING_TOOLS}/make_completion.py
    --program $<TARGET_FILE:mafc> --template ${template} --output ${completion}
  DEPENDS mafc ${template}
    ${MAFC_PACKAGING_TOOLS}/make_completion.py ${MAFC_PACKAGING_TOOLS}/cli_help.py
  COMMENT "Making the bash completion of mafc"
  VERBATIM)
add_custom_target(mafc_completion ALL DEPENDS ${completion})
add_dependencies(mafc_installables mafc_completion)
install(FILES ${completion}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
