# The plant's machines, shelves, belt, chute, lots, garbage and bonus items,
# all in HI, the folder every location falls back to.

# Renders assets/<folder>/<SOURCE>.svg (SOURCE defaults to name) into
# Resources/<folder>/<name>.png, or the opaque <name>.jpg with JPG, at
# exactly width x height. STYLE names a stylesheet beside the SVG
# (<STYLE>.css) that picks one look of a drawing that has several; PARTS
# names the SVGs the drawing borrows parts from, so that editing them
# redraws it too.
function(plant_art folder name width height)
    cmake_parse_arguments(ARG "JPG" "SOURCE;STYLE" "PARTS" ${ARGN})
    if(NOT ARG_SOURCE)
        set(ARG_SOURCE ${name})
    endif()
    set(dir ${ART_ASSETS}/${folder})
    set(svg ${dir}/${ARG_SOURCE}.svg)
    set(depends ${svg})
    set(style)
    if(ARG_STYLE)
        set(style --stylesheet ${dir}/${ARG_STYLE}.css)
        list(APPEND depends ${dir}/${ARG_STYLE}.css)
    endif()
    foreach(part ${ARG_PARTS})
        list(APPEND depends ${dir}/${part}.svg)
    endforeach()
    set(ext png)
    if(ARG_JPG)
        set(ext jpg)
    endif()
    sortomatica_art_render(${svg} ${folder} ${name} ${ext} ${width} ${height}
        RSVG_OPTIONS ${style} DEPENDS ${depends})
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# Washers and compactors: idle, at work, and lit as a drop target.
plant_art(HI washingMachineReady 90 180 SOURCE washingMachine)
plant_art(HI washingMachineBusy 90 180 SOURCE washingMachine STYLE busy)
plant_art(HI washingMachineHighlight 90 180 SOURCE washingMachine STYLE highlight)
plant_art(HI compactingMachineReady 100 200 SOURCE compactingMachine)
plant_art(HI compactingMachineBusy 100 200 SOURCE compactingMachine STYLE busy)
plant_art(HI compactingMachineHighl 100 200 SOURCE compactingMachine STYLE highlight)
plant_art(HI steam 40 30)

# Washed and compacted lots, one drawing each, coloured per material.
foreach(material Glass Paper Plastic Metal)
    string(TOLOWER ${material} style)
    plant_art(HI clean${material} 60 40 SOURCE cleanLot STYLE ${style})
    plant_art(HI compacted${material} 60 40 SOURCE compactedLot STYLE ${style})
endforeach()

# The belt, the shelves and the waste chute.
plant_art(HI conveyer 92 540)
plant_art(HI storage 120 58)
plant_art(HI storageHighlight 120 58 SOURCE storage STYLE highlight)
plant_art(HI wasteChute 192 63 JPG)
plant_art(HI wasteChuteHighlighted 192 63 JPG SOURCE wasteChute STYLE highlight)

# Garbage.
foreach(n 1 2 3 4 5 6)
    plant_art(HI trashMetalCan${n} 40 40)
endforeach()
foreach(n 1 2 3)
    plant_art(HI trashGlassBottle${n} 40 40)
    plant_art(HI trashPaper${n} 40 40)
    plant_art(HI trashPlasticBottle${n} 40 40)
    plant_art(HI trashFooditem${n} 40 40)
endforeach()

# Bonus items, each on the shared prize badge.
foreach(bonus Multiplier CashMoney Phone Camera iPod Necklace QuiverfallArrow QuiverfallChampion)
    plant_art(HI bonus${bonus} 44 44 PARTS bonusParts)
endforeach()
plant_art(HI bonusPsp 56 44 PARTS bonusParts)
