# Sound effects.
set(ART_SOUNDS ${ART_RESOURCES}/sounds/click.wav ${ART_RESOURCES}/sounds/cantClick.wav)
add_custom_command(
    OUTPUT ${ART_SOUNDS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_RESOURCES}/sounds
    COMMAND ${CMAKE_COMMAND} -E env ${ART_HELPER_ENV} $<TARGET_FILE:MakeSounds> ${ART_RESOURCES}/sounds
    DEPENDS MakeSounds
    COMMENT "Making the sound effects"
    VERBATIM)
list(APPEND ART_OUTPUTS ${ART_SOUNDS})
