// The music of a stage, started on the main thread.
#pragma once

// Stores the music option and asks the main window for the music of a stage.
void PlayStageBgm(int number, int option);
