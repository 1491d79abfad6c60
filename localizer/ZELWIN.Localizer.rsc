; Resource strings of the localizer runtime. The mark tells the runtime that the
; resource-string section of a language file belongs to this build of the program.
unit ZELWIN.Localizer
rsZelwinMark 65114 "*ZELWIN*Mark*"
