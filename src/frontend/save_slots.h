// The files of story and challenge progress: "user_data\story\StoryNN.dat" for slots 0..98 (NN =
// slot + 1) and "user_data\challenge\Challenge.dat".
#pragma once

// Writes the file name of a story slot (slot 0 is "user_data\story\Story01.dat").
void MakeSlotFileName(char (&buf)[260], int slot);

// Hands the title scene the slot list, the slot loads and the challenge file (at start-up).
void InstallSaveSlotAccess();
