# SPDX-License-Identifier: GPL-3.0-or-later
# Build options shared by every target of the project.
add_library(story_options INTERFACE)
target_compile_options(story_options INTERFACE -Wall -Wextra -Wpedantic)
if(STORY_WERROR)
    target_compile_options(story_options INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside libstdc++'s string
# assignment that cannot happen (GCC bug 105651, fixed in GCC 13); which code
# it flags shifts with inlining. A warning that is never true is noise a
# newcomer reads as a fault, so that compiler does not give it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(story_options INTERFACE -Wno-restrict)
endif()
if(STORY_SANITIZE)
    target_compile_options(story_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(story_options INTERFACE -fsanitize=address,undefined)
endif()
if(STORY_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "STORY_BUILD_FUZZERS needs clang (CMAKE_CXX_COMPILER=clang++)")
    endif()
    # Coverage for the fuzzer in every library; the fuzz targets add the driver.
    target_compile_options(story_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
    target_link_options(story_options INTERFACE -fsanitize=address,undefined)
endif()

# story_library(NAME DEPS <story libraries> PRIVATE <story libraries>
#               LIBS <external targets> [EXCEPT <files>])
# Makes an object library from every .cpp under the calling folder (but
# the EXCEPT ones). DEPS are the libraries its headers include (public),
# PRIVATE the ones only its .cpp files include; tools/check-floors.py holds
# every include to these lists.
# Each library sees only its own folder and those of what it stands on: its
# folder is reached through a link of its own under the build tree
# (include/NAME/Platform/Core -> Platform/Core), so that an include of a
# folder the library does not declare fails to compile.
# Object libraries keep the self-registering component types of a folder
# in every executable that links the folder; story_link() links the whole
# chain of a library's story dependencies.
function(story_library name)
    cmake_parse_arguments(A "" "" "DEPS;PRIVATE;LIBS;EXCEPT" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(left_out IN LISTS A_EXCEPT)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${left_out})
    endforeach()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(include_root ${PROJECT_BINARY_DIR}/include/${name})
    get_filename_component(link_parent ${include_root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)
    if(sources)
        add_library(${name} OBJECT ${sources})
        target_include_directories(${name} PUBLIC ${include_root})
        target_link_libraries(${name} PUBLIC story_options ${A_DEPS} ${A_LIBS} PRIVATE ${A_PRIVATE})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${include_root})
        target_link_libraries(${name} INTERFACE story_options ${A_DEPS} ${A_LIBS} ${A_PRIVATE})
    endif()
    set_property(GLOBAL PROPERTY STORY_DEPS_${name} ${A_DEPS} ${A_PRIVATE})
endfunction()

function(_story_closure out)
    set(result "")
    set(queue ${ARGN})
    while(queue)
        list(POP_FRONT queue item)
        if(NOT item IN_LIST result)
            list(APPEND result ${item})
            get_property(deps GLOBAL PROPERTY STORY_DEPS_${item})
            list(APPEND queue ${deps})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# story_program(TARGET): a program of the repository (the app, a test, a
# benchmark, a fuzzer) includes from the repository root: its own folder's
# headers and the test support; the libraries it links add theirs.
function(story_program target)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# story_link(TARGET <story libraries>): links the libraries and every
# story library they stand on, object files included.
function(story_link target)
    _story_closure(all ${ARGN})
    foreach(lib IN LISTS all)
        # A directly linked object library adds its object files.
        target_link_libraries(${target} PRIVATE ${lib})
    endforeach()
endfunction()

# story_test(NAME <story libraries>): one test executable from the .cpp
# files of the calling folder, with the shared test support.
function(story_test name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    story_program(${name})
    story_link(${name} ${ARGN} story_test_support)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    # A test's own code is run to check, not to time: in the release build it
    # is not optimised, which takes about 40 % less compiling than -O3 (as the
    # debug suite builds it; the game's code it links is the release's own,
    # optimised as shipped).
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DISCOVERY_TIMEOUT 60
        # Pictures drawn by tests are kept in the build tree, never in the user's cache.
        PROPERTIES ENVIRONMENT "STORY_STARS_RESOURCES=${STORY_RESOURCE_ROOTS}"
            ENVIRONMENT_MODIFICATION "XDG_CACHE_HOME=set:${CMAKE_BINARY_DIR}/test-cache")
endfunction()
