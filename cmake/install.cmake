# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and packaging rules (see packaging/).
#
# Layout under the prefix:
#   lib/paysages-anciens/paysages-anciens    the program
#   lib/paysages-anciens/*.jpg               its 16 photographs, which it looks for next to itself
#   bin/paysages-anciens                     relative symlink to the program: the program resolves
#                                            its own path, so it still finds its photographs
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml, share/icons/hicolor/...
# Nothing is written at run time, so the program folder may stay read-only.

# One reverse-DNS name for the desktop entry, the AppStream component and the running program
# (Wayland matches windows to their desktop entry, hence to their icon, through it).
set(PAYSAGES_APP_ID "fr.paysages_anciens.PaysagesAnciens")
# Release date of this version, as the metainfo announces it.
set(PAYSAGES_RELEASE_DATE "2026-12-13")
set(PAYSAGES_PROGRAM_DIR "lib/paysages-anciens")
target_compile_definitions(paysages-lesson PRIVATE PAYSAGES_APP_ID="${PAYSAGES_APP_ID}")

set(PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/paysages-anciens.desktop.in
    ${PACKAGING_DIR}/${PAYSAGES_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/paysages-anciens.metainfo.xml.in
    ${PACKAGING_DIR}/${PAYSAGES_APP_ID}.metainfo.xml @ONLY)

# The program file's own icon and version block on Windows. The icon files are made on every
# system so that a test checks them even where no Windows resource compiler is installed.
add_executable(paysages-ico ${CMAKE_SOURCE_DIR}/packaging/ico.cpp)
set_target_properties(paysages-ico PROPERTIES AUTOMOC OFF)
target_include_directories(paysages-ico PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(paysages-ico PRIVATE Qt6::Gui)
set(PAYSAGES_ICON_DIR ${PACKAGING_DIR}/windows)
set(PAYSAGES_ICON_FILES ${PAYSAGES_ICON_DIR}/icone_fenetre.ico ${PAYSAGES_ICON_DIR}/icon-30001.bin
    ${PAYSAGES_ICON_DIR}/icon-group-1.bin)
add_custom_command(
    OUTPUT ${PAYSAGES_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PAYSAGES_ICON_DIR}
    COMMAND paysages-ico ${ASSET_DIR}/icone_fenetre.png ${PAYSAGES_ICON_DIR}
    DEPENDS paysages-ico ${ASSET_DIR}/icone_fenetre.png
    COMMENT "Writing the program file's 16-colour icon"
    VERBATIM)
if(WIN32 OR BUILD_TESTING)
    add_custom_target(paysages-windows-icon ALL DEPENDS ${PAYSAGES_ICON_FILES})
else()
    add_custom_target(paysages-windows-icon DEPENDS ${PAYSAGES_ICON_FILES})
endif()
# The version strings read "major.two-digit minor": 1.1 gives "1.01".
if(PROJECT_VERSION_MINOR LESS 10)
    set(PAYSAGES_VERSION_STRING "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(PAYSAGES_VERSION_STRING "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/paysages-anciens.rc.in
    ${PAYSAGES_ICON_DIR}/paysages-anciens.rc @ONLY)
if(WIN32)
    target_sources(paysages-anciens PRIVATE ${PAYSAGES_ICON_DIR}/paysages-anciens.rc)
    set_source_files_properties(${PAYSAGES_ICON_DIR}/paysages-anciens.rc PROPERTIES
        OBJECT_DEPENDS "${PAYSAGES_ICON_FILES}")
    add_dependencies(paysages-anciens paysages-windows-icon)
endif()

# Every rule belongs to this one component (see the installation checks below).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME lesson)
install(TARGETS paysages-anciens RUNTIME DESTINATION ${PAYSAGES_PROGRAM_DIR})
install(FILES ${PHOTO_PATHS} DESTINATION ${PAYSAGES_PROGRAM_DIR})

if(UNIX)
    # Made at configure time and installed as a link (install(FILES) keeps symlinks as they are).
    file(MAKE_DIRECTORY ${PACKAGING_DIR}/bin)
    file(CREATE_LINK ../${PAYSAGES_PROGRAM_DIR}/paysages-anciens
        ${PACKAGING_DIR}/bin/paysages-anciens SYMBOLIC)
    install(FILES ${PACKAGING_DIR}/bin/paysages-anciens DESTINATION bin)

    install(FILES ${PACKAGING_DIR}/${PAYSAGES_APP_ID}.desktop DESTINATION share/applications)
    install(FILES ${PACKAGING_DIR}/${PAYSAGES_APP_ID}.metainfo.xml DESTINATION share/metainfo)
    foreach(size ${ICON_SIZES})
        install(FILES ${ICON_DIR}/icon-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME ${PAYSAGES_APP_ID}.png)
    endforeach()

    # The licence and the history where Debian keeps them: the machine-readable copyright file
    # and the changelog, compressed without a time stamp so that rebuilds give the same bytes.
    set(PAYSAGES_DOC_DIR share/doc/paysages-anciens)
    set(PAYSAGES_CHANGELOG ${PACKAGING_DIR}/changelog.Debian.gz)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian)
    execute_process(COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian
        OUTPUT_FILE ${PAYSAGES_CHANGELOG} COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${PAYSAGES_CHANGELOG}
        DESTINATION ${PAYSAGES_DOC_DIR})
    # The manual page, compressed the same way.
    configure_file(${CMAKE_SOURCE_DIR}/packaging/paysages-anciens.1
        ${PACKAGING_DIR}/paysages-anciens.1 @ONLY)
    execute_process(COMMAND gzip -9 -n -c ${PACKAGING_DIR}/paysages-anciens.1
        OUTPUT_FILE ${PACKAGING_DIR}/paysages-anciens.1.gz COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PACKAGING_DIR}/paysages-anciens.1.gz DESTINATION share/man/man1)
endif()

# --- Debian package: cpack -G DEB in the build folder. ---
set(CPACK_PACKAGE_NAME paysages-anciens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first packaging of this version: the package's version is 1.1.0-1, its Debian history
# packaging/changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "Paysages anciens")
set(CPACK_PACKAGE_CONTACT "Paysages anciens <paysages-anciens@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "geology lesson in French: sedimentary rocks and ancient landscapes")
# Debian's long description: a lone "." separates the paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "Les roches sédimentaires, des archives des paysages anciens : une leçon
complète de géologie pour le collège, en cinq écrans (milieux de
sédimentation, cours à compléter, histoire d'une région, reconstitution de
paysages anciens).
.
A complete geology lesson in French for lower secondary school pupils, in
five screens: the sedimentation environments of three rocks, course sheets
with gaps, the history of a region and the reconstruction of its ancient
landscapes. It saves nothing and needs no network.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Paysages anciens <paysages-anciens@example.org>")
# The Qt and system libraries are derived from the program by dpkg-shlibdeps; what it cannot
# see is named here: the fallback face of the lesson's texts and Qt's own French strings.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)

# --- Checks of the installation (run by CTest; tools that are missing skip their check). ---
# Each check installs into a folder of its own. cmake --install and cpack both write the list of
# what they installed into the build folder: the tree check installs the rules' one component,
# whose list has a name of its own, so that only the package check touches install_manifest.txt
# (and puts it back as it was), and the two can run at the same time.
if(BUILD_TESTING)
    add_test(NAME install_desktop_files
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install_validate.sh
            ${PACKAGING_DIR}/${PAYSAGES_APP_ID}.desktop ${PACKAGING_DIR}/${PAYSAGES_APP_ID}.metainfo.xml)
    add_test(NAME install_tree
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install_check.sh tree ${CMAKE_BINARY_DIR}
            ${PAYSAGES_APP_ID} ${PROJECT_VERSION} ${CMAKE_COMMAND})
    add_test(NAME install_deb
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install_check.sh deb ${CMAKE_BINARY_DIR}
            ${PAYSAGES_APP_ID} ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}
            ${CMAKE_CPACK_COMMAND})
    add_test(NAME install_windows_icon
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install_windows.sh ${PAYSAGES_ICON_DIR}
            ${ASSET_DIR}/icone_fenetre.png ${PROJECT_VERSION})
    math(EXPR install_timeout "300 * ${PAYSAGES_TEST_SLOWNESS}")
    set_tests_properties(install_desktop_files install_tree install_deb install_windows_icon
        PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${install_timeout})
endif()
