// The description of the machine in the report, and the small system queries that other parts use.
// The display's description belongs to the drawing layer (draw/display_report.h).
#pragma once
#include <string>

// OS, processor, memory and disk lines; 0 when the report cannot be written.
int ReportSystem();

void GetOsName(std::string* text, int* major, int* minor);
// Every system this player runs on offers what the callers test for (automatic vertical sync, the
// newer file dialogs), so this answers true.
bool IsOsVersionAtLeast(int major, int minor);
// The renderer's DDI version (the software renderer reports 9).
int GetDdiVersion();
// Bytes free in the working folder's file system, at most 2147483647.
int GetDiskFree(const char* directory);
