# The manual pages are templates: the installation paths, the version and
# the date are filled in at configure time, so a page tells the truth for
# whatever prefix the programs are built for. The date follows
# SOURCE_DATE_EPOCH when it is set, which keeps package builds reproducible.
string(TIMESTAMP DUDAV_MAN_DATE "%Y-%m-%d")

find_program(DUDAV_GZIP gzip REQUIRED)
set(DUDAV_MAN_PAGES dudav zoradov duzud)
set(dudav_man_outputs)
foreach(page ${DUDAV_MAN_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/man/${page}.1)
  set(page_file ${CMAKE_BINARY_DIR}/man/${page}.1)
  configure_file(${source} ${page_file} @ONLY)
  # Installed compressed as distributions want them: -9 for size, -n so the
  # file holds neither the name nor a time stamp and stays reproducible.
  add_custom_command(OUTPUT ${page_file}.gz
                     COMMAND ${DUDAV_GZIP} -9nkf ${page_file}
                     DEPENDS ${page_file}
                     COMMENT "Compressing manual page ${page}.1"
                     VERBATIM)
  list(APPEND dudav_man_outputs ${page_file}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${dudav_man_outputs})
install(FILES ${dudav_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
