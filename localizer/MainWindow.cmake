# The program translates its own windows and messages with the localizer runtime.
list(APPEND ZELWINGUI_LIBS zelwin_localizer)
