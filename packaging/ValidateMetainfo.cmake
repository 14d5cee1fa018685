# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# appstreamcli validate --pedantic, failing on every fault it reports, of any
# severity (error, warning, info, pedantic), but the tags named in ALLOWED.
# appstreamcli itself passes a file with infos and pedantic faults. EXPECT
# lists texts (separated by |) the file must hold.
# With IN, the metainfo is first written from that template.
if(IN)
    set(OUT ${METAINFO})
    include(${CMAKE_CURRENT_LIST_DIR}/MakeMetainfo.cmake)
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic --explain ${METAINFO}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
message("${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate failed (status ${status})")
endif()
string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" faults "${out}")
set(refused "")
foreach(fault IN LISTS faults)
    string(STRIP "${fault}" fault)
    # "P: id:line: tag detail": the tag is the third word.
    string(REGEX REPLACE "^[EWIP]: [^ ]+ ([^ ]+).*$" "\\1" tag "${fault}")
    if(NOT tag IN_LIST ALLOWED)
        list(APPEND refused "${fault}")
    endif()
endforeach()
if(refused)
    string(REPLACE ";" "\n  " refused "${refused}")
    message(FATAL_ERROR "appstreamcli reports:\n  ${refused}")
endif()
string(REPLACE "|" ";" expected "${EXPECT}")
file(READ ${METAINFO} text)
foreach(item IN LISTS expected)
    string(FIND "${text}" "${item}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${METAINFO} lacks ${item}")
    endif()
endforeach()
