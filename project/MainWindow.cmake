# The project part of the main window: project file, project lifecycle, project settings.
list(APPEND ZELWINGUI_LIBS zelwin_widgets)
