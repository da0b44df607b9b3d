# What `cmake --install` and the Debian package put beside the program: the manual pages
# (gzipped), the menu entry and its icon, and the package's copyright file and changelog.
# Another page or data file joins by a line in the lists below.
include(GNUInstallDirs)

set(tunkel_doc_src ${PROJECT_SOURCE_DIR}/doc)
set(tunkel_doc_out ${PROJECT_BINARY_DIR}/doc)
# Manual pages: "<source in doc/> <section>"; a .in source gets the version filled in.
set(tunkel_man_pages "tunkel.1.in 1")
set(tunkel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tunkel)

# gzip -9n: the largest compression and no time stamp or name in the file, so the package's
# files stay the same from build to build (as Debian asks).
find_program(TUNKEL_GZIP gzip REQUIRED)
function(tunkel_gzip source out)
  execute_process(COMMAND ${TUNKEL_GZIP} -9nc ${source} OUTPUT_FILE ${out}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()

foreach(entry IN LISTS tunkel_man_pages)
  separate_arguments(entry)
  list(GET entry 0 source)
  list(GET entry 1 section)
  string(REGEX REPLACE "\\.in$" "" page ${source})
  # configure_file also reruns the configuration when the page changes.
  configure_file(${tunkel_doc_src}/${source} ${tunkel_doc_out}/${page} @ONLY)
  tunkel_gzip(${tunkel_doc_out}/${page} ${tunkel_doc_out}/${page}.gz)
  install(FILES ${tunkel_doc_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

configure_file(${tunkel_doc_src}/changelog.in ${tunkel_doc_out}/changelog @ONLY)
tunkel_gzip(${tunkel_doc_out}/changelog ${tunkel_doc_out}/changelog.gz)
install(FILES ${tunkel_doc_out}/changelog.gz ${tunkel_doc_src}/copyright
        DESTINATION ${tunkel_doc_dir})

install(FILES ${tunkel_doc_src}/tunkel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tunkel_doc_src}/tunkel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# XScreenSaver's description of Tunkel as a hack: XScreenSaver reads
# /usr/share/xscreensaver/config/, where the package (prefix /usr) puts it.
install(FILES ${PROJECT_SOURCE_DIR}/apps/tunkel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
