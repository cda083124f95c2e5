# Installing GLIMRO as a Linux program: the two programs, their manual pages, the WPG file
# type, the desktop entry, the thumbnailer entry, the icon and the documentation; then the
# Debian package built from the same rules by CPack (`cpack -G DEB`, or scripts/package).
# Nothing installed here is read from the source or build tree at run time: the fonts are
# embedded in the programs.
include(GNUInstallDirs)

set(GLIMRO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GLIMRO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/glimro)
set(GLIMRO_GENERATED_DOC ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS glimro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET wpg2png)
  install(TARGETS wpg2png RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The manual pages, written in scdoc and turned into roff here.
find_program(GLIMRO_SCDOC scdoc)
if(NOT GLIMRO_SCDOC)
  message(FATAL_ERROR "scdoc is needed for the manual pages (Debian package scdoc; scripts/deps)")
endif()
set(GLIMRO_PAGES)
foreach(page glimro wpg2png)
  set(source ${GLIMRO_PACKAGING_DIR}/${page}.1.scd)
  set(output ${GLIMRO_GENERATED_DOC}/${page}.1)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMRO_GENERATED_DOC}
    COMMAND sh -c "\"$0\" <\"$1\" >\"$2\"" ${GLIMRO_SCDOC} ${source} ${output}
    DEPENDS ${source}
    COMMENT "Writing the manual page ${page}.1"
    VERBATIM)
  list(APPEND GLIMRO_PAGES ${output})
endforeach()

# Debian's changelog is installed gzipped at the highest level, without a time stamp.
set(GLIMRO_CHANGELOG ${GLIMRO_GENERATED_DOC}/changelog.gz)
add_custom_command(
  OUTPUT ${GLIMRO_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMRO_GENERATED_DOC}
  COMMAND sh -c "gzip -9nc <\"$0\" >\"$1\"" ${GLIMRO_PACKAGING_DIR}/changelog ${GLIMRO_CHANGELOG}
  DEPENDS ${GLIMRO_PACKAGING_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(glimro_docs ALL DEPENDS ${GLIMRO_PAGES} ${GLIMRO_CHANGELOG})

install(FILES ${GLIMRO_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A Debian package holds its manual pages gzipped; a plain `cmake --install` leaves them
# as they are. CPack sets the variable (CPACK_CUSTOM_INSTALL_VARIABLES below).
install(CODE [[
  if(GLIMRO_COMPRESS_MANUALS)
    foreach(page glimro.1 wpg2png.1)
      execute_process(COMMAND gzip -9nf "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/man/man1/${page}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])

install(FILES ${GLIMRO_PACKAGING_DIR}/glimro.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${GLIMRO_PACKAGING_DIR}/glimro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GLIMRO_PACKAGING_DIR}/glimro.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${GLIMRO_PACKAGING_DIR}/glimro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${GLIMRO_PACKAGING_DIR}/copyright ${GLIMRO_CHANGELOG}
        DESTINATION ${GLIMRO_DOC_DIR})
file(GLOB GLIMRO_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*.WPG)
install(FILES ${GLIMRO_EXAMPLES} DESTINATION ${GLIMRO_DOC_DIR}/examples)
file(GLOB GLIMRO_DIA_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/dia/*.WPG)
install(FILES ${GLIMRO_DIA_EXAMPLES} DESTINATION ${GLIMRO_DOC_DIR}/examples/dia)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "GLIMRO maintainers <maintainers@users.noreply.c-seed-2ee21fb7.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen slide viewer for WPG pictures")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${GLIMRO_PACKAGING_DIR}/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_CUSTOM_INSTALL_VARIABLES GLIMRO_COMPRESS_MANUALS=ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The package test: builds the package, unpacks it into a scratch root, checks its files and
# runs lintian on it.
if(GLIMRO_TESTS)
  add_test(NAME Package.ContentsAndLintian
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/contents ${CMAKE_BINARY_DIR})
  set_tests_properties(Package.ContentsAndLintian PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
