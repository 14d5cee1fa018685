# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's libraries: the static WebAssembly builds that
# tools/web-deps.sh makes from Debian's sources (STORY_WEB_PREFIX), under
# the same target names the desktop finds, plus the header-only JSON and
# format libraries from the host's packages.
if(NOT STORY_WEB_PREFIX OR NOT EXISTS "${STORY_WEB_PREFIX}/done")
    message(FATAL_ERROR "STORY_WEB_PREFIX must name the folder tools/web-deps.sh printed (now: '${STORY_WEB_PREFIX}')")
endif()

function(_story_web_library target)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(files "")
    foreach(name IN LISTS ARGN)
        list(APPEND files "${STORY_WEB_PREFIX}/lib/lib${name}.a")
    endforeach()
    # Static libraries by full path, each after the ones that need it.
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

_story_web_library(SDL2::SDL2 SDL2)
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${STORY_WEB_PREFIX}/include/SDL2;${STORY_WEB_PREFIX}/include")
_story_web_library(PkgConfig::SDL2_TTF SDL2_ttf harfbuzz freetype)
_story_web_library(PkgConfig::SDL2_IMAGE SDL2_image)
_story_web_library(PkgConfig::SDL2_MIXER SDL2_mixer vorbisfile vorbis ogg)
foreach(target PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE PkgConfig::SDL2_MIXER)
    # The add-on libraries come before SDL itself on the link line.
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endforeach()
_story_web_library(SQLite::SQLite3 sqlite3)
set_property(TARGET SQLite::SQLite3 PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${STORY_WEB_PREFIX}/include")

# nlohmann-json and fmt are header-only here; only their own folders of the
# host's include tree are visible, never the host's C library headers.
set(_story_web_headers "${PROJECT_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_story_web_headers}")
foreach(folder nlohmann fmt)
    if(NOT EXISTS "/usr/include/${folder}")
        message(FATAL_ERROR "/usr/include/${folder} is missing (tools/dependencies.txt installs it)")
    endif()
    file(CREATE_LINK "/usr/include/${folder}" "${_story_web_headers}/${folder}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_property(TARGET nlohmann_json::nlohmann_json PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_story_web_headers}")
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_story_web_headers}")
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
# The code throws and catches (errors in a life-cycle step, bad saved files).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# No worker threads in the page: InvokeDelayed's thread is unused by the game.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
