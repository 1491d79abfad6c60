; Resource strings of the localizer runtime. The mark tells the runtime that a resource-string
; section is one of its language files; entries are matched to strings by name, not by number.
unit ZELWIN.Localizer
rsZelwinMark 65114 "*ZELWIN*Mark*"
