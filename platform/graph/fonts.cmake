# The kit's fonts and the text screen's, generated at build time from the installed font packages into
# ${CMAKE_BINARY_DIR}/generated/fontdata.h by the host tool fontgen.
find_package(ZLIB REQUIRED)
add_executable(fontgen ${CMAKE_CURRENT_LIST_DIR}/fontgen/fontgen.cpp)
target_link_libraries(fontgen PRIVATE ZLIB::ZLIB)

set(GLIMRO_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz)
# The VGA face's Greek set has every code page character with its own glyph (Uni2 draws
# the double box lines single and lacks the shades and half blocks); the four accented
# letters it lacks come from Uni2.
set(GLIMRO_TEXT_FONT
    /usr/share/consolefonts/FullGreek-VGA16.psf.gz,/usr/share/consolefonts/Uni2-VGA16.psf.gz)
set(GLIMRO_TRIPLEX_FONT /usr/share/hershey-fonts/rowmant.jhf)
set(GLIMRO_SMALL_FONT /usr/share/hershey-fonts/rowmans.jhf)
set(GLIMRO_FONT_HEADER ${CMAKE_BINARY_DIR}/generated/fontdata.h)
set(GLIMRO_TEXT_HEADER ${CMAKE_BINARY_DIR}/generated/textfont.h)
string(REPLACE "," ";" GLIMRO_TEXT_FONT_FILES ${GLIMRO_TEXT_FONT})
add_custom_command(
  OUTPUT ${GLIMRO_FONT_HEADER} ${GLIMRO_TEXT_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND fontgen ${GLIMRO_FONT_HEADER} ${GLIMRO_CONSOLE_FONT} ${GLIMRO_TRIPLEX_FONT}
          ${GLIMRO_SMALL_FONT} ${GLIMRO_TEXT_HEADER} ${GLIMRO_TEXT_FONT}
  DEPENDS fontgen ${GLIMRO_CONSOLE_FONT} ${GLIMRO_TRIPLEX_FONT} ${GLIMRO_SMALL_FONT}
          ${GLIMRO_TEXT_FONT_FILES}
  COMMENT "Generating the embedded fonts"
  VERBATIM)

# The outline fonts of complete rendering: three faces of the Liberation fonts, whose
# widths are those of the Times, Helvetica and Courier families.
add_executable(outlinegen ${CMAKE_CURRENT_LIST_DIR}/fontgen/outlinegen.cpp)
set(GLIMRO_OUTLINE_DIR /usr/share/fonts/truetype/liberation2)
set(GLIMRO_OUTLINE_FONTS ${GLIMRO_OUTLINE_DIR}/LiberationSerif-Regular.ttf
    ${GLIMRO_OUTLINE_DIR}/LiberationSans-Regular.ttf ${GLIMRO_OUTLINE_DIR}/LiberationMono-Regular.ttf)
set(GLIMRO_OUTLINE_HEADER ${CMAKE_BINARY_DIR}/generated/outlinedata.h)
add_custom_command(
  OUTPUT ${GLIMRO_OUTLINE_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND outlinegen ${GLIMRO_OUTLINE_HEADER} ${GLIMRO_OUTLINE_FONTS}
  DEPENDS outlinegen ${GLIMRO_OUTLINE_FONTS}
  COMMENT "Generating the embedded outline fonts"
  VERBATIM)
add_custom_target(glimro_fonts DEPENDS ${GLIMRO_FONT_HEADER} ${GLIMRO_TEXT_HEADER}
                                       ${GLIMRO_OUTLINE_HEADER})
