# The customers' trucks with their wheels, shadow, glow and tick (HI), and
# the head-up display with its clock, eco-point cells, time gauges and the
# Upgrade button (shared).
#
# All eight truck pictures, the three wheel frames, the glow and the shadow
# are cut from one drawing, assets/HI/truck.svg.in, so that the wheels of a
# moving truck land exactly on the wheels of the parked one.

set(TRUCKS_WORK ${ART_WORK}/trucks)

add_executable(TrucksPngOnWhite ${CMAKE_CURRENT_LIST_DIR}/../art/TrucksPngOnWhite.cpp)
target_link_libraries(TrucksPngOnWhite PRIVATE platform)
set_target_properties(TrucksPngOnWhite PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ART_WORK})

# Renders assets/<folder>/<source> to Resources/<folder>/<name>.png at width x
# height. A source ending in .in is a template whose @FIELDS@ are filled from
# the caller's variables (and @WIDTH@, @HEIGHT@ from the size). With ON_WHITE
# the picture is laid on white and stored without alpha.
function(trucks_art folder source name width height)
    cmake_parse_arguments(PARSE_ARGV 5 TRUCKS "ON_WHITE" "" "")
    set(svg ${ART_ASSETS}/${folder}/${source})
    if(source MATCHES "\\.in$")
        set(WIDTH ${width})
        set(HEIGHT ${height})
        set(filled ${TRUCKS_WORK}/${folder}/${name}.svg)
        configure_file(${svg} ${filled} @ONLY)
        set(svg ${filled})
    endif()
    set(png ${ART_RESOURCES}/${folder}/${name}.png)
    if(TRUCKS_ON_WHITE)
        set(drawn ${TRUCKS_WORK}/${folder}/${name}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${TRUCKS_WORK}/${folder} ${ART_RESOURCES}/${folder}
            COMMAND ${RSVG_CONVERT} --background-color white -w ${width} -h ${height} -o ${drawn} ${svg}
            COMMAND ${CMAKE_COMMAND} -E env ${ART_HELPER_ENV} $<TARGET_FILE:TrucksPngOnWhite> ${drawn} ${png}
            DEPENDS ${svg} TrucksPngOnWhite
            COMMENT "Drawing ${folder}/${name}.png on white"
            VERBATIM)
        set(ART_OUTPUTS ${ART_OUTPUTS} ${png} PARENT_SCOPE)
    elseif(source MATCHES "\\.in$")
        # The filled template is an ordinary SVG in the work folder.
        set(ART_ASSETS ${TRUCKS_WORK})
        sortomatica_art_png(${folder} ${name} ${width} ${height})
        set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
    else()
        sortomatica_art_png(${folder} ${name} ${width} ${height})
        set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
    endif()
endfunction()

# The part of the 330 x 250 truck drawing from (x, y), width x height, as
# HI/<name>.png; the drawing's fields come from the caller.
function(trucks_truck_part name x y width height)
    set(VIEWBOX "${x} ${y} ${width} ${height}")
    trucks_art(HI truck.svg.in ${name} ${width} ${height} ${ARGN})
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# A customer's truck, parked (with wheels, roof lamp off) and moving (no
# wheels, lamp flashing), in the colours of the material it takes.
function(trucks_truck colour BASE LIGHT DARK MATERIAL)
    set(BODY inline)
    set(SHADOW none)
    set(FILTER none)
    set(ANGLE 0)
    set(WHEEL_EDGES auto)
    set(WHEELS inline)
    set(BEACON "#F9CB9C")
    set(RAYS none)
    trucks_truck_part(truck${colour}Ready 0 0 330 250)
    set(WHEELS none)
    set(BEACON "#F4A261")
    set(RAYS inline)
    trucks_truck_part(truck${colour}Moving 0 0 330 250)
    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

function(trucks_all)
    # Glass, plastic, metal and paper customers.
    trucks_truck(Green "#3DA65A" "#74C98A" "#1E6233" glass)
    trucks_truck(Blue "#3D7DD9" "#7AA9EA" "#1F4A8A" plastic)
    trucks_truck(Red "#D94B3D" "#EC7F72" "#8C2A1F" metal)
    trucks_truck(Yellow "#E8C440" "#F5DD85" "#8F7414" paper)

    # The glow, the shadow and the turning wheels share the trucks' outline;
    # their colours do not matter.
    set(BASE "#3DA65A")
    set(LIGHT "#74C98A")
    set(DARK "#1E6233")
    set(MATERIAL glass)
    set(BEACON "#F9CB9C")
    set(RAYS none)
    set(ANGLE 0)
    set(WHEEL_EDGES auto)

    set(BODY inline)
    set(WHEELS inline)
    set(SHADOW none)
    set(FILTER "url(#glow)")
    trucks_truck_part(truckHighlight 0 0 330 250)

    set(BODY none)
    set(WHEELS none)
    set(SHADOW inline)
    set(FILTER none)
    trucks_truck_part(truckShadow 0 200 330 50)

    # Three phases a third of a hole-to-hole turn apart, turning anticlockwise
    # from one frame to the next. Drawn on white, which the game makes clear
    # together with any light pixel touching it, so the tyres' outline is
    # drawn with hard edges that leave no light rim behind.
    set(SHADOW none)
    set(WHEELS inline)
    set(WHEEL_EDGES crispEdges)
    foreach(frame 0 1 2)
        math(EXPR ANGLE "-40 * ${frame}")
        trucks_truck_part(wheelAnimation${frame} 81 198 240 52 ON_WHITE)
    endforeach()

    trucks_art(HI truckSatisfiedTick.svg truckSatisfiedTick 40 40)

    # The head-up display and what the game draws on it.
    trucks_art(shared hud.svg hud 406 118)
    trucks_art(shared clockHand.svg clockHand 60 60 ON_WHITE)
    trucks_art(shared clocks.svg clocks 528 144)
    trucks_art(shared updateButton.svg updateButton 60 60)
    set(FILL "#6AB04C")
    set(EDGE "#3A6B27")
    set(SHINE "#9DCF85")
    trucks_art(shared satisfactionMeter.svg.in satisfactionMeterFull 24 28)
    set(FILL none)
    set(EDGE "#66717E")
    set(SHINE none)
    trucks_art(shared satisfactionMeter.svg.in satisfactionMeterEmpty 24 28)

    set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

trucks_all()
