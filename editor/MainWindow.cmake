# The translation editor's part of the main window.
list(APPEND ZELWINGUI_LIBS
  zelwin_grid
)
