# The game's own art and sound effects, made at build time into the
# Resources folder beside bin/: pictures drawn as SVG under assets/ and
# rendered by rsvg-convert, JPEGs converted from the rendered PNGs by our own
# helper, and sound effects synthesised by MakeSounds. Editing an SVG or a
# helper redraws only what depends on it.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(ART_ASSETS ${CMAKE_CURRENT_LIST_DIR}/../../assets)
set(ART_RESOURCES ${CMAKE_BINARY_DIR}/Resources)
set(ART_WORK ${CMAKE_BINARY_DIR}/art)
set(ART_OUTPUTS)

# In a sanitized build the helpers run under the same leak rules as the tests.
set(ART_HELPER_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../../tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

add_executable(MakeSounds ${CMAKE_CURRENT_LIST_DIR}/art/MakeSounds.cpp)
add_executable(PngToJpeg ${CMAKE_CURRENT_LIST_DIR}/art/PngToJpeg.cpp)
target_link_libraries(PngToJpeg PRIVATE platform)
add_executable(PngUnfiltered ${CMAKE_CURRENT_LIST_DIR}/art/PngUnfiltered.cpp)
target_link_libraries(PngUnfiltered PRIVATE PkgConfig::SPNG)
set_target_properties(MakeSounds PngToJpeg PngUnfiltered PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ART_WORK})

# Renders svg to Resources/<folder>/<name>.<ext> (png or jpg) at exactly
# width x height; a JPEG is rendered to a PNG in the work folder and stored
# by our converter. Options:
#   UNFILTERED              a PNG stored again with its rows unfiltered
#                           (PngUnfiltered): quicker to read
#   WORK <dir>              the work folder (art/<folder> unless given)
#   RSVG_OPTIONS <args...>  further rsvg-convert arguments
#   PREPARE COMMAND ...     commands run before rendering
#   DEPENDS <files...>      the inputs (svg unless given)
function(sortomatica_art_render svg folder name ext width height)
    cmake_parse_arguments(ARG "UNFILTERED" "WORK" "RSVG_OPTIONS;PREPARE;DEPENDS" ${ARGN})
    if(NOT ARG_WORK)
        set(ARG_WORK ${ART_WORK}/${folder})
    endif()
    if(NOT ARG_DEPENDS)
        set(ARG_DEPENDS ${svg})
    endif()
    set(out ${ART_RESOURCES}/${folder}/${name}.${ext})
    if(ext STREQUAL "jpg")
        set(png ${ARG_WORK}/${name}.png)
        set(convert COMMAND ${CMAKE_COMMAND} -E env ${ART_HELPER_ENV} $<TARGET_FILE:PngToJpeg> ${png} ${out} 90)
        list(APPEND ARG_DEPENDS PngToJpeg)
    elseif(ARG_UNFILTERED)
        set(png ${ARG_WORK}/${name}.png)
        set(convert COMMAND ${CMAKE_COMMAND} -E env ${ART_HELPER_ENV} $<TARGET_FILE:PngUnfiltered> ${png} ${out})
        list(APPEND ARG_DEPENDS PngUnfiltered)
    else()
        set(png ${out})
        set(convert)
    endif()
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_WORK} ${ART_RESOURCES}/${folder}
        ${ARG_PREPARE}
        COMMAND ${RSVG_CONVERT} ${ARG_RSVG_OPTIONS} -w ${width} -h ${height} -o ${png} ${svg}
        ${convert}
        DEPENDS ${ARG_DEPENDS}
        COMMENT "Drawing ${folder}/${name}.${ext}"
        VERBATIM)
    set(ART_OUTPUTS ${ART_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()

# Renders assets/<folder>/<name>.svg to Resources/<folder>/<name>.png
# (further arguments as sortomatica_art_render's).
function(sortomatica_art_png folder name width height)
    sortomatica_art_render(${ART_ASSETS}/${folder}/${name}.svg ${folder} ${name} png ${width} ${height}
        ${ARGN})
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# Renders assets/<folder>/<name>.svg and stores it as the opaque
# Resources/<folder>/<name>.jpg.
function(sortomatica_art_jpg folder name width height)
    sortomatica_art_render(${ART_ASSETS}/${folder}/${name}.svg ${folder} ${name} jpg ${width} ${height})
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# Each group of pictures and sounds lists its files in a file of its own
# under groups/, so that one part of the art can change without touching
# the others.
file(GLOB ART_GROUPS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/groups/*.cmake)
list(SORT ART_GROUPS)
foreach(group ${ART_GROUPS})
    include(${group})
endforeach()

add_custom_target(art ALL DEPENDS ${ART_OUTPUTS})

# The program's icon for desktops (installed, not a game resource): the sizes
# desktops ask for most, and the SVG itself for the rest.
set(SORTOMATICA_ICON_SIZES 48 64 128 256)
set(SORTOMATICA_ICON_FOLDER ${ART_WORK}/icon)
set(ICON_PNGS)
foreach(size IN LISTS SORTOMATICA_ICON_SIZES)
    set(png ${SORTOMATICA_ICON_FOLDER}/${size}/sortomatica.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SORTOMATICA_ICON_FOLDER}/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ART_ASSETS}/icon/sortomatica.svg
        DEPENDS ${ART_ASSETS}/icon/sortomatica.svg
        COMMENT "Drawing the ${size} px icon"
        VERBATIM)
    list(APPEND ICON_PNGS ${png})
endforeach()
add_custom_target(icon ALL DEPENDS ${ICON_PNGS})

# The main window wears the same icon at 64 px, compiled into the game so
# that it comes along wherever the program runs from.
set(ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/GameIconPng.cpp)
add_custom_command(
    OUTPUT ${ICON_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${SORTOMATICA_ICON_FOLDER}/64/sortomatica.png
            -DOUTPUT=${ICON_SOURCE} -DHEADER=app/GameIcon.h -DFUNCTION=GameIcon::PngBytes
            -P ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake
    DEPENDS ${SORTOMATICA_ICON_FOLDER}/64/sortomatica.png ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake
    COMMENT "Putting the icon into the program"
    VERBATIM)
target_sources(game PRIVATE ${ICON_SOURCE})
