# What `cmake --install` puts where, and the Debian package made from it (`cpack -G DEB`).
#
# The programs go into bin and find their data files in <program folder>/../share/kev2021; the
# program that draws kevcalc's chart and PDF files goes into libexec, where kevcalc looks for it
# beside its own folder, and finds the same data folder. No
# binary grid ("TABVAL.BIN") is installed: the first start from the installed data writes it into
# the user's cache folder (~/.cache/kev2021), never into the installed folder.
#
# Only the programs and their files are installed: no library, test, benchmark or data builder.

include(GNUInstallDirs)

set(KEV_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kev2021)
set(KEV_DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets/desktop)
# The sizes of the PNG icons in assets/desktop/icons, written with the SVG one by
# `kevmapgen --icons assets/desktop/icons`.
set(KEV_ICON_SIZES 16 32 48 64 128 256)

# The AppStream data names a screenshot only by a web address, and the project publishes none
# yet: the build takes the window's picture (tools/screenshot) and installs it with the
# documentation, and once it is published, KEV_SCREENSHOT_URL names it in the AppStream data.
set(KEV_SCREENSHOT_URL "" CACHE STRING
  "The web address of the published window picture (screenshot/<id>.png of the build), for the \
AppStream data (empty: it names no screenshot)")
if(KEV_SCREENSHOT_URL)
  string(CONCAT KEV_APPSTREAM_SCREENSHOTS
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The design response spectrum of a site in Jakarta, site class SD</caption>\n"
    "      <image>${KEV_SCREENSHOT_URL}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
else()
  set(KEV_APPSTREAM_SCREENSHOTS "")
endif()

if(TARGET KEV2021)
  install(TARGETS KEV2021 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The map sheet's web engine, which the window loads from here when the sheet is first shown.
  install(TARGETS kev2021_map LIBRARY DESTINATION ${KEV_MAP_MODULE_INSTALL_DIR})
  # Desktop entry, AppStream data and icons, all named by the program's id (KEV_APP_ID).
  install(FILES ${KEV_DESKTOP_DIR}/${KEV_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${KEV_DESKTOP_DIR}/${KEV_APP_ID}.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/desktop/${KEV_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/desktop/${KEV_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The MIME type of job files (application/x-kev2021-job, *.kevjob), which the desktop entry
  # opens; the shared MIME database takes it in by its own trigger.
  install(FILES ${KEV_DESKTOP_DIR}/${KEV_APP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KEV_APP_ID}.xml)
  install(FILES ${KEV_DESKTOP_DIR}/icons/kev2021.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${KEV_APP_ID}.svg)
  foreach(size IN LISTS KEV_ICON_SIZES)
    install(FILES ${KEV_DESKTOP_DIR}/icons/kev2021-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${KEV_APP_ID}.png)
  endforeach()
  if(KEV_SCREENSHOT)
    install(FILES ${KEV_SCREENSHOT} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kev2021
      RENAME screenshot.png)
  endif()
endif()

if(TARGET kevcalc)
  install(TARGETS kevcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET kevcalc_render)
    install(TARGETS kevcalc_render RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
  endif()
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/completion/kevcalc
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

if(TARGET KEV2021 OR TARGET kevcalc)
  foreach(name IN LISTS KEV_DATA_FILES)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/data/${name}
      DESTINATION ${KEV_INSTALL_DATA_DIR})
  endforeach()
  # The licences of the program and of every work it carries (the map library compiled into the
  # window's offline map among them) are in the machine-readable copyright file.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/package/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kev2021)
endif()
if(TARGET KEV2021)
endif()
# The manual pages, written by hand, of the window, of kevcalc (whose options a test keeps in
# step with its --help: tests/cli/manual_page.py) and of kevcalc's drawing program, with the
# version and the release's date in them.
find_program(KEV_GZIP gzip)
set(KEV_WRITTEN_MAN_PAGES)
if(TARGET KEV2021)
  list(APPEND KEV_WRITTEN_MAN_PAGES KEV2021)
endif()
if(TARGET kevcalc)
  list(APPEND KEV_WRITTEN_MAN_PAGES kevcalc)
endif()
if(TARGET kevcalc_render)
  list(APPEND KEV_WRITTEN_MAN_PAGES kevcalc-render)
endif()
foreach(page IN LISTS KEV_WRITTEN_MAN_PAGES)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/assets/package/${page}.1.in
    ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 @ONLY)
  if(KEV_GZIP)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz
      COMMAND ${KEV_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
      VERBATIM)
    add_custom_target(${page}_man ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
if(TARGET KEV2021 OR TARGET kevcalc)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/package/lintian/kev2021
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
endif()

# The package's maintainer, "Name <e-mail>": this cache variable, else DEBFULLNAME and DEBEMAIL
# from the environment. Without either the package has none, and tools/package.sh refuses it.
set(KEV_PACKAGE_MAINTAINER "" CACHE STRING
  "The Debian package's maintainer, \"Name <e-mail>\" (empty: DEBFULLNAME and DEBEMAIL)")
if(KEV_PACKAGE_MAINTAINER)
  set(KEV_MAINTAINER "${KEV_PACKAGE_MAINTAINER}")
elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(KEV_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(KEV_MAINTAINER "")
endif()

# The Debian changelog of this version, dated by SOURCE_DATE_EPOCH when it is set: tools/package.sh
# sets it to the last commit's date, so that two builds of one commit give the same package.
set(KEV_PACKAGE_RELEASE 1)
set(KEV_PACKAGE_VERSION ${PROJECT_VERSION}-${KEV_PACKAGE_RELEASE})
if(KEV_MAINTAINER AND KEV_GZIP)
  string(TIMESTAMP KEV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.Debian
    "kev2021 (${KEV_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}.\n\n"
    " -- ${KEV_MAINTAINER}  ${KEV_CHANGELOG_DATE}\n")
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.Debian.gz
    COMMAND ${KEV_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.Debian
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.Debian
    VERBATIM)
  add_custom_target(kev_changelog ALL
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.Debian.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kev2021)
endif()

# No .comment section (the compilers' names and versions) in an installed program.
find_program(KEV_OBJCOPY objcopy)
if(KEV_OBJCOPY)
  install(CODE "
    foreach(program bin/KEV2021 bin/kevcalc libexec/kevcalc-render)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND ${KEV_OBJCOPY} --remove-section=.comment \"\${file}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()")
endif()

# The Debian package: the files above under /usr, with the libraries the programs link found by
# dpkg-shlibdeps, and the window's fallback fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kev2021)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KEV2021 developers")
set(CPACK_PACKAGE_CONTACT "${KEV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seismic design spectra for sites in Indonesia")
# The long description: lines of at most 80 columns, an empty line between paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "KEV2021 gives the design response spectrum of SNI 1726:2019 for any site in"
  "Indonesia, given by longitude and latitude, from a 0.1-degree hazard grid: the"
  "site coefficients, the design values of each site class and the sampled curve,"
  "in a window (KEV2021) or on the command line (kevcalc)."
  ""
  "The bundled hazard grid is a demonstration grid generated from a simplified"
  "model, not the national hazard map of Indonesia: its results must not be used"
  "for design.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KEV_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Tahoma's metrics (Wine's Tahoma, LGPL), for which the window and the chart were laid out, and
# the fallback face.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wine")
# Courier New's metrics, for the report's text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
include(CPack)
