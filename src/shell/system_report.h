// The description of the machine and of the display in the report, and the small system queries
// that other parts use.
#pragma once
#include <string>

// OS, processor, memory and disk lines; 0 when the report cannot be written.
int ReportSystem();
// Display mode and depth; under DirectDraw also video memory and refresh rate; under Direct3D the
// renderer's device block (texture memory, DDI version, texture limits and capability flags).
int ReportDisplay(int caps);

void GetOsName(std::string* text, int* major, int* minor);
// Every system this player runs on offers what the callers test for (automatic vertical sync, the
// newer file dialogs), so this answers true.
bool IsOsVersionAtLeast(int major, int minor);
// Memory available to surfaces in whole megabytes; both 0 without a DirectDraw device. Surfaces
// live in main memory here, so these are the machine's memory figures.
void GetVideoMemoryMB(int* total, int* free);
// The renderer's DDI version (the software renderer reports 9).
int GetDdiVersion();
// Bytes free in the working folder's file system, at most 2147483647.
int GetDiskFree(const char* directory);
