/*
 * Defines the one settings object, which starts with the header's defaults.
 */
#include "shell/system_ini.h"

SYSTEMINIDATA SystemIni;
