# The Debian package, built by CPack (tools/package.sh). Its run-time dependencies come from the
# libraries the program links (dpkg-shlibdeps), plus what it loads or reads at run time.
set(QUARRO_PACKAGE_MAINTAINER "Quarro maintainers <maintainers@quarro.invalid>" CACHE STRING
  "The Maintainer field of the Debian package")

# Debian's copyright file and changelog, which every package carries in its documentation folder.
execute_process(COMMAND date -R -u -d ${QUARRO_RELEASE_DATE} OUTPUT_VARIABLE QUARRO_RELEASE_DATE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The copyright file is machine-readable (Debian's copyright format 1.0); its licence paragraph is
# LICENSE's permission notice, one space in, with " ." for an empty line.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(FIND "${license_text}" "Permission is hereby granted" notice_start)
if(notice_start LESS 0)
  message(FATAL_ERROR "LICENSE holds no MIT permission notice")
endif()
string(SUBSTRING "${license_text}" ${notice_start} -1 notice)
string(STRIP "${notice}" notice)
string(REPLACE "\n\n" "\n.\n" notice "${notice}")
string(REPLACE "\n" "\n " notice "${notice}")
set(QUARRO_LICENSE_PARAGRAPH " ${notice}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
set(package_doc ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${CMAKE_SOURCE_DIR}/data/copyright.in ${package_doc}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog.in ${package_doc}/changelog @ONLY)
add_custom_command(OUTPUT ${package_doc}/changelog.gz
  COMMAND gzip -9nkf changelog
  WORKING_DIRECTORY ${package_doc}
  DEPENDS ${package_doc}/changelog
  VERBATIM)
add_custom_target(package_doc ALL DEPENDS ${package_doc}/changelog.gz)
install(FILES ${package_doc}/copyright ${package_doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quarro)

# Debian's strip leaves no compiler identification in a program; CPack's keeps it.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quarro\" COMMAND_ERROR_IS_FATAL ANY)")
# What lintian would say of the package that is not so.
install(FILES ${CMAKE_SOURCE_DIR}/data/lintian/quarro DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarro)
set(CPACK_PACKAGE_VENDOR "The Quarro developers")
set(CPACK_PACKAGE_CONTACT "${QUARRO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The program is stripped; its debug information goes to quarro-dbgsym_<version>_<arch>.ddeb, found by
# the program's build ID as Debian's debug packages are (CPack's own stripping would leave none to keep).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUARRO_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "one-finger arcade game with a ball, a road and a hole
A ball rolls forward along a road on its own. Slide a finger or the mouse to
move a hole across the road ahead of it: every solid the hole passes under
drops through and is gone. If the ball touches a solid it shatters.
.
Five authored levels, then levels composed at random and remembered; progress
and coins are saved as they are made. Also runs headless for scripted play.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: the EGL / GLES / GL entry points (libepoxy and SDL
# open them), and the font the interface draws with (found through fontconfig).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, libgl1, fonts-dejavu-core")
# Started by the game when present: notify-send under the service manager's reminder timers, and the
# helpers that keep a shared picture on the clipboard.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri, libnotify-bin, systemd, xclip | wl-clipboard")
include(CPack)
