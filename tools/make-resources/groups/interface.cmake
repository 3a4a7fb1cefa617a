# The loading screen, the splash logos, the pointers and the dialog widgets.

# Loading screen and splash logos. The loading cover is the first picture the
# game shows: stored unfiltered, it decodes in a third of the time.
sortomatica_art_png(shared loadingCover 800 600 UNFILTERED)
sortomatica_art_jpg(shared publisherLogo 800 600)
sortomatica_art_jpg(shared developerLogo 800 600)

# Pointers.
sortomatica_art_png(shared cursorPointer 32 32)
sortomatica_art_png(shared cursorCanGrab 32 32)
sortomatica_art_png(shared cursorHolding 32 32)

# Dialog widgets.
foreach(state normal disabled pressed default over)
    sortomatica_art_png(shared interface_button_${state} 156 37)
endforeach()
sortomatica_art_png(shared interface_checkbox_off 40 40)
sortomatica_art_png(shared interface_checkbox_on 40 40)
sortomatica_art_png(shared interface_slider_track 60 30)
sortomatica_art_png(shared interface_slider_knob 16 30)
sortomatica_art_png(shared interface_editfield_track 60 30)
