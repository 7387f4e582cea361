# Installation and the Debian package.
#
# `cmake --install` puts the programs, their manual pages, the sample quiz, a
# desktop entry, the icon, the AppStream metadata and the documents in the
# usual places below CMAKE_INSTALL_PREFIX. The desktop entry starts the
# program with --from-menu, which opens the quiz the user opened last, or
# else the installed sample quiz; it names no working folder, so that a
# missing sample cannot stop the launch. Its action "edit" starts the quiz
# editor on a new quiz (--from-menu --edit). It declares no MIME type: a folder
# type would make the program every folder's default application; file
# managers offer it for a quiz folder through "Open with".
#
# scripts/package makes the Debian package: a Release build configured with
# -DCMAKE_INSTALL_PREFIX=/usr in build/package, `cpack -G DEB`, then lintian.
#
# One version: the project version (project() in CMakeLists.txt) is the
# package's, the programs' (--version), the manual pages' and the AppStream
# metadata's. The newest entry of the Debian-format `changelog` must carry
# it; the changelog also gives the release dates and notes.

include(GNUInstallDirs)

# quiz_read_changelog(FILE)
# Reads a changelog in Debian format and sets, in the caller's scope:
#   QUIZ_CHANGELOG_VERSION  the version of the newest entry,
#   QUIZ_RELEASE_DATE       the date of the newest entry as YYYY-MM-DD,
#   QUIZ_RELEASES           an AppStream <release> element for every entry,
#                           newest first, its bullet points as the notes.
# Stops the configuration when an entry lacks its header or trailer line.
function(quiz_read_changelog file)
  file(READ "${file}" text)
  # Escaped for XML. While each line is one item of a CMake list, control
  # characters stand in for the characters that have a meaning in lists.
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(ASCII 28 backslash_mark)
  string(ASCII 29 semicolon_mark)
  string(ASCII 30 open_bracket_mark)
  string(ASCII 31 close_bracket_mark)
  string(REPLACE "\\" "${backslash_mark}" text "${text}")
  string(REPLACE ";" "${semicolon_mark}" text "${text}")
  string(REPLACE "[" "${open_bracket_mark}" text "${text}")
  string(REPLACE "]" "${close_bracket_mark}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(releases "")
  set(version "")
  set(notes "")
  set(newest_version "")
  set(newest_date "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^ )]+)\\) ")
      if(NOT version STREQUAL "")
        message(FATAL_ERROR "${file}: the entry of ${version} has no trailer line")
      endif()
      set(version "${CMAKE_MATCH_1}")
      set(notes "")
    elseif(line MATCHES "^  \\* (.*)$")
      if(NOT notes STREQUAL "")
        string(APPEND notes "</li>")
      endif()
      string(APPEND notes "\n          <li>${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(day "${CMAKE_MATCH_1}")
      set(month_name "${CMAKE_MATCH_2}")
      set(year "${CMAKE_MATCH_3}")
      if(version STREQUAL "")
        message(FATAL_ERROR "${file}: a trailer line without an entry: ${line}")
      endif()
      list(FIND months "${month_name}" month)
      if(month EQUAL -1)
        message(FATAL_ERROR "${file}: no such month in the date of ${version}: ${month_name}")
      endif()
      math(EXPR month "${month} + 1")
      foreach(part day month)
        string(LENGTH "${${part}}" length)
        if(length EQUAL 1)
          set(${part} "0${${part}}")
        endif()
      endforeach()
      set(date "${year}-${month}-${day}")
      if(newest_version STREQUAL "")
        set(newest_version "${version}")
        set(newest_date "${date}")
      endif()
      string(APPEND releases "    <release version=\"${version}\" date=\"${date}\">")
      if(NOT notes STREQUAL "")
        string(APPEND releases "\n      <description>\n        <ul>${notes}</li>\n        </ul>\n      </description>\n    ")
      endif()
      string(APPEND releases "</release>\n")
      set(version "")
    elseif(line MATCHES "^    +(.*)$" AND NOT notes STREQUAL "")
      string(APPEND notes " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT version STREQUAL "")
    message(FATAL_ERROR "${file}: the entry of ${version} has no trailer line")
  endif()
  if(newest_version STREQUAL "")
    message(FATAL_ERROR "${file}: no entry found")
  endif()
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  string(REPLACE "${backslash_mark}" "\\" releases "${releases}")
  string(REPLACE "${semicolon_mark}" ";" releases "${releases}")
  string(REPLACE "${open_bracket_mark}" "[" releases "${releases}")
  string(REPLACE "${close_bracket_mark}" "]" releases "${releases}")

  set(QUIZ_CHANGELOG_VERSION "${newest_version}" PARENT_SCOPE)
  set(QUIZ_RELEASE_DATE "${newest_date}" PARENT_SCOPE)
  set(QUIZ_RELEASES "${releases}" PARENT_SCOPE)
endfunction()

set(QUIZ_CHANGELOG ${PROJECT_SOURCE_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUIZ_CHANGELOG})
quiz_read_changelog(${QUIZ_CHANGELOG})
if(NOT QUIZ_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The newest entry of ${QUIZ_CHANGELOG} is for version ${QUIZ_CHANGELOG_VERSION}, "
                      "but the project's version is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}.")
endif()

foreach(program IN ITEMS quiz-trainer quiz-trainer-check)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/examples/1.txt DESTINATION ${QUIZ_SAMPLE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quiz-trainer)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/basa DESTINATION ${QUIZ_SAMPLE_INSTALL_DIR})

# The desktop entry, the icon and the AppStream metadata are named after the
# component ID (QUIZ_APPSTREAM_ID, set in the top CMakeLists.txt).
configure_file(${PROJECT_SOURCE_DIR}/data/quiz-trainer.desktop.in
               ${PROJECT_BINARY_DIR}/data/${QUIZ_APPSTREAM_ID}.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${QUIZ_APPSTREAM_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file(${PROJECT_SOURCE_DIR}/data/quiz-trainer.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${QUIZ_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${QUIZ_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog are installed compressed with `gzip -9n`,
# which leaves out the file name and time, so that the package's bytes
# depend on the sources only.
find_program(QUIZ_GZIP gzip REQUIRED)
set(QUIZ_COMPRESSED_DOCS "")
foreach(page IN ITEMS quiz-trainer.1 quiz-trainer-check.1)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.in ${PROJECT_BINARY_DIR}/data/man/${page} @ONLY)
  list(APPEND QUIZ_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/data/man/${page})
endforeach()
configure_file(${QUIZ_CHANGELOG} ${PROJECT_BINARY_DIR}/data/doc/changelog COPYONLY)
list(APPEND QUIZ_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/data/doc/changelog)
set(QUIZ_COMPRESSED_OUTPUTS "")
foreach(document IN LISTS QUIZ_COMPRESSED_DOCS)
  add_custom_command(OUTPUT ${document}.gz
                     COMMAND ${QUIZ_GZIP} -9nkf ${document}
                     DEPENDS ${document}
                     VERBATIM)
  list(APPEND QUIZ_COMPRESSED_OUTPUTS ${document}.gz)
endforeach()
add_custom_target(compressed-docs ALL DEPENDS ${QUIZ_COMPRESSED_OUTPUTS})

install(FILES ${PROJECT_BINARY_DIR}/data/man/quiz-trainer.1.gz ${PROJECT_BINARY_DIR}/data/man/quiz-trainer-check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/data/doc/changelog.gz
              ${PROJECT_SOURCE_DIR}/data/copyright
              ${PROJECT_SOURCE_DIR}/docs/authoring.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(QUIZ_PACKAGE_MAINTAINER "${QUIZ_MAINTAINERS} <${QUIZ_MAINTAINERS_ADDRESS}>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quiz-trainer")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUIZ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz trainer with pictures for school topics (Russian interface)")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop quiz trainer for topics of question/answer pairs, such as
capitals, multiplication or foreign words. A teacher writes the topics in a
plain text file, 1.txt, with a picture for each topic; the program asks the
questions in random order and offers five answers to choose from. In the
training mode a second try is allowed, in the control mode a wrong answer
locks the question. The results of all attempts are listed at the end and
can be copied or saved as CSV.
.
The user interface is in Russian. A sample quiz is installed to
${QUIZ_SAMPLE_DIR}; the menu entry opens the quiz opened last, or
else the sample, and the menu item Open chooses another one. The command
quiz-trainer-check lists what to fix in a quiz folder, as text or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# Library dependencies come from dpkg-shlibdeps (package dpkg-dev) run on
# the programs; Qt needs at least one font to draw any text, and its own
# dialogs speak Russian with its translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-translations-l10n")

# A Debian package installs below /usr; files below /usr/local, the default
# prefix, are the local administrator's, not a package's.
file(WRITE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake [=[
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The package would install below ${CPACK_PACKAGING_INSTALL_PREFIX}, not /usr: "
                      "make it with scripts/package, or configure with -DCMAKE_INSTALL_PREFIX=/usr.")
endif()
]=])
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

# The programs are stripped in the package as Debian strips them: of their
# symbols and of the compiler's .comment and .note sections.
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "No strip program found (package binutils).")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackStripPrograms.cmake @ONLY CONTENT [=[
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}@CMAKE_INSTALL_PREFIX@/@CMAKE_INSTALL_BINDIR@/*")
if(NOT programs)
  message(FATAL_ERROR "No programs to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
]=])
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/CPackStripPrograms.cmake)

include(CPack)
