# Sound effects.
#
# MakeSounds synthesises the effects as WAVs. It is built with optimisation
# even in a debug build, so that making them stays quick.

set(SOUNDS_TOOLS ${CMAKE_CURRENT_LIST_DIR}/../art)

# The synthesiser the sound generators share: buffers, noise, filters, the
# instruments and the WAV writer.
add_library(soundsynth STATIC ${SOUNDS_TOOLS}/Synth.cpp ${SOUNDS_TOOLS}/Instruments.cpp)
target_include_directories(soundsynth PUBLIC ${SOUNDS_TOOLS})

target_link_libraries(MakeSounds PRIVATE soundsynth)
foreach(target soundsynth MakeSounds)
    target_compile_options(${target} PRIVATE -O2)
endforeach()

set(ART_SOUNDS)
foreach(effect click cantClick washer compactor madeCash multiplier lostCash madeSatisfaction
        lostSatisfaction processedGarbage timeUp truckArriving truckWarning truckLeaving)
    list(APPEND ART_SOUNDS ${ART_RESOURCES}/sounds/${effect}.wav)
endforeach()
add_custom_command(
    OUTPUT ${ART_SOUNDS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_RESOURCES}/sounds
    COMMAND ${CMAKE_COMMAND} -E env ${ART_HELPER_ENV} $<TARGET_FILE:MakeSounds> ${ART_RESOURCES}/sounds
    DEPENDS MakeSounds
    COMMENT "Making the sound effects"
    VERBATIM)
list(APPEND ART_OUTPUTS ${ART_SOUNDS})
