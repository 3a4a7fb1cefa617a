# The dialog frames, the menu, map, score and awards screens, the story
# pages and the tutorial's pictures.

# The team, their trucks, the plant and the garbage, drawn once in one
# library that the story pages and the menu pick parts from.
set(SCREENS_PARTS ${ART_ASSETS}/cartoons/storyParts.svg)

# Renders assets/<folder>/<name>.svg, which may use parts of the library, to
# Resources/<folder>/<name>.<format> (png or jpg). rsvg-convert only follows
# references into the picture's own folder, so the picture and the library
# are copied side by side into a work folder and drawn there: one folder per
# picture, so that pictures drawn at the same time never share a copy.
function(screens_art folder name format width height)
    set(svg ${ART_ASSETS}/${folder}/${name}.svg)
    set(work ${ART_WORK}/screens/${folder}/${name})
    sortomatica_art_render(${work}/${name}.svg ${folder} ${name} ${format} ${width} ${height}
        WORK ${work}
        PREPARE COMMAND ${CMAKE_COMMAND} -E copy ${svg} ${SCREENS_PARTS} ${work}
        DEPENDS ${svg} ${SCREENS_PARTS})
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# Dialog frames and the upgrade shop's buy buttons.
screens_art(shared dialogSmall png 654 318)
screens_art(shared dialogLarge png 654 512)
screens_art(shared interface_buy_button png 150 210)
screens_art(shared interface_buy_button_Disabl png 150 210)

# Full-screen backgrounds of the menu, the awards, the map and the scores.
screens_art(shared menubackground jpg 800 600)
sortomatica_art_jpg(shared dialogHuge 800 600)
sortomatica_art_jpg(shared worldMap 800 600)
sortomatica_art_jpg(shared scoreBoard 800 600)

# Story pages: the two welcome pages, one page per new city, the last page.
foreach(page introductionPage1 introductionPage2 NY DE TW AU theLastPage)
    screens_art(cartoons ${page} jpg 800 600)
endforeach()

# The tutorial's arrow, its instruction panel and the two truck-page layers.
sortomatica_art_png(Tutorial westFacingArrow 224 224)
sortomatica_art_png(Tutorial informationPanel 360 220)
screens_art(Tutorial truckSymbolsLayer2 png 800 600)
sortomatica_art_png(Tutorial truckSymbolsLayer1 800 600)
