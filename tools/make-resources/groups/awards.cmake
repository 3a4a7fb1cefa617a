# The award pictures: a large picture for the presentation and a thumbnail
# for the My Awards grid, for each of the twenty awards.

# Every award picture borrows from awardParts.svg (stage, badge, ribbon,
# medal, trees, windows...); a thumbnail also borrows the drawing of its
# large picture. Editing either redraws what uses it.
macro(awards_art name width height)
    sortomatica_art_png(awards ${name} ${width} ${height})
    set(awards_depends ${ART_ASSETS}/awards/awardParts.svg)
    foreach(part ${ARGN})
        list(APPEND awards_depends ${ART_ASSETS}/awards/${part}.svg)
    endforeach()
    add_custom_command(OUTPUT ${ART_RESOURCES}/awards/${name}.png APPEND DEPENDS ${awards_depends})
endmacro()

# The satisfied-customer medals (note the letter l in two of the names) and
# the four awards of each material.
set(AWARDS_WITH_THUMBNAILS
    satisfiedCustomer50 satisfiedCustomerl116 satisfiedCustomerl182 satisfiedCustomer250
    sixBicycles twoScooters oneMotorbike oneCar
    tuppaware fivePoolLiners 75PoolChairs elevenPoolLiners
    smallHouse smallApartments LargeApartments
    singleTree fiveTrees 1400magazines fifteenTrees)
foreach(award ${AWARDS_WITH_THUMBNAILS})
    awards_art(${award}Large 360 220)
    awards_art(${award}Small 132 66 ${award}Large)
endforeach()

# The office block has one modest picture that also serves as its thumbnail.
awards_art(OfficeBlockLarge 180 120)
