# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a web page: story-stars.js, .wasm and .data (the packed
# resources and the reading font), then the page around them in
# ${PROJECT_BINARY_DIR}/site, ready to serve.
story_link(story-stars platform_web)
set(web ${PROJECT_SOURCE_DIR}/tools/web)
set(andika /usr/share/fonts/truetype/andika)
if(NOT EXISTS ${andika})
    message(FATAL_ERROR "${andika} is missing (tools/dependencies.txt installs fonts-sil-andika)")
endif()
target_link_options(story-stars PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,ENV,addRunDependency,removeRunDependency
    # SDL's Web Audio code calls these from its inline JavaScript (a file
    # keeps their $ names away from the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json
    -lidbfs.js
    "SHELL:--pre-js ${web}/pre.js"
    # Read-only resources, packed once; the PO sources stay behind (their
    # compiled catalogs come from the build). SHELL: keeps each repeated
    # option with its value.
    "SHELL:--exclude-file '*.po'"
    "SHELL:--exclude-file '*CMakeLists.txt'"
    "SHELL:--preload-file '${PROJECT_SOURCE_DIR}/Resources@/Resources'"
    "SHELL:--preload-file '${STORY_GENERATED_RESOURCES}@/Generated'"
    # The game opens the regular and bold faces only (the italics would be 0.7 MB more to download).
    "SHELL:--preload-file '${andika}/Andika-Regular.ttf@${andika}/Andika-Regular.ttf'"
    "SHELL:--preload-file '${andika}/Andika-Bold.ttf@${andika}/Andika-Bold.ttf'"
    "SHELL:--exclude-file '*cmake_install.cmake'")
set_property(TARGET story-stars APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
# Repack when a resource changes.
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/*)
set_property(TARGET story-stars APPEND PROPERTY LINK_DEPENDS ${packed})

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET story-stars POST_BUILD
    COMMAND Python3::Interpreter ${web}/make_site.py --build $<TARGET_FILE_DIR:story-stars>
            --page ${web} --icon ${PROJECT_SOURCE_DIR}/Resources/Pictures/AppIcon.svg --out ${PROJECT_BINARY_DIR}/site
    COMMENT "Making the web page in ${PROJECT_BINARY_DIR}/site")
