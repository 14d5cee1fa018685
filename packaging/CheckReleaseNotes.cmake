# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the newest release of the metainfo or of the Debian changelog
# is not VERSION: a new version needs its release notes in both.
file(READ ${METAINFO} metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" found "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "The metainfo's newest release is '${CMAKE_MATCH_1}', the version being built ${VERSION}")
endif()
file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
string(REGEX MATCH "^story-stars \\(([^-)]+)" found "${first}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "The changelog's newest entry is '${CMAKE_MATCH_1}', the version being built ${VERSION}")
endif()
