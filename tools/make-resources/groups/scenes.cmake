# The five locations' own pictures: the plant floor under everything, the
# button on the world map and the day's forms (intro, report, gloomy report),
# plus the expert rosette that HI lends to every location.
#
# The plant, the forms and the map pin are drawn once, as templates in
# assets/HI/templates/. Each location brings its view out of the plant in
# assets/<id>/scenery.svg and its name and colours in the table below. At
# configure time a template is filled with those (@KEY@ words) and with the
# template parts (@PART_<file>@), and the filled SVG is rendered at build
# time like any other picture.

set(SCENES_TEMPLATES ${ART_ASSETS}/HI/templates)
set(SCENES_WORK ${ART_WORK}/scenes)
set(SCENES_LOCATIONS HI NY DE TW AU)

# The words a location fills in: its name, its accent colours (a light, a
# base and an outline tone), the plant's wall and floor.
set(SCENES_KEYS NAME ACCENT_LIGHT ACCENT ACCENT_DARK
    WALL_LIGHT WALL WALL_DARK FLOOR FLOOR_SEAM)

# Stores one location's words as SCENES_<id>_<key>.
function(scenes_location id)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "${SCENES_KEYS}" "")
    foreach(key ${SCENES_KEYS})
        if(NOT DEFINED arg_${key})
            message(FATAL_ERROR "location ${id} has no ${key}")
        endif()
        set(SCENES_${id}_${key} "${arg_${key}}" PARENT_SCOPE)
    endforeach()
endfunction()

scenes_location(HI NAME "Hawaii"
    ACCENT_LIGHT "#7CCBC0" ACCENT "#2A9D8F" ACCENT_DARK "#17605A"
    WALL_LIGHT "#FCE3C8" WALL "#F9CB9C" WALL_DARK "#A8582A"
    FLOOR "#E9E2D0" FLOOR_SEAM "#D9CFB8")
scenes_location(NY NAME "New York"
    ACCENT_LIGHT "#F5DD85" ACCENT "#E8C440" ACCENT_DARK "#8F7414"
    WALL_LIGHT "#C98A6A" WALL "#B3664A" WALL_DARK "#6E3522"
    FLOOR "#DDE1E5" FLOOR_SEAM "#C8CED5")
scenes_location(DE NAME "Leipzig"
    ACCENT_LIGHT "#7AA9EA" ACCENT "#3D7DD9" ACCENT_DARK "#1F4A8A"
    WALL_LIGHT "#F3EAD2" WALL "#E6D8B4" WALL_DARK "#8F7414"
    FLOOR "#E5E0D6" FLOOR_SEAM "#D3CCBE")
scenes_location(TW NAME "Taipei"
    ACCENT_LIGHT "#F08A92" ACCENT "#E63946" ACCENT_DARK "#8F1D27"
    WALL_LIGHT "#E2EEE6" WALL "#C7DDCF" WALL_DARK "#3A6B27"
    FLOOR "#DFE4DC" FLOOR_SEAM "#CBD3C7")
scenes_location(AU NAME "Sydney"
    ACCENT_LIGHT "#F9CB9C" ACCENT "#F4A261" ACCENT_DARK "#A8582A"
    WALL_LIGHT "#EEF5FD" WALL "#DCEBFA" WALL_DARK "#1F4A8A"
    FLOOR "#DDE3EA" FLOOR_SEAM "#C9D1DB")

# Writes the template <template>.svg filled for location <id> to <out>.
# Further KEY VALUE pairs add words of the caller's own (a form's paper
# colours, say); a value may itself name a part. An @WORD@ that nothing
# fills stops the configure, so a misspelt word cannot vanish unnoticed.
function(scenes_fill id template out)
    foreach(key ${SCENES_KEYS})
        set(${key} "${SCENES_${id}_${key}}")
    endforeach()
    set(words ${SCENES_KEYS} SCENERY)

    # The location's view: what lies between the markers in its scenery.svg.
    set(scenery_file ${ART_ASSETS}/${id}/scenery.svg)
    file(READ ${scenery_file} text)
    string(FIND "${text}" "<!-- parts -->" from)
    string(FIND "${text}" "<!-- end of parts -->" to)
    if(from LESS 0 OR to LESS from)
        message(FATAL_ERROR "${scenery_file} has no parts between its markers")
    endif()
    math(EXPR length "${to} - ${from}")
    string(SUBSTRING "${text}" ${from} ${length} SCENERY)

    file(GLOB parts ${SCENES_TEMPLATES}/*.svg)
    foreach(part ${parts})
        get_filename_component(word ${part} NAME_WE)
        file(READ ${part} PART_${word})
        list(APPEND words PART_${word})
    endforeach()

    while(ARGN)
        list(POP_FRONT ARGN key value)
        set(${key} "${value}")
        list(APPEND words ${key})
    endwhile()

    # Parts may hold words and other parts: fill until nothing is left.
    file(READ ${SCENES_TEMPLATES}/${template}.svg svg)
    foreach(pass RANGE 4)
        string(REGEX MATCHALL "@[A-Za-z_]+@" used "${svg}")
        if(NOT used)
            break()
        endif()
        foreach(word ${used})
            string(REPLACE "@" "" word ${word})
            if(NOT word IN_LIST words)
                message(FATAL_ERROR "${template}.svg for ${id}: nothing fills @${word}@")
            endif()
        endforeach()
        string(CONFIGURE "${svg}" svg @ONLY)
    endforeach()
    file(CONFIGURE OUTPUT ${out} CONTENT "${svg}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${scenery_file} ${SCENES_TEMPLATES}/${template}.svg ${parts})
endfunction()

# Fills a template for a location and renders it into that location's folder.
function(scenes_art id template name ext width height)
    set(svg ${SCENES_WORK}/${id}/${name}.svg)
    scenes_fill(${id} ${template} ${svg} ${ARGN})
    sortomatica_art_render(${svg} ${id} ${name} ${ext} ${width} ${height} WORK ${SCENES_WORK}/${id})
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# The board and paper of each form: the intro on cream paper and the good
# report on card, both on a board in the location's colour; the bad report
# on grey paper and a steel board.
set(SCENES_CHEERFUL_BOARD
    BOARD_LIGHT "@ACCENT_LIGHT@" BOARD "@ACCENT@" BOARD_DARK "@ACCENT_DARK@" RULE "#C9B99A" VEIL 0)
set(SCENES_GLOOMY_BOARD
    BOARD_LIGHT "#D5DBE1" BOARD "#9AA5B1" BOARD_DARK "#3B434C" RULE "#B5AE9F" VEIL 0.4)

foreach(id ${SCENES_LOCATIONS})
    scenes_art(${id} plantFloor background jpg 800 600)
    scenes_art(${id} locationButton locationButton png 150 100)
    scenes_art(${id} beginingOfGameForm beginingOfGameForm png 800 600
        ${SCENES_CHEERFUL_BOARD} PAPER "#FFF6E0" FORM_TITLE "Today's Work Order")
    scenes_art(${id} endOfGameForm endOfGameForm png 800 600
        ${SCENES_CHEERFUL_BOARD} PAPER "#F4E9CF" BOX "#FFF6E0" FORM_TITLE "End of Day Report"
        STAMP_INK "#3A6B27" STAMP_TEXT "WELL DONE" MOOD "@PART_moodGood@")
    scenes_art(${id} endOfGameForm endOfGameFormBad png 800 600
        ${SCENES_GLOOMY_BOARD} PAPER "#E2DED5" BOX "#F3F1EC" FORM_TITLE "End of Day Report"
        STAMP_INK "#E63946" STAMP_TEXT "TRY AGAIN" MOOD "@PART_moodBad@")
endforeach()

# The expert rosette is the same everywhere: HI lends it to the others.
sortomatica_art_png(HI endOfGameFormExpertAward 159 251)
