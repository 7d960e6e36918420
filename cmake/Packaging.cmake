# The Debian package (./package.sh): the program folder under /usr/lib/ombaro, the six program
# names as links in /usr/bin, one desktop entry per edition and the CSV import tool's, their
# icons in the hicolor theme. The version is the project's; the about box shows the same.
#
# Nothing here writes into the program folder at run time: the program only reads style/, conf/
# and databaseXe2/ there to seed each user's data folder, so a read-only installation works and
# removing or upgrading the package never touches a user's data.

set(OMBARO_PROGRAM_DIR lib/ombaro)
set(OMBARO_EDITIONS senbaru miroha dokari tegiru wanoke izumaro)

install(TARGETS senbaru_xe2 RUNTIME DESTINATION ${OMBARO_PROGRAM_DIR})
# From the sources, not the build tree's copy, so a file removed from install/ is not carried on.
file(GLOB _factory_folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/install/*)
install(DIRECTORY ${_factory_folders} ${CMAKE_BINARY_DIR}/databaseXe2
        DESTINATION ${OMBARO_PROGRAM_DIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)

if(NOT EXISTS ${PROJECT_SOURCE_DIR}/install/conf)
    install(DIRECTORY DESTINATION ${OMBARO_PROGRAM_DIR}/conf)
endif()

# The edition names beside the binary and on the PATH, as relative links made at configure time.
set(_links ${CMAKE_BINARY_DIR}/package-links)
file(MAKE_DIRECTORY ${_links}/program ${_links}/bin)
foreach(edition ${OMBARO_EDITIONS})
    if(NOT edition STREQUAL "senbaru")
        file(CREATE_LINK senbaru_xe2 ${_links}/program/${edition}_xe2 SYMBOLIC)
        install(FILES ${_links}/program/${edition}_xe2 DESTINATION ${OMBARO_PROGRAM_DIR})
    endif()
    file(CREATE_LINK ../${OMBARO_PROGRAM_DIR}/${edition}_xe2 ${_links}/bin/${edition}_xe2 SYMBOLIC)
    install(FILES ${_links}/bin/${edition}_xe2 DESTINATION bin)
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/applications/ DESTINATION share/applications
        FILES_MATCHING PATTERN "*.desktop")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION share/icons
        FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/ombaro)
# The change log names the project's version; Debian wants it compressed reproducibly (no name,
# no time stamp), as changelog.gz since the package is our own (no Debian revision).
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND sh -c "gzip -9nc changelog > changelog.gz"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/ombaro)

# One manual page for the six names (the others are links to it).
configure_file(${PROJECT_SOURCE_DIR}/packaging/ombaro_xe2.1 ${CMAKE_BINARY_DIR}/packaging/senbaru_xe2.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/senbaru_xe2.1.gz
    COMMAND sh -c "gzip -9nc senbaru_xe2.1 > senbaru_xe2.1.gz"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/senbaru_xe2.1
    VERBATIM)
add_custom_target(package_manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/senbaru_xe2.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/senbaru_xe2.1.gz DESTINATION share/man/man1)
foreach(edition ${OMBARO_EDITIONS})
    if(NOT edition STREQUAL "senbaru")
        file(CREATE_LINK senbaru_xe2.1.gz ${_links}/${edition}_xe2.1.gz SYMBOLIC)
        install(FILES ${_links}/${edition}_xe2.1.gz DESTINATION share/man/man1)
    endif()
endforeach()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE _arch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT _arch)
    set(_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Ombaro support <support@ombaro.jp>")
set(CPACK_PACKAGE_VENDOR Ombaro)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "waybill and payment-in slip printing for Japanese shops")
set(CPACK_PACKAGE_DESCRIPTION
    "Ombaro XE2 prints shipping waybills and postal payment-in slips on
pre-printed forms with an ordinary printer. It keeps an address book of
recipients and senders, previews each slip at the printer's geometry, prints
one slip or a continuous run and records every printed slip in a sending
history that can be searched, corrected, reprinted and exported.

Six editions (senbaru_xe2, miroha_xe2, dokari_xe2, tegiru_xe2, wanoke_xe2,
izumaro_xe2) serve different forms; each keeps its layouts and settings in
the user's data folder. The user interface and the manual are in Japanese.")
set(CPACK_DEBIAN_FILE_NAME ombaro_${PROJECT_VERSION}_${_arch}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.ombaro.jp/)
# The libraries from what the binaries link (dpkg-shlibdeps); the fonts the forms are drawn with
# and Qt's own Japanese dialog texts are read at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
