# vintrel_window_english(TS OUTPUT): writes OUTPUT, a C++ header of the English
# that the translation file TS gives the main window's texts (its context
# vintrel::TfrmMain), as kWindowEnglish, Japanese source and English pairs. The
# Windows window shows these, so that both windows read one translation. A
# message still unfinished gets no pair; the window's own check then fails the
# build on it. Written anew whenever TS changes.
function(vintrel_window_english ts output)
    file(READ "${ts}" content)
    string(FIND "${content}" "<name>vintrel::TfrmMain</name>" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${ts} has no texts of vintrel::TfrmMain")
    endif()
    string(SUBSTRING "${content}" ${start} -1 rest)
    string(FIND "${rest}" "</context>" stop)
    string(SUBSTRING "${rest}" 0 ${stop} rest)

    set(pairs "")
    while(TRUE)
        string(FIND "${rest}" "<message>" open)
        if(open EQUAL -1)
            break()
        endif()
        string(FIND "${rest}" "</message>" close)
        math(EXPR length "${close} - ${open}")
        string(SUBSTRING "${rest}" ${open} ${length} message)
        math(EXPR next "${close} + 10")
        string(SUBSTRING "${rest}" ${next} -1 rest)

        if(NOT message MATCHES "<source>([^<]*)</source>")
            continue()
        endif()
        set(source "${CMAKE_MATCH_1}")
        # A translation with a type is unfinished, vanished or obsolete.
        if(NOT message MATCHES "<translation>([^<]*)</translation>")
            continue()
        endif()
        set(english "${CMAKE_MATCH_1}")
        foreach(text source english)
            string(REPLACE "&lt;" "<" ${text} "${${text}}")
            string(REPLACE "&gt;" ">" ${text} "${${text}}")
            string(REPLACE "&quot;" "\"" ${text} "${${text}}")
            string(REPLACE "&apos;" "'" ${text} "${${text}}")
            string(REPLACE "&amp;" "&" ${text} "${${text}}")
        endforeach()
        string(APPEND pairs "    {R\"vintrel-ts(${source})vintrel-ts\", R\"vintrel-ts(${english})vintrel-ts\"},\n")
    endwhile()

    file(CONFIGURE OUTPUT "${output}" CONTENT [[
// Generated from src/i18n/vintrel_en.ts by cmake/WindowEnglish.cmake.
#pragma once

#include <string_view>

namespace vintrel {

struct TWindowEnglish {
    std::string_view japanese;
    std::string_view english;
};

inline constexpr TWindowEnglish kWindowEnglish[] = {
@pairs@};

}  // namespace vintrel
]] @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ts}")
endfunction()
