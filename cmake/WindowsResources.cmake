# The resources every Windows program of the project carries: the icon, made
# from the project's drawn and scalable pictures at the sizes Explorer and the
# task bar ask for, and a version resource from the one version in project().
#
#   vintrel_windows_resources(TARGET DESCRIPTION <ASCII text> FILE_NAME <name.exe>)

set(VINTREL_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR}/../data/windows)
set(VINTREL_ICON_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../data/icons)

# One icon for all the programs, built once.
function(vintrel_windows_icon out)
    set(ico ${CMAKE_BINARY_DIR}/windows/vintrel.ico)
    if(NOT TARGET vintrel_windows_icon)
        find_program(VINTREL_RSVG_CONVERT rsvg-convert REQUIRED)
        find_program(VINTREL_ICOTOOL icotool REQUIRED)
        set(dir ${CMAKE_BINARY_DIR}/windows/icon)
        set(pngs)
        set(commands)
        # The drawn 32-pixel picture is sharper than the SVG scaled down; the
        # others come from the SVG. The 256-pixel one is kept as PNG, as
        # Windows reads it.
        foreach(size 16 24 48 64)
            list(APPEND pngs ${dir}/${size}.png)
            list(APPEND commands COMMAND ${VINTREL_RSVG_CONVERT} -w ${size} -h ${size}
                -o ${dir}/${size}.png ${VINTREL_ICON_SOURCES}/vintrel.svg)
        endforeach()
        list(APPEND commands COMMAND ${VINTREL_RSVG_CONVERT} -w 256 -h 256
            -o ${dir}/256.png ${VINTREL_ICON_SOURCES}/vintrel.svg)
        add_custom_command(OUTPUT ${ico}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            ${commands}
            COMMAND ${VINTREL_ICOTOOL} -c -o ${ico} ${dir}/16.png ${dir}/24.png
                ${VINTREL_ICON_SOURCES}/vintrel-32.png ${dir}/48.png ${dir}/64.png
                --raw=${dir}/256.png
            DEPENDS ${VINTREL_ICON_SOURCES}/vintrel.svg ${VINTREL_ICON_SOURCES}/vintrel-32.png
            VERBATIM)
        add_custom_target(vintrel_windows_icon DEPENDS ${ico})
    endif()
    set(${out} ${ico} PARENT_SCOPE)
endfunction()

function(vintrel_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;FILE_NAME" "")
    vintrel_windows_icon(VINTREL_ICON_FILE)
    set(VINTREL_FILE_DESCRIPTION "${arg_DESCRIPTION}")
    set(VINTREL_FILE_NAME "${arg_FILE_NAME}")
    set(VINTREL_VERSION_COMMAS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
    string(REPLACE "," "" version_check "${VINTREL_VERSION_COMMAS}")
    if(NOT version_check MATCHES "^[0-9]+$")
        message(FATAL_ERROR "project() needs a version of four numbers for the version resource")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${VINTREL_WINDOWS_DIR}/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} vintrel_windows_icon)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VINTREL_ICON_FILE})
endfunction()
