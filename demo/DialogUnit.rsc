; Messages about the dialogs.
unit DialogUnit
rsSettingsApplied "Настройки применены."
rsSettingsCancelled "Изменения отменены."
