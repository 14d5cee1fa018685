# SPDX-License-Identifier: GPL-3.0-or-later
# A release build is hardened the way the distribution builds its packages:
# dpkg-buildflags' stack protector, fortified functions, format checks and
# read-only relocations with immediate binding. Only its hardening flags are
# taken: the optimisation and debug levels stay the build type's. A package
# build (debian/rules) passes the same flags itself through CXXFLAGS and
# LDFLAGS, and its build type is not Release, so nothing is added twice.
if(EMSCRIPTEN OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
endif()
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS_EXECUTABLE)
    message(STATUS "dpkg-buildflags not found: the release build is not hardened")
    return()
endif()
set(_story_flags "")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # -g, -O2 and the source path map are the package build's business.
    list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
        target_link_options(story_options INTERFACE ${flags})
    else()
        target_compile_options(story_options INTERFACE ${flags})
    endif()
    list(APPEND _story_flags ${flags})
endforeach()
list(JOIN _story_flags " " _story_flags)
message(STATUS "Hardened release build: ${_story_flags}")
