/*
 * Defines a process-wide int that is zero at program start.
 */
#include "stage/code_token.h"

int g_bCodeError = 0;
