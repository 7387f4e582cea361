# Installation and the Debian package.
#
# `cmake --install` puts the program, the sample quiz, a desktop entry and
# the icon in the usual places below CMAKE_INSTALL_PREFIX. The program reads
# its quiz from its working folder, so the desktop entry starts it in the
# installed sample quiz folder.
#
# Build the package from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr,
# because the desktop entry names the sample folder by its full path:
#   cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DQUIZ_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build/package
#   cd build/package && cpack -G DEB

include(GNUInstallDirs)

set(QUIZ_SAMPLE_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/quiz-trainer/examples")
set(QUIZ_SAMPLE_DIR "${CMAKE_INSTALL_FULL_DATADIR}/quiz-trainer/examples")

foreach(program IN ITEMS quiz-trainer quiz-trainer-check)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/examples/1.txt DESTINATION ${QUIZ_SAMPLE_INSTALL_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/basa DESTINATION ${QUIZ_SAMPLE_INSTALL_DIR})

configure_file(${PROJECT_SOURCE_DIR}/data/quiz-trainer.desktop.in
               ${PROJECT_BINARY_DIR}/data/quiz-trainer.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/quiz-trainer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES ${PROJECT_SOURCE_DIR}/docs/authoring.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(QUIZ_PACKAGE_MAINTAINER "Seed 2255f74f maintainers <maintainers@users.noreply.c-seed-2255f74f.example>"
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
locks the question. The results of all attempts are listed at the end.
.
The user interface is in Russian. A sample quiz is installed to
${QUIZ_SAMPLE_DIR}; quiz-trainer-check checks a task file.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# Library dependencies come from dpkg-shlibdeps (package dpkg-dev); Qt
# needs at least one font to draw any text.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")

# A package made under another prefix still works, but not where Debian
# keeps its packaged programs.
file(WRITE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake [=[
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(WARNING "The package installs below ${CPACK_PACKAGING_INSTALL_PREFIX}; configure with -DCMAKE_INSTALL_PREFIX=/usr for a regular Debian package.")
endif()
]=])
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
