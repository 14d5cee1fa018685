# SPDX-License-Identifier: GPL-3.0-or-later
# Every address the game and its package name, in one place. None has a
# default: a build without a real address leaves the element out of the
# metainfo and hides the game's button for it, rather than ship an address
# that goes nowhere. Set them at configure time, for example
#   cmake --preset release -DSTORY_HOMEPAGE_URL=https://... -DSTORY_SUPPORT_EMAIL=...
set(STORY_HOMEPAGE_URL "" CACHE STRING
    "The project's web page: metainfo homepage, and the rate button of the browser build")
set(STORY_SCREENSHOTS_URL "" CACHE STRING
    "The web folder that serves packaging/screenshots/*.png: the metainfo's screenshots")
set(STORY_SUPPORT_EMAIL "" CACHE STRING "Where the parents' feedback e-mail goes")
set(STORY_APPS_PAGE_URL "" CACHE STRING "The maker's page of its other apps (a button of the parents' area)")
set(STORY_IOS_REVIEW_URL "" CACHE STRING "The iOS store's review page of the reading app")
set(STORY_IOS_BIBLE_REVIEW_URL "" CACHE STRING "The iOS store's review page of the Bible stories app")

# An address must be plainly one: a web one starts with https://, a mail one
# is name@domain; neither carries a quote, a backslash, a space or an angle
# bracket, so it goes into JSON and XML as it stands.
function(_story_check_address variable kind)
    set(value "${${variable}}")
    if(value STREQUAL "")
        return()
    endif()
    if(value MATCHES "[\"\\\\<>& \t\r\n]")
        message(FATAL_ERROR "${variable} holds a character an address cannot: '${value}'")
    endif()
    if(kind STREQUAL "web" AND NOT value MATCHES "^https://[^/]+")
        message(FATAL_ERROR "${variable} is not an https:// address: '${value}'")
    endif()
    if(kind STREQUAL "mail" AND NOT value MATCHES "^[^@:/]+@[^@:/]+\\.[^@:/]+$")
        message(FATAL_ERROR "${variable} is not an e-mail address: '${value}'")
    endif()
endfunction()
foreach(variable STORY_HOMEPAGE_URL STORY_SCREENSHOTS_URL STORY_APPS_PAGE_URL STORY_IOS_REVIEW_URL STORY_IOS_BIBLE_REVIEW_URL)
    _story_check_address(${variable} web)
endforeach()
_story_check_address(STORY_SUPPORT_EMAIL mail)
string(REGEX REPLACE "/+$" "" STORY_SCREENSHOTS_URL "${STORY_SCREENSHOTS_URL}")

# The game reads them from its Settings resource (generated, so that the
# build's cache stays the one place).
file(MAKE_DIRECTORY ${STORY_GENERATED_RESOURCES})
file(CONFIGURE OUTPUT ${STORY_GENERATED_RESOURCES}/Settings.json CONTENT [[{
  "URL_IOS_REVIEW_KIVO": "@STORY_IOS_REVIEW_URL@",
  "URL_IOS_REVIEW_KIVO_BIBLE": "@STORY_IOS_BIBLE_REVIEW_URL@",
  "SUPPORT_EMAIL": "@STORY_SUPPORT_EMAIL@",
  "APPS_PAGE_URL": "@STORY_APPS_PAGE_URL@",
  "HOMEPAGE_URL": "@STORY_HOMEPAGE_URL@"
}
]] @ONLY)
