# The Debian package, made by CPack from the install rules:
#   cpack --config build/release/CPackConfig.cmake -G DEB
# tools/package-test.sh builds, checks, installs and removes it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME story-stars)
set(CPACK_PACKAGE_VENDOR "Story Stars developers")
set(CPACK_PACKAGE_CONTACT "Story Stars developers <hello@storystars.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reading game for young children")
set(CPACK_PACKAGE_DESCRIPTION [[Story Stars helps children of about four to eight years learn to read.
A child picks a reader card and a chapter, then plays short reading
exercises: touch the picture that matches a text, the text that matches a
picture, or read a short story and answer its questions. Stars reward
careful reading; the best result of every level is kept for each reader.
Stories come in six languages; the game works offline.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# An educational game with its program in bin/ (Debian's games section
# would ask for /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://storystars.example/)
# The libraries come from the program's own links (dpkg-shlibdeps); the
# type children read comes from its font package, and the faces for names
# in other scripts and in pictographs from theirs (Noto's wider set is large,
# so only recommended: DejaVu covers Arabic and Hebrew without it). The
# speech library is loaded when read-aloud first speaks, so dpkg-shlibdeps
# cannot see it: it and its voices are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-dejavu-core, fonts-noto-color-emoji, libespeak-ng1, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
