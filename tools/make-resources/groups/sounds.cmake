# Sound effects and tunes.
#
# MakeSounds synthesises the effects as WAVs; MakeMusic plays the note lists
# under assets/music/ on our own instruments and encodes each tune as an MP3
# with LAME. The synthesis is built with optimisation even in a debug build,
# so that making a tune of a minute and a half takes seconds, not minutes.

set(SOUNDS_TOOLS ${CMAKE_CURRENT_LIST_DIR}/../art)
set(SOUNDS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../../../src)

# The synthesiser both generators share: buffers, noise, filters, the
# instruments and the WAV writer.
add_library(soundsynth STATIC ${SOUNDS_TOOLS}/Synth.cpp ${SOUNDS_TOOLS}/Instruments.cpp)
target_include_directories(soundsynth PUBLIC ${SOUNDS_TOOLS})
# The note-list reader only reads text: unoptimised it compiles several
# times quicker, which counts in the sanitized build.
add_library(notelist STATIC ${SOUNDS_TOOLS}/NoteList.cpp)
target_link_libraries(notelist PUBLIC soundsynth)

# LAME behind the platform layer, in a folder of its own that only the
# build-time tools compile: the game plays MP3s but never makes them.
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
add_library(mp3encoder STATIC ${SOUNDS_SOURCE}/platform/audio/mp3/Mp3Encoder.cpp)
target_include_directories(mp3encoder PUBLIC ${SOUNDS_SOURCE} PRIVATE ${MP3LAME_INCLUDE_DIR})
target_link_libraries(mp3encoder PRIVATE ${MP3LAME_LIBRARY})

add_executable(MakeMusic ${SOUNDS_TOOLS}/MakeMusic.cpp)
target_link_libraries(MakeMusic PRIVATE notelist mp3encoder)
target_link_libraries(MakeSounds PRIVATE soundsynth)
set_target_properties(MakeMusic PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ART_WORK})
foreach(target soundsynth MakeSounds MakeMusic)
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

# One command a tune, so that the three are made side by side.
foreach(tune background endOfGame awardWon)
    set(notes ${ART_ASSETS}/music/${tune}.notes)
    set(mp3 ${ART_RESOURCES}/sounds/${tune}.mp3)
    add_custom_command(
        OUTPUT ${mp3}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_RESOURCES}/sounds
        COMMAND ${CMAKE_COMMAND} -E env ${ART_HELPER_ENV} $<TARGET_FILE:MakeMusic> ${notes} ${mp3}
        DEPENDS MakeMusic ${notes}
        COMMENT "Making the tune ${tune}.mp3"
        VERBATIM)
    list(APPEND ART_OUTPUTS ${mp3})
endforeach()
